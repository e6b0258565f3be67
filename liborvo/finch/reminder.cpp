// The Finch reminder results and reminder target. The target's name is
// stored in the unit's Box7 character set; the energy in whole kilocalories;
// distances in tenths of a kilometre or of a mile, by the unit system.
#include "liborvo/finch/reminder.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/commands.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/finch/monitor.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"
#include "liborvo/system/text/charset.h"
#include "liborvo/text/box7.h"

#include <cmath>

namespace Orvo {
namespace Finch {
namespace Feature {

namespace {

using ::Orvo::Reminder::Target;

constexpr std::uint16_t ReminderUnitsRead = 47;
constexpr unsigned int Targets = 1;
constexpr unsigned int NameLength = 8;

// A reminder the unit never changed reads as changed on this day.
DateTime const& Floor() {
    static DateTime const floor(2009, 12, 31, 0, 0, 0);
    return floor;
}

Target ReminderDefaults() {
    Limit<Duration> const& duration = ::Orvo::Constants::Finch::Duration();
    Limit<::Orvo::Distance::Sample> const& distance = ::Orvo::Constants::Finch::Distance();
    Limit<::Orvo::Consumption::Sample> const& energy = ::Orvo::Constants::Finch::Energy();
    return Target(Limited<std::u16string>(Limit<unsigned int const>(0, NameLength), Reminder::Names()),
                  Optional<DateTime>(DateTime()), Limited<Duration>(duration.minimum(), duration),
                  Limited<::Orvo::Distance::Sample>(distance.minimum(), distance),
                  Limited<::Orvo::Consumption::Sample>(energy.minimum(), energy));
}

void Check(unsigned int index) {
    if (index >= Targets)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, Targets));
}

} // namespace

Reminder::Reminder() : cache_(ReminderDefaults()) {}

Reminder::~Reminder() {}

std::set<char16_t> const& Reminder::Names() {
    // The letters, digits, space and punctuation of the name set that Box7
    // gives back as they went in: the others would change on the unit.
    static std::set<char16_t> const* const names = [] {
        std::set<char16_t> candidates = ::Orvo::Unicode::Alphanumeric();
        for (char16_t c : std::u16string(u"$_|!%()+,-./:?*. \u00B4"))
            candidates.insert(c);
        Text::Box7 const box7;
        auto* const kept = new std::set<char16_t>();
        for (char16_t c : candidates) {
            unsigned char bytes[2] = {0, 0};
            box7.encode(std::u16string(1, c), bytes, 1);
            if (box7.decode(bytes, 1) == std::u16string(1, c))
                kept->insert(c);
        }
        return kept;
    }();
    return *names;
}

::Orvo::Reminder::Collection const& Reminder::results(::Orvo::Exercise::Abstract const& exercise) {
    return dynamic_cast<::Orvo::Finch::Monitor&>(*this).decoded(
        exercise, &::Orvo::Finch::Exercise::reminders);
}

unsigned int Reminder::reminders() {
    return Targets;
}

Target Reminder::reminder(unsigned int index) {
    Check(index);
    TimestampedByte::Read::Command units(ReminderUnitsRead, 0);
    TimestampedByte::Read::Reply unitsReply(units);
    ::Orvo::Finch::Reminder::Read::Command read;
    ::Orvo::Finch::Reminder::Read::Reply reply(read);
    Run(*this, Items{{units, unitsReply}, {read, reply}});
    Answered(unitsReply, reply);

    // A stamp that forms no moment fails the read as the link.
    DateTime const stamp = ::Orvo::Gannet::Decoded([&] { return reply.timestamp(); });
    DateTime const changed = stamp > Floor() ? stamp : Floor();
    // What the unit holds goes in as kept copies: a refusal of it leaves this
    // call and must still refer to it when caught.
    switch (reply.type()) {
    case 0:
        return cache_;
    case 3: {
        bool const imperial = unitsReply.value() != 0;
        double const tenths = std::trunc(reply.distance(imperial ? 1 : 0) * 10 + 0.5) / 10;
        ::Orvo::Distance::Sample distance(tenths);
        if (imperial)
            distance.miles(tenths);
        cache_.distance(Detail::Keep(distance), changed);
        break;
    }
    case 1:
        cache_.duration(Detail::Keep(reply.duration()), changed);
        break;
    default: {
        Limit<::Orvo::Consumption::Sample> const& limit = cache_.consumption().limit();
        std::uint64_t calories = std::uint64_t{reply.consumption()} * 1000u;
        if (calories < limit.minimum().calories() || calories >= limit.maximum().calories())
            calories = limit.minimum().calories();
        ::Orvo::Consumption::Sample energy;
        energy.calories(static_cast<unsigned int>(calories));
        cache_.consumption(energy, changed);
        break;
    }
    }
    cache_.active(reply.on());
    cache_.name(Detail::Keep(reply.name()));
    return cache_;
}

void Reminder::reminder(unsigned int index, Target const& target) {
    Check(index);
    if (target.type() == Target::NoTarget)
        throw Exception::Argument<Target&>(const_cast<Target&>(target), 0,
                                           Exception::Unsupported<Target::Type>(target.type()));
    Replace(cache_, target, [&](Target const&) {
        ::Orvo::Monitor::Lock const lock(*this);
        TimeOfDay::Read::Command clock;
        TimeOfDay::Read::Reply clockReply(clock);
        TimestampedByte::Read::Command units(ReminderUnitsRead, 0);
        TimestampedByte::Read::Reply unitsReply(units);
        Run(*this, Items{{clock, clockReply}, {units, unitsReply}});
        Answered(clockReply, unitsReply);
        ::Orvo::Finch::Reminder::Write::Command write(target, clockReply.time(),
                                                     unitsReply.value() != 0 ? 1 : 0);
        ::Orvo::Finch::Reminder::Write::Reply written(write);
        Exchange(Link(*this), write, written);
    });
}

} // namespace Feature
} // namespace Finch
} // namespace Orvo
