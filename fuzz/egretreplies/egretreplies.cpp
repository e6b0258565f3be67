// The Egret's replies as the unit sends them: the production record with
// the identifier formed from it, the sensor addresses, a memory read of the
// length it asked for, and a write's acknowledgement, each taken over from
// a received message and read back.
//
// Input: one byte that picks the reply (and, for the memory read, a second
// byte with the count asked for), then the received message: its code and
// payload as they came.
#include "liborvo/egret/commands.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>

namespace E = Orvo::Egret;

namespace {

bool EgretTake(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    try {
        reply.parse(Orvo::Gannet::Bytes(data, size));
        return true;
    } catch (Orvo::Exception::Abstract const&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::uint8_t const pick = data[0] % 4;
    std::uint8_t const count = data[1];
    data += 2;
    size -= 2;
    switch (pick) {
    case 0: {
        E::Production::Read::Command command;
        E::Production::Read::Reply reply(command);
        if (EgretTake(reply, data, size)) {
            if (reply.payload().size() != 97)
                std::abort();
            (void)reply.identifier();
        }
        break;
    }
    case 1: {
        E::SensorAddresses::Read::Command command;
        E::SensorAddresses::Read::Reply reply(command);
        if (EgretTake(reply, data, size))
            for (unsigned int slot = 0; slot < 3; ++slot)
                if (reply.address(slot).size() != 3)
                    std::abort();
        break;
    }
    case 2: {
        E::Memory::Read::Command command(0x1000, count);
        E::Memory::Read::Reply reply(command);
        // Exactly what was asked for, or nothing.
        if (EgretTake(reply, data, size) && reply.count() != count)
            std::abort();
        break;
    }
    default: {
        Orvo::Petrel::Debug::Command command(0x007C, Orvo::Gannet::Bytes());
        E::Autolap::Write::Reply reply(command);
        EgretTake(reply, data, size);
        break;
    }
    }
    return 0;
}
