// The text operations of the device character sets at their edges: where a
// text ends in device memory, how a short buffer cuts it, what reads as a
// space, and the per-character rules that differ from the text ones.
#include "liborvo/system/error.h"
#include "liborvo/text/ascii85.h"
#include "liborvo/text/box5.h"
#include "liborvo/text/box7.h"
#include "liborvo/text/con7.h"
#include "liborvo/text/morvane.h"
#include "liborvo/text/tellik.h"
#include "liborvo/text/tests/sets.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OrvoTest;
using Orvo::Text::Box5;
using Orvo::Text::Box7;
using Orvo::Text::Con5Plus;
using Orvo::Text::Con7;
using Orvo::Text::Morvane;
using Orvo::Text::Tellik;

namespace {

// One call of encode and its full effect. The result is what the set itself counts: Con7 and
// Con5Plus include a written terminator, the other sets leave their end byte out.
struct Case {
    char const* what;
    std::shared_ptr<Orvo::Text::Encoding const> set;
    std::u16string text;
    // What encode is told; the buffer behind it is longer by the guard bytes.
    unsigned int capacity;
    unsigned int result;
    // The whole buffer afterwards, guard bytes included.
    Byteset bytes;
};

template <typename Set>
std::shared_ptr<Orvo::Text::Encoding const> Make() {
    // The shared pointer remembers how to destroy the concrete set, so sets of different classes
    // can stand in one table behind their common base.
    return std::make_shared<Set const>();
}

} // namespace

