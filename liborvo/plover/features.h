// The Plover's and the Avocet's own feature classes, one per capability
// interface, each joined to the link's monitor part, or to the model's
// exercise part where it works on recorded exercises, by virtual
// inheritance. The recorders are the Egret family's over the model's
// exercise part (liborvo/egret/recorders.h), the sport trainer the
// family's over the model's sport record, the bikes the family's
// (liborvo/finch/bikes.h) and the training programs the family's
// (liborvo/finch/scheduler.h); the two models' classes are built from the
// same templates over the part they sit on.
#pragma once

#include "liborvo/egret/recorders.h"
#include "liborvo/egret/sporttrainer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/finch/bikes.h"
#include "liborvo/finch/scheduler.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/plover/exercises.h"
#include "liborvo/product/monitor.h"
#include "liborvo/running/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/system/export.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Plover {

namespace User {
class ORVO_EXPORT Recorder : public ::Orvo::Egret::Recorders::User<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace User

namespace Sport {
// The five sport profiles of the Plover and the Avocet, all the unit's own
// (liborvo/egret/sporttrainer.h). A profile's GPS choice is off or on: the
// unit's own choice reads as on for sports 0 to 3 and off for sport 4.
class ORVO_EXPORT Presets : public ::Orvo::Egret::Sport::Fixed {
public:
    static constexpr unsigned int Profiles = 5;
    ~Presets() override;

protected:
    Presets();
    Enum<::Orvo::Sport::Sensor::State> gps() const override;
    ::Orvo::Sport::Sensor::State gps(::Orvo::Sport::Sensor::State read,
                                     unsigned int sport) const override;
};

// The Plover's, over its 264-byte sport records.
class ORVO_EXPORT Trainer : public Presets {
public:
    Trainer();
    ~Trainer() override;

protected:
    std::unique_ptr<::Orvo::Egret::Sport::Read::Record>
    record(::Orvo::Egret::Sport::Read::Command const& command) const override;
};

// Lists each training program under its sport, holding the monitor's lock:
// the amount, then every header in one exchange (one without requests when
// there are none); a program of a sport past the lists is in none.
ORVO_EXPORT void loadPrograms(::Orvo::Gannet::Monitor& monitor,
                              std::vector<std::vector<unsigned int>>& lists);
} // namespace Sport

namespace Equipment {
class ORVO_EXPORT Monitor
    : public ::Orvo::Finch::BikeRecord::Feature<Exercise::Monitor,
                                                &::Orvo::Egret::Exercise::Sub::bikeName> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Equipment

namespace Feedback {
class ORVO_EXPORT Recorder : public ::Orvo::Egret::Recorders::Feedback<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace Feedback

namespace Zone {
class ORVO_EXPORT Monitor : public ::Orvo::Egret::Recorders::Zone<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Zone

namespace Running {
class ORVO_EXPORT Monitor : public ::Orvo::Egret::Recorders::Running<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Running

// The product settings and the training programs: the Avocet's are these.
namespace Product {
// The Egret's product settings (the same five bytes, languages and
// comparisons), but the unit reports only the first two sensor addresses:
// the kind-16 sensor is always on and keeps the address it has.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public ::Orvo::Product::Monitor {
public:
    Monitor();
    ~Monitor() override;
    void settings(::Orvo::Product::Settings const& settings) override;
    ::Orvo::Product::Settings const& settings() override;
    Sensors const& sensors() override;

private:
    ::Orvo::Product::Settings settings_;
    Sensors sensors_;
};
} // namespace Product

namespace Exercise {
// The training programs as the family keeps them, for the Plover and the
// Avocet alike. A program may be linked to any of the five sports, so sport
// 4, which the family gives a program linked to none, names the fifth here.
// Each operation only signals the monitor's lock to the service before it
// sends; the callers hold the lock around it.
class ORVO_EXPORT Scheduler : public ::Orvo::Finch::Program::Scheduler {
public:
    Scheduler();
    ~Scheduler() override;

    // The setup an unread slot holds: the family's limits, no program.
    static ::Orvo::Exercise::Setup const& Default();

protected:
    // The maximum heart rate (53) and the units (47), both as the family's
    // stamped settings bytes, with the record of sport 0 beside them.
    void limits(std::uint8_t& maximum, bool& imperial) override;
};
} // namespace Exercise

} // namespace Plover
} // namespace Orvo
