// Character sets of narrow (8-bit) and wide (16-bit UTF-16 code unit)
// characters: the five ASCII class sets, the search for the first character
// of a text outside a set, and, in the global namespace, set algebra between
// sets and single characters and tests of a text against a set. Limited
// texts take their allowed characters from here; the device character sets
// are built with the operators.
#pragma once

#include "liborvo/system/export.h"

#include <set>
#include <string>

namespace Orvo {

namespace Ascii {

// The ASCII digits, lower-case and upper-case letters, all letters, and
// letters and digits. Built once, on first use.
ORVO_EXPORT std::set<char> const& Decimals();
ORVO_EXPORT std::set<char> const& Minuscules();
ORVO_EXPORT std::set<char> const& Majuscules();
ORVO_EXPORT std::set<char> const& Alphabet();
ORVO_EXPORT std::set<char> const& Alphanumeric();

// The index of the first character of the text that is not in the set, or
// npos (the largest 32-bit value) when there is none.
ORVO_EXPORT unsigned int Invalid(std::string const& text, std::set<char> const& set);

} // namespace Ascii

namespace Unicode {

// The same members as the ASCII sets, as UTF-16 units: no letter outside
// ASCII belongs to a class set.
ORVO_EXPORT std::set<char16_t> const& Decimals();
ORVO_EXPORT std::set<char16_t> const& Minuscules();
ORVO_EXPORT std::set<char16_t> const& Majuscules();
ORVO_EXPORT std::set<char16_t> const& Alphabet();
ORVO_EXPORT std::set<char16_t> const& Alphanumeric();

ORVO_EXPORT unsigned int Invalid(std::u16string const& text, std::set<char16_t> const& set);

} // namespace Unicode

// The index Invalid gives when every character is in the set.
constexpr unsigned int npos = 0xFFFFFFFFu;

} // namespace Orvo

// Set algebra. Between two sets: union, intersection, and `^` the members of
// the left set that are not in the right one. With one character: `|` adds
// it, `&` keeps it alone when it is a member, `^` toggles it.
ORVO_EXPORT std::set<char> operator|(std::set<char> const& a, std::set<char> const& b);
ORVO_EXPORT std::set<char> operator&(std::set<char> const& a, std::set<char> const& b);
ORVO_EXPORT std::set<char> operator^(std::set<char> const& a, std::set<char> const& b);
ORVO_EXPORT std::set<char> operator|(std::set<char> const& s, char c);
ORVO_EXPORT std::set<char> operator&(std::set<char> const& s, char c);
ORVO_EXPORT std::set<char> operator^(std::set<char> const& s, char c);
ORVO_EXPORT std::set<char> operator|(char c, std::set<char> const& s);
ORVO_EXPORT std::set<char> operator&(char c, std::set<char> const& s);
ORVO_EXPORT std::set<char> operator^(char c, std::set<char> const& s);
ORVO_EXPORT std::set<char>& operator|=(std::set<char>& a, std::set<char> const& b);
ORVO_EXPORT std::set<char>& operator&=(std::set<char>& a, std::set<char> const& b);
ORVO_EXPORT std::set<char>& operator^=(std::set<char>& a, std::set<char> const& b);
ORVO_EXPORT std::set<char>& operator|=(std::set<char>& s, char c);
ORVO_EXPORT std::set<char>& operator&=(std::set<char>& s, char c);
ORVO_EXPORT std::set<char>& operator^=(std::set<char>& s, char c);
// Whether every character of the text is in the set (an empty text is), and
// the negation.
ORVO_EXPORT bool operator<=(std::string const& text, std::set<char> const& set);
ORVO_EXPORT bool operator>(std::string const& text, std::set<char> const& set);
ORVO_EXPORT bool operator>=(std::set<char> const& set, std::string const& text);
ORVO_EXPORT bool operator<(std::set<char> const& set, std::string const& text);

ORVO_EXPORT std::set<char16_t> operator|(std::set<char16_t> const& a, std::set<char16_t> const& b);
ORVO_EXPORT std::set<char16_t> operator&(std::set<char16_t> const& a, std::set<char16_t> const& b);
ORVO_EXPORT std::set<char16_t> operator^(std::set<char16_t> const& a, std::set<char16_t> const& b);
ORVO_EXPORT std::set<char16_t> operator|(std::set<char16_t> const& s, char16_t c);
ORVO_EXPORT std::set<char16_t> operator&(std::set<char16_t> const& s, char16_t c);
ORVO_EXPORT std::set<char16_t> operator^(std::set<char16_t> const& s, char16_t c);
ORVO_EXPORT std::set<char16_t> operator|(char16_t c, std::set<char16_t> const& s);
ORVO_EXPORT std::set<char16_t> operator&(char16_t c, std::set<char16_t> const& s);
ORVO_EXPORT std::set<char16_t> operator^(char16_t c, std::set<char16_t> const& s);
ORVO_EXPORT std::set<char16_t>& operator|=(std::set<char16_t>& a, std::set<char16_t> const& b);
ORVO_EXPORT std::set<char16_t>& operator&=(std::set<char16_t>& a, std::set<char16_t> const& b);
ORVO_EXPORT std::set<char16_t>& operator^=(std::set<char16_t>& a, std::set<char16_t> const& b);
ORVO_EXPORT std::set<char16_t>& operator|=(std::set<char16_t>& s, char16_t c);
ORVO_EXPORT std::set<char16_t>& operator&=(std::set<char16_t>& s, char16_t c);
ORVO_EXPORT std::set<char16_t>& operator^=(std::set<char16_t>& s, char16_t c);
ORVO_EXPORT bool operator<=(std::u16string const& text, std::set<char16_t> const& set);
ORVO_EXPORT bool operator>(std::u16string const& text, std::set<char16_t> const& set);
ORVO_EXPORT bool operator>=(std::set<char16_t> const& set, std::u16string const& text);
ORVO_EXPORT bool operator<(std::set<char16_t> const& set, std::u16string const& text);
