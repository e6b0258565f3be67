// Limited texts, written once for both character widths.
#include "liborvo/system/limited_text.h"

#include <climits>
#include <type_traits>

namespace Orvo {
namespace {

// Holds one body for both text widths, in which the constructors differ only in how they fill the
// limit and the character set. A constructor given a text, the setter value() and, through the
// setter, the assignments all go through test(), which checks the length before the characters and
// throws on refusal. The queries usable(), valid(), invalid() and exceed() apply parts of the same
// rules without throwing. Sizes are capped to 32 bits before they are compared with the limit.
constexpr unsigned int Largest = 0xFFFFFFFFu;

template <typename Char>
std::set<Char> const& Alphanumeric() {
    // The branch not taken is discarded for each width, so returning the other width's set is
    // never compiled.
    if constexpr (std::is_same_v<Char, char>)
        return Ascii::Alphanumeric();
    else
        return Unicode::Alphanumeric();
}

template <typename Char>
unsigned int FirstOutside(std::basic_string<Char> const& text, std::set<Char> const& set) {
    if constexpr (std::is_same_v<Char, char>)
        return Ascii::Invalid(text, set);
    else
        return Unicode::Invalid(text, set);
}

template <typename Char>
std::set<Char> SetOf(std::basic_string<Char> const& chars) {
    // Repeated characters collapse and their order is lost: "abca" gives a, b and c. An empty text
    // gives an empty set, which makes the holder unusable.
    return std::set<Char>(chars.begin(), chars.end());
}

// A length beyond 32 bits reads as the largest one.
unsigned int LengthOf(std::size_t size) {
    // A bare cast would keep the low 32 bits: a size of 4294967301 would read as 5 and could pass
    // a small limit.
    return size > Largest ? Largest : static_cast<unsigned int>(size);
}

} // namespace

template <typename Char>
Limited<std::basic_string<Char>>::Limited() : value_(), limit_(0, 0), set_() {}

// Copies the held text without testing it, so an untested empty text is carried over as it is.
// Assignment does test: with limit (2, 8) on both sides and a non-empty set, assigning from a
// holder that is still empty throws.
template <typename Char>
Limited<std::basic_string<Char>>::Limited(Limited const& other)
    : Detail::Assignment<Limited, String>(), value_(other.value_), limit_(other.limit_),
      set_(other.set_) {}

// With limit (2, 8) and a non-empty set the holder starts out usable() but not valid(), until
// value() stores an acceptable text.
template <typename Char>
Limited<std::basic_string<Char>>::Limited(Length const& limit, String const& chars)
    : value_(), limit_(limit), set_(SetOf(chars)) {}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(Length const& limit, Set const& set)
    : value_(), limit_(limit), set_(set) {}

// A maximum of 0 gives the bounds (0, 0), which refuse every text, the empty one included.
template <typename Char>
Limited<std::basic_string<Char>>::Limited(unsigned int maximum, String const& chars)
    : value_(), limit_(0, maximum), set_(SetOf(chars)) {}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(unsigned int maximum, Set const& set)
    : value_(), limit_(0, maximum), set_(set) {}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& chars)
    : value_(), limit_(0, Largest), set_(SetOf(chars)) {}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(Set const& set)
    : value_(), limit_(0, Largest), set_(set) {}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(unsigned int maximum)
    : value_(), limit_(0, maximum), set_(Alphanumeric<Char>()) {}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, Length const& limit,
                                          String const& chars)
    : value_(text), limit_(limit), set_(SetOf(chars)) {
    // Runs once limit_ and set_ are filled, as it reads both; a throw here means no holder comes
    // into being. With limit (1, 8) and chars "abc", the text "ab1" passes on length and is
    // refused for the character at index 2.
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, Length const& limit, Set const& set)
    : value_(text), limit_(limit), set_(set) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, unsigned int minimum,
                                          unsigned int maximum, String const& chars)
    : value_(text), limit_(minimum, maximum), set_(SetOf(chars)) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, unsigned int minimum,
                                          unsigned int maximum, Set const& set)
    : value_(text), limit_(minimum, maximum), set_(set) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, unsigned int maximum,
                                          String const& chars)
    : value_(text), limit_(0, maximum), set_(SetOf(chars)) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, unsigned int maximum, Set const& set)
    : value_(text), limit_(0, maximum), set_(set) {
    test(value_);
}

