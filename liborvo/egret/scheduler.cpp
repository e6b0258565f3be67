// The Egret's starting setup for its program slots and the settings its
// program writes read.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/finch/guard.h"

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {
constexpr std::uint16_t EgretMaximumHeartrate = 53;
constexpr std::uint16_t EgretUnits = 47;
} // namespace

::Orvo::Exercise::Setup const& Scheduler::Default() {
    static ::Orvo::Exercise::Setup const setup = ::Orvo::Finch::Program::Prototype();
    return setup;
}

Scheduler::Scheduler() : ::Orvo::Finch::Program::Scheduler(Default(), true) {}

Scheduler::~Scheduler() {}

void Scheduler::limits(std::uint8_t& maximum, bool& imperial) {
    using Item = ::Orvo::Gannet::Transaction::Item;
    TimestampedByte::Read::Command hrmax(EgretMaximumHeartrate);
    TimestampedByte::Read::Reply hrmaxReply(hrmax);
    ::Orvo::Finch::TimestampedByte::Read::Command units(EgretUnits, 0);
    ::Orvo::Finch::TimestampedByte::Read::Reply unitsReply(units);
    // Sent beside the settings as the unit is used to; nothing of it is used.
    Sport::Read::Command sportRead(0);
    Sport::Read::Reply sportReply(sportRead);
    ::Orvo::Gannet::Transaction settings(
        this, {Item(hrmax, hrmaxReply), Item(units, unitsReply), Item(sportRead, sportReply)});
    ::Orvo::Finch::Guarded([&] { ::Orvo::Finch::Run(*this, settings); });
    maximum = hrmaxReply.value();
    imperial = unitsReply.enabled();
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
