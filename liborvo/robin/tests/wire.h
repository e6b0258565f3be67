// What the Robin's message and decoder tests share: a command's wire bytes
// as text, and a reply fed with a payload under its own code.
#pragma once

#include "liborvo/petrel/message.h"
#include "tools/orvod-sim/codec.h"

#include <string>

namespace RobinWire {

template <typename Bytes>
std::string Hex(Bytes const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline orvodsim::Bytes Payload(Orvo::Petrel::Command const& command) {
    return orvodsim::Bytes(command.data(), command.data() + command.length());
}

inline void Feed(Orvo::Petrel::Reply& reply, orvodsim::Bytes const& payload) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

} // namespace RobinWire