TEST(DeviceTexts, Encoding) {
    // Texts with a NUL inside are built with an explicit length, because a plain literal would end
    // at the NUL. The first two rows show the terminator rule: Abc in 15 bytes gives three codes
    // and 0xFF, result 4; in 3 bytes the 0xFF is dropped and the result is 3.
    Case const cases[] = {
        // Con7 and Con5Plus: the terminator only while there is room.
        {"Con7 Abc", Make<Con7>(), u"Abc", 15, 4, Buffer({0x22, 0x43, 0x44, 0xFF}, 15 + Behind)},
        {"Con7 full", Make<Con7>(), u"Abc", 3, 3, Buffer({0x22, 0x43, 0x44}, 3 + Behind)},
        {"Con7 cut", Make<Con7>(), u"ABCDE", 3, 3, Buffer({0x22, 0x23, 0x24}, 3 + Behind)},
        {"Con7 capacity 0", Make<Con7>(), u"Abc", 0, 0, Buffer({}, Behind)},
        {"Con7 empty", Make<Con7>(), u"", 1, 1, Buffer({0xFF}, 1 + Behind)},
        {"Con7 empty, no room", Make<Con7>(), u"", 0, 0, Buffer({}, Behind)},
        {"Con7 line feed and NUL", Make<Con7>(), std::u16string(u"A\nB\0C", 5), 8, 6,
         Buffer({0x22, 0x0F, 0x23, 0x0F, 0x24, 0xFF}, 8 + Behind)},
        {"Con7 half, quarter", Make<Con7>(), u"\u00BD\u00BC", 4, 3,
         Buffer({0x7A, 0x7B, 0xFF}, 4 + Behind)},
        {"Con5Plus small letters", Make<Con5Plus>(), u"Abc", 15, 4,
         Buffer({0x21, 0x0F, 0x0F, 0xFF}, 15 + Behind)},
        {"Con5Plus capitals", Make<Con5Plus>(), u"ABC", 15, 4,
         Buffer({0x21, 0x22, 0x23, 0xFF}, 15 + Behind)},
        {"Con5Plus empty", Make<Con5Plus>(), u"", 2, 1, Buffer({0xFF}, 2 + Behind)},
        // Box7 and Tellik: 0xFF always follows, uncounted, even at capacity.
        {"Box7 Ab", Make<Box7>(), u"Ab", 8, 2, Buffer({10, 41, 0xFF}, 8 + Behind)},
        {"Box7 cut", Make<Box7>(), u"Ab", 1, 1, Buffer({10, 0xFF}, 1 + Behind)},
        {"Box7 capacity 0", Make<Box7>(), u"Ab", 0, 0, Buffer({0xFF}, Behind)},
        {"Box7 uncoded", Make<Box7>(), std::u16string(u"#\0\u00E9", 3), 3, 3,
         Buffer({37, 37, 37, 0xFF}, 3 + Behind)},
        {"Tellik first index", Make<Tellik>(), u"\u2665\u2026\uE001", 3, 3,
         Buffer({199, 206, 210, 0xFF}, 3 + Behind)},
        {"Tellik no entry", Make<Tellik>(), u"\u20AC", 3, 1, Buffer({71, 0xFF}, 3 + Behind)},
        {"Tellik cut", Make<Tellik>(), u"ABC", 2, 2, Buffer({10, 11, 0xFF}, 2 + Behind)},
        {"Tellik capacity 0", Make<Tellik>(), u"A", 0, 0, Buffer({0xFF}, Behind)},
        // Box5: bit 7 on the last code, the pixel budget, 0xFF for nothing.
        {"Box5 nine W", Make<Box5>(), u"WWWWWWWWW", 20, 7,
         Buffer({32, 32, 32, 32, 32, 32, 160}, 20 + Behind)},
        {"Box5 budget", Make<Box5>(), u"WWWWWWW!!\u00F6\u0100\u20ACI", 20, 12,
         Buffer({32, 32, 32, 32, 32, 32, 32, 39, 39, 70, 37, 37 | 0x80}, 20 + Behind)},
        {"Box5 small letters", Make<Box5>(), u"a\u00E9", 4, 2, Buffer({10, 63 | 0x80}, 4 + Behind)},
        {"Box5 cut", Make<Box5>(), u"ABC", 2, 2, Buffer({10, 11 | 0x80}, 2 + Behind)},
        {"Box5 empty", Make<Box5>(), u"", 5, 0, Buffer({0xFF}, 5 + Behind)},
        {"Box5 capacity 0", Make<Box5>(), u"A", 0, 0, Buffer({}, Behind)},
        {"Box5 empty, capacity 0", Make<Box5>(), u"", 0, 0, Buffer({}, Behind)},
        // Morvane: bit 7 on the last code, nothing for nothing.
        {"Morvane Hi", Make<Morvane>(), u"Hi", 5, 2, Buffer({18, 173}, 5 + Behind)},
        {"Morvane empty", Make<Morvane>(), u"", 5, 0, Buffer({}, 5 + Behind)},
        {"Morvane cut", Make<Morvane>(), u"Hi", 1, 1, Buffer({18 | 0x80}, 1 + Behind)},
        {"Morvane uncoded", Make<Morvane>(), u"#\u00E9", 2, 2, Buffer({70, 70 | 0x80}, 2 + Behind)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Output const out = Encode(*c.set, c.text, c.capacity);
        EXPECT_EQ(out.result, c.result);
        // Comparing the whole buffer catches what the result hides: Box7 at capacity 0 returns 0
        // yet writes 0xFF into the first byte behind it, while Box5 at capacity 0 writes nothing.
        EXPECT_EQ(out.bytes, c.bytes);
    }
}

TEST(DeviceTexts, Decoding) {
    struct Read {
        char const* what;
        std::shared_ptr<Orvo::Text::Encoding const> set;
        // The size of this vector is the count passed to decode, so a row without an end mark ends
        // by its length.
        Byteset bytes;
        std::u16string text;
    };
    // Unmapped codes differ by set: Tellik skips 220, so 10, 220, 11 reads AB, while Con7 shows
    // 0xDE as a space. In the Box5 row with code 76, the last byte 0xC8 is code 72 with bit 7: it
    // gives the second space and ends the text.
    Read const cases[] = {
        {"Con7 digit zero is no end", Make<Con7>(), {0x00, 0x01, 0xFF}, u"01"},
        {"Con7 stops at 0xFF", Make<Con7>(), {0x22, 0xFF, 0x23}, u"A"},
        {"Con7 no character", Make<Con7>(), {0x22, 0xDE}, u"A "},
        {"Con7 line feed", Make<Con7>(), {0x22, 0xFE, 0x23}, u"A B"},
        {"Con7 nothing", Make<Con7>(), {}, u""},
        {"Con5Plus 0x3C", Make<Con5Plus>(), {0x21, 0x3C, 0x72}, u"A  "},
        {"Box7 not inverse", Make<Box7>(), {71, 83, 36, 111}, u"\u00B4\u00B4  "},
        {"Box7 stops at 0xFF", Make<Box7>(), {10, 0xFF, 11}, u"A"},
        {"Box5 bit 7 ends", Make<Box5>(), {138, 11}, u"A"},
        {"Box5 0xFF ends", Make<Box5>(), {10, 0xFF, 11}, u"A"},
        {"Box5 empty", Make<Box5>(), {0xFF}, u""},
        {"Box5 code 76", Make<Box5>(), {10, 76, 0xC8}, u"A  "},
        {"Tellik", Make<Tellik>(), {10, 220, 11, 0xFF, 12}, u"AB"},
        {"Tellik repeated", Make<Tellik>(), {200, 208, 216}, u"\u2665\u2026\uE001"},
        {"Morvane bit 7 ends", Make<Morvane>(), {139, 12}, u"A"},
        {"Morvane 0xFF", Make<Morvane>(), {11, 0xFF, 12}, u"A "},
        {"Morvane no character", Make<Morvane>(), {10, 67, 77, 86}, u"    "},
    };
    // Each row names itself in the trace, since a failure inside the loop would otherwise show the
    // same line for all of them.
    for (Read const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(*c.set, c.bytes), c.text);
    }
    // A count of 0 reads nothing, whatever the pointer.
    EXPECT_EQ(Con7().decode(nullptr, 0), u"");
}

