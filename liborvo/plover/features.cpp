// The Plover's own features: the recorders' constructors, the sport
// trainer, the product settings and the training programs.
#include "liborvo/plover/features.h"

#include "liborvo/egret/features.h"
#include "liborvo/finch/common.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/finch/programs.h"
#include "liborvo/plover/commands.h"
#include "liborvo/system/exception.h"

namespace Orvo {
namespace Plover {

// Supplies what the family's shared code leaves to the model: how an undecided GPS state is
// settled, which sport reply is built, and which templates and settings items are used. The other
// methods mostly pass this monitor to the Finch helpers, which do the exchanges. The product
// settings and sensors are kept in members that the helpers work on, and the getters return
// references to them, so a later call works on the same object an earlier caller may still hold.
User::Recorder::Recorder() {}
User::Recorder::~Recorder() {}
Sport::Presets::Presets() : Fixed(Profiles) {}
Sport::Presets::~Presets() {}

// Other is left out of the offered states; the overload below turns it into Off or On.
Enum<::Orvo::Sport::Sensor::State> Sport::Presets::gps() const {
    return Enum<::Orvo::Sport::Sensor::State>(
        ::Orvo::Sport::Sensor::Off, {::Orvo::Sport::Sensor::Off, ::Orvo::Sport::Sensor::On});
}

::Orvo::Sport::Sensor::State Sport::Presets::gps(::Orvo::Sport::Sensor::State read,
                                                 unsigned int sport) const {
    // A state that was read as Off or On stands whatever the sport: Off on sport 2 stays Off. Only
    // Other is settled by the sport number, so Other on sport 3 gives On and on sport 4 gives Off.
    if (read != ::Orvo::Sport::Sensor::Other)
        return read;
    return sport < 4 ? ::Orvo::Sport::Sensor::On : ::Orvo::Sport::Sensor::Off;
}

Sport::Trainer::Trainer() {}
Sport::Trainer::~Trainer() {}

std::unique_ptr<::Orvo::Egret::Sport::Read::Record>
Sport::Trainer::record(::Orvo::Egret::Sport::Read::Command const& command) const {
    // The model's own reply class is chosen here; the caller owns it and sees only the family's
    // record type.
    return std::make_unique<Sport::Read::Reply>(command);
}

void Sport::loadPrograms(::Orvo::Gannet::Monitor& monitor,
                         std::vector<std::vector<unsigned int>>& lists) {
    ::Orvo::Finch::Program::group(monitor, lists);
}
Equipment::Monitor::Monitor() {}
Equipment::Monitor::~Monitor() {}
Feedback::Recorder::Recorder() {}
Feedback::Recorder::~Recorder() {}
Zone::Monitor::Monitor() {}
Zone::Monitor::~Monitor() {}
Running::Monitor::Monitor() {}
Running::Monitor::~Monitor() {}

// Both members start from templates. The settings template, the read and the write are all given
// the same Menu(), so change the three together.
Product::Monitor::Monitor()
    : settings_(::Orvo::Finch::Common::ProductTemplate(::Orvo::Egret::Product::Monitor::Menu())),
      sensors_(::Orvo::Finch::Common::SensorTemplate()) {}
Product::Monitor::~Monitor() {}

void Product::Monitor::settings(::Orvo::Product::Settings const& given) {
    ::Orvo::Finch::Common::WriteProduct(*this, settings_, given,
                                        ::Orvo::Egret::Product::Monitor::Menu());
}

::Orvo::Product::Settings const& Product::Monitor::settings() {
    ::Orvo::Finch::Common::ReadProduct(*this, settings_, ::Orvo::Egret::Product::Monitor::Menu());
    return settings_;
}

Product::Monitor::Sensors const& Product::Monitor::sensors() {
    ::Orvo::Finch::Common::ReadSensors(*this, sensors_,
                                       ::Orvo::Finch::Common::ThirdSensor::AlwaysOn);
    return sensors_;
}

namespace {
constexpr std::uint16_t PloverMaximumHeartrate = 53;
constexpr std::uint16_t PloverUnits = 47;
} // namespace

::Orvo::Exercise::Setup const& Exercise::Scheduler::Default() {
    // Built at the first call, so the constructor below can use it even during static
    // initialisation; later calls return the same object.
    static ::Orvo::Exercise::Setup const setup = ::Orvo::Finch::Program::Prototype();
    return setup;
}

Exercise::Scheduler::Scheduler() : ::Orvo::Finch::Program::Scheduler(Default(), true) {}
Exercise::Scheduler::~Scheduler() {}

void Exercise::Scheduler::limits(std::uint8_t& maximum, bool& imperial) {
    using Item = ::Orvo::Gannet::Transaction::Item;
    ::Orvo::Finch::TimestampedByte::Read::Command hrmax(PloverMaximumHeartrate, 0);
    ::Orvo::Finch::TimestampedByte::Read::Reply hrmaxReply(hrmax);
    ::Orvo::Finch::TimestampedByte::Read::Command units(PloverUnits, 0);
    ::Orvo::Finch::TimestampedByte::Read::Reply unitsReply(units);
    // Sent beside the settings as the unit is used to; nothing of it is
    // used. The Avocet's longer record is taken as well.
    ::Orvo::Egret::Sport::Read::Command sportRead(0);
    Sport::Read::Reply sportReply(sportRead);
    ::Orvo::Gannet::Transaction settings(
        this, {Item(hrmax, hrmaxReply), Item(units, unitsReply), Item(sportRead, sportReply)});
    ::Orvo::Finch::Guarded([&] { ::Orvo::Finch::Run(*this, settings); });
    // The outputs are assigned only after the run, so an exception from it leaves both of the
    // caller's values as they were.
    maximum = hrmaxReply.value();
    imperial = unitsReply.enabled();
}

} // namespace Plover
} // namespace Orvo
