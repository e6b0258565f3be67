// The rules by which commands become bytes and reply messages are checked
// and taken over.
#include "liborvo/petrel/message.h"

#include "liborvo/petrel/exception.h"

#include <algorithm>

namespace Orvo {
namespace Petrel {

namespace {

// Serves both as "no upper limit" and as the value at which sizes saturate.
constexpr std::uint32_t All = 0xFFFFFFFFu;
// Bytes of the command code in front of every payload.
constexpr std::uint32_t CodeSize = 2;

// Where size_t is wider than 32 bits, a plain cast would turn 0x100000002 into 2 and let an
// oversized message pass as short.
std::uint32_t Clamp(std::size_t size) {
    return size > All ? All : static_cast<std::uint32_t>(size);
}

// 2 + n, or all ones when that does not fit.
std::uint32_t WithCode(std::uint32_t n) {
    // Compared before adding, because 0xFFFFFFFE + 2 would wrap to 0.
    return n > All - CodeSize ? All : n + CodeSize;
}

// Each nibble is one decimal digit: 0x47 gives 4 * 10 + 7 = 47.
std::uint8_t FromBcd(unsigned char b) {
    return static_cast<std::uint8_t>((b >> 4) * 10 + (b & 0x0F));
}

} // namespace

Message::~Message() {}

std::uint32_t Message::size() const {
    return CodeSize;
}

Command::~Command() {}

// Enough only while length() is 0; a command with a payload must override this, as serialize()
// reads length() bytes from it.
unsigned char const* Command::data() const {
    return nullptr;
}

std::uint32_t Command::secondary() const {
    if (size() == CodeSize)
        return primary() == All ? All : 0;
    return 0;
}

// Appends to what bytes already holds, low byte of the code first: 0x1234 becomes 34 12.
void Command::serialize(Bytes& bytes) const {
    bytes.push_back(static_cast<unsigned char>(code() & 0xFF));
    bytes.push_back(static_cast<unsigned char>(code() >> 8));
    if (length() > 0)
        bytes.append(data(), length());
}

Reply::~Reply() {}

void Reply::assign(unsigned char const*) {}

std::uint32_t Reply::minimum() const {
    return size();
}

// By default both bounds equal size(), so the length must match exactly. A class that raises only
// minimum() above size() gets no upper limit.
std::uint32_t Reply::maximum() const {
    return minimum() > size() ? All : size();
}

// All checks come before the first change, so a rejected message leaves this reply's code, length
// and payload as they were.
void Reply::parse(Bytes const& message) {
    std::uint32_t const most = maximum();
    std::uint32_t const least = minimum();
    if (message.size() > most)
        throw Overflow(most, Clamp(message.size()));
    if (message.size() < least)
        throw Underflow(least, Clamp(message.size()));
    // Every reply class takes at least the code; this guards one that says
    // otherwise from reading past the message.
    if (message.size() < CodeSize)
        throw Underflow(CodeSize, Clamp(message.size()));
    std::uint16_t const received = static_cast<std::uint16_t>(message[0] | (message[1] << 8));
    if (received != code())
        throw Inconsistency(code(), received);
    code(received);
    // Must precede assign(), which gets only a pointer and relies on length() for the byte count.
    length(Clamp(message.size() - CodeSize));
    assign(message.data() + CodeSize);
}

namespace Debug {

Command::Command(std::uint16_t code, Bytes const& payload)
    : ::Orvo::Petrel::Command(code, Clamp(payload.size())), payload_(payload) {}

Command::~Command() {}

std::uint32_t Command::size() const {
    return WithCode(Clamp(payload_.size()));
}

unsigned char const* Command::data() const {
    return payload_.data();
}

bool Command::flagged() const {
    return true;
}

std::uint32_t Command::primary() const {
    return primary_;
}

std::uint32_t Command::secondary() const {
    return secondary_;
}

std::vector<::Orvo::Gannet::Request*> const& Command::followers() const {
    return followers_;
}

// Both bounds count payload bytes only; the accessors add the code. Bounds 0 and 4 accept messages
// of 2 to 6 bytes.
Reply::Reply(::Orvo::Petrel::Command const& command, std::uint32_t minimum, std::uint32_t maximum)
    : ::Orvo::Petrel::Reply(command), maximum_(maximum), minimum_(minimum) {}

Reply::~Reply() {}

std::uint32_t Reply::minimum() const {
    return WithCode(minimum_);
}

std::uint32_t Reply::maximum() const {
    return WithCode(maximum_);
}

void Reply::assign(unsigned char const* payload) {
    payload_.assign(payload, length());
}

} // namespace Debug

// The array is zeroed first, so short input leaves zeros at the end; input beyond Size is ignored.
Identification::Identification(Bytes const& bytes) noexcept : bytes_{} {
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), bytes_.begin());
}

// Bytes 5 down to 2 hold two digits each, most significant first: 0x12, 0x34, 0x56, 0x78 give
// 12345678.
std::uint32_t Identification::release() const noexcept {
    return FromBcd(bytes_[5]) * 1000000u + FromBcd(bytes_[4]) * 10000u + FromBcd(bytes_[3]) * 100u +
           FromBcd(bytes_[2]);
}

} // namespace Petrel
} // namespace Orvo
