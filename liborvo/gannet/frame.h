// The frames of the device-service link: the packed headers of the thirteen
// frame kinds, the request and reply record header of an exchange, and what
// a header says about the payload that follows it.
//
// Every field is a byte array of its own, so the headers have no alignment
// gaps and fields at odd offsets are read and written byte by byte; the
// bytes of a header object are exactly the bytes on the wire.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "liborvo/system/export.h"

namespace Orvo {
namespace Gannet {

// What travels after a header: a payload, one exchange record, one frame.
using Bytes = std::basic_string<unsigned char>;

// Limits on what the peer may make the library allocate for one frame: the
// bytes after the header (payload, or all records of an exchange) and the
// record count of an exchange. A frame beyond them is treated as malformed.
constexpr std::uint64_t MaximumPayload = 16u * 1024u * 1024u;
constexpr std::uint32_t MaximumRecords = 65535u;

// An integer held in network order at any offset.
template <typename T>
class BigEndian {
    static_assert(std::is_integral<T>::value, "an integer field");
    using Unsigned = typename std::make_unsigned<T>::type;

public:
    BigEndian() noexcept : bytes_{} {}
    BigEndian(T value) noexcept { *this = value; }

    BigEndian& operator=(T value) noexcept {
        Unsigned v = static_cast<Unsigned>(value);
        for (std::size_t i = sizeof(T); i-- > 0;) {
            bytes_[i] = static_cast<unsigned char>(v & 0xFFu);
            v = static_cast<Unsigned>(v >> 8);
        }
        return *this;
    }
    operator T() const noexcept { return value(); }
    T value() const noexcept {
        Unsigned v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<Unsigned>((v << 8) | bytes_[i]);
        return static_cast<T>(v);
    }

private:
    unsigned char bytes_[sizeof(T)];
};

// Eight raw bytes: one half of a monitor identity.
using Half = std::array<unsigned char, 8>;
// Sixteen raw bytes naming one mounted monitor: the channel session of its
// transfer unit (big-endian), then the key the service gave the monitor. They
// are copied and compared byte for byte, never converted.
using Identity = std::array<unsigned char, 16>;

ORVO_EXPORT Identity Join(Half const& channel, Half const& monitor) noexcept;
// Bytes 0 to 7 of an identity read as the big-endian channel session.
ORVO_EXPORT std::uint64_t Session(Identity const& identity) noexcept;

// Values of the type byte, which opens every frame.
enum class Type : unsigned char {
    Failure = 0,
    Control = 1,
    Authentication = 2,
    Exchange = 3,
    Hint = 4,
};
constexpr unsigned char LastType = 4;
// Codes of the control and hint families (the failure family has only 0).
constexpr unsigned char LastControl = 7;
constexpr unsigned char LastHint = 1;

// The six-field timestamp of the presence frames, as sent.
struct Timestamp {
    BigEndian<std::int32_t> year;
    unsigned char month = 0;
    unsigned char day = 0;
    unsigned char hour = 0;
    unsigned char minute = 0;
    unsigned char second = 0;
};

// Failure 0: a transfer unit is held by another process. Payload: text 1 (the
// unit), text 2 (its resource).
struct Reserved {
    unsigned char type = 0;
    BigEndian<std::uint16_t> code;
    BigEndian<std::uint16_t> first;
    BigEndian<std::uint16_t> second;

    std::uint64_t payload() const noexcept { return std::uint64_t(first) + second; }
};

// Control 0: the protocol version, each side's first frame.
struct Handshake {
    unsigned char type = 1;
    unsigned char code = 0;
    BigEndian<std::uint32_t> version;

    Handshake() noexcept = default;
    explicit Handshake(std::uint32_t v) noexcept : version(v) {}
};

// Control 1: a transfer unit is available. Payload: trademark, resource.
struct Available {
    unsigned char type = 1;
    unsigned char code = 1;
    BigEndian<std::uint64_t> session;
    BigEndian<std::uint16_t> trademark;
    BigEndian<std::uint16_t> resource;

    std::uint64_t payload() const noexcept { return std::uint64_t(trademark) + resource; }
};

// Control 2: a transfer unit went away.
struct Unavailable {
    unsigned char type = 1;
    unsigned char code = 2;
    BigEndian<std::uint64_t> session;
};

// Control 3: mount a monitor. Payload: the unit address, then the
// identification data.
struct Attach {
    unsigned char type = 1;
    unsigned char code = 3;
    BigEndian<std::uint16_t> address;
    BigEndian<std::uint32_t> link;
    Half channel{};
    BigEndian<std::uint32_t> monitor;
    Half key{};
    BigEndian<std::uint32_t> identification;
    BigEndian<std::uint64_t> state;

    Identity identity() const noexcept { return Join(channel, key); }
    std::uint64_t payload() const noexcept { return std::uint64_t(address) + identification; }
};

// Control 4: a monitor was detached. The payload is not interpreted.
struct Detach {
    unsigned char type = 1;
    unsigned char code = 4;
    Identity identity{};
    BigEndian<std::uint32_t> length;

