// Texts and character sets of either width written as ASCII in the tests.
#pragma once

#include <set>
#include <string>

namespace OrvoTest {

template <typename Char>
std::basic_string<Char> S(char const* ascii) {
    return std::basic_string<Char>(ascii, ascii + std::char_traits<char>::length(ascii));
}

template <typename Char>
std::set<Char> SetOf(char const* ascii) {
    std::basic_string<Char> const chars = S<Char>(ascii);
    return std::set<Char>(chars.begin(), chars.end());
}

} // namespace OrvoTest
