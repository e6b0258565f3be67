// The weekly summary and activity record entries of the C interface over
// lists built here: weeks and records handed out by their element's
// address, zone times in zone order through the entry's own duration, and
// targets never set read as an empty optional.
#include "liborvo/activity/activity.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/orvo.h"
#include "liborvo/summary/summary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace CapiSumO = ::Orvo;

// Checks the weekly summary and activity record entries by building C++ vectors, passing their
// addresses as opaque list handles and reading the elements back through the C getters. A walk
// carries a CapiSumSeen as its user pointer; the two callbacks record what they are given there
// and answer 0 at the call numbered stopAt. Handles are compared with element addresses, so a
// vector has to stay alive and unresized while its handles are in use. Nested values are reached
// step by step: a getter gives a handle, which the next getter reads. The last test passes null
// handles and outputs.
CapiSumO::Duration CapiSumHms(unsigned h, unsigned m, unsigned s) {
    return CapiSumO::Duration(0u, static_cast<unsigned char>(h), static_cast<unsigned char>(m),
                              static_cast<unsigned char>(s), static_cast<unsigned short>(0));
}

struct CapiSumSeen {
    std::vector<const void*> handles;
    std::vector<OrvoDuration> times;
    int stopAt = -1; // the call that returns 0
};

// The size after the push, less one, is the zero-based number of this call. With stopAt 0 the
// first call gives 0 != 0 and so returns 0; with -1 no call number matches and the walk goes on.
int CapiSumTakeHandle(const void* handle, void* user) {
    auto* seen = static_cast<CapiSumSeen*>(user);
    seen->handles.push_back(handle);
    return static_cast<int>(seen->handles.size()) - 1 != seen->stopAt;
}

// Copies the duration out of the pointer, so the test needs nothing of the entry's own object once
// the callback has returned.
int CapiSumTakeTime(const OrvoDuration* time, void* user) {
    auto* seen = static_cast<CapiSumSeen*>(user);
    seen->times.push_back(*time);
    return static_cast<int>(seen->times.size()) - 1 != seen->stopAt;
}

TEST(CapiSummary, WeeksAreTheListsElementsAndTheirZoneTimesComeInOrder) {
    // Five different times, so that a swapped or repeated zone shows up in the comparison at the
    // end of the test.
    std::vector<CapiSumO::Duration> const zones = {CapiSumHms(0, 1, 0), CapiSumHms(0, 2, 0),
                                                   CapiSumHms(0, 3, 0), CapiSumHms(1, 0, 4),
                                                   CapiSumHms(0, 0, 5)};
    CapiSumO::Summary::Data const results(3, CapiSumHms(2, 30, 0),
                                          CapiSumO::Consumption::Sample(4184000u), zones);
    // Both weeks share the same results and differ in their dates and in the incomplete flag,
    // which tells the second week from the first.
    std::vector<CapiSumO::Summary::Week> const weeks = {
        CapiSumO::Summary::Week(CapiSumO::Date(2026, 12, 7), CapiSumO::Date(2026, 12, 13), results,
                                false),
        CapiSumO::Summary::Week(CapiSumO::Date(2026, 12, 14), CapiSumO::Date(2026, 12, 20), results,
                                true)};

    EXPECT_EQ(OrvoGetWeekSummaryCollectionSize(&weeks), 2u);
    EXPECT_EQ(OrvoGetWeekSummaryCollectionSize(nullptr), 0u);
    CapiSumSeen seen;
    ASSERT_EQ(OrvoIterateWeekSummaryCollection(&weeks, CapiSumTakeHandle, &seen), 2u);
    ASSERT_EQ(seen.handles.size(), 2u);
    EXPECT_EQ(seen.handles[0], &weeks[0]);
    EXPECT_EQ(seen.handles[1], &weeks[1]);
    CapiSumSeen stopped;
    stopped.stopAt = 0;
    // The callback refuses its first call, and the walk returns 0 although it made that call: the
    // refused element is not counted.
    EXPECT_EQ(OrvoIterateWeekSummaryCollection(&weeks, CapiSumTakeHandle, &stopped), 0u);
    EXPECT_EQ(OrvoIterateWeekSummaryCollection(&weeks, nullptr, &stopped), 0u);

    const void* const week = seen.handles[1];
    OrvoDate start{}, end{};
    bool incomplete = false;
    ASSERT_TRUE(OrvoGetWeekSummaryStart(week, &start));
    ASSERT_TRUE(OrvoGetWeekSummaryEnd(week, &end));
    ASSERT_TRUE(OrvoGetWeekIncomplete(week, &incomplete));
    EXPECT_EQ(start.day, 14);
    EXPECT_EQ(end.day, 20);
    EXPECT_EQ(end.month, 12);
    EXPECT_TRUE(incomplete);

    // Targets never set: the handle of an empty optional.
    const void* targets = nullptr;
    ASSERT_TRUE(OrvoGetWeekSummaryTargets(week, &targets));
    const void* data = nullptr;
    // Cleared first, so that the 3 read below can only come from the optional's getter.
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetOptionalSummaryData(targets, &data));
    EXPECT_EQ(OrvoGetLastError(), 3);

    const void* held = nullptr;
    ASSERT_TRUE(OrvoGetWeekSummaryResults(week, &held));
    unsigned int exercises = 0;
    OrvoDuration duration{};
    ASSERT_TRUE(OrvoGetSummaryDataExercises(held, &exercises));
    ASSERT_TRUE(OrvoGetSummaryDataDuration(held, &duration));
    EXPECT_EQ(exercises, 3u);
    EXPECT_EQ(duration.hours, 2);
    EXPECT_EQ(duration.minutes, 30);
    const void* consumption = nullptr;
    unsigned int joules = 0;
    ASSERT_TRUE(OrvoGetSummaryDataConsumption(held, &consumption));
    ASSERT_TRUE(OrvoGetConsumptionJoules(consumption, &joules));
    EXPECT_EQ(joules, 4184000u);
    const void* distance = nullptr;
    ASSERT_TRUE(OrvoGetSummaryDataDistance(held, &distance));
    // The results were built without a distance, so the getter above still gives a handle, and
    // only reading the optional behind it fails.
    EXPECT_FALSE(OrvoGetOptionalDistance(distance, &data)) << "no distance was summed";

    const void* zoneList = nullptr;
    ASSERT_TRUE(OrvoGetSummaryDataZoneCollection(held, &zoneList));
    EXPECT_EQ(OrvoGetSummaryDataZoneCollectionSize(zoneList), 5u);
    CapiSumSeen times;
    ASSERT_EQ(OrvoIterateSummaryDataZoneCollection(zoneList, CapiSumTakeTime, &times), 5u);
    ASSERT_EQ(times.times.size(), 5u);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(times.times[i].hours, zones[i].hours());
        EXPECT_EQ(times.times[i].minutes, zones[i].minutes());
        EXPECT_EQ(times.times[i].seconds, zones[i].seconds());
    }
    CapiSumSeen cut;
    cut.stopAt = 2;
    // Calls 0 and 1 go on and call 2 stops the walk, so it returns 2 while the callback has
    // recorded 3 times.
    EXPECT_EQ(OrvoIterateSummaryDataZoneCollection(zoneList, CapiSumTakeTime, &cut), 2u);
    EXPECT_EQ(cut.times.size(), 3u);
}