TEST(DeviceTexts, Con7SingleCharacters) {
    Con7 const con7;
    EXPECT_EQ(Con7::Terminator(), 0xFF);
    EXPECT_EQ(Con7::Linefeed(), 0xFE);
    EXPECT_EQ(con7.encode(0), 0xFF);
    EXPECT_EQ(con7.decode(0xFF), 0);
    // The bits above the low eight are ignored when the rest has a character: 0x122 is read as
    // 0x22.
    EXPECT_EQ(con7.decode(0x122), u'A');
    ExpectRefused([&] { con7.encode(0x20AC); }, 0x20AC);
    // The line feed has a code of its own, 0xFE, but the single operations refuse it in both
    // directions; in a text it is written as the space 0x0F, and 0xFE reads as a space.
    ExpectRefused([&] { con7.encode(u'\n'); }, u'\n');
    ExpectRefused([&] { con7.decode(0xFE); }, 0xFE);
    // Refused under the full value 0x1DE, not under the 0xDE that was looked up.
    ExpectRefused([&] { con7.decode(0x1DE); }, 0x1DE);
    // Con5Plus has no small letters. Singly that is a refusal, in a text a space.
    ExpectRefused([&] { Con5Plus().encode(0x61); }, 0x61);
    // Instances hold nothing: any two behave the same, copies included.
    Con7 copy = con7;
    copy = Con7();
    EXPECT_EQ(copy.encode(u'A'), con7.encode(u'A'));
    // The same address, not just equal contents: instances share one character list, so a caller
    // may compare or keep the reference without regard to which instance gave it.
    EXPECT_EQ(&copy.characters(), &con7.characters());
}

TEST(DeviceTexts, CharacterLists) {
    // The same totals as in the table tests, where the contents are compared as well.
    EXPECT_EQ(Con7().characters().size(), 222u);
    EXPECT_EQ(Con5Plus().characters().size(), 113u);
    EXPECT_EQ(Morvane().characters().size(), 77u);
    // These sets offer no list of characters and must say so with Unsupported rather than return
    // an empty one, which would read as a set that can write nothing.
    std::shared_ptr<Orvo::Text::Encoding const> const without[] = {
        Make<Box7>(), Make<Box5>(), Make<Tellik>(), Make<Orvo::Text::Ascii85>()};
    for (auto const& set : without) {
        auto const thrown = Throws([&] { set->characters(); });
        // The cast also gives null when another exception was thrown, and the message then names
        // what came instead.
        EXPECT_NE(dynamic_cast<Orvo::System::Unsupported const*>(thrown.get()), nullptr)
            << NameOf(thrown.get());
    }
}
