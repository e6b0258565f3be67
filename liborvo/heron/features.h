// The feature classes of the Heron monitor, one per capability interface,
// each joined to the link's monitor part by virtual inheritance; the
// exercise part is shared by the user recorder and the equipment. The
// larger features live in files of their own, included here.
#pragma once

#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/connection/exception.h"
#include "liborvo/clock/watch.h"
#include "liborvo/heron/exchange.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/heron/aptrix.h"
#include "liborvo/heron/calendar.h"
#include "liborvo/heron/clock.h"
#include "liborvo/heron/exercises.h"
#include "liborvo/heron/logo.h"
#include "liborvo/heron/product.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/memory/memory.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/petrel/message.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <memory>

namespace Orvo {
namespace Heron {

using Exercised = ::Orvo::Exercise::Abstract;

// Runs one transaction of `monitor` and waits for it. A reply the message
// layer refuses and a system failure leave as an Orvo::Connection::Exception
// over them; a cancelled transaction as the connection exception of its
// status.
ORVO_EXPORT void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Transaction& transaction);
// One command and its reply as a transaction of its own.
ORVO_EXPORT void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                     ::Orvo::Gannet::Response& response);

namespace User {
// The owner's settings within the Heron's limits, with their change times.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::User::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Sends the settings that differ from the cache, and always the activity
    // level and then, in a second exchange, the VO2max; the cache is put
    // back when either exchange fails.
    void settings(::Orvo::User::Settings const& settings) override;
    ::Orvo::User::Settings const& settings() override;

    // The Heron's prototype: its limits, default values, no change times.
    static ::Orvo::User::Settings const& Prototype();

private:
    ::Orvo::User::Settings settings_;
};
} // namespace User

namespace Sound {
// One beep: a byte write of the sound to address 22.
class ORVO_EXPORT Beeper : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Sound::Beeper {
public:
    ~Beeper() override;
    void beep(unsigned char sound) override;
};
} // namespace Sound


namespace PowerSave {
// The nightly display switch. Writing it also sets the unit's clock again,
// advanced by the time the exchange took.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::PowerSave::Monitor {
public:
    Monitor();
    ~Monitor() override;
    void settings(::Orvo::PowerSave::Settings const& settings) override;
    ::Orvo::PowerSave::Settings const& settings() override;

private:
    ::Orvo::PowerSave::Settings settings_;
};
} // namespace PowerSave

} // namespace Heron
} // namespace Orvo
