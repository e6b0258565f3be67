// The C interface's text conversions: the input is a client's multibyte text
// under a UTF-8 locale, and, read as 16-bit units, a library text converted
// back. Whatever is accepted reads back as the same text, a refused text
// leaves the string unchanged, and nothing writes beyond the string's length.
#include "liborvo/orvo.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void CapiRequire(bool condition) {
    if (!condition)
        std::abort();
}

std::u16string CapiHeld(void* string) {
    unsigned length = 0;
    CapiRequire(OrvoGetStringLength(string, &length));
    std::vector<std::uint16_t> units(length + 1, 0xFFFF);
    CapiRequire(OrvoGetStringWide(string, units.data()));
    CapiRequire(units[length] == 0);
    return std::u16string(units.begin(), units.end() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static bool const localeSet = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)localeSet;
    void* string = OrvoCopyString(nullptr);
    std::u16string const before = u"kept";
    std::vector<std::uint16_t> kept(before.begin(), before.end());
    kept.push_back(0);
    CapiRequire(OrvoSetStringWide(string, kept.data()));

    // As multibyte text up to the first zero byte.
    std::string const text(reinterpret_cast<char const*>(data), strnlen(reinterpret_cast<char const*>(data), size));
    if (OrvoSetString(string, text.c_str())) {
        std::u16string const held = CapiHeld(string);
        CapiRequire(held.size() <= text.size());
        // Room for every byte: the text comes back whole.
        std::vector<char> back(text.size() + 8, 0);
        void* roomy = OrvoCopyString(string);
        std::vector<std::uint16_t> padded(held.begin(), held.end());
        padded.resize(text.size() + 1, 'x');
        padded.back() = 0;
        CapiRequire(OrvoSetStringWide(roomy, padded.data()));
        CapiRequire(OrvoGetString(roomy, back.data()));
        CapiRequire(std::memcmp(back.data(), text.data(), text.size()) == 0);
        OrvoDeleteString(roomy);
    } else {
        CapiRequire(CapiHeld(string) == before);
    }

    // As 16-bit units: reading never writes beyond the length in bytes.
    std::vector<std::uint16_t> units(size / 2 + 1, 0);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<std::uint16_t>(data[i] | data[i + 1] << 8);
    units.back() = 0;
    CapiRequire(OrvoSetStringWide(string, units.data()));
    unsigned length = 0;
    CapiRequire(OrvoGetStringLength(string, &length));
    std::vector<char> out(length + 1, '\x7F');
    if (OrvoGetString(string, out.data()))
        CapiRequire(out[length] == '\x7F');
    OrvoDeleteString(string);
    return 0;
}
