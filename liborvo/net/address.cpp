// Text forms and parsing of IPv4 addresses and endpoints, octet access and
// the special addresses.
#include "liborvo/net/address.h"

#include "liborvo/system/exception_templates.h"

#include <climits>

namespace Orvo {
namespace Net {

Address::~Address() {}
Endpoint::~Endpoint() {}

namespace IP {
namespace V4 {

namespace {

bool blank(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads decimal numbers the way "%d" reads them (blanks, a sign and leading
// zeros allowed), separated by exactly the characters of `between`, and
// accepts the text only when nothing follows the last number. Works on 8-
// and 16-bit text alike.
template <typename C>
bool scan(std::basic_string<C> const& text, char const* between, long long* numbers,
          std::size_t count) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) {
            if (at >= text.size() || text[at] != static_cast<C>(between[k - 1]))
                return false;
            ++at;
        }
        while (at < text.size() && blank(static_cast<char32_t>(text[at])))
            ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == C('+') || text[at] == C('-')))
            negative = text[at++] == C('-');
        std::size_t digits = 0;
        long long value = 0;
        while (at < text.size() && text[at] >= C('0') && text[at] <= C('9')) {
            // Anything past the int range is refused later anyway.
            if (value <= INT_MAX)
                value = value * 10 + (text[at] - C('0'));
            ++at;
            ++digits;
        }
        // Refuses empty text, a lone sign and a gap between separators, as in "1..2.3".
        if (digits == 0)
            return false;
        numbers[k] = negative ? -value : value;
    }
    return at == text.size();
}

bool octet(long long n) {
    return n >= 0 && n <= 255;
}

template <typename C>
unsigned int parseAddress(std::basic_string<C> const& text) {
    long long n[4];
    if (!scan(text, "...", n, 4) || !octet(n[0]) || !octet(n[1]) || !octet(n[2]) || !octet(n[3]))
        throw ::Orvo::Exception::Argument<std::basic_string<C>>(text);
    return static_cast<unsigned int>(n[0] << 24 | n[1] << 16 | n[2] << 8 | n[3]);
}

// Copies character by character, which is enough for the digits, dots and colon of the text forms
// here.
template <typename C>
std::basic_string<C> widen(std::string const& text) {
    return std::basic_string<C>(text.begin(), text.end());
}

} // namespace

Address::Address(unsigned char a, unsigned char b, unsigned char c, unsigned char d) noexcept
    : value_(static_cast<unsigned int>(a) << 24 | static_cast<unsigned int>(b) << 16 |
             static_cast<unsigned int>(c) << 8 | d) {}

// The bytes are read lowest octet first, matching octet(index): {4, 3, 2, 1} is 1.2.3.4. The
// caller must supply four readable bytes.
Address::Address(unsigned char const* bytes) noexcept
    : Address(bytes[3], bytes[2], bytes[1], bytes[0]) {}

Address::Address(std::string const& text) : value_(parseAddress(text)) {}
Address::Address(std::u16string const& text) : value_(parseAddress(text)) {}

void Address::octet(unsigned int index, unsigned char value) {
    if (index >= 4)
        throw ::Orvo::Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 4));
    value_ = (value_ & ~(0xFFu << (8 * index))) | static_cast<unsigned int>(value) << (8 * index);
}

unsigned char Address::octet(unsigned int index) const {
    if (index >= 4)
        throw ::Orvo::Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 4));
    return static_cast<unsigned char>(value_ >> (8 * index));
}

Address::operator std::string() const {
    return std::to_string(octet(3)) + "." + std::to_string(octet(2)) + "." +
           std::to_string(octet(1)) + "." + std::to_string(octet(0));
}

Address::operator std::u16string() const {
    return widen<char16_t>(*this);
}

// Built on first use, so it can be called from another file's static initialisers, and the
// reference stays valid afterwards.
Address const& Address::Loopback() {
    static Address const loopback(0x7F000001u);
    return loopback;
}

Address const& Address::None() {
    static Address const none(0xFFFFFFFFu);
    return none;
}

Address const& Address::Any() {
    static Address const any(0u);
    return any;
}

namespace {

template <typename C>
void parseEndpoint(std::basic_string<C> const& text, Address& address, unsigned short& port) {
    long long n[5];
    if (!scan(text, "...:", n, 5) || !octet(n[0]) || !octet(n[1]) || !octet(n[2]) || !octet(n[3]) ||
        n[4] < 0 || n[4] > 65535)
        throw ::Orvo::Exception::Argument<std::basic_string<C>>(text);
    address = Address(static_cast<unsigned char>(n[0]), static_cast<unsigned char>(n[1]),
                      static_cast<unsigned char>(n[2]), static_cast<unsigned char>(n[3]));
    port = static_cast<unsigned short>(n[4]);
}

} // namespace

Endpoint::Endpoint(std::string const& text) {
    // The port is parsed into a local because parseEndpoint needs a variable to write to, then
    // stored through the setter.
    unsigned short p = 0;
    parseEndpoint(text, address_, p);
    port(p);
}

Endpoint::Endpoint(std::u16string const& text) {
    unsigned short p = 0;
    parseEndpoint(text, address_, p);
    port(p);
}

Endpoint::operator std::string() const {
    return static_cast<std::string>(address_) + ":" + std::to_string(port());
}

Endpoint::operator std::u16string() const {
    // Converts to the 8-bit form first and widens that, so both text forms always agree.
    return widen<char16_t>(*this);
}

} // namespace V4
} // namespace IP
} // namespace Net
} // namespace Orvo