    std::uint64_t payload() const noexcept { return length; }
};

// Bits of the flag byte of Appear and Disappear.
constexpr unsigned char TimestampValid = 0x01;
constexpr unsigned char Unmodified = 0x02;

// Control 5: a training computer is seen by a transfer unit. Payload:
// address, model, identifier, character set, prefix.
struct ORVO_EXPORT Appear {
    unsigned char type = 1;
    unsigned char code = 5;
    unsigned char schema = 0;
    BigEndian<std::uint64_t> session;
    BigEndian<std::uint16_t> address;
    BigEndian<std::uint16_t> model;
    BigEndian<std::uint16_t> identifier;
    unsigned char signal = 0;
    BigEndian<std::uint16_t> minimum;
    BigEndian<std::uint16_t> maximum;
    BigEndian<std::uint16_t> characters;
    BigEndian<std::uint16_t> prefix;
    unsigned char flags = 0;
    Timestamp timestamp;

    std::uint64_t payload() const noexcept {
        return std::uint64_t(address) + model + identifier + characters + prefix;
    }
    bool timed() const noexcept { return flags & TimestampValid; }
    // The modification value of the reported description: the flag bit is
    // set for an unmodified unit, so it reads inverted.
    unsigned char modification() const noexcept { return (flags & Unmodified) ? 0 : 1; }
    // The signal strength: 0.0 to 1.0, whole from 100 percent on.
    float strength() const noexcept;
};

// Control 6: a training computer is no longer seen. Payload: the address.
struct Disappear {
    unsigned char type = 1;
    unsigned char code = 6;
    BigEndian<std::uint64_t> session;
    BigEndian<std::uint16_t> address;
    unsigned char flags = 0;
    Timestamp timestamp;

    std::uint64_t payload() const noexcept { return address; }
    bool timed() const noexcept { return flags & TimestampValid; }
    unsigned char modification() const noexcept { return (flags & Unmodified) ? 0 : 1; }
};

// Control 7: a monitor went online or offline, or changed its state.
struct State {
    unsigned char type = 1;
    unsigned char code = 7;
    Identity identity{};
    signed char indication = 0;
    unsigned char flags = 0;
    BigEndian<std::uint64_t> state;

    bool stated() const noexcept { return flags & 0x01; }
};

// Authentication, both directions. Payload: address, code, password.
struct Authenticate {
    unsigned char type = 2;
    BigEndian<std::uint64_t> id;
    BigEndian<std::uint64_t> session;
    BigEndian<std::uint16_t> address;
    BigEndian<std::uint16_t> code;
    BigEndian<std::uint16_t> password;
    unsigned char result = 0;

    std::uint64_t payload() const noexcept { return std::uint64_t(address) + code + password; }
};

// Exchange, both directions: `count` records follow.
struct Exchange {
    unsigned char type = 3;
    BigEndian<std::uint64_t> id;
    Identity identity{};
    BigEndian<std::uint32_t> count;
};

// Hint 0: a synchronisation of the monitor begins (+1) or ends (-1).
struct Synchronize {
    unsigned char type = 4;
    unsigned char code = 0;
    Identity identity{};
    signed char delta = 0;
};

// Hint 1: a lock on the monitor is taken (+1) or released (-1).
struct Lock {
    unsigned char type = 4;
    unsigned char code = 1;
    Identity identity{};
    signed char delta = 0;
};

// The header of a request record and of a reply record. The message follows
// it, then `followers` times a big-endian length and that many bytes.
struct Record {
    unsigned char flags = 0;
    BigEndian<std::uint32_t> primary;
    BigEndian<std::uint32_t> secondary;
    BigEndian<std::uint32_t> length;
    BigEndian<std::uint32_t> minimum;
    BigEndian<std::uint32_t> maximum;
    BigEndian<std::uint32_t> followers;
};

static_assert(sizeof(Timestamp) == 9, "packed timestamp");
static_assert(sizeof(Reserved) == 7 && sizeof(Handshake) == 6 && sizeof(Available) == 14 &&
                  sizeof(Unavailable) == 10 && sizeof(Attach) == 40 && sizeof(Detach) == 22 &&
                  sizeof(Appear) == 36 && sizeof(Disappear) == 22 && sizeof(State) == 28 &&
                  sizeof(Authenticate) == 24 && sizeof(Exchange) == 29 &&
                  sizeof(Synchronize) == 19 && sizeof(Lock) == 19 && sizeof(Record) == 25,
              "headers are packed to their wire sizes");

// The wire bytes of a header.
template <typename Header>
Bytes Serialize(Header const& header) {
    static_assert(std::is_trivially_copyable<Header>::value && alignof(Header) == 1,
                  "a packed header");
    return Bytes(reinterpret_cast<unsigned char const*>(&header), sizeof(Header));
}

// A header read from the first sizeof(Header) bytes at `bytes`.
template <typename Header>
Header Deserialize(unsigned char const* bytes) noexcept {
    static_assert(std::is_trivially_copyable<Header>::value && alignof(Header) == 1,
                  "a packed header");
    Header header;
    std::memcpy(&header, bytes, sizeof(Header));
    return header;
}

} // namespace Gannet
} // namespace Orvo
