// The Plover's and the Avocet's own replies as the unit sends them: the
// unit information with its file count; each model's sport record (264
// and 272 bytes, longer ones taken and cut); each model's exercise header
// as its listing reads it, turned into the listed exercise; the file size
// that a download starts from; and the settings the program scheduler
// reads (maximum heart rate and distance unit, beside a sport record). Each
// is taken over from a received message and every field read back.
//
// Input: one byte that picks the reply, a second byte (the sport whose
// record it is, the file whose header it is), then the received message:
// its code and payload as they came. The scheduler's three messages follow
// each other, each of its own length.
#include "liborvo/avocet/commands.h"
#include "liborvo/avocet/exercise/sub.h"
#include "liborvo/avocet/exercises.h"
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/finch/generic.h"
#include "liborvo/plover/commands.h"
#include "liborvo/plover/exercises.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool PloverTake(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    try {
        reply.parse(Orvo::Gannet::Bytes(data, size));
        return true;
    } catch (Orvo::Exception::Abstract const&) {
        return false;
    }
}

// Every field of a taken record; none may fail.
template <typename Record>
void PloverSportFields(std::uint8_t sport, std::uint8_t const* data, std::size_t size) {
    Orvo::Egret::Sport::Read::Command command(sport);
    Record reply(command);
    if (!PloverTake(reply, data, size))
        return;
    if (reply.payload().size() != Record::Length)
        std::abort();
    if (reply.name().size() > 14)
        std::abort();
    (void)reply.type();
    (void)reply.equipment();
    (void)reply.hr();
    (void)reply.gps();
    (void)reply.stride();
    (void)reply.in_start_list();
    (void)reply.speed_unit();
    (void)reply.volume();
    float const factor = reply.calibration();
    if (!(factor == 1.0f || (factor >= 0.5f && factor <= 65.536f)))
        std::abort();
    (void)reply.autolap();
    double const km = reply.distance().kilometers();
    if (!(km >= 0.1 && km <= 99.9411))
        std::abort();
    if (reply.sensors(sport % 5, 61).size() != 5)
        std::abort();
}

// The header as the listing reads it (a file read of the header's length),
// and the exercise it builds; a header that forms no exercise is refused
// with a library exception.
template <typename Exercise, std::uint16_t Length>
void PloverHeader(std::uint8_t file, std::uint8_t const* data, std::size_t size) {
    Orvo::Finch::File::Command command(file, 0, Length);
    Orvo::Finch::File::Reply reply(command, Length);
    if (!PloverTake(reply, data, size))
        return;
    if (reply.payload().size() != Length)
        std::abort();
    try {
        Exercise const exercise(reply.payload(), file);
        (void)exercise.start();
        (void)exercise.duration();
        (void)exercise.index();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

// The scheduler's settings exchange: two stamped bytes, then the Plover's
// sport record; the limits taken from them.
void PloverLimits(std::uint8_t const* data, std::size_t size) {
    constexpr std::size_t Stamped = 2 + 6;
    if (size < 2 * Stamped)
        return;
    Orvo::Finch::TimestampedByte::Read::Command hrmax(53, 0);
    Orvo::Finch::TimestampedByte::Read::Reply hrmaxReply(hrmax);
    Orvo::Finch::TimestampedByte::Read::Command units(47, 0);
    Orvo::Finch::TimestampedByte::Read::Reply unitsReply(units);
    if (!PloverTake(hrmaxReply, data, Stamped) || !PloverTake(unitsReply, data + Stamped, Stamped))
        return;
    PloverSportFields<Orvo::Plover::Sport::Read::Reply>(0, data + 2 * Stamped, size - 2 * Stamped);
    (void)hrmaxReply.value();
    (void)unitsReply.enabled();
    try {
        (void)hrmaxReply.timestamp();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::uint8_t const pick = data[0] % 7;
    std::uint8_t const sport = data[1];
    data += 2;
    size -= 2;
    switch (pick) {
    case 0: {
        Orvo::Plover::Info::Read::Command command;
        Orvo::Plover::Info::Read::Reply reply(command);
        if (PloverTake(reply, data, size) && reply.payload().size() != 58)
            std::abort();
        break;
    }
    case 1:
        PloverSportFields<Orvo::Plover::Sport::Read::Reply>(sport, data, size);
        break;
    case 2:
        PloverSportFields<Orvo::Avocet::Sport::Read::Reply>(sport, data, size);
        break;
    case 3:
        PloverHeader<Orvo::Egret::Exercise::Sub, Orvo::Plover::Exercise::Monitor::HeaderLength>(
            sport, data, size);
        break;
    case 4:
        PloverHeader<Orvo::Avocet::Exercise::Sub, Orvo::Avocet::Exercise::Monitor::HeaderLength>(
            sport, data, size);
        break;
    case 5: {
        Orvo::Finch::FileSize::Command command(sport);
        Orvo::Finch::FileSize::Reply reply(command);
        if (PloverTake(reply, data, size))
            (void)reply.bytes();
        break;
    }
    default:
        PloverLimits(data, size);
        break;
    }
    return 0;
}
