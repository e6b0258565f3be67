// Ascii85 both ways: the published encoding of known byte strings, the
// decoding's refusals and limits, and round trips of random byte strings.
#include "liborvo/text/ascii85.h"
#include "liborvo/text/tests/sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace OrvoTest;
using Orvo::Text::Ascii85;

namespace {

Byteset Of(std::string const& text) {
    return Byteset(text.begin(), text.end());
}

// The smallest capacity that takes a text of `bytes` bytes: more than 4/5
// of its length, and room for every byte (a z gives four for one character).
unsigned int Room(std::u16string const& text, std::size_t bytes) {
    return static_cast<unsigned int>(std::max(4 * text.size() / 5 + 1, bytes));
}

} // namespace

TEST(Ascii85, PublishedEncoding) {
    struct Known {
        Byteset bytes;
        std::u16string text;
    };
    Known const known[] = {
        {{}, u""},
        {{0, 0, 0, 0}, u"z"},
        {{0xFF}, u"rr"},
        {{0}, u"!!"},
        {{0, 0, 0, 0, 1}, u"z!<"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, u"s8W-!"},
        {Of("Man "), u"9jqo^"},
        {Of("Man is"), u"9jqo^Bla"},
        {Of("sure."), u"F*2M7/c"},
        {Of("Man is distinguished"), u"9jqo^BlbD-BleB1DJ+*+F(f,q"},
        {{0, 0, 0}, u"!!!!"}, // a short last group is never z
    };
    Ascii85 const ascii85;
    for (Known const& k : known) {
        SCOPED_TRACE(std::string(k.bytes.begin(), k.bytes.end()));
        EXPECT_EQ(Decode(ascii85, k.bytes), k.text);
        unsigned int const room = Room(k.text, k.bytes.size());
        Output const out = Encode(ascii85, k.text, room);
        EXPECT_EQ(out.result, k.bytes.size());
        Byteset expected = k.bytes;
        expected.resize(room + Behind, Guard);
        EXPECT_EQ(out.bytes, expected);
    }
}

TEST(Ascii85, Decoding) {
    Ascii85 const ascii85;
    // Five characters need a capacity of five.
    ExpectArgument<unsigned int>(Throws([&] { Encode(ascii85, u"s8W-!", 4); }).get(), 4u);
    Output const five = Encode(ascii85, u"s8W-!", 5);
    EXPECT_EQ(five.result, 4u);
    EXPECT_EQ(five.bytes, Buffer({0xFF, 0xFF, 0xFF, 0xFF}, 5 + Behind));
    ExpectArgument<unsigned int>(Throws([&] { Encode(ascii85, u"", 0); }).get(), 0u);
    EXPECT_EQ(Encode(ascii85, u"", 1).result, 0u);

    // Anything but digits and z is skipped.
    Output const spaced = Encode(ascii85, u" 9j\nqo~^v", 8);
    EXPECT_EQ(spaced.result, 4u);
    EXPECT_EQ(spaced.bytes, Buffer({'M', 'a', 'n', ' '}, 8 + Behind));

    // The group sum runs modulo 2^32: uuuuu is 85^5 - 1.
    Output const wrapped = Encode(ascii85, u"uuuuu", 5);
    EXPECT_EQ(wrapped.result, 4u);
    EXPECT_EQ(wrapped.bytes, Buffer({0x08, 0x78, 0x0E, 0xC4}, 5 + Behind));

    // A lone last digit stands for no byte.
    EXPECT_EQ(Encode(ascii85, u"9jqo^B", 5).result, 4u);

    // Reading stops once the capacity is written: the last digits are not read.
    Output const stopped = Encode(ascii85, u"z!!", 4);
    EXPECT_EQ(stopped.result, 4u);
    EXPECT_EQ(stopped.bytes, Buffer({0, 0, 0, 0}, 4 + Behind));
}

TEST(Ascii85, RefusedTexts) {
    Ascii85 const ascii85;
    // z inside a group: the buffer is named, what came before stays.
    Byteset buffer(12, Guard);
    auto const inside = Throws([&] { ascii85.encode(u"9jqo^Bz", buffer.data(), 9); });
    ExpectArgument<unsigned char*>(inside.get(), buffer.data());
    EXPECT_EQ(buffer, Buffer({'M', 'a', 'n', ' '}, 12));

    // z without room for its four bytes is refused with the capacity and
    // writes nothing.
    ExpectArgument<unsigned int>(Throws([&] { Encode(ascii85, u"z", 1); }).get(), 1u);
    buffer.assign(12, Guard);
    auto const late = Throws([&] { ascii85.encode(u"9jqo^z", buffer.data(), 6); });
    ExpectArgument<unsigned int>(late.get(), 6u);
    EXPECT_EQ(buffer, Buffer({'M', 'a', 'n', ' '}, 12));

    // After a z, a group can no longer fit either: refused the same way,
    // nothing written past the capacity.
    buffer.assign(14, Guard);
    auto const group = Throws([&] { ascii85.encode(u"zz!!!!!", buffer.data(), 10); });
    ExpectArgument<unsigned int>(group.get(), 10u);
    EXPECT_EQ(buffer, Buffer({0, 0, 0, 0, 0, 0, 0, 0}, 14));
    buffer.assign(14, Guard);
    auto const tail = Throws([&] { ascii85.encode(u"zz!!!", buffer.data(), 9); });
    ExpectArgument<unsigned int>(tail.get(), 9u);
    EXPECT_EQ(buffer, Buffer({0, 0, 0, 0, 0, 0, 0, 0}, 14));

    // Nothing is mapped one character at a time.
    for (unsigned short value : {0, 0x21, 0x7A, 0xFFFF}) {
        ExpectRefused([&] { ascii85.encode(value); }, value);
        ExpectRefused([&] { ascii85.decode(value); }, value);
    }
}

TEST(Ascii85, RoundTripsRandomBytes) {
    std::mt19937 random(85);
    std::uniform_int_distribution<int> byte(0, 255);
    std::bernoulli_distribution zero(0.2); // runs of zeros make z groups
    Ascii85 const ascii85;
    for (unsigned int length = 0; length < 300; ++length)
        for (int round = 0; round < 4; ++round) {
            Byteset bytes(length);
            for (auto& b : bytes)
                b = zero(random) ? 0 : static_cast<unsigned char>(byte(random));
            std::u16string const text = Decode(ascii85, bytes);
            ASSERT_LE(text.size(), (length + 3) / 4 * 5);
            Output const out = Encode(ascii85, text, Room(text, length));
            ASSERT_EQ(out.result, length);
            ASSERT_EQ(Byteset(out.bytes.begin(), out.bytes.begin() + length), bytes);
            for (auto i = out.bytes.begin() + length; i != out.bytes.end(); ++i)
                ASSERT_EQ(*i, Guard);
        }
}
