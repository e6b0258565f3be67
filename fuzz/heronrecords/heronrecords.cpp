// The Heron's sport, icon and training-program records as the unit sends
// them: each reply taken over and every decoder run on what it kept; a
// phase also goes into a program as a read of the unit puts it there. The
// program records are those of the whole family, the Egret's too.
//
// Input: one byte that picks the record (sport, icon, program header,
// program phase), then the reply payload.
#include "liborvo/heron/programs.h"
#include "liborvo/heron/sportcodec.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>

namespace H = Orvo::Heron;

namespace {

void Take(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(data, size);
    reply.parse(message);
}

void Sport(std::uint8_t const* data, std::size_t size) {
    H::Sport::Read::Command command(0);
    H::Sport::Read::Reply reply(command);
    Take(reply, data, size);
    (void)reply.name();
    (void)reply.type();
    (void)reply.equipment();
    (void)reply.tolerance();
    (void)reply.reminderName();
    (void)reply.reminderType();
    (void)reply.reminderCalories();
    (void)reply.reminderDistance(1);
    (void)reply.autolapDistance();
    (void)reply.calibration();
    for (unsigned int v = 0; v < 6; ++v)
        for (unsigned int e = 0; e < 4; ++e)
            (void)reply.element(v, e);
    (void)reply.sensors(size % 15, size % 62);
    try {
        (void)reply.reminderDuration();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

void Icon(std::uint8_t const* data, std::size_t size) {
    H::Icon::Read::Command command(0);
    H::Icon::Read::Reply reply(command);
    Take(reply, data, size);
    // Whatever the sizes say, the picture is the unit's 61 x 43.
    if (reply.pixels().size() != 61u * 43u)
        std::abort();
}

void Header(std::uint8_t const* data, std::size_t size) {
    H::Program::Header::Read::Command command(0);
    H::Program::Header::Read::Reply reply(command);
    Take(reply, data, size);
    (void)reply.identifier();
    (void)reply.name();
    (void)reply.description();
    (void)reply.type();
    (void)reply.distance();
    try {
        (void)reply.duration();
        (void)reply.date();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

void Phase(std::uint8_t const* data, std::size_t size) {
    H::Program::Phase::Read::Command command(0, 0);
    H::Program::Phase::Read::Reply reply(command);
    Take(reply, data, size);
    (void)reply.kind();
    (void)reply.repeat();
    (void)reply.destination();
    (void)reply.name();
    (void)reply.distance();
    try {
        (void)reply.duration();
    } catch (Orvo::Exception::Abstract const&) {
    }
    Orvo::Phase::Program program(*H::Exercise::Scheduler::Default().interval());
    program.targets(2);
    try {
        H::Program::Apply(reply, 1, program);
    } catch (Orvo::Exception::Abstract const&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return 0;
    try {
        switch (data[0] % 4) {
        case 0:
            Sport(data + 1, size - 1);
            break;
        case 1:
            Icon(data + 1, size - 1);
            break;
        case 2:
            Header(data + 1, size - 1);
            break;
        default:
            Phase(data + 1, size - 1);
            break;
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
