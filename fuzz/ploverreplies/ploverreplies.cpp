// The Plover's and the Avocet's own replies as the unit sends them: the
// unit information with its file count, and each model's sport record (264
// and 272 bytes, longer ones taken and cut), each taken over from a
// received message and every field read back.
//
// Input: one byte that picks the reply, a second byte (the sport whose
// record it is), then the received message: its code and payload as they
// came.
#include "liborvo/avocet/commands.h"
#include "liborvo/plover/commands.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::uint8_t const pick = data[0] % 3;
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
    default:
        PloverSportFields<Orvo::Avocet::Sport::Read::Reply>(sport, data, size);
        break;
    }
    return 0;
}
