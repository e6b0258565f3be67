// The character tables that the device character sets build at run time:
// the two one-to-one maps of Con7 and of Con5Plus and the character list of
// Morvane. Each is built once, on first use, and never destroyed (a library
// thread may still convert a text while the process exits); the library's
// load pass builds all three before any caller can reach a set.
#pragma once

#include "liborvo/system/export.h"

#include <map>
#include <set>

namespace Orvo {
namespace Text {

// A one-to-one table between device codes and characters; `characters`
// holds the keys of `encoding`.
struct Mapping {
    std::set<char16_t> characters;
    std::map<unsigned char, char16_t> decoding;
    std::map<char16_t, unsigned char> encoding;
};

namespace Tables {

ORVO_EXPORT Mapping const& Con7();
ORVO_EXPORT Mapping const& Con5Plus();
// The 77 characters that have a Morvane code.
ORVO_EXPORT std::set<char16_t> const& Morvane();

} // namespace Tables
} // namespace Text
} // namespace Orvo
