// The focus and lap entries of the C interface over focuses and laps built
// here, of kinds the simulator's units do not record: a speed band alone,
// swaps read as periods, a lap that is a distance lap only.
#include "liborvo/circuit/lap.h"
#include "liborvo/distance/distance.h"
#include "liborvo/focus/base.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/orvo.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/period.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace O = ::Orvo;

// Only the minute varies, so periods and laps built from these stamps can be told apart by the
// minute read back through the C interface.
O::DateTime CapiFocusStamp(int minute) {
    return O::DateTime(O::Date(2026, 12, 14), O::Time(8, minute, 0));
}

// Two swaps, one minute and two minutes long.
std::vector<O::Period> CapiFocusSwaps() {
    // The first duration of each pair is the period's own part, the second the running split:
    // 60000 ms of 60000 ms, then 120000 ms of 180000 ms. Part and split differ in the second
    // period, so a mix-up of the two would show there.
    return {O::Period(CapiFocusStamp(5),
                      O::Cumulative<O::Duration>(O::Duration(60000u), O::Duration(60000u))),
            O::Period(CapiFocusStamp(20),
                      O::Cumulative<O::Duration>(O::Duration(120000u), O::Duration(180000u)))};
}

// Returns 1 to go on and 0 to stop. The first period makes the size 1 and the walk continues; the
// second makes it 2 and ends the walk, with both handles kept.
int CapiKeepPeriod(const void* period, void* user) {
    auto* const kept = static_cast<std::vector<const void*>*>(user);
    kept->push_back(period);
    return kept->size() < 2 ? 1 : 0;
}

TEST(CapiFocus, ASpeedBandAloneHasOneFeatureAndRefusesTheOtherLimits) {
    O::Speed::Focus focus(
        O::Limit<O::Speed::Sample>(O::Speed::Sample(10.0f), O::Speed::Sample(12.5f)));
    focus.swaps(CapiFocusSwaps());
    // The conversion to the base comes before the one to void, because a void pointer carries no
    // type: the address handed over is that of the base part, which need not be the address of the
    // whole object.
    const void* const handle = static_cast<O::Focus::Base const*>(&focus);

    // The slots start at 9, a number no feature has here, so features[1] still being 9 shows that
    // just one slot was written.
    unsigned features[3] = {9, 9, 9};
    EXPECT_EQ(OrvoGetFocusFeatures(handle, features), 1u);
    EXPECT_EQ(features[0], 1u);
    EXPECT_EQ(features[1], 9u);
    EXPECT_EQ(OrvoGetFocusFeatureCount(handle), 1u);

    struct Limit {
        char const* what;
        bool (*entry)(const void*, const void**);
        std::uint16_t code; // 0: read
    };
    // The two refusals differ on purpose: a missing heart-rate limit gives 1, a missing pace limit
    // 3.
    Limit const limits[] = {
        {"heart rate", OrvoGetFocusHeartrateLimit, 1},
        {"speed", OrvoGetFocusSpeedLimit, 0},
        {"pace", OrvoGetFocusPaceLimit, 3},
    };
    for (Limit const& limit : limits) {
        SCOPED_TRACE(limit.what);
        // The output starts at the table's own address, so a refused read that wrote anything,
        // even null, would be noticed.
        const void* out = &limits;
        // Cleared for every row, so the code compared below is not one left by the row before.
        OrvoSetLastError(0);
        EXPECT_EQ(limit.entry(handle, &out), limit.code == 0);
        EXPECT_EQ(OrvoGetLastError(), limit.code);
        // A successful read gives the address of the focus's own limit, not of a copy.
        EXPECT_EQ(out, limit.code == 0 ? static_cast<const void*>(&focus.limit())
                                       : static_cast<const void*>(&limits));
    }
    const void* high = nullptr;
    float kmh = 0.0f;
    const void* limit = nullptr;
    ASSERT_TRUE(OrvoGetFocusSpeedLimit(handle, &limit));
    ASSERT_TRUE(OrvoGetLimitSpeedHigh(limit, &high));
    ASSERT_TRUE(OrvoGetSpeedKmh(high, &kmh));
    // 12.5 has an exact float form, so plain equality is enough.
    EXPECT_EQ(kmh, 12.5f);

    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoFocusHasFeature(handle, 3));
    EXPECT_EQ(OrvoGetLastError(), 1);
    EXPECT_FALSE(OrvoFocusHasFeature(handle, 0xFFFFFFFFu));
}

