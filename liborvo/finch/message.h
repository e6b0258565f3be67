// The Finch message family: a command whose payload length its class fixes,
// the reply of exactly that many bytes, the read-backs a write carries (one
// list shared by a class, or a list the command owns), and the five-byte
// change stamp that ends most settings replies.
//
// Every Finch command and reply is a 16-bit code (little-endian) followed by
// its payload; multi-byte payload fields are little-endian as well.
#pragma once

#include "liborvo/gannet/request.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Finch {

using Requests = std::vector<::Orvo::Gannet::Request*>;

// The change stamp at `stamp` (5 bytes): BCD second, minute and hour, then a
// date word with the day in bits 0-4, the month in bits 5-8 and the year
// less 1920 in bits 9-15. A date word of 0 (never changed) is DateTime().
// Fields that form no date or time throw what the calendar throws.
ORVO_EXPORT DateTime Stamp(unsigned char const* stamp);
// Packs `moment` the same way into 5 bytes; the year keeps 7 bits.
ORVO_EXPORT void Stamp(DateTime const& moment, unsigned char* stamp);

class ORVO_EXPORT Command : public ::Orvo::Petrel::Command {
public:
    // `length` payload bytes, all zero until the constructor fills them.
    Command(std::uint16_t code, std::uint32_t length);
    ~Command() override;

    std::uint32_t size() const override;
    unsigned char const* data() const override;

protected:
    void put16(std::size_t at, std::uint32_t value);
    void put32(std::size_t at, std::uint32_t value);

    std::vector<unsigned char> payload_;
};

// A read whose secondary word is all ones.
class ORVO_EXPORT Marked : public Command {
public:
    using Command::Command;
    ~Marked() override;
    std::uint32_t secondary() const override;
};

// A write that owns the read-backs it carries and deletes them with itself.
class ORVO_EXPORT Followed : public Command {
public:
    using Command::Command;
    ~Followed() override;
    Requests const& followers() const override;

protected:
    Requests followers_;
};

class ORVO_EXPORT Reply : public ::Orvo::Petrel::Reply {
public:
    // Takes exactly `length` payload bytes; zero until an answer arrives.
    Reply(::Orvo::Petrel::Command const& command, std::uint32_t length);
    ~Reply() override;

    std::uint32_t size() const override;
    void assign(unsigned char const* payload) override;

    std::vector<unsigned char> const& payload() const noexcept { return payload_; }

protected:
    std::uint16_t get16(std::size_t at) const;
    std::uint32_t get32(std::size_t at) const;

    std::vector<unsigned char> payload_;
};

// The read-back list shared by every write of a class that re-reads its
// setting with the default `Read` command: built on the first call, so that
// each list exists exactly once, and kept while the library is loaded.
template <typename Read>
Requests const& ReadBack() {
    static Read read;
    static Requests const list{&read};
    return list;
}

// A write without payload-carried answer.
class ORVO_EXPORT Acknowledgement : public Reply {
public:
    explicit Acknowledgement(::Orvo::Petrel::Command const& command) : Reply(command, 0) {}
    ~Acknowledgement() override;
};

} // namespace Finch
} // namespace Orvo
