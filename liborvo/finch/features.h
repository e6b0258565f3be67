// The Finch capabilities that are not built yet, one class per interface so
// that operations of the same name in different interfaces stay apart. Each
// operation throws Exception::Unsupported<void>; the monitor already derives
// from every class, so that the casts an application makes hold from now on.
#pragma once

#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/power/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/temperature/thermometer.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"

namespace Orvo {
namespace Finch {

namespace Equipment {
// The link's monitor joined with the equipment capability: the three bike
// profiles (not built yet: every operation throws Unsupported<void>).
class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor, public ::Orvo::Equipment::Monitor {
public:
    ~Monitor() override;
    unsigned int capacity() override;
    unsigned int limit() override;
    unsigned int profiles() override;
    void profile(unsigned int index, ::Orvo::Equipment::Profile const& profile) override;
    ::Orvo::Equipment::Profile const& profile(unsigned int index) override;
    bool selectable() override;
    unsigned int current() override;
    void current(unsigned int index) override;
    Optional<std::u16string> const& equipment(::Orvo::Exercise::Abstract const& exercise) override;
};
} // namespace Equipment

} // namespace Finch
} // namespace Orvo
