// The replies the Egret's program scheduler and sport trainer read, as the
// unit sends them: the program count; a program header with the setup the
// scheduler builds from it; a program phase applied to an interval program;
// the settings byte the scheduler reads beside them; and a sport record
// with its icon, turned into the icon and name the trainer keeps. Each is
// taken over from a received message and read back; what a field refuses
// is a library exception, never a read outside the message.
//
// Input: one byte that picks the reply, a second byte (the phase's index,
// the sport of a record), then the received message: its code and payload
// as they came. A sport record's message is followed by its icon's.
#include "liborvo/egret/commands.h"
#include "liborvo/exercise/setup.h"
#include "liborvo/finch/programs.h"
#include "liborvo/finch/scheduler.h"
#include "liborvo/finch/sport.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/sport/icon.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/text/con7.h"
#include "liborvo/text/paragraph.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace E = Orvo::Egret;
namespace P = Orvo::Finch::Program;

namespace {

bool TrainerTake(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    try {
        reply.parse(Orvo::Gannet::Bytes(data, size));
        return true;
    } catch (Orvo::Exception::Abstract const&) {
        return false;
    }
}

// A field that forms no value is refused with a library exception.
void TrainerField(std::function<void()> const& read) {
    try {
        read();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

// The header's fields, then the setup the scheduler keeps for the program,
// as it builds it: the interval program takes the header's phase count.
void TrainerHeader(std::uint8_t const* data, std::size_t size) {
    P::Header::Read::Command command(0);
    P::Header::Read::Reply header(command);
    if (!TrainerTake(header, data, size))
        return;
    if (header.name().size() > 30 || header.identifier().size() > 30)
        std::abort();
    (void)header.sport();
    (void)header.phases();
    (void)header.marked();
    (void)header.description();
    (void)header.distance();
    TrainerField([&] { (void)header.duration(); });
    TrainerField([&] { (void)header.date(); });
    Orvo::Exercise::Setup setup = Orvo::Finch::Program::Prototype();
    TrainerField([&] {
        using Orvo::Detail::Keep;
        setup.identifier(Keep(header.identifier()));
        setup.name(Keep(header.name()));
        Orvo::Text::Paragraph description(setup.description());
        description.text(Keep(header.description()));
        setup.description(description);
        setup.date(Keep(header.date()));
        switch (header.type()) {
        case Orvo::Exercise::Setup::Standard:
            setup.standard(Keep(header.duration()));
            break;
        case Orvo::Exercise::Setup::RacePace:
            setup.racepace(Keep(header.duration()), Keep(header.distance()));
            break;
        case Orvo::Exercise::Setup::Interval: {
            Orvo::Phase::Program interval(setup.interval().value());
            interval.unlink();
            interval.targets(header.phases());
            setup.interval(interval, Keep(header.duration()), Keep(header.distance()));
            break;
        }
        default:
            break;
        }
    });
}

// One phase applied to an interval program of the starting setup, at an
// index the input picks among its phases.
void TrainerPhase(std::uint8_t index, std::uint8_t const* data, std::size_t size) {
    P::Phase::Read::Command command(0, index);
    P::Phase::Read::Reply phase(command);
    if (!TrainerTake(phase, data, size))
        return;
    (void)phase.upper();
    (void)phase.lower();
    (void)phase.kind();
    (void)phase.repeat();
    (void)phase.destination();
    (void)phase.distance();
    if (phase.name().size() > 44)
        std::abort();
    TrainerField([&] { (void)phase.duration(); });
    Orvo::Exercise::Setup const setup = Orvo::Finch::Program::Prototype();
    TrainerField([&] {
        Orvo::Phase::Program program(setup.interval().value());
        program.unlink();
        program.targets(std::max(1u, index % 8u + 1u));
        unsigned int const at = index % program.targets();
        P::Apply(phase, at, program);
        if (program.targets() == 0)
            std::abort();
    });
}

// The settings bytes read beside the programs: the maximum heart rate with
// its stamp, and the distance unit.
void TrainerByte(std::uint8_t const* data, std::size_t size) {
    E::TimestampedByte::Read::Command hrmax(53);
    E::TimestampedByte::Read::Reply reply(hrmax);
    if (!TrainerTake(reply, data, size))
        return;
    (void)reply.value();
    (void)reply.enabled();
    TrainerField([&] { (void)reply.timestamp(); });
}

// A sport record with its icon, as the trainer loads a profile: the icon's
// picture with the record's sensor marks, and the record's name within
// the profile's limits.
void TrainerSport(std::uint8_t sport, std::uint8_t const* data, std::size_t size) {
    constexpr std::size_t Record = 2 + E::Sport::Read::Reply::Length;
    std::size_t const first = std::min(size, Record);
    E::Sport::Read::Command recordCommand(sport);
    E::Sport::Read::Reply record(recordCommand);
    Orvo::Finch::Icon::Read::Command iconCommand(sport);
    Orvo::Finch::Icon::Read::Reply icon(iconCommand);
    if (!TrainerTake(record, data, first) || !TrainerTake(icon, data + first, size - first))
        return;
    unsigned int const index = sport % 4;
    TrainerField([&] {
        std::vector<bool> const pixels = icon.bitmap();
        if (pixels.size() != Orvo::Finch::Icon::Width * Orvo::Finch::Icon::Height)
            std::abort();
        Orvo::Sport::Icon const made(Orvo::Logo::Monochrome(Orvo::Finch::Icon::Width, pixels),
                                     record.sensors(index, icon.width()));
        (void)made;
    });
    TrainerField([&] {
        Orvo::Limited<std::u16string> const name(record.name(),
                                                 Orvo::Limited<std::u16string>::Length(1, 14),
                                                 Orvo::Text::Con7().characters());
        (void)name;
    });
    (void)record.type();
    (void)record.hr();
    (void)record.gps();
    (void)record.stride();
    float const factor = record.calibration();
    if (!(factor == 1.0f || (factor >= 0.5f && factor <= 65.536f)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::uint8_t const pick = data[0] % 5;
    std::uint8_t const second = data[1];
    data += 2;
    size -= 2;
    switch (pick) {
    case 0: {
        P::Amount::Read::Command command;
        P::Amount::Read::Reply reply(command);
        if (TrainerTake(reply, data, size))
            (void)reply.amount();
        break;
    }
    case 1:
        TrainerHeader(data, size);
        break;
    case 2:
        TrainerPhase(second, data, size);
        break;
    case 3:
        TrainerByte(data, size);
        break;
    default:
        TrainerSport(second, data, size);
        break;
    }
    return 0;
}
