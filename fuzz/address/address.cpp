// IPv4 address and endpoint texts: the input is read as a narrow text and,
// widened byte by byte, as a wide one. Both forms agree, and whatever is
// accepted prints as a text that reads back as the same value.
#include "liborvo/net/address.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace V4 = Orvo::Net::IP::V4;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

template <typename Value>
void Check(std::string const& narrow) {
    std::u16string wide;
    for (char c : narrow)
        wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    bool narrowRead = false, wideRead = false;
    Value a, b;
    try {
        a = Value(narrow);
        narrowRead = true;
    } catch (Orvo::Exception::Abstract const&) {
    }
    try {
        b = Value(wide);
        wideRead = true;
    } catch (Orvo::Exception::Abstract const&) {
    }
    Require(narrowRead == wideRead);
    if (!narrowRead)
        return;
    Require(a == b);
    Require(Value(static_cast<std::string>(a)) == a);
    std::string const printed = static_cast<std::string>(a);
    Require(static_cast<std::u16string>(a) == std::u16string(printed.begin(), printed.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const text(reinterpret_cast<char const*>(data), size);
    Check<V4::Address>(text);
    Check<V4::Endpoint>(text);
    return 0;
}
