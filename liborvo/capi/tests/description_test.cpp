// The channel and description entries of the C interface over objects built
// here: the touched test at, before and after the timestamp and without
// one, a schema that writes one byte, the original of a later report, and
// the character set copy the caller releases.
#include "liborvo/monitor/description.h"
#include "liborvo/orvo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

namespace CapiDescO = ::Orvo;
using CapiDescription = CapiDescO::Monitor::Description;

// Builds a description in which only the timestamp varies. The other values are fixed, and the
// field test compares against these same literals.
CapiDescription CapiDescMade(CapiDescO::Optional<CapiDescO::DateTime> const& touched) {
    return CapiDescription(
        CapiDescription::Schema(7), CapiDescO::Optional<std::u16string>(u"Robin"),
        std::vector<unsigned char>{1, 2, 3}, 0x0102, u"R-42", CapiDescO::Limit<unsigned int>(1, 12),
        std::set<unsigned short>{u'A', u'B', 0x00C4}, u"RB", touched, 0.5f);
}

// Reads a string handle in two steps, length first and then the units. The buffer has one unit
// more than the length, for the terminator, which the result leaves out; it also keeps the buffer
// from being empty for an empty string. The checks are EXPECT because ASSERT can't be used in a
// function that returns a value.
std::u16string CapiDescText(const void* string) {
    unsigned int length = 0;
    EXPECT_TRUE(OrvoGetStringLength(string, &length));
    std::vector<std::uint16_t> units(length + 1);
    EXPECT_TRUE(OrvoGetStringWide(string, units.data()));
    return std::u16string(units.begin(), units.begin() + length);
}

TEST(CapiDescription, TouchedIsTrueWithoutATimestampElseTimestampNotBeforeTheMoment) {
    CapiDescO::DateTime const at(2026, 12, 15, 3, 0, 0);
    CapiDescription const stamped = CapiDescMade(CapiDescO::Optional<CapiDescO::DateTime>(at));
    CapiDescription const unstamped = CapiDescMade(CapiDescO::Optional<CapiDescO::DateTime>());
    // Against the timestamp 3:00:00, the moments 3:00:00 and 2:59:59 give true and 3:00:01 gives
    // false, so equality counts as touched. Without a timestamp the answer is true for a moment in
    // 2099 as well as in 2000.
    struct Case {
        CapiDescription const* description;
        OrvoDateTime moment;
        bool touched;
    } const cases[] = {
        {&stamped, {2026, 12, 15, 3, 0, 0}, true},  {&stamped, {2026, 12, 15, 2, 59, 59}, true},
        {&stamped, {2026, 12, 15, 3, 0, 1}, false}, {&unstamped, {2099, 1, 1, 0, 0, 0}, true},
        {&unstamped, {2000, 1, 1, 0, 0, 0}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.moment.second);
        // Starts as the opposite of the expected answer, so a getter that writes nothing fails the
        // check.
        bool touched = !c.touched;
        ASSERT_TRUE(OrvoGetDescriptionTouched(c.description, &c.moment, &touched));
        EXPECT_EQ(touched, c.touched);
    }
    // The description without a timestamp would give true for any real moment, yet 30 February is
    // still refused: the moment is checked even where the answer doesn't depend on it.
    OrvoDateTime const invalid{2026, 2, 30, 0, 0, 0};
    bool touched = false;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetDescriptionTouched(&unstamped, &invalid, &touched));
    EXPECT_EQ(OrvoGetLastError(), 1);
    EXPECT_FALSE(OrvoGetDescriptionTouched(&unstamped, nullptr, &touched));
    EXPECT_FALSE(OrvoGetDescriptionTouched(&unstamped, &invalid, nullptr));

    // Absence shows only at the second step. The description hands out its optional timestamp in
    // both cases, and OrvoGetOptionalDateTime returns false when there is nothing in it.
    const void* timestamp = nullptr;
    OrvoDateTime read{};
    ASSERT_TRUE(OrvoGetDescriptionTimestamp(&stamped, &timestamp));
    ASSERT_TRUE(OrvoGetOptionalDateTime(timestamp, &read));
    EXPECT_EQ(read.hour, 3);
    ASSERT_TRUE(OrvoGetDescriptionTimestamp(&unstamped, &timestamp));
    EXPECT_FALSE(OrvoGetOptionalDateTime(timestamp, &read));
}

