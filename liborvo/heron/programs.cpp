// The Heron's starting setup and the settings its program writes read.
#include "liborvo/heron/programs.h"

#include "liborvo/finch/guard.h"
#include "liborvo/heron/commands.h"
#include "liborvo/heron/sportcodec.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {
constexpr std::uint16_t HeronMaximumHeartrate = 53;
constexpr std::uint16_t HeronUnits = 47;
} // namespace

::Orvo::Exercise::Setup const& Scheduler::Default() {
    // Built on the first call and using no member, so the constructor can pass it to the base
    // before this object is complete.
    static ::Orvo::Exercise::Setup const setup = ::Orvo::Finch::Program::Prototype();
    return setup;
}

Scheduler::Scheduler() : Scheduler(false) {}

Scheduler::Scheduler(bool pulse) : ::Orvo::Finch::Program::Scheduler(Default(), pulse) {}

Scheduler::~Scheduler() {}

// Supplies the Heron's own command and reply for sport 0. A model with another sport record
// overrides this and passes its own pair to readLimits.
void Scheduler::limits(std::uint8_t& maximum, bool& imperial) {
    ::Orvo::Heron::Sport::Read::Command sportRead(0);
    ::Orvo::Heron::Sport::Read::Reply sportReply(sportRead);
    readLimits(maximum, imperial, sportRead, sportReply);
}

void Scheduler::readLimits(std::uint8_t& maximum, bool& imperial,
                           ::Orvo::Petrel::Command& sportRead, ::Orvo::Petrel::Reply& sportReply) {
    using Item = ::Orvo::Gannet::Transaction::Item;
    TimestampedByte::Read::Command hrmax(HeronMaximumHeartrate);
    TimestampedByte::Read::Reply hrmaxReply(hrmax);
    ::Orvo::Finch::TimestampedByte::Read::Command units(HeronUnits, 0);
    ::Orvo::Finch::TimestampedByte::Read::Reply unitsReply(units);
    ::Orvo::Gannet::Transaction settings(
        this, {Item(hrmax, hrmaxReply), Item(units, unitsReply), Item(sportRead, sportReply)});
    ::Orvo::Finch::Guarded([&] { ::Orvo::Finch::Run(*this, settings); });
    // Both results are assigned only after the exchange has returned, so an exception leaves the
    // caller's values untouched. A units byte of 0 gives false, kilometres; otherwise imperial is
    // true.
    maximum = hrmaxReply.value();
    imperial = unitsReply.enabled();
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
