// The Wren's replies as the unit sends them: each reply taken over, then
// every accessor read, the exercise built from the file record and every
// week of the summary decoded.
//
// Input: one byte that picks the reply (exercise record, summary, settings
// byte, logo, production record, weight, birthday, VO2max), then the reply
// payload.
#include "liborvo/system/exception.h"
#include "liborvo/wren/exercise.h"
#include "liborvo/wren/messages.h"

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace W = Orvo::Wren;

namespace {

void TakeWren(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(data, size);
    reply.parse(message);
}

// Runs one accessor; a field that forms no date, time or duration, or a
// record the reply does not hold, is refused, never read past.
void WrenField(std::function<void()> const& read) {
    try {
        read();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

void WrenRecord(std::uint8_t const* data, std::size_t size) {
    W::File::Command command(0);
    W::File::Reply reply(command);
    TakeWren(reply, data, size);
    W::Exercise const exercise(reply);
    if (exercise.zones().size() != 2)
        std::abort();
}

void WrenSummary(std::uint8_t const* data, std::size_t size) {
    W::Summary::Command command;
    W::Summary::Reply reply(command);
    TakeWren(reply, data, size);
    for (unsigned int week = 0; week <= reply.count(); ++week) {
        WrenField([&] { reply.duration(week); });
        WrenField([&] { reply.end(week); });
        WrenField([&] { reply.calories(week); });
        WrenField([&] { W::WeekOf(reply, week); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::uint8_t const* const payload = data + 1;
    std::size_t const length = size - 1;
    try {
        switch (data[0] % 8) {
        case 0:
            WrenRecord(payload, length);
            break;
        case 1:
            WrenSummary(payload, length);
            break;
        case 2: {
            W::TimestampedByte::Read::Command command(30);
            W::TimestampedByte::Read::Reply reply(command);
            TakeWren(reply, payload, length);
            (void)reply.offset();
            (void)reply.flag();
            WrenField([&] { reply.timestamp(); });
            break;
        }
        case 3: {
            W::Logo::Read::Command command;
            W::Logo::Read::Reply reply(command);
            TakeWren(reply, payload, length);
            if (reply.pixels().size() != 47u * 16u)
                std::abort();
            break;
        }
        case 4: {
            W::Production::Read::Command command;
            W::Production::Read::Reply reply(command);
            TakeWren(reply, payload, length);
            (void)reply.identifier();
            break;
        }
        case 5: {
            W::Weight::Read::Command command;
            W::Weight::Read::Reply reply(command);
            TakeWren(reply, payload, length);
            (void)reply.weight();
            WrenField([&] { reply.timestamp(); });
            break;
        }
        case 6: {
            W::Birthday::Read::Command command;
            W::Birthday::Read::Reply reply(command);
            TakeWren(reply, payload, length);
            WrenField([&] { reply.birthday(); });
            WrenField([&] { reply.timestamp(); });
            break;
        }
        default: {
            W::Vo2::Read::Command command;
            W::Vo2::Read::Reply reply(command);
            TakeWren(reply, payload, length);
            (void)reply.vo2max();
            WrenField([&] { reply.timestamp(); });
            break;
        }
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
