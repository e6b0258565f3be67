// What the tests of the device character sets share: encoding into a buffer
// with guard bytes behind it, so that a write beyond what a set may touch
// shows, and expecting the refusal of a character or code.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/text/encoding.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace OrvoTest {

using Byteset = std::vector<unsigned char>;

// What the buffer's untouched bytes hold.
constexpr unsigned char Guard = 0xA5;
// Guard bytes behind the capacity.
constexpr unsigned int Behind = 4;

struct Output {
    unsigned int result;
    // The whole buffer: `capacity` bytes, then the guard bytes.
    Byteset bytes;
};

inline Output Encode(Orvo::Text::Encoding const& set, std::u16string const& text,
                     unsigned int capacity) {
    Byteset buffer(capacity + Behind, Guard);
    unsigned int const result = set.encode(text, buffer.data(), capacity);
    return {result, buffer};
}

// The bytes `written`, then guard bytes up to `size`.
inline Byteset Buffer(std::initializer_list<int> written, std::size_t size) {
    Byteset bytes;
    for (int b : written)
        bytes.push_back(static_cast<unsigned char>(b));
    bytes.resize(size, Guard);
    return bytes;
}

inline std::u16string Decode(Orvo::Text::Encoding const& set, Byteset const& bytes) {
    return set.decode(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

// Expects Exception::Argument<T> carrying `value` at position 0.
template <typename T>
void ExpectArgument(Orvo::Exception::Abstract const* thrown, T value) {
    auto const* argument = dynamic_cast<Orvo::Exception::Argument<T> const*>(thrown);
    ASSERT_NE(argument, nullptr) << "thrown: " << NameOf(thrown);
    EXPECT_EQ(argument->value(), value);
    EXPECT_EQ(argument->position(), 0u);
}

// Expects the refusal of one character or code.
template <typename Run>
void ExpectRefused(Run&& run, unsigned short argument) {
    ExpectArgument<unsigned short>(Throws(run).get(), argument);
}

} // namespace OrvoTest
