// The simulator's own encoder and decoder of the bridge frames: the values a
// frame carries, one encoder per frame kind the service sends, and a reader
// of the frames a client sends. Deliberately independent of the library's
// frame code, so that a misread layout shows up as a failing test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvodsim {

using Bytes = std::vector<std::uint8_t>;
// The service's own 8-byte name of a mounted monitor (identity bytes 8 to 15).
using Key = std::array<std::uint8_t, 8>;
// Channel session (big-endian) followed by the key: names one mounted monitor.
using Identity = std::array<std::uint8_t, 16>;

Identity makeIdentity(std::uint64_t session, Key const& key);
std::uint64_t sessionOf(Identity const& identity);

// The protocol version this service speaks.
constexpr std::uint32_t kProtocolVersion = 22;

// Frame families (byte 0) and the codes of the families that have one.
enum class Type : std::uint8_t {
    Failure = 0,
    Control = 1,
    Authentication = 2,
    Exchange = 3,
    Hint = 4
};
enum class Control : std::uint8_t {
    Handshake = 0,
    Available = 1,
    Unavailable = 2,
    Attach = 3,
    Detach = 4,
    Appear = 5,
    Disappear = 6,
    State = 7
};
enum class Hint : std::uint8_t { Synchronize = 0, Lock = 1 };

// One frame kind: the family and, for families with a code, the code.
struct Kind {
    Type type;
    std::uint8_t code = 0;
    bool operator==(Kind const& other) const { return type == other.type && code == other.code; }
};

// Header size of a kind, or 0 for a code the protocol does not define.
std::size_t headerSize(Kind kind);

struct Timestamp {
    std::int32_t year = 0;
    std::uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// A data transfer unit (Available).
struct Channel {
    std::uint64_t session = 0;
    std::string trademark;
    std::string resource;
};

// A training computer seen by a channel (Appear).
struct Unit {
    std::uint64_t session = 0;
    Bytes address;
    std::uint8_t schema = 0;
    std::optional<std::string> model; // absent: model length 0
    std::string identifier;
    std::uint8_t signal = 0; // percent
    std::uint16_t displayMinimum = 0;
    std::uint16_t displayMaximum = 0;
    std::string characters;
    std::string prefix;
    std::optional<Timestamp> touched; // flag bit 0
    bool unmodified = false;          // flag bit 1
};

// A unit no longer seen (Disappear).
struct Departure {
    std::uint64_t session = 0;
    Bytes address;
    std::optional<Timestamp> touched;
    bool unmodified = false;
};

// A monitor to mount (Attach). The identity is (session, key).
struct Mount {
    std::uint64_t session = 0;
    Key key{};
    std::uint32_t linkType = 0;
    std::uint32_t monitorType = 0;
    Bytes address; // empty: the frame carries no address
    Bytes identification;
    std::uint64_t state = 0;

    Identity identity() const { return makeIdentity(session, key); }
};

// One request or reply record of an exchange. A reply record uses the same
// layout; the words at offsets 13 and 17 are not read by the library.
struct Record {
    std::uint8_t flags = 0;
    std::uint32_t primary = 0xFFFFFFFF;
    std::uint32_t secondary = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0xFFFFFFFF;
    Bytes message; // command code little-endian, then payload
    std::vector<Bytes> followers;
};

// An authentication request or answer.
struct Authentication {
    std::uint64_t id = 0;
    std::uint64_t session = 0;
    Bytes address;
    std::string code;
    std::string password;
    std::uint8_t result = 0; // answer: nonzero accepted
};

// An exchange request or answer.
struct Exchange {
    std::uint64_t id = 0;
    Identity identity{};
    std::vector<Record> records;
};

// Encoders of whole frames (header followed by payload). Texts longer than
// their length field refuse with std::length_error.
Bytes encodeHandshake(std::uint32_t version);
Bytes encodeReserved(std::string const& unit, std::string const& resource);
Bytes encodeAvailable(Channel const& channel);
Bytes encodeUnavailable(std::uint64_t session);
Bytes encodeAttach(Mount const& mount);
Bytes encodeDetach(Identity const& identity, Bytes const& payload = {});
Bytes encodeAppear(Unit const& unit);
Bytes encodeDisappear(Departure const& departure);
// indication: +1 online, -1 offline, 0 no change; state absent: flag bit 0 clear.
Bytes encodeState(Identity const& identity, std::int8_t indication,
                  std::optional<std::uint64_t> state);
Bytes encodeAuthenticate(Authentication const& authentication);
// `count` overrides the record count written into the header.
Bytes encodeExchange(Exchange const& exchange, std::optional<std::uint32_t> count = {});
Bytes encodeHint(Hint hint, Identity const& identity, std::int8_t delta);

// Offset of a header field that sizes the frame's payload, chosen for faults
// that claim more than is sent; width 0 when the kind has none.
struct LengthField {
    std::size_t offset = 0;
    std::size_t width = 0;
};
LengthField payloadLengthField(Kind kind);

// A frame read from a client.
struct Frame {
    Kind kind{Type::Failure};
    Bytes header;                  // the whole fixed-size header
    Bytes payload;                 // kinds with a payload other than exchanges
    Exchange exchange;             // Type::Exchange
    Authentication authentication; // Type::Authentication
};

// Reads exactly n bytes into the buffer; false when the stream ended first.
using ReadExact = std::function<bool(std::uint8_t* buffer, std::size_t n)>;

enum class ReadResult { Frame, Closed, Invalid };

// Upper bounds on sizes that come from a peer, checked before they size a
// buffer: all bytes after a frame's header together (for an exchange its
// record headers and follow-up lengths as well), the records of one exchange
// (a library sends up to 65,535, a whole file's chunks in one transaction)
// and the follow-ups of one record (its read-backs, never more than a few).
constexpr std::size_t kMaxPayload = 16u << 20;
constexpr std::size_t kMaxRecords = 65535;
constexpr std::size_t kMaxFollowers = 4096;

// Reads one frame. `Closed` when the stream ended (also inside a frame),
// `Invalid` when the bytes cannot be a frame; `error` then says why.
ReadResult readFrame(ReadExact const& read, Frame& frame, std::string& error);

// Big-endian helpers shared by the simulator's own code.
void putBig(Bytes& out, std::size_t offset, std::uint64_t value, std::size_t width);
std::uint64_t getBig(std::uint8_t const* data, std::size_t width);

// "01:a2:..." for log lines.
std::string hex(Bytes const& bytes, char separator = ':');
// Parses hex digits, ignoring ':' separators; false on anything else.
bool parseHex(std::string const& text, Bytes& out);

} // namespace orvodsim
