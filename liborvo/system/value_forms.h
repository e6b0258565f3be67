// What the calendar and duration classes define alike inside the library:
// their text forms (ASCII, so the 16-bit form is the 8-bit one widened) and
// the comparisons that follow from == and <.
#pragma once

#include <ostream>
#include <string>

namespace Orvo {
namespace Detail {

// Gives the calendar and duration classes their repeated members from a few primitives that each
// class supplies. Text flows from the class's own Narrow(): the 8-bit conversion returns it, the
// 16-bit one passes it through Widen, and string() and the two stream operators go through those
// results. Both macros expand to definitions only, so the class must already declare the members,
// and the text macro belongs in the namespace that holds Narrow and the class. Ordering needs a <
// under which two values are either ordered or equal: <= is the negation of the swapped <, so an
// unordered pair would pass as <= both ways.
inline std::u16string Widen(std::string const& ascii) {
    // The iterator constructor converts each char to one char16_t on its own, so the length stays
    // the same, an empty string stays empty and 'A' (0x41) becomes 0x0041. Nothing is decoded,
    // which is why the input has to be ASCII: a UTF-8 sequence of two bytes would come out as two
    // unrelated units, and where char is signed a byte such as 0xE9 would be sign-extended to
    // 0xFFE9.
    return std::u16string(ascii.begin(), ascii.end());
}

// Defines the text conversions and stream output of a class from a function
// `std::string Narrow(Class const &)` in the same namespace.
#define ORVO_DEFINE_TEXT_FORMS(Class)                                                              \
    Class::operator std::string() const {                                                          \
        return Narrow(*this);                                                                      \
    }                                                                                              \
    Class::operator std::u16string() const {                                                       \
        return ::Orvo::Detail::Widen(Narrow(*this));                                               \
    }                                                                                              \
    std::u16string Class::string() const {                                                         \
        return *this;                                                                              \
    }                                                                                              \
    std::ostream& operator<<(std::ostream& out, Class const& value) {                              \
        std::string const text = Narrow(value);                                                    \
        return static_cast<std::ostream&>(out.write(text.data(), text.size()));                    \
    }                                                                                              \
    std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& out,                    \
                                             Class const& value) {                                 \
        std::u16string const text = value;                                                         \
        return static_cast<std::basic_ostream<char16_t>&>(out.write(text.data(), text.size()));    \
    }

// Defines !=, <=, > and >= of a class from its == and <.
#define ORVO_DEFINE_ORDER(Class)                                                                   \
    bool Class::operator!=(Class const& other) const noexcept {                                    \
        return !(*this == other);                                                                  \
    }                                                                                              \
    bool Class::operator<=(Class const& other) const noexcept {                                    \
        return !(other < *this);                                                                   \
    }                                                                                              \
    bool Class::operator>(Class const& other) const noexcept {                                     \
        return other < *this;                                                                      \
    }                                                                                              \
    bool Class::operator>=(Class const& other) const noexcept {                                    \
        return !(*this < other);                                                                   \
    }

} // namespace Detail
} // namespace Orvo