// The text comes first and the set second; both have the same type, so swapped arguments still
// compile. With bounds 0 to Largest no length is refused, which leaves the character check.
template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, String const& chars)
    : value_(text), limit_(0, Largest), set_(SetOf(chars)) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, Set const& set)
    : value_(text), limit_(0, Largest), set_(set) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, Length const& limit)
    : value_(text), limit_(limit), set_(Alphanumeric<Char>()) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, unsigned int minimum,
                                          unsigned int maximum)
    : value_(text), limit_(minimum, maximum), set_(Alphanumeric<Char>()) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::Limited(String const& text, unsigned int maximum)
    : value_(text), limit_(0, maximum), set_(Alphanumeric<Char>()) {
    test(value_);
}

template <typename Char>
Limited<std::basic_string<Char>>::~Limited() {}

template <typename Char>
bool Limited<std::basic_string<Char>>::usable() const {
    // The comparison is strict: equal bounds such as (5, 5) count as accepting no length, not as
    // exactly five.
    return limit_.minimum() < limit_.maximum() && !set_.empty();
}

template <typename Char>
bool Limited<std::basic_string<Char>>::valid() const {
    // Applies the rules of test() without throwing, so the two must change together.
    unsigned int const length = LengthOf(value_.size());
    return limit_.minimum() < limit_.maximum() && limit_.minimum() <= length &&
           length <= limit_.maximum() && FirstOutside(value_, set_) == npos;
}

template <typename Char>
unsigned int Limited<std::basic_string<Char>>::invalid(String const& text) const {
    return FirstOutside(text, set_);
}

template <typename Char>
int Limited<std::basic_string<Char>>::exceed(String const& text) const {
    // Signed 64-bit values, because an unsigned subtraction would wrap below zero. With limit (2,
    // 8), length 10 gives 2, lengths 3 to 8 give 0, length 2 gives -1 and length 0 gives -3.
    long long const minimum = limit_.minimum(), maximum = limit_.maximum();
    long long const length = LengthOf(text.size());
    long long difference = 0;
    if (minimum >= maximum)
        return INT_MAX;
    if (length > maximum)
        difference = length - maximum;
    else if (length <= minimum)
        difference = length - (minimum + 1);
    // The difference may not fit an int: maximum 5 and length 4294967295 give 4294967290, returned
    // as INT_MAX.
    return difference > INT_MAX ? INT_MAX : difference < INT_MIN ? INT_MIN : int(difference);
}

template <typename Char>
void Limited<std::basic_string<Char>>::value(String const& text) {
    // A direct caller sees the refusal as test() throws it; one that comes through an assignment
    // operator sees it wrapped in Exception::Argument.
    test(text);
    value_ = text;
}

template <typename Char>
void Limited<std::basic_string<Char>>::test(String const& text) const {
    unsigned int const length = LengthOf(text.size());
    // Without the first condition, bounds (5, 5) would accept a text of five characters.
    if (limit_.minimum() >= limit_.maximum() || length > limit_.maximum() ||
        length < limit_.minimum())
        throw Exception::OutOfRange<unsigned int>(length, limit_);
    unsigned int const at = FirstOutside(text, set_);
    if (at != npos)
        throw Exception::Unsupported<Char>(text[at]);
}

template <typename Char>
typename Limited<std::basic_string<Char>>::String const&
Limited<std::basic_string<Char>>::Default() {
    // Allocated once per width and never deleted, so the reference stays good even for destructors
    // that run at process exit.
    static String const* const empty = new String;
    return *empty;
}

template <typename Char>
bool Limited<std::basic_string<Char>>::Default(String const& text) {
    // Judged by content: any empty text counts, not just the object the other overload returns.
    return text.empty();
}

// The empty argument turns the header's extern declarations into definitions. The member bodies
// are visible only here, so a further character width would need its own line in that macro to
// link.
ORVO_LIMITED_TEXT_INSTANCES()

} // namespace Orvo
