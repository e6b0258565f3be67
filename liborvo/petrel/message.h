// The device message layer: the command and reply bases from which every
// model's messages derive, the raw pair used for diagnostic exchanges, and
// the identification record built from a monitor's mount data.
//
// A message is a 16-bit command code (little-endian on the wire) followed by
// a payload of fixed or bounded length.
#pragma once

#include "liborvo/gannet/request.h"
#include "liborvo/system/export.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Orvo {
namespace Petrel {

using Bytes = ::Orvo::Gannet::Bytes;

class ORVO_EXPORT Message {
public:
    Message(std::uint16_t code, std::uint32_t length) noexcept : code_(code), length_(length) {}
    virtual ~Message();

    std::uint16_t code() const noexcept { return code_; }
    std::uint32_t length() const noexcept { return length_; }
    void code(std::uint16_t value) noexcept { code_ = value; }
    void length(std::uint32_t value) noexcept { length_ = value; }

    // The message size: the code and the payload.
    virtual std::uint32_t size() const;

private:
    std::uint16_t code_;
    std::uint32_t length_;
};

class ORVO_EXPORT Command : public Message, public ::Orvo::Gannet::Request {
public:
    Command(std::uint16_t code, std::uint32_t length) noexcept : Message(code, length) {}
    ~Command() override;

    // The `length()` payload bytes; none for a command without payload.
    virtual unsigned char const* data() const;

    std::uint32_t secondary() const override;
    // Appends the code, low byte first, then the payload.
    void serialize(Bytes& bytes) const override;
};

class ORVO_EXPORT Reply : public Message, public ::Orvo::Gannet::Response {
public:
    explicit Reply(Command const& command) noexcept : Message(command.code(), 0) {}
    ~Reply() override;

    // Takes the payload (`length()` bytes) over into the reply's fields.
    virtual void assign(unsigned char const* payload);

    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    // Checks the message's length and code, then takes it over; a message
    // refused by a check leaves the reply as it was.
    void parse(Bytes const& message) override;
};

namespace Debug {

// A command of any code and payload, sent as it is.
class ORVO_EXPORT Command : public ::Orvo::Petrel::Command {
public:
    Command(std::uint16_t code, Bytes const& payload);
    ~Command() override;

    std::uint32_t size() const override;
    unsigned char const* data() const override;
    bool flagged() const override;
    std::uint32_t primary() const override;
    std::uint32_t secondary() const override;
    std::vector<::Orvo::Gannet::Request*> const& followers() const override;

private:
    std::uint32_t secondary_ = 0;
    std::uint32_t primary_ = 0xFFFFFFFFu;
    std::vector<::Orvo::Gannet::Request*> followers_;
    Bytes payload_;
};

// A reply whose payload is kept as it came, within the given bounds.
class ORVO_EXPORT Reply : public ::Orvo::Petrel::Reply {
public:
    Reply(::Orvo::Petrel::Command const& command, std::uint32_t minimum, std::uint32_t maximum);
    ~Reply() override;

    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    Bytes const& payload() const noexcept { return payload_; }

private:
    std::uint32_t maximum_;
    std::uint32_t minimum_;
    Bytes payload_;
};

} // namespace Debug

// The identification data of a monitor's mount record.
class ORVO_EXPORT Identification {
public:
    static constexpr std::size_t Size = 59;

    explicit Identification(Bytes const& bytes) noexcept;
    ~Identification() {}

    // The firmware release from the BCD digits of bytes 2 to 5.
    std::uint32_t release() const noexcept;
    std::uint8_t count() const noexcept { return bytes_[6]; }
    // A model-specific selector.
    std::uint8_t variant() const noexcept { return bytes_[49]; }

private:
    std::array<unsigned char, Size> bytes_;
};

} // namespace Petrel
} // namespace Orvo
