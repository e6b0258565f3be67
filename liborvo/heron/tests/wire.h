// Heron messages as bytes for the codec tests: a command's payload, and a
// reply fed with a payload under its own code.
#pragma once

#include "liborvo/petrel/message.h"

#include <vector>

namespace {

inline std::vector<unsigned char> Payload(Orvo::Petrel::Command const& command) {
    return std::vector<unsigned char>(command.data(), command.data() + command.length());
}

inline void Feed(Orvo::Petrel::Reply& reply, std::vector<unsigned char> const& payload) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.data(), payload.size());
    reply.parse(message);
}

} // namespace