TEST(CapiFocus, SwapsAreWalkedInOrderAndReadAsPeriods) {
    O::Heartrate::Focus focus(
        O::Limit<O::Heartrate::Sample>(O::Heartrate::Sample(120), O::Heartrate::Sample(140)));
    focus.swaps(CapiFocusSwaps());
    const void* const handle = static_cast<O::Focus::Base const*>(&focus);
    const void* swaps = nullptr;
    ASSERT_TRUE(OrvoGetFocusSwapCollection(handle, &swaps));
    EXPECT_EQ(OrvoGetFocusSwapCollectionSize(swaps), 2u);

    // The callback stops at the second: one counted.
    std::vector<const void*> kept;
    EXPECT_EQ(OrvoIterateFocusSwapCollection(swaps, CapiKeepPeriod, &kept), 1u);
    ASSERT_EQ(kept.size(), 2u);
    OrvoDateTime start{};
    ASSERT_TRUE(OrvoGetPeriodStart(kept[1], &start));
    EXPECT_EQ(start.hour, 8);
    EXPECT_EQ(start.minute, 20);
    const void* duration = nullptr;
    OrvoDuration split{};
    ASSERT_TRUE(OrvoGetPeriodDuration(kept[1], &duration));
    ASSERT_TRUE(OrvoGetCumulativeDurationSplit(duration, &split));
    // The split is 180000 ms, which is 3 minutes; the part would have read 2.
    EXPECT_EQ(split.minutes, 3);
    // A null callback walks nothing and counts 0, even over a filled list.
    EXPECT_EQ(OrvoIterateFocusSwapCollection(swaps, nullptr, &kept), 0u);
}

TEST(CapiLap, ADistanceLapAloneAnswersOnlyToDistance) {
    O::Distance::Lap lap(
        2, CapiFocusStamp(30),
        O::Cumulative<O::Duration>(O::Duration(300000u), O::Duration(900000u)),
        O::Cumulative<O::Distance::Sample>(O::Distance::Sample(1.25), O::Distance::Sample(3.75)));
    // The handle for a lap list is the address of this vector of base pointers. The vector does
    // not own the lap, so both must live until the last read through the handle.
    std::vector<O::Circuit::Lap*> laps{&lap};
    const void* seen = nullptr;
    EXPECT_EQ(OrvoIterateLapCollection(
                  &laps,
                  [](const void* each, void* user) {
                      *static_cast<const void**>(user) = each;
                      // Going on after the only lap makes the walk count it; a 0 here would leave
                      // it uncounted.
                      return 1;
                  },
                  &seen),
              1u);
    ASSERT_NE(seen, nullptr);

    unsigned features[4] = {9, 9, 9, 9};
    EXPECT_EQ(OrvoGetLapFeatures(seen, features), 1u);
    EXPECT_EQ(features[0], 3u);
    unsigned const asked[] = {3, 0, 1};
    EXPECT_EQ(OrvoLapHasFeatures(seen, asked, 3), 2u);

    struct Kind {
        char const* what;
        bool (*entry)(const void*, const void**);
    };
    // Each of these reads has to fail with 3 and leave its output as it was.
    Kind const others[] = {
        {"pace", OrvoGetLapPace}, {"speed", OrvoGetLapSpeed}, {"heart rate", OrvoGetLapHeartrate}};
    for (Kind const& other : others) {
        SCOPED_TRACE(other.what);
        const void* out = &others;
        OrvoSetLastError(0);
        EXPECT_FALSE(other.entry(seen, &out));
        EXPECT_EQ(OrvoGetLastError(), 3);
        EXPECT_EQ(out, &others);
    }
    const void* distance = nullptr;
    const void* part = nullptr;
    double miles = 0.0;
    ASSERT_TRUE(OrvoGetLapDistance(seen, &distance));
    ASSERT_TRUE(OrvoGetCumulativeDistancePart(distance, &part));
    ASSERT_TRUE(OrvoGetDistanceMiles(part, &miles));
    EXPECT_DOUBLE_EQ(miles, lap.distance().value().miles());
    unsigned index = 0;
    ASSERT_TRUE(OrvoGetLapIndex(seen, &index));
    EXPECT_EQ(index, 2u);
    OrvoDateTime start{};
    ASSERT_TRUE(OrvoGetLapStart(seen, &start));
    EXPECT_EQ(start.year, 2026);
    EXPECT_EQ(start.minute, 30);
}

} // namespace
