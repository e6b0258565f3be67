// The activity phase's conversion of a unit's days into web records: what
// keeps a day, which duration goes (the active time on a unit with a
// summary logger, else the length), the zones, the MET samples and their
// empty-text form, and the sleep periods as sample indexes, whose state
// carries across the days of one conversion.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/tests/printqstring.h"
#include "corvid/sync/activitysyncphase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using Corvid::Object::Activity::ActivityRecord;

// The phase with or without a summary logger, as its run would find it.
class ConversionPhase : public ActivitySyncPhase {
public:
    // The tests call convertActivities directly and never run the phase, so the logger member is
    // set by hand here. Null stands for a unit without a summary logger; a non-null logger must
    // outlive the phase.
    explicit ConversionPhase(O::Summary::Logger* logger)
        : ActivitySyncPhase(0, CorvidGlobals::LinkType::Ferrule) {
        _tc_logger = logger;
    }
};

// The parts of one device day; everything optional is absent unless set.
struct ConversionDay {
    // None of the defaults is enough to keep a day: each case must add whatever should keep it, so
    // a day that comes through was kept by what the case set.
    O::Date date{2012, 5, 2};
    O::Optional<O::Time> time;
    O::Duration duration;
    O::Optional<O::Duration> active;
    // In thousandths of a kilocalorie, so 12000 goes out as 12. Any value above 0 keeps the day,
    // even one that rounds to 0.
    unsigned int calories = 0;
    // Absent and 0 are different: a 0 that was set is sent if something else keeps the day, but
    // does not keep it by itself.
    O::Optional<unsigned int> steps;
    O::Optional<O::Activity::Record::Shared> zones;
    O::Optional<std::vector<O::Met::Sample>> mets;
    O::Optional<O::Activity::Record::States> states;

    O::Activity::Record record() const {
        O::Consumption::Sample energy;
        energy.calories(calories);
        const O::Activity::Record::Shared shared =
            zones.valid() ? *zones : O::Activity::Record::Shared();
        // Absent zones take the overload with an empty Optional, because a plain Shared value can
        // be empty but cannot say that there are no zones at all.
        if (!zones.valid()) {
            O::Activity::Record plain(O::Optional<unsigned int>(), date, time, duration, active,
                                      energy, steps, O::Optional<O::Activity::Record::Zones>(),
                                      mets, states);
            return plain;
        }
        return O::Activity::Record(O::Optional<unsigned int>(), date, time, duration, active,
                                   energy, steps, shared, mets, states);
    }
};

// Optionals keep whether they hold a value: a new one takes the place.
template <typename T, typename V>
void conversionSet(O::Optional<T>& slot, const V& value) {
    O::Optional<T> fresh{T(value)};
    slot.swap(fresh);
}

// Returned as the base type so that a case can mix MET zones with zones of another kind in one
// list. The time is in milliseconds, and 0 makes a zone without time.
std::shared_ptr<O::Zone::Base> conversionMetZone(unsigned int insideMs) {
    auto zone = std::make_shared<O::Met::Zone>();
    zone->inside(O::Duration(insideMs));
    return zone;
}

// Converts the days in one call, in the order given, which matters because the sleep state passes
// from one day to the next. The fake logger is declared before the phase and so is destroyed after
// it, which keeps the phase's pointer valid.
QList<ActivityRecord> conversionRun(bool logger, const std::vector<ConversionDay>& days) {
    SyncKit::Fake<SyncKit::LoggerFeature> summaries(u"Ibis");
    ConversionPhase phase(logger ? &summaries : nullptr);
    std::vector<O::Activity::Record> records;
    for (const ConversionDay& day : days)
        records.push_back(day.record());
    // The caller owns the list that convertActivities returns; the unique_ptr frees it once the
    // return below has copied it.
    const std::unique_ptr<QList<ActivityRecord>> list(phase.convertActivities(&records));
    return *list;
}