TEST(CapiDescription, TheFieldsReadAsTheirFamiliesHandles) {
    // The later report keeps the address of this one as its original, so this object has to
    // outlive it. The fields read through the later report below are the values given here.
    CapiDescription first = CapiDescMade(CapiDescO::Optional<CapiDescO::DateTime>());
    CapiDescription const later(first, CapiDescO::Optional<CapiDescO::DateTime>(),
                                CapiDescription::Modification::Unmodified);

    // The schema is one byte: the byte after it stays as it was.
    std::uint8_t schema[2] = {0, 0xEE};
    ASSERT_TRUE(OrvoGetDescriptionSchema(&later, &schema[0]));
    EXPECT_EQ(schema[0], 7);
    EXPECT_EQ(schema[1], 0xEE);

    const void* original = nullptr;
    ASSERT_TRUE(OrvoGetDescriptionOriginal(&later, &original));
    EXPECT_EQ(original, &first);
    std::uint64_t session = 0;
    ASSERT_TRUE(OrvoGetDescriptionSession(&later, &session));
    EXPECT_EQ(session, 0x0102u);

    // One variable serves for several fields in turn, so each handle is used before the next
    // getter overwrites it.
    const void* handle = nullptr;
    ASSERT_TRUE(OrvoGetDescriptionIdentifier(&later, &handle));
    EXPECT_EQ(CapiDescText(handle), u"R-42");
    ASSERT_TRUE(OrvoGetDescriptionPrefix(&later, &handle));
    EXPECT_EQ(CapiDescText(handle), u"RB");
    // The model is optional, so its handle leads to the string only through OrvoGetOptionalString,
    // while identifier and prefix are strings at once.
    const void* model = nullptr;
    ASSERT_TRUE(OrvoGetDescriptionModel(&later, &handle));
    ASSERT_TRUE(OrvoGetOptionalString(handle, &model));
    EXPECT_EQ(CapiDescText(model), u"Robin");
    unsigned int low = 0, high = 0;
    ASSERT_TRUE(OrvoGetDescriptionDisplay(&later, &handle));
    ASSERT_TRUE(OrvoGetLimitCountLow(handle, &low));
    ASSERT_TRUE(OrvoGetLimitCountHigh(handle, &high));
    EXPECT_EQ(low, 1u);
    EXPECT_EQ(high, 12u);
    ASSERT_TRUE(OrvoGetDescriptionAddress(&later, &handle));
    ASSERT_EQ(OrvoGetMonitorAddressSize(handle), 3u);
    unsigned char octet = 0;
    // Octets count from zero: index 2 is the last of the three bytes 1, 2, 3.
    ASSERT_TRUE(OrvoGetMonitorAddressOctet(handle, 2, &octet));
    EXPECT_EQ(octet, 3);

    // Unlike the handles above, this is a copy that the caller has to release. The cast below
    // relies on the handle pointing to a set of unsigned short.
    void* const charset = OrvoCopyDescriptionCharSet(&later);
    ASSERT_NE(charset, nullptr);
    EXPECT_EQ(*static_cast<std::set<unsigned short>*>(charset), first.charset());
    OrvoDeleteDescriptionCharSet(charset);
    OrvoDeleteDescriptionCharSet(nullptr);
    OrvoSetLastError(0);
    // A null description gives null and the code 1; there is no default set in its place.
    EXPECT_EQ(OrvoCopyDescriptionCharSet(nullptr), nullptr);
    EXPECT_EQ(OrvoGetLastError(), 1);
}

TEST(CapiDescription, AChannelGivesItsSessionAndTexts) {
    // Trademark and resource differ, so a getter that mixed up the two texts would be noticed.
    CapiDescO::Monitor::Channel const channel(0x0A0B, u"Transfer", u"usb:0");
    std::uint64_t session = 0;
    const void* text = nullptr;
    ASSERT_TRUE(OrvoGetChannelSession(&channel, &session));
    EXPECT_EQ(session, 0x0A0Bu);
    ASSERT_TRUE(OrvoGetChannelTrademark(&channel, &text));
    EXPECT_EQ(CapiDescText(text), u"Transfer");
    ASSERT_TRUE(OrvoGetChannelResource(&channel, &text));
    EXPECT_EQ(CapiDescText(text), u"usb:0");
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetChannelResource(nullptr, &text));
    EXPECT_EQ(OrvoGetLastError(), 1);
    // The remaining null cases check the return value alone: a null output with a valid channel,
    // then null for both arguments.
    EXPECT_FALSE(OrvoGetChannelSession(&channel, nullptr));
    EXPECT_FALSE(OrvoGetDescriptionSchema(nullptr, nullptr));
}

} // namespace
