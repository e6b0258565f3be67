// The class sets and the set algebra, written once for both character
// widths.
#include "liborvo/system/text/charset.h"

#include <algorithm>
#include <iterator>

namespace Orvo {
namespace {

// Builds new sets from sorted input and tests texts against them, through templates that take the
// character type as parameter. The class sets sit in one lazily built object per width, and the
// functions in Ascii and Unicode only hand out references into it or forward to the shared search.
// At the end a macro defines the global operators for each width, which call the same templates,
// so narrow and wide sets follow identical rules.
template <typename Char>
std::set<Char> Union(std::set<Char> const& a, std::set<Char> const& b) {
    std::set<Char> result;
    // The merge needs both inputs in the same ascending order, which std::set iteration gives.
    // Results also come out ascending, so the insertion hint at the end stays right and each
    // insert is cheap.
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
    return result;
}

template <typename Char>
std::set<Char> Intersection(std::set<Char> const& a, std::set<Char> const& b) {
    std::set<Char> result;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(),
                          std::inserter(result, result.end()));
    return result;
}

// One-sided, so the order of the operands matters: {a, b} with {b, c} gives {a}, and swapped it
// gives {c}. The two-set operator ^ uses this, not a symmetric difference.
template <typename Char>
std::set<Char> Difference(std::set<Char> const& a, std::set<Char> const& b) {
    std::set<Char> result;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(),
                        std::inserter(result, result.end()));
    return result;
}

// Works on its by-value copy, so the caller's set is untouched. Unlike Difference with a
// one-member set, this adds the character when it is absent: {a} with b gives {a, b}.
template <typename Char>
std::set<Char> Toggled(std::set<Char> set, Char c) {
    if (!set.erase(c))
        set.insert(c);
    return set;
}

// Yields at most one member: {a, b} with a gives {a}, with c the empty set.
template <typename Char>
std::set<Char> Alone(std::set<Char> const& set, Char c) {
    return set.count(c) ? std::set<Char>{c} : std::set<Char>();
}

template <typename Char>
std::set<Char> With(std::set<Char> set, Char c) {
    set.insert(c);
    return set;
}

// Scans from the front and stops at the first non-member; an empty text gives npos. An index that
// would reach npos or more is reported as npos - 1, so that a character found very far in is never
// mistaken for "none found".
template <typename Char>
unsigned int CharsetFirstOutside(std::basic_string<Char> const& text, std::set<Char> const& set) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!set.count(text[i]))
            return i < npos ? static_cast<unsigned int>(i) : npos - 1;
    return npos;
}

template <typename Char>
bool Within(std::basic_string<Char> const& text, std::set<Char> const& set) {
    // std::includes needs sorted ranges, so the text is first reduced to its distinct characters:
    // "abca" becomes {a, b, c}. An empty text becomes an empty set, which every set includes.
    std::set<Char> const characters(text.begin(), text.end());
    return std::includes(set.begin(), set.end(), characters.begin(), characters.end());
}

// The class sets of one width, built together on first use.
template <typename Char>
struct Classes {
    // The upper bound is exclusive, hence the + 1 after the last character.
    std::set<Char> decimals = Range('0', '9' + 1);
    std::set<Char> minuscules = Range('a', 'z' + 1);
    std::set<Char> majuscules = Range('A', 'Z' + 1);
    // Members are initialized in the order of declaration, so the two letter sets must stay above
    // this one, and this one above alphanumeric. Moving it up would read sets that are not yet
    // constructed.
    std::set<Char> alphabet = Union(majuscules, minuscules);
    std::set<Char> alphanumeric = Union(alphabet, decimals);

    // Counts in int over the half-open range and narrows only on insertion. For the decimals it
    // runs from 48 up to but not including 58, giving ten members; from >= to gives an empty set.
    static std::set<Char> Range(int from, int to) {
        std::set<Char> set;
        for (int c = from; c < to; ++c)
            set.insert(static_cast<Char>(c));
        return set;
    }

    // Each width has its own instance. Initialization of a local static runs once even when
    // several threads make the first call together.
    static Classes const& Get() {
        // Never destroyed: limited texts built by static objects of other
        // modules may still be tested while statics are destroyed at exit.
        static Classes const* const classes = new Classes;
        return *classes;
    }
};

} // namespace

namespace Ascii {

// The reference stays valid until the process ends, because the object that holds the set is never
// deleted. The same holds for the other class sets.
std::set<char> const& Decimals() {
    return Classes<char>::Get().decimals;
}
std::set<char> const& Minuscules() {
    return Classes<char>::Get().minuscules;
}
std::set<char> const& Majuscules() {
    return Classes<char>::Get().majuscules;
}
std::set<char> const& Alphabet() {
    return Classes<char>::Get().alphabet;
}
std::set<char> const& Alphanumeric() {
    return Classes<char>::Get().alphanumeric;
}
// The index counts bytes. In UTF-8 text a non-ASCII character is several bytes, none of them in a
// class set, so testing "aé" against Alphabet() gives 1, the first byte of é.
unsigned int Invalid(std::string const& text, std::set<char> const& set) {
    return CharsetFirstOutside(text, set);
}

} // namespace Ascii