TEST(ActivityConversion, WhatKeepsADayAndWhatItSends) {
    const auto samples = [](std::vector<float> values) {
        std::vector<O::Met::Sample> out;
        for (float v : values)
            out.emplace_back(v);
        return out;
    };
    // Each case edits a fresh day and is converted alone, so no sleep state or value reaches it
    // from another case.
    const struct {
        const char* what;
        bool logger;
        std::function<void(ConversionDay&)> day;
        std::function<void(const ActivityRecord&)> check; // null: the day is dropped
    } cases[] = {
        {"a start time and sleep states only", false,
         [](ConversionDay& d) {
             conversionSet(d.time, O::Time(8, 0, 0));
             conversionSet(d.states, O::Activity::Record::States{
                                         {O::DateTime(2012, 5, 2, 1, 0, 0), O::Activity::Asleep}});
         },
         nullptr},
        {"the length without a logger", false,
         [](ConversionDay& d) {
             d.duration = O::Duration(3600000u);
             // Deliberately different from the length, so that picking the wrong duration would
             // show: 60000 here against the 3600000 expected.
             conversionSet(d.active, O::Duration(60000u));
             conversionSet(d.time, O::Time(7, 30, 0));
         },
         [](const ActivityRecord& r) {
             EXPECT_EQ(r.duration().toMilliseconds(), 3600000u);
             EXPECT_EQ(r.time(), QTime(7, 30, 0));
             EXPECT_EQ(r.date(), QDate(2012, 5, 2));
         }},
        {"the active time with a logger", true,
         [](ConversionDay& d) {
             d.duration = O::Duration(3600000u);
             conversionSet(d.active, O::Duration(1800000u));
         },
         [](const ActivityRecord& r) { EXPECT_EQ(r.duration().toMilliseconds(), 1800000u); }},
        {"no active time with a logger", true,
         [](ConversionDay& d) { d.duration = O::Duration(3600000u); }, nullptr},
        {"steps 0 alone", false, [](ConversionDay& d) { conversionSet(d.steps, 0u); }, nullptr},
        {"steps 0 are sent", false,
         [](ConversionDay& d) {
             conversionSet(d.steps, 0u);
             // Keeps the day so that the zero steps can be seen in the record; without it the day
             // would be dropped, as in the case above.
             d.calories = 12000;
         },
         [](const ActivityRecord& r) {
             ASSERT_FALSE(r.activeSteps().isNull());
             EXPECT_EQ(r.activeSteps().value(), 0);
             EXPECT_EQ(r.calories(), 12);
         }},
        // The library's thousandths go to the web as the nearest kilocalorie;
        // less than half of one still keeps the day.
        {"calories in whole kilocalories", false, [](ConversionDay& d) { d.calories = 1850000; },
         [](const ActivityRecord& r) { EXPECT_EQ(r.calories(), 1850); }},
        {"half a kilocalorie rounds up", false, [](ConversionDay& d) { d.calories = 2500; },
         [](const ActivityRecord& r) { EXPECT_EQ(r.calories(), 3); }},
        {"under half a kilocalorie", false, [](ConversionDay& d) { d.calories = 499; },
         [](const ActivityRecord& r) { EXPECT_EQ(r.calories(), 0); }},
        {"steps keep a day", false, [](ConversionDay& d) { conversionSet(d.steps, 4321u); },
         [](const ActivityRecord& r) { EXPECT_EQ(r.activeSteps().value(), 4321); }},
        {"an empty MET vector alone", false,
         [samples](ConversionDay& d) { conversionSet(d.mets, samples({})); }, nullptr},
        {"an empty MET vector sends the empty text", false,
         [samples](ConversionDay& d) {
             conversionSet(d.mets, samples({}));
             // Three thousandths round to 0 kilocalories but still keep the day, which lets the
             // empty vector's form be checked.
             d.calories = 3;
         },
         [](const ActivityRecord& r) {
             // An empty vector gives no sample list and a text that is empty but not null. With
             // samples present it is the other way round: a list, and a null text.
             EXPECT_EQ(r.samples(), nullptr);
             EXPECT_TRUE(r.samplesText().isEmpty());
             EXPECT_FALSE(r.samplesText().isNull());
         }},
        {"MET samples all 0.0", false,
         [samples](ConversionDay& d) {
             // What keeps the day is that samples exist, not their values: two zeros are enough,
             // while an empty vector is not.
             conversionSet(d.mets, samples({0, 0}));
         },
         [](const ActivityRecord& r) {
             ASSERT_NE(r.samples(), nullptr);
             EXPECT_EQ(*r.samples(), (QList<double>{0.0, 0.0}));
             EXPECT_TRUE(r.samplesText().isNull());
         }},
        {"MET samples widened", false,
         [samples](ConversionDay& d) {
             // Both values are exact in binary, so the float widened to double compares equal; a
             // value such as 1.1f would not equal the double 1.1.
             conversionSet(d.mets, samples({1.125f, 2.5f}));
         },
         [](const ActivityRecord& r) {
             EXPECT_EQ(*r.samples(), (QList<double>{1.125, 2.5}));
         }},
        {"zones without time", false,
         [](ConversionDay& d) {
             // Two MET zones with 0 ms between them give an empty zone list, although the zones
             // were present on the unit's day.
             conversionSet(d.zones,
                           O::Activity::Record::Shared{conversionMetZone(0), conversionMetZone(0)});
             d.calories = 1;
         },
         [](const ActivityRecord& r) { EXPECT_TRUE(r.activityZoneList().isEmpty()); }},
        {"zones without time alone", false,
         [](ConversionDay& d) {
             conversionSet(d.zones, O::Activity::Record::Shared{conversionMetZone(0)});
         },
         nullptr},
        {"MET zones with time; other zones skipped", false,
         [](ConversionDay& d) {
             // One MET zone with time is enough to keep the day and to send the zero MET zone too.
             // The zone of the other kind in the middle leaves no gap, so 90000 ms lands at index
             // 1.
             conversionSet(d.zones, O::Activity::Record::Shared{
                                        conversionMetZone(0), std::make_shared<O::Activity::Zone>(),
                                        conversionMetZone(90000)});
         },
         [](const ActivityRecord& r) {
             ASSERT_EQ(r.activityZoneList().size(), 2);
             EXPECT_EQ(r.activityZoneList()[0]->inZone().toMilliseconds(), 0u);
             EXPECT_EQ(r.activityZoneList()[1]->inZone().toMilliseconds(), 90000u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionDay day;
        c.day(day);
        const QList<ActivityRecord> out = conversionRun(c.logger, {day});
        // A dropped day leaves no record to check, so the loop must go on before out[0] is read.
        if (!c.check) {
            EXPECT_TRUE(out.isEmpty());
            continue;
        }
        ASSERT_EQ(out.size(), 1);
        EXPECT_TRUE(out[0].id().isNull());
        c.check(out[0]);
    }
}

// A null record pointer is valid input and gives an empty list, not a null one, so callers can use
// the result without a null check.
TEST(ActivityConversion, NoRecordsGiveAnEmptyList) {
    ConversionPhase phase(nullptr);
    const std::unique_ptr<QList<ActivityRecord>> list(phase.convertActivities(nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEmpty());
}

using ConversionStates = std::vector<std::pair<O::DateTime, int>>;

// An index counts 30-second samples from midnight, 2880 to a day: 22:00 is 22 * 120 = 2640, 06:30
// is 780, and 23:59:59 is rounded down to 2879. A side that does not fall within the day is -1, so
// a sleep that covers the whole day reads -1:-1.
TEST(ActivityConversion, SleepPeriodsAsSampleIndexesAcrossDays) {
    const auto at = [](int day, int h, int m, int s = 0) {
        return O::DateTime(2012, 5, static_cast<unsigned short>(day), static_cast<unsigned char>(h),
                           static_cast<unsigned char>(m), static_cast<unsigned char>(s));
    };
    const struct {
        const char* what;
        std::vector<ConversionStates> days;
        // One list for each day, with its periods in order as "lower:upper". If the first entry of
        // a conversion is awake, it closes a sleep taken to have begun earlier: awake at 07:00
        // gives -1:840. After a day that ended awake, no such open period is added.
        std::vector<QStringList> markers;
    } cases[] = {
        {"a night across midnight",
         {{{at(1, 22, 0), 1}}, {{at(2, 6, 30), 0}}},
         {{"2640:-1"}, {"-1:780"}}},
        {"a night inside one day after a day that ended awake",
         {{{at(1, 7, 0), 0}}, {{at(2, 1, 0), 1}, {at(2, 7, 0), 0}}},
         {{"-1:840"}, {"120:840"}}},
        {"a day without a change of state",
         {{{at(1, 22, 0), 1}}, {{at(2, 12, 0), 1}}},
         {{"2640:-1"}, {"-1:-1"}}},
        {"the first entry awake", {{{at(1, 7, 0), 0}}}, {{"-1:840"}}},
        {"the last second of a day", {{{at(1, 23, 59, 59), 1}}}, {{"2879:-1"}}},
        {"two sleeps in a day, the second unended",
         {{{at(1, 1, 0), 1},
           {at(1, 2, 0), 0},
           {at(1, 13, 0), 1},
           {at(1, 14, 0), 0},
           {at(1, 22, 0), 1}}},
         {{"120:240", "1560:1680", "2640:-1"}}},
        {"woken twice: the second adds nothing",
         {{{at(1, 6, 0), 0}},
          {{at(2, 6, 0), 1}, {at(2, 6, 30), 0}, {at(2, 7, 0), 7}, {at(2, 8, 0), 0}}},
         {{"-1:720"}, {"720:780"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ConversionDay> days;
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            ConversionDay day;
            // The position in the list sets the date, so entries made with at(1, ...) belong in
            // the first list and those with at(2, ...) in the second.
            day.date = O::Date(2012, 5, static_cast<unsigned short>(i + 1));
            day.calories = 1; // markers alone keep no day
            O::Activity::Record::States states;
            // The states are keyed by time, so two entries with the same time in one day would
            // leave just the later one. The cast lets a case use a number that is neither asleep
            // nor awake, such as 7, which opens no period: the awake entry after it adds nothing.
            for (const auto& entry : c.days[i])
                states[entry.first] = static_cast<O::Activity::State>(entry.second);
            conversionSet(day.states, states);
            days.push_back(day);
        }
        // The days go through one conversion together; converted one by one, the second day of a
        // night would not know how the first had ended.
        const QList<ActivityRecord> out = conversionRun(false, days);
        // Stops the test on a wrong count, since the loop below uses the same index for the
        // records and the expected markers.
        ASSERT_EQ(out.size(), static_cast<int>(c.markers.size()));
        for (int i = 0; i < out.size(); ++i) {
            // Both pointers are checked before the loop follows them, and a failure ends the test
            // instead of crashing it.
            ASSERT_NE(out[i].sampleMarkers(), nullptr);
            ASSERT_NE(out[i].sampleMarkers()->sleepIndexes(), nullptr);
            QStringList got;
            for (const Corvid::Object::SleepIndex& index : *out[i].sampleMarkers()->sleepIndexes())
                got << QStringLiteral("%1:%2").arg(index.lower()).arg(index.upper());
            EXPECT_EQ(got, c.markers[static_cast<std::size_t>(i)]) << "day " << i;
        }
    }
}

} // namespace
