// The report descriptor parser: where it places value fields (usages,
// ranges, pages, bit offsets), the report lengths it derives, and the
// malformed descriptors it refuses instead of reading past them.
#include "liborvo/hid/descriptor.h"
#include "liborvo/hid/fake.h"

#include <gtest/gtest.h>

#include <vector>

using Orvo::HID::Descriptor;
using Orvo::HID::Status;
using Bytes = std::vector<unsigned char>;

namespace {

Descriptor Parsed(Bytes const& bytes) {
    Descriptor d;
    EXPECT_TRUE(d.parse(bytes.data(), bytes.size()));
    return d;
}

// The value array of a usage in an input report, or the failure status.
Bytes Get(Descriptor const& d, Bytes const& report, std::uint16_t page, std::uint16_t usage,
          std::uint16_t size, Status expected = Status::Success) {
    Bytes buffer(size, 0xEE);
    EXPECT_EQ(d.get(0, page, usage, report.data(), report.size(), buffer.data(), size), expected);
    return buffer;
}

} // namespace

TEST(HidDescriptor, CannedDeviceHasNumberedReportsOfEachKind) {
    Descriptor d = Parsed(Orvo::HID::Fake::Canned());
    EXPECT_TRUE(d.numbered());
    EXPECT_EQ(d.length(0), 8u);
    EXPECT_EQ(d.length(1), 12u);
    EXPECT_EQ(d.length(2), 3u);
    EXPECT_EQ(d.length(3), 0u);

    Bytes report = {1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x78};
    EXPECT_EQ(Get(d, report, 0xFF00, 1, 5), (Bytes{0x11, 0x22, 0x33, 0x44, 0xEE}));
    Bytes second = {2, 0xAA, 0xBB, 0, 0, 0, 0, 0};
    EXPECT_EQ(Get(d, second, 0xFF00, 4, 2), (Bytes{0xAA, 0xBB}));

    Bytes output(12, 0);
    output[0] = 1;
    Bytes values = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(d.set(1, 0xFF00, 3, output.data(), output.size(), values.data(), 8), Status::Success);
    EXPECT_EQ(output, (Bytes{1, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}));

    Bytes feature(3, 0xFF);
    ASSERT_EQ(d.init(2, 3, feature.data(), feature.size()), Status::Success);
    EXPECT_EQ(feature, (Bytes{3, 0, 0}));
}

TEST(HidDescriptor, PlacesFieldsByUsageListRangeAndPage) {
    Bytes bytes = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
        0x75, 0x04, 0x95, 0x01, 0x81, 0x01,             // 4 bits of padding
        0x75, 0x08, 0x95, 0x02, 0x09, 0x01, 0x81, 0x02, // usage 1: bits 4 to 19
        0x75, 0x04, 0x95, 0x01, 0x81, 0x03,             // padding to a byte
        0x75, 0x08, 0x95, 0x03, 0x09, 0x10, 0x09, 0x11, 0x81, 0x02, // 0x10 once, 0x11 twice
        0xA4,                                           // push
        0x05, 0x0A, 0x19, 0x20, 0x29, 0x22, 0x95, 0x04, 0x81, 0x02, // page 0x0A: 0x20, 0x21, 0x22 x2
        0xB4,                                           // pop: page 0xFF00 again
        0xFE, 0x02, 0x10, 0xAA, 0xBB,                   // a long item is stepped over
        0x0B, 0x05, 0x00, 0x0C, 0x00, 0x95, 0x02, 0x81, 0x02, // extended usage 0x000C:0005
        0x09, 0x30, 0x95, 0x02, 0x81, 0x00,             // an array item places no value
        0xC0,
    };
    Descriptor d = Parsed(bytes);
    EXPECT_FALSE(d.numbered());
    // 24 + 24 + 32 + 16 + 16 bits, and the id byte.
    ASSERT_EQ(d.length(0), 15u);
    Bytes report = {0, 0xBA, 0xDC, 0x0F, 0x01, 0x02, 0x03, 0x20, 0x21, 0x22, 0x23, 0x50, 0x51,
                    0x60, 0x61};
    EXPECT_EQ(Get(d, report, 0xFF00, 1, 2), (Bytes{0xCB, 0xFD}));
    Get(d, report, 0xFF00, 0x10, 1, Status::NotValueArray);
    EXPECT_EQ(Get(d, report, 0xFF00, 0x11, 2), (Bytes{0x02, 0x03}));
    Get(d, report, 0x0A, 0x21, 1, Status::NotValueArray);
    EXPECT_EQ(Get(d, report, 0x0A, 0x22, 2), (Bytes{0x22, 0x23}));
    EXPECT_EQ(Get(d, report, 0x0C, 0x05, 2), (Bytes{0x50, 0x51}));
    Get(d, report, 0xFF00, 0x05, 2, Status::UsageNotFound);
    Get(d, report, 0xFF00, 0x30, 2, Status::UsageNotFound);

    // Input only: the output kind has no report.
    Bytes output = report;
    Bytes values = {0x00, 0x00};
    EXPECT_EQ(d.set(1, 0xFF00, 1, output.data(), output.size(), values.data(), 2),
              Status::ReportDoesNotExist);
}