namespace Unicode {

// Uses the char16_t instance, built apart from the narrow one. The same ranges serve, as UTF-16
// gives ASCII characters their ASCII values.
std::set<char16_t> const& Decimals() {
    return Classes<char16_t>::Get().decimals;
}
std::set<char16_t> const& Minuscules() {
    return Classes<char16_t>::Get().minuscules;
}
std::set<char16_t> const& Majuscules() {
    return Classes<char16_t>::Get().majuscules;
}
std::set<char16_t> const& Alphabet() {
    return Classes<char16_t>::Get().alphabet;
}
std::set<char16_t> const& Alphanumeric() {
    return Classes<char16_t>::Get().alphanumeric;
}
// The index counts UTF-16 units, so a character stored as a surrogate pair takes up two positions
// and each half is looked up by itself.
unsigned int Invalid(std::u16string const& text, std::set<char16_t> const& set) {
    return CharsetFirstOutside(text, set);
}

} // namespace Unicode
} // namespace Orvo

// The operators of both widths; the compound ones compute the plain result
// and assign it.
#define ORVO_CHARSET_OPERATORS(Char)                                                               \
    using Set##Char = std::set<Char>;                                                              \
    Set##Char operator|(Set##Char const& a, Set##Char const& b) {                                  \
        return Orvo::Union(a, b);                                                                  \
    }                                                                                              \
    Set##Char operator&(Set##Char const& a, Set##Char const& b) {                                  \
        return Orvo::Intersection(a, b);                                                           \
    }                                                                                              \
    Set##Char operator^(Set##Char const& a, Set##Char const& b) {                                  \
        return Orvo::Difference(a, b);                                                             \
    }                                                                                              \
    Set##Char operator|(Set##Char const& s, Char c) {                                              \
        return Orvo::With(s, c);                                                                   \
    }                                                                                              \
    Set##Char operator&(Set##Char const& s, Char c) {                                              \
        return Orvo::Alone(s, c);                                                                  \
    }                                                                                              \
    Set##Char operator^(Set##Char const& s, Char c) {                                              \
        return Orvo::Toggled(s, c);                                                                \
    }                                                                                              \
    Set##Char operator|(Char c, Set##Char const& s) {                                              \
        return Orvo::With(s, c);                                                                   \
    }                                                                                              \
    Set##Char operator&(Char c, Set##Char const& s) {                                              \
        return Orvo::Alone(s, c);                                                                  \
    }                                                                                              \
    Set##Char operator^(Char c, Set##Char const& s) {                                              \
        return Orvo::Toggled(s, c);                                                                \
    }                                                                                              \
    Set##Char& operator|=(Set##Char& a, Set##Char const& b) {                                      \
        return a = a | b;                                                                          \
    }                                                                                              \
    Set##Char& operator&=(Set##Char& a, Set##Char const& b) {                                      \
        return a = a & b;                                                                          \
    }                                                                                              \
    Set##Char& operator^=(Set##Char& a, Set##Char const& b) {                                      \
        return a = a ^ b;                                                                          \
    }                                                                                              \
    Set##Char& operator|=(Set##Char& s, Char c) {                                                  \
        return s = s | c;                                                                          \
    }                                                                                              \
    Set##Char& operator&=(Set##Char& s, Char c) {                                                  \
        return s = s & c;                                                                          \
    }                                                                                              \
    Set##Char& operator^=(Set##Char& s, Char c) {                                                  \
        return s = s ^ c;                                                                          \
    }                                                                                              \
    bool operator<=(std::basic_string<Char> const& text, Set##Char const& set) {                   \
        return Orvo::Within(text, set);                                                            \
    }                                                                                              \
    bool operator>(std::basic_string<Char> const& text, Set##Char const& set) {                    \
        return !Orvo::Within(text, set);                                                           \
    }                                                                                              \
    bool operator>=(Set##Char const& set, std::basic_string<Char> const& text) {                   \
        return Orvo::Within(text, set);                                                            \
    }                                                                                              \
    bool operator<(Set##Char const& set, std::basic_string<Char> const& text) {                    \
        return !Orvo::Within(text, set);                                                           \
    }

// The operators must be global: their operands are standard and built-in types, so
// argument-dependent lookup would not search Orvo. The compound forms finish the new set before
// assigning it, so a |= a works. The comparisons test membership and do not order anything: text >
// set means at least one character lies outside, as "ab1" does for Alphabet(), and set < text says
// the same with the operands swapped.
ORVO_CHARSET_OPERATORS(char)
ORVO_CHARSET_OPERATORS(char16_t)

#undef ORVO_CHARSET_OPERATORS
