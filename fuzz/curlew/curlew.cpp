// The Curlew family's replies as the unit sends them, and the exercise
// records of its models: each reply taken over, then every accessor read,
// and the model's exercise built from what the file reply kept.
//
// Input: one byte that picks the reply (dual time, clock, zones, first day,
// summary, user, logo, tests, production, Linnet tests, Linnet record,
// Siskin record, Pipit record, Siskin cardio program, Pipit activity
// records), then the reply payload.
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/features.h"
#include "liborvo/curlew/production.h"
#include "liborvo/linnet/exercise.h"
#include "liborvo/linnet/messages.h"
#include "liborvo/pipit/exercise.h"
#include "liborvo/pipit/messages.h"
#include "liborvo/siskin/exercise.h"
#include "liborvo/siskin/messages.h"
#include "liborvo/system/exception.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace C = Orvo::Curlew;
namespace L = Orvo::Linnet;
namespace P = Orvo::Pipit;
namespace S = Orvo::Siskin;

namespace {

// Puts the reply's own code before the payload, low byte first, so that parse sees the code it
// belongs to: a code of 0x1234 gives the bytes 34 12 and then the data. The input therefore never
// has to hit the code by chance. A library exception from parse is not caught here; it leaves the
// calling function too, so no accessor runs on a reply that was refused.
void TakeCurlew(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(data, size);
    reply.parse(message);
}

// Runs one accessor; a field that forms no date, time or duration, or a
// record the reply does not hold, is refused, never read past.
void Field(std::function<void()> const& read) {
    // Only library exceptions end here. Anything else passes the entry point's handler as well,
    // which catches the same type, and stops the fuzzer.
    try {
        read();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

// Each accessor gets a Field of its own, so a week whose date is refused still has its targets,
// zones and feedback read.
void Summary(std::uint8_t const* data, std::size_t size) {
    // The command is not sent anywhere; it is here because the reply is constructed from one, as
    // in the functions below.
    C::Summary::Command command;
    C::Summary::Reply reply(command);
    TakeCurlew(reply, data, size);
    // The bound is inclusive: with a count of 2, weeks 0, 1 and 2 are asked for, and week 2 is the
    // first that the reply does not hold. With a count of 0, week 0 is still asked for. The other
    // loops up to count() do the same.
    for (unsigned int week = 0; week <= reply.count(); ++week) {
        Field([&] { reply.duration(week); });
        Field([&] { reply.date(week); });
        Field([&] { reply.end(week); });
        Field([&] { reply.target(week); });
        Field([&] { reply.exercises(week); });
        Field([&] { reply.targetExercises(week); });
        Field([&] { reply.calories(week); });
        Field([&] { reply.targetCalories(week); });
        Field([&] { reply.kilometers(week); });
        Field([&] { reply.targeted(week); });
        Field([&] { reply.feedback(week); });
        Field([&] { reply.advice(week); });
        // Zones 0 to 3 are asked for in every week, whatever the payload says.
        for (unsigned int zone = 0; zone < 4; ++zone) {
            Field([&] { reply.zone(week, zone); });
            Field([&] { reply.targetZone(week, zone); });
        }
        // The week as the monitors build it, for each first day a unit shows.
        for (Orvo::DayOfWeek const first : {Orvo::Monday, Orvo::Saturday, Orvo::Sunday})
            Field([&] { C::WeekOf(reply, week, first); });
    }
}

void Tests(std::uint8_t const* data, std::size_t size) {
    C::Aptrix::Command command;
    C::Aptrix::Reply reply(command);
    TakeCurlew(reply, data, size);
    for (unsigned int test = 0; test <= reply.count(); ++test) {
        Field([&] { reply.date(test); });
        Field([&] { reply.time(test); });
        Field([&] { reply.index(test); });
    }
}

// The Linnet reply is built from the Curlew command; only the reply's type differs from Tests.
void LinnetTests(std::uint8_t const* data, std::size_t size) {
    C::Aptrix::Command command;
    L::Aptrix::Reply reply(command);
    TakeCurlew(reply, data, size);
    // Checked before the loop, and by abort, because a library exception would be swallowed by the
    // entry point and pass for an ordinary refusal.
    if (reply.count() > L::Aptrix::Reply::Slots)
        std::abort();
    for (unsigned int test = 0; test <= reply.count(); ++test) {
        Field([&] { reply.date(test); });
        Field([&] { reply.time(test); });
        Field([&] { reply.index(test); });
    }
}

void Logo(std::uint8_t const* data, std::size_t size) {
    C::Logo::Read::Command command;
    C::Logo::Read::Reply reply(command);
    TakeCurlew(reply, data, size);
    // A logo has 16 pixels for each unit of its width: a width of 10 needs exactly 160, and a
    // width of 0 needs none.
    if (reply.pixels().size() != reply.width() * 16u)
        std::abort();
}

void Record(std::uint8_t const* data, std::size_t size) {
    C::File::Command command(0);
    L::File::Reply reply(command);
    TakeCurlew(reply, data, size);
    // The exercise is built only after parse has accepted the reply, since it takes its values
    // from what the reply kept. Its constructor may still refuse them, which ends this input at
    // the entry point.
    L::Exercise const exercise(reply);
    (void)exercise.zones().size();
}

// Rates or percents marked invalid are passed over; one marked valid has to be finite.
void SiskinRecord(std::uint8_t const* data, std::size_t size) {
    C::File::Command command(0);
    S::File::Reply reply(command);
    TakeCurlew(reply, data, size);
    S::Exercise const exercise(reply);
    // Holds for every record that the constructor accepts, not just for well-filled ones.
    if (exercise.zones().size() != 3)
        std::abort();
    // No percent may come out of a division by zero.
    for (auto const& rate :
         {exercise.heartrate().range().average(), exercise.heartrate().range().maximum()})
        if (rate.valid() && rate.value().percent().valid() &&
            !std::isfinite(rate.value().percent().value()))
            std::abort();
}

void PipitRecord(std::uint8_t const* data, std::size_t size) {
    C::File::Command command(0);
    P::File::Reply reply(command);
    TakeCurlew(reply, data, size);
    P::Exercise const exercise(reply);
    // An accepted record has two zones, not Siskin's three, and its distance must be valid
    // whatever the payload held.
    if (exercise.zones().size() != 2 || !exercise.distance().valid())
        std::abort();
}

// The duration and target are read outside Field, so a library exception from either would skip
// the zones and end the input.
void Cardio(std::uint8_t const* data, std::size_t size) {
    C::Cardio::Read::Command command;
    S::Cardio::Read::Reply reply(command);
    TakeCurlew(reply, data, size);
    (void)reply.duration();
    (void)reply.target();
    for (unsigned int zone = 0; zone <= reply.count(); ++zone) {
        Field([&] { reply.energy(zone); });
        Field([&] { reply.time(zone); });
        Field([&] { reply.limit(zone); });
    }
}

void Activities(std::uint8_t const* data, std::size_t size) {
    P::Activity::Command command;
    P::Activity::Reply reply(command);
    TakeCurlew(reply, data, size);
    for (unsigned int day = 0; day <= reply.count(); ++day) {
        Field([&] { reply.date(day); });
        Field([&] { reply.duration(day); });
        Field([&] { reply.energy(day); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Without a first byte there is no reply to pick, and size - 1 below would wrap round to a
    // huge length.
    if (size == 0)
        return 0;
    // For an input of one byte this points just past its end, with a length of 0: the reply is
    // then parsed from its code alone.
    std::uint8_t const* const payload = data + 1;
    std::size_t const length = size - 1;
    try {
        // Every byte value picks a reply: 42 % 15 is 12, the Pipit record. Changing the divisor or
        // the order of the cases gives saved inputs another meaning; with 16, the same 42 would
        // pick case 10.
        switch (data[0] % 15) {
        case 0: {
            C::DualTime::Read::Command command;
            C::DualTime::Read::Reply reply(command);
            TakeCurlew(reply, payload, length);
            (void)reply.offset();
            break;
        }
        case 1: {
            C::TimeOfDay::Read::Command command;
            C::TimeOfDay::Read::Reply reply(command);
            TakeCurlew(reply, payload, length);
            Field([&] { reply.time(); });
            break;
        }
        case 2: {
            C::Zones::Read::Command command;
            C::Zones::Read::Reply reply(command);
            TakeCurlew(reply, payload, length);
            for (unsigned int zone = 0; zone <= reply.count(); ++zone)
                Field([&] { reply.limit(zone); });
            break;
        }
        case 3: {
            C::Fdow::Command command;
            C::Fdow::Reply reply(command);
            TakeCurlew(reply, payload, length);
            (void)reply.day();
            break;
        }
        case 4:
            Summary(payload, length);
            break;
        case 5: {
            C::User::Read::Command command;
            C::User::Read::Reply reply(command);
            TakeCurlew(reply, payload, length);
            // Kept in a Field so that the weight and height are still read when the birthday forms
            // no date.
            Field([&] { reply.birthday(); });
            (void)reply.weight();
            (void)reply.height();
            break;
        }
        case 6:
            Logo(payload, length);
            break;
        case 7:
            Tests(payload, length);
            break;
        case 8: {
            C::Production::Read::Command command;
            C::Production::Read::Reply reply(command);
            TakeCurlew(reply, payload, length);
            (void)reply.identifier(3);
            break;
        }
        case 9:
            LinnetTests(payload, length);
            break;
        case 10:
            Record(payload, length);
            break;
        case 11:
            SiskinRecord(payload, length);
            break;
        case 12:
            PipitRecord(payload, length);
            break;
        case 13:
            Cardio(payload, length);
            break;
        // Reached only by the remainder 14, so by bytes such as 14, 29 and 44.
        default:
            Activities(payload, length);
            break;
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
