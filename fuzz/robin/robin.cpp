// The Robin's replies as the unit sends them: the exercise file with the
// exercise built from what the reply kept, and the user, logo, fitness-test,
// production, clock, own-zone target and own-zone result replies, each taken
// over and every accessor read; the clock record is also turned into the
// write built from it; and a memory read's chunk, copied into the caller's
// buffer as a transfer does.
//
// Input: one byte that picks the reply (file, user, logo, tests,
// production, clock, target, results, memory), then the reply payload; a
// memory read's payload follows a byte with the count it asked for.
#include "liborvo/robin/commands.h"
#include "liborvo/robin/exercise.h"
#include "liborvo/system/exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace R = Orvo::Robin;

namespace {

void TakeRobin(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(data, size);
    reply.parse(message);
}

// Runs one accessor; a field that forms no date is refused, never read past.
void RobinField(std::function<void()> const& read) {
    try {
        read();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

void RobinFile(std::uint8_t const* data, std::size_t size) {
    R::File::Command command(0);
    R::File::Reply reply(command);
    TakeRobin(reply, data, size);
    // What the checks let through is consistent: every position names a
    // kept lap, and the two lists share out all of them.
    if (reply.manual().size() + reply.automatic().size() != reply.laps().size())
        std::abort();
    for (unsigned int position : reply.manual())
        if (position >= reply.laps().size())
            std::abort();
    for (unsigned int position : reply.automatic())
        if (position >= reply.laps().size())
            std::abort();
    R::Exercise const exercise(reply);
    if (exercise.zones().size() != 5 || exercise.focuses().size() > 4)
        std::abort();
    if (exercise.laps().size() != reply.manual().size() ||
        exercise.autolaps().size() != reply.automatic().size())
        std::abort();
}

// One chunk of a memory read: the reply takes exactly the count asked for,
// and a transfer copies it into the caller's buffer at the chunk's place,
// sized by the counts it asked for.
void RobinMemory(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return;
    std::uint8_t const count = data[0];
    R::Memory::Read::Command command(R::Memory::Bank::Ram, 0x1234, 1);
    command.count(count);
    R::Memory::Read::Reply reply(command);
    TakeRobin(reply, data + 1, size - 1);
    if (reply.payload().size() != count || size - 1 != count)
        std::abort();
    std::vector<unsigned char> bytes(2u * count, 0);
    std::copy(reply.payload().begin(), reply.payload().end(), bytes.begin() + count);
    if (!std::equal(bytes.begin() + count, bytes.end(), data + 1))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::uint8_t const* const payload = data + 1;
    std::size_t const length = size - 1;
    try {
        switch (data[0] % 9) {
        case 0:
            RobinFile(payload, length);
            break;
        case 1: {
            R::User::Read::Command command;
            R::User::Read::Reply reply(command);
            TakeRobin(reply, payload, length);
            RobinField([&] { reply.birthday(); });
            (void)reply.weight();
            (void)reply.height();
            (void)reply.gender();
            (void)reply.activity();
            break;
        }
        case 2: {
            R::Logo::Read::Command command;
            R::Logo::Read::Reply reply(command);
            TakeRobin(reply, payload, length);
            // A taken width gives whole rows of it.
            std::vector<bool> const pixels = reply.pixels();
            if (pixels.size() % reply.width() != 0)
                std::abort();
            break;
        }
        case 3: {
            R::Aptrix::Command command;
            R::Aptrix::Reply reply(command);
            TakeRobin(reply, payload, length);
            if (reply.count() > R::Aptrix::Reply::Slots)
                std::abort();
            for (unsigned int test = 0; test <= reply.count(); ++test) {
                RobinField([&] { reply.date(test); });
                RobinField([&] { reply.index(test); });
            }
            break;
        }
        case 5: {
            R::Clock::Read::Command command;
            R::Clock::Read::Reply reply(command);
            TakeRobin(reply, payload, length);
            if (reply.offset() < -127 || reply.offset() > 128)
                std::abort();
            RobinField([&] { reply.first(); });
            RobinField([&] { R::Clock::Write::Command write(reply, 1000); });
            (void)reply.days();
            break;
        }
        case 6: {
            R::Varnel::Read::Command command;
            R::Varnel::Read::Reply reply(command);
            TakeRobin(reply, payload, length);
            RobinField([&] {
                if (reply.target().zones().size() != R::Varnel::Write::Command::Zones)
                    std::abort();
            });
            break;
        }
        case 7: {
            R::Varnel::Result::Command command;
            R::Varnel::Result::Reply reply(command);
            TakeRobin(reply, payload, length);
            if (reply.count() > R::Varnel::Result::Reply::Slots)
                std::abort();
            RobinField([&] { reply.ongoing(); });
            for (unsigned int k = 0; k <= reply.count(); ++k)
                RobinField([&] { reply.logged(k); });
            break;
        }
        case 8:
            RobinMemory(payload, length);
            break;
        default: {
            R::Production::Read::Command command;
            R::Production::Read::Reply reply(command);
            TakeRobin(reply, payload, length);
            (void)reply.identifier();
            break;
        }
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
