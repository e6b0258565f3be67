// The Ibis's replies as the unit sends them: each reply taken over, then
// every accessor read, the family's exercise built from a file header and
// a file's body decoded into MET samples and state markers.
//
// Input: one byte that picks the reply (user name, identifier, label, byte,
// clock, preferences, program, day results, user record, header-only file,
// file with samples, production record), then the reply payload.
#include "liborvo/ibis/commands.h"
#include "liborvo/ibis/exercise.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace I = Orvo::Ibis;

namespace {

void TakeIbis(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(data, size);
    reply.parse(message);
}

// Runs one accessor; a field that forms no date, time or duration is
// refused, never read past.
void IbisField(std::function<void()> const& read) {
    try {
        read();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

void IbisResults(std::uint8_t const* data, std::size_t size) {
    I::Activity::Result::Command command;
    I::Activity::Result::Reply reply(command);
    TakeIbis(reply, data, size);
    if (reply.count() > I::Activity::Result::Reply::Records)
        std::abort();
    for (unsigned int day = 0; day <= reply.count(); ++day) {
        IbisField([&] { reply.date(day); });
        (void)reply.kilocalories(day);
        (void)reply.steps(day);
        IbisField([&] { reply.active(day); });
        IbisField([&] { reply.total(day); });
        for (unsigned int zone = 0; zone <= reply.zones(); ++zone)
            IbisField([&] { reply.zone(day, zone); });
    }
}

void IbisFile(std::uint8_t const* data, std::size_t size, bool samples) {
    I::File::Command command(0, samples);
    I::File::Reply reply(command);
    TakeIbis(reply, data, size);
    if (reply.samples().size() + I::File::Header != size && samples)
        std::abort();
    IbisField([&] { Orvo::Curlew::Exercise const exercise(reply); });
    IbisField([&] {
        I::Exercise exercise(reply);
        exercise.samples() = reply.decode();
        exercise.states() = reply.states();
        // No more values than body bytes, each within 0 to 31.875 MET;
        // no more markers than body bytes.
        if (exercise.samples().size() > reply.samples().size() ||
            exercise.states().size() > reply.samples().size())
            std::abort();
        for (Orvo::Met::Sample const& sample : exercise.samples())
            if (sample.met() < 0.0f || sample.met() > 31.875f)
                std::abort();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::uint8_t const* const payload = data + 1;
    std::size_t const length = size - 1;
    try {
        switch (data[0] % 12) {
        case 0: {
            I::User_name::Read::Command command;
            I::User_name::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            (void)reply.name();
            break;
        }
        case 1: {
            I::User_identifier::Read::Command command;
            I::User_identifier::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            if (reply.identifier().size() != I::User_identifier::Length)
                std::abort();
            break;
        }
        case 2: {
            I::Word::Read::Command command(I::Word::LabelRead);
            I::Word::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            if (reply.label().size() > 4)
                std::abort();
            break;
        }
        case 3: {
            I::Byte::Read::Command command(I::Byte::Address::FaceRead);
            I::Byte::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            (void)reply.face();
            (void)reply.goal();
            break;
        }
        case 4: {
            I::Clock::Read::Command command;
            I::Clock::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            IbisField([&] { reply.datetime(); });
            IbisField(
                [&] { I::Clock::Write::Command advanced(reply, 0xFFFFFFFFu, Orvo::Clock::H12); });
            break;
        }
        case 5: {
            I::Preferences::Read::Command command;
            I::Preferences::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            if (reply.language().size() != 2)
                std::abort();
            break;
        }
        case 6: {
            I::Activity::Read::Command command;
            I::Activity::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            IbisField([&] { reply.start(); });
            break;
        }
        case 7:
            IbisResults(payload, length);
            break;
        case 8: {
            I::User::Read::Command command;
            I::User::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            IbisField([&] { reply.birthday(); });
            (void)reply.weight();
            (void)reply.height();
            (void)reply.gender();
            break;
        }
        case 9:
            IbisFile(payload, length, false);
            break;
        case 10:
            IbisFile(payload, length, true);
            break;
        default: {
            I::Production::Read::Command command;
            I::Production::Read::Reply reply(command);
            TakeIbis(reply, payload, length);
            (void)reply.identifier();
            break;
        }
        }
    } catch (Orvo::Exception::Abstract const&) {
        // A reply refused by its checks.
    }
    return 0;
}