// Writing a value array off the byte grid leaves the bits around it.
TEST(HidDescriptor, WritesValueArraysBitExact) {
    Bytes bytes = {0x06, 0x00, 0xFF, 0xA1, 0x01, 0x75, 0x04, 0x95, 0x01, 0x91, 0x01,
                   0x75, 0x08, 0x95, 0x02, 0x09, 0x01, 0x91, 0x02, 0x75, 0x04, 0x95, 0x01,
                   0x91, 0x01, 0xC0};
    Descriptor d = Parsed(bytes);
    ASSERT_EQ(d.length(1), 4u);
    Bytes report = {0, 0x0F, 0x00, 0xF0};
    Bytes values = {0xAB, 0xCD};
    ASSERT_EQ(d.set(1, 0xFF00, 1, report.data(), report.size(), values.data(), 2),
              Status::Success);
    EXPECT_EQ(report, (Bytes{0, 0xBF, 0xDA, 0xFC}));
}

TEST(HidDescriptor, RefusesMalformedDescriptors) {
    Bytes const input = {0x75, 0x08, 0x95, 0x01, 0x09, 0x01, 0x81, 0x02};
    auto with = [&](Bytes head, Bytes tail = {}) {
        head.insert(head.end(), input.begin(), input.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    Bytes deep;
    for (int i = 0; i < 33; ++i)
        deep.insert(deep.end(), {0xA1, 0x00});
    deep = with(deep);
    for (int i = 0; i < 33; ++i)
        deep.push_back(0xC0);
    Bytes pushes;
    for (int i = 0; i < 17; ++i)
        pushes.push_back(0xA4);

    struct Case {
        char const* what;
        Bytes bytes;
    } const cases[] = {
        {"empty", {}},
        {"item data cut off", {0x06, 0x00}},
        {"long item past the end", with({}, {0xFE, 0x05, 0x00, 0x01})},
        {"long item header cut off", with({}, {0xFE, 0x05})},
        {"end without collection", with({}, {0xC0})},
        {"collection left open", with({0xA1, 0x01})},
        {"report id 0", with({0x85, 0x00})},
        {"report id over 255", with({0x86, 0x00, 0x01})},
        {"unnumbered beside numbered", with({}, with({0x85, 0x01}))},
        {"pop without push", with({0xB4})},
        {"pushed too deep", with(pushes)},
        {"collections too deep", deep},
        {"reserved item type", with({0x0C})},
        {"reserved item after a report id", with({0x85, 0x01}, {0x0C})},
        {"reserved main item", with({0x00})},
        {"reserved global item", with({0xC4})},
        {"usage maximum without minimum", with({0x29, 0x05})},
        {"usage range upside down", with({0x19, 0x05, 0x29, 0x01})},
        {"element over 256 bits", {0x76, 0x01, 0x01, 0x95, 0x01, 0x09, 0x01, 0x81, 0x02}},
        {"report over the largest", {0x75, 0x08, 0x96, 0x20, 0x4E, 0x09, 0x01, 0x81, 0x02}},
        {"no report", {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0}},
        {"longer than a descriptor can be", with(Bytes(Descriptor::MaximumLength, 0))},
    };
    for (auto const& c : cases) {
        Descriptor d;
        EXPECT_FALSE(d.parse(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(d.length(0), 0u) << c.what;
        EXPECT_FALSE(d.numbered()) << c.what;
    }
}

TEST(HidDescriptor, ChecksReportsAgainstTheDescriptor) {
    Descriptor d = Parsed(Orvo::HID::Fake::Canned());
    Bytes report(8, 0);
    report[0] = 1;
    unsigned char buffer[8];
    // Too short and too long a report, a kind that does not exist, a
    // report id of another kind.
    EXPECT_EQ(d.get(0, 0xFF00, 1, report.data(), 7, buffer, 8), Status::InvalidReportLength);
    EXPECT_EQ(d.get(0, 0xFF00, 1, report.data(), 0, buffer, 8), Status::InvalidReportLength);
    EXPECT_EQ(d.get(3, 0xFF00, 1, report.data(), 8, buffer, 8), Status::InvalidReportType);
    EXPECT_EQ(d.init(0, 3, report.data(), 8), Status::ReportDoesNotExist);
    EXPECT_EQ(d.init(0, 1, report.data(), 9), Status::InvalidReportLength);
    // A field that does not fit the given buffer is not copied at all.
    Bytes small(3, 0xEE);
    report = {1, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(d.get(0, 0xFF00, 1, report.data(), 8, small.data(), 3), Status::BufferTooSmall);
    EXPECT_EQ(small, Bytes(3, 0xEE));
}

// Descriptors bent out of shape byte by byte are either refused or give
// fields that stay inside their reports (the sanitizers watch the copies).
TEST(HidDescriptor, MangledDescriptorsNeverReachOutsideTheirReports) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    Bytes const canned = Orvo::HID::Fake::Canned();
    int accepted = 0;
    for (int round = 0; round < 5000; ++round) {
        Bytes bytes = canned;
        for (unsigned n = 1 + next() % 4; n > 0; --n) {
            std::size_t at = next() % bytes.size();
            switch (next() % 3) {
            case 0:
                bytes[at] = static_cast<unsigned char>(next());
                break;
            case 1:
                bytes.erase(bytes.begin() + static_cast<long>(at));
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<long>(at),
                             static_cast<unsigned char>(next()));
            }
            if (bytes.empty())
                bytes.push_back(0xC0);
        }
        Descriptor d;
        if (!d.parse(bytes.data(), bytes.size()))
            continue;
        ++accepted;
        for (int kind = 0; kind < Descriptor::Kinds; ++kind) {
            std::size_t length = d.length(kind);
            if (length == 0)
                continue;
            ASSERT_LE(length, Descriptor::MaximumReport);
            for (unsigned id = 0; id < 4; ++id) {
                Bytes report(length, 0);
                d.init(kind, static_cast<std::uint8_t>(id), report.data(), report.size());
                report[0] = static_cast<unsigned char>(id);
                for (std::uint16_t usage = 0; usage < 10; ++usage) {
                    Bytes buffer(length, 0);
                    d.get(kind, 0xFF00, usage, report.data(), report.size(), buffer.data(),
                          static_cast<std::uint16_t>(buffer.size()));
                    d.set(kind, 0xFF00, usage, report.data(), report.size(), buffer.data(),
                          static_cast<std::uint16_t>(buffer.size()));
                }
            }
        }
    }
    // The mangling leaves enough descriptors whole to reach the helpers.
    EXPECT_GT(accepted, 100);
}