TEST(CapiSummary, ActivityRecordsGiveTheirDateDurationAndConsumption) {
    std::vector<CapiSumO::Activity::Record> const records = {
        CapiSumO::Activity::Record(CapiSumO::Date(2026, 12, 14), CapiSumHms(1, 2, 3),
                                   CapiSumO::Consumption::Sample(1000u)),
        CapiSumO::Activity::Record(CapiSumO::Date(2026, 12, 15), CapiSumHms(0, 0, 1),
                                   CapiSumO::Consumption::Sample(2000u))};
    EXPECT_EQ(OrvoGetActivityRecordCollectionSize(&records), 2u);
    CapiSumSeen seen;
    ASSERT_EQ(OrvoIterateActivityRecordCollection(&records, CapiSumTakeHandle, &seen), 2u);
    EXPECT_EQ(seen.handles[0], &records[0]);
    // Starts at 9 in each field, so the zero days and milliseconds checked below must have been
    // written by the entry.
    OrvoDuration duration{9, 9, 9, 9, 9};
    ASSERT_TRUE(OrvoGetActivityRecordDuration(seen.handles[0], &duration));
    EXPECT_EQ(duration.days, 0u);
    EXPECT_EQ(duration.hours, 1);
    EXPECT_EQ(duration.minutes, 2);
    EXPECT_EQ(duration.seconds, 3);
    EXPECT_EQ(duration.milliseconds, 0);
    OrvoDate date{};
    ASSERT_TRUE(OrvoGetActivityRecordDate(seen.handles[1], &date));
    EXPECT_EQ(date.year, 2026);
    EXPECT_EQ(date.day, 15);
    const void* consumption = nullptr;
    unsigned int joules = 0;
    ASSERT_TRUE(OrvoGetActivityRecordConsumption(seen.handles[1], &consumption));
    ASSERT_TRUE(OrvoGetConsumptionJoules(consumption, &joules));
    EXPECT_EQ(joules, 2000u);
}

TEST(CapiSummary, NullHandlesAndOutputsAreCodeOne) {
    // Default-built objects are enough here, since each call is to fail on its null argument
    // before their contents matter.
    CapiSumO::Summary::Week const week;
    CapiSumO::Activity::Record const record;
    const void* handle = nullptr;
    OrvoDate date{};
    struct Case {
        const char* entry;
        bool failed;
    } const cases[] = {
        {"results out", !OrvoGetWeekSummaryResults(&week, nullptr)},
        {"results week", !OrvoGetWeekSummaryResults(nullptr, &handle)},
        {"start", !OrvoGetWeekSummaryStart(nullptr, &date)},
        {"advice", !OrvoGetWeekSummaryAdvice(&week, nullptr)},
        {"data", !OrvoGetSummaryDataZoneCollection(nullptr, &handle)},
        {"record", !OrvoGetActivityRecordDate(&record, nullptr)},
        {"record consumption", !OrvoGetActivityRecordConsumption(nullptr, &handle)},
    };
    for (Case const& c : cases)
        EXPECT_TRUE(c.failed) << c.entry;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetWeekSummaryFeedback(&week, nullptr));
    EXPECT_EQ(OrvoGetLastError(), 1);
    // The callback is valid and only the list is null, so the 0 comes from the list; a null user
    // pointer is harmless because the callback is not to run.
    EXPECT_EQ(OrvoIterateSummaryDataZoneCollection(nullptr, CapiSumTakeTime, nullptr), 0u);
    EXPECT_EQ(OrvoGetActivityRecordCollectionSize(nullptr), 0u);
}

} // namespace
