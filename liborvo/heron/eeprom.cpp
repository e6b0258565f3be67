// The Heron EEPROM: requests checked against the 64 KiB the 16-bit address
// reaches, then cut into read chunks of 110 bytes and write chunks of 63.
#include "liborvo/heron/eeprom.h"

#include "liborvo/constants/constants.h"
#include "liborvo/heron/commands.h"
#include "liborvo/heron/features.h"

#include <algorithm>
#include <cstdint>

namespace Orvo {
namespace Heron {
namespace Memory {

namespace {

// The upper bounds of the Heron's byte limits are the chunk lengths.
unsigned int WriteChunk() {
    return ::Orvo::Constants::Heron::Bytes()[0].maximum();
}
unsigned int ReadChunk() {
    return ::Orvo::Constants::Heron::Bytes()[1].maximum();
}

} // namespace

Eeprom::~Eeprom() {}

void Eeprom::read(unsigned int address, std::vector<unsigned char>& bytes) {
    ::Orvo::Memory::Detail::Check(address, bytes.size(), Size);
    std::vector<::Orvo::Gannet::Transaction::Item> items;
    std::vector<Read::Reply const*> replies;
    ::Orvo::Memory::Detail::Split(
        address, bytes.size(), ReadChunk(), [&](unsigned int at, std::size_t, unsigned int count) {
            auto command = std::make_unique<Read::Command>(static_cast<std::uint16_t>(at),
                                                           static_cast<std::uint8_t>(count));
            auto reply = std::make_unique<Read::Reply>(*command);
            replies.push_back(reply.get());
            items.emplace_back(std::move(command), std::move(reply));
        });
    ::Orvo::Gannet::Transaction transaction(this, items);
    Run(*this, transaction);
    // Only a whole answer reaches the caller's buffer.
    for (Read::Reply const* reply : replies)
        ::Orvo::Gannet::Answered(*reply);
    auto to = bytes.begin();
    for (Read::Reply const* reply : replies)
        to = std::copy(reply->data().begin(), reply->data().end(), to);
}

void Eeprom::write(unsigned int address, std::vector<unsigned char> const& bytes) {
    ::Orvo::Memory::Detail::Check(address, bytes.size(), Size);
    std::vector<::Orvo::Gannet::Transaction::Item> items;
    ::Orvo::Memory::Detail::Split(
        address, bytes.size(), WriteChunk(),
        [&](unsigned int at, std::size_t offset, unsigned int count) {
            std::vector<unsigned char> const chunk(bytes.begin() + offset,
                                                   bytes.begin() + offset + count);
            items.push_back(Owned<Write::Command, Write::Reply>(
                static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(count), chunk));
        });
    ::Orvo::Gannet::Transaction transaction(this, items);
    Run(*this, transaction);
}

} // namespace Memory
} // namespace Heron
} // namespace Orvo
