// The Plover's own features: the recorders' constructors and the features
// not served yet.
#include "liborvo/plover/features.h"

#include "liborvo/egret/features.h"
#include "liborvo/finch/common.h"
#include "liborvo/finch/programs.h"
#include "liborvo/plover/commands.h"
#include "liborvo/system/exception.h"

namespace Orvo {
namespace Plover {

void Refusing::NotServed() {
    throw ::Orvo::Exception::Unsupported<void>();
}

User::Recorder::Recorder() {}
User::Recorder::~Recorder() {}
Sport::Presets::Presets() : Fixed(Profiles) {}
Sport::Presets::~Presets() {}

Enum<::Orvo::Sport::Sensor::State> Sport::Presets::gps() const {
    return Enum<::Orvo::Sport::Sensor::State>(::Orvo::Sport::Sensor::Off,
                                              {::Orvo::Sport::Sensor::Off, ::Orvo::Sport::Sensor::On});
}

::Orvo::Sport::Sensor::State Sport::Presets::gps(::Orvo::Sport::Sensor::State read,
                                                 unsigned int sport) const {
    if (read != ::Orvo::Sport::Sensor::Other)
        return read;
    return sport < 4 ? ::Orvo::Sport::Sensor::On : ::Orvo::Sport::Sensor::Off;
}

Sport::Trainer::Trainer() {}
Sport::Trainer::~Trainer() {}

std::unique_ptr<::Orvo::Egret::Sport::Read::Record>
Sport::Trainer::record(::Orvo::Egret::Sport::Read::Command const& command) const {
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

Exercise::Scheduler::Scheduler() {}
Exercise::Scheduler::~Scheduler() {}
unsigned int Exercise::Scheduler::capacity() {
    Refusing::NotServed();
}
unsigned int Exercise::Scheduler::programs() {
    Refusing::NotServed();
}
std::vector<unsigned int> const& Exercise::Scheduler::marked() {
    Refusing::NotServed();
}
void Exercise::Scheduler::program(unsigned int, ::Orvo::Exercise::Setup const&) {
    Refusing::NotServed();
}
::Orvo::Exercise::Setup const& Exercise::Scheduler::program(unsigned int) {
    Refusing::NotServed();
}
void Exercise::Scheduler::erase(unsigned int) {
    Refusing::NotServed();
}
void Exercise::Scheduler::clear() {
    Refusing::NotServed();
}
void Exercise::Scheduler::link(unsigned int, unsigned int) {
    Refusing::NotServed();
}
unsigned int Exercise::Scheduler::linked(unsigned int) {
    Refusing::NotServed();
}

} // namespace Plover
} // namespace Orvo
