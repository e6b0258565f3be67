// The watch page: its model over a mounted unit with a clock kept in memory
// (what is read, which groups the device can show, what a save writes and
// in which order), its widget and controller driven as a person would, and
// the page end to end on the simulator's Finch and Heron.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/watchlogokit.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/watch/watchcontroller.h"
#include "corvid/settings/watch/watchdata.h"
#include "corvid/settings/watch/watchmodel.h"
#include "corvid/settings/watch/watchwidget.h"
#include "corvid/ui/tests/printqt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

namespace O = Orvo;
using WatchLogoKit::replace;

using WatchStrings = std::vector<std::string>;

// A page model over a mounted kit unit whose clock offers what the Heron
// offers, set to 2010-03-01 12:00:00.
class WatchPageOnKit : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so the bodies use unit.clock
    // without checking it. Nothing is loaded yet: a test can still change the clock's choices
    // before its first load().
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = WatchLogoKit::mountUnit(service, 1);
        ASSERT_NE(unit.clock, nullptr);
        model.setMonitor(unit.monitor);
    }

    const WatchData& working() const { return *qobject_cast<const WatchData*>(model.data()); }
    // Changes a copy and hands it over through setData(), the way a view's edit arrives, instead
    // of altering the model's data behind its back. The copy ends with this call.
    void edit(const std::function<void(WatchData&)>& change) {
        WatchData edited(working());
        change(edited);
        model.setData(&edited);
    }
    // Moves the clock without going through the feature's setter, so neither the write log nor the
    // read count changes. The present limits are carried over into the new holder.
    void deviceClockAt(const O::DateTime& moment) {
        replace(unit.clock->datetime_, O::Limited<O::DateTime>(moment, unit.clock->datetime_.limit()));
    }

    // Declared first and so destroyed last: the model goes away before the service that mounted
    // the monitor it points to.
    SyncKit::Service service;
    WatchLogoKit::Unit unit;
    WatchModel model;
};

} // namespace

TEST_F(WatchPageOnKit, ReadsEveryGroupWithTheDevicesChoices) {
    // Has to exist before load() is called, so that the completion message counts as added.
    const SettingsLogWatch log;
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] WatchModel loading completed"))) << log.added().toStdString();
    const WatchData& data = working();

    EXPECT_TRUE(data.alarmSupported);
    EXPECT_TRUE(data.alarmOn);
    EXPECT_EQ(data.alarmTime, QTime(7, 30));
    EXPECT_EQ(data.alarmRepeatValues, (QList<int>{0, 1, 2}));
    // The page keeps a position in its list of values, not the value itself; here position 1 holds
    // Daily.
    EXPECT_EQ(data.alarmRepeatIndex, 1);
    EXPECT_EQ(data.alarmRepeatNames, (QStringList{"Once", "Daily", "Workdays"}));

    EXPECT_TRUE(data.dateTimeSupported);
    EXPECT_FALSE(data.useComputerTime);
    // The unit's clock times: their fields with the UTC spec.
    EXPECT_EQ(data.deviceDateTime, QDateTime(QDate(2010, 3, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(data.minimumDateTime, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(data.maximumDateTime, QDateTime(QDate(2099, 1, 1), QTime(23, 59, 59), Qt::UTC));
    // The reading is stamped with the computer's time, so the check allows a minute instead of
    // asking for an exact match.
    EXPECT_LE(std::abs(data.readAt.secsTo(QDateTime::currentDateTime())), 60);

    EXPECT_TRUE(data.time2Supported);
    EXPECT_FALSE(data.useTime2);
    // From -24 h to +23:30 is 171000000 ms, or 95 steps of 1800000, which makes 96 offsets with
    // both ends counted.
    ASSERT_EQ(data.time2Values.size(), 96);
    EXPECT_EQ(data.time2Values.first(), -86400000);
    EXPECT_EQ(data.time2Values.last(), 84600000);
    EXPECT_EQ(data.time2Names.last(), QStringLiteral("23:30"));
    // The kit's second time is +1 h: (3600000 + 86400000) / 1800000 = 50. Asserted, because the
    // next line uses it as a subscript.
    ASSERT_EQ(data.time2Index, 50);
    EXPECT_EQ(data.time2Names[data.time2Index], QStringLiteral("1:00"));

    EXPECT_TRUE(data.timeFormatSupported);
    EXPECT_EQ(data.timeFormatValues, (QList<int>{12, 24}));
    EXPECT_EQ(data.timeFormatIndex, 1);
    EXPECT_EQ(data.timeFormatNames, (QStringList{"12 h", "24 h"}));

    EXPECT_TRUE(data.firstDaySupported);
    // Days count from Monday as 0, so Saturday is 5 and Sunday 6; the list leaves gaps, and an
    // index into it is not a day number.
    EXPECT_EQ(data.firstDayValues, (QList<int>{0, 5, 6}));
    EXPECT_EQ(data.firstDayIndex, 0);
    EXPECT_EQ(data.firstDayNames, (QStringList{"Monday", "Saturday", "Sunday"}));

    EXPECT_TRUE(data.dateFormatSupported);
    EXPECT_EQ(data.dateFormatIndices, (QList<int>{0, 1, 2}));
    EXPECT_EQ(data.dateFormatValues, (QStringList{"ddmmyy", "mmddyy", "yymmdd"}));
    // The shown names spell the year with four letters, while the values sent to the device keep
    // the two-letter form.
    EXPECT_EQ(data.dateFormatNames, (QStringList{"ddmmyyyy", "mmddyyyy", "yyyymmdd"}));
    EXPECT_EQ(data.dateFormatIndex, 0);
    EXPECT_TRUE(data.separatorSupported);
    // The kit offers ".", "/" and "-", but the page lists them in character order. The present "."
    // therefore stands at index 1.
    EXPECT_EQ(data.separatorValues, (QStringList{"-", ".", "/"}));
    EXPECT_EQ(data.separatorIndices, (QList<int>{0, 1, 2}));
    EXPECT_EQ(data.separatorIndex, 1);
    EXPECT_FALSE(model.isModified());
}

// Each row spoils one thing on an otherwise complete clock and states all seven flags, so a group
// that vanishes along with the wrong one is caught too. The flags follow the order of the members
// in Supported.
TEST_F(WatchPageOnKit, GroupsTheDeviceLacksOrCannotShowAreHidden) {
    struct Supported {
        bool alarm, dateTime, time2, timeFormat, firstDay, dateFormat, separator;
    };
    struct Case {
        const char* name;
        std::function<void(WatchLogoKit::ClockFeature&)> change;
        Supported expected;
    };
    const auto limit = O::Limit<long long>(-86400000, 84600000);
    const Case cases[] = {
        {"as the Heron", [](WatchLogoKit::ClockFeature&) {}, {true, true, true, true, true, true, true}},
        {"no alarm", [](WatchLogoKit::ClockFeature& c) { c.alarms_ = 0; },
         {false, true, true, true, true, true, true}},
        {"a repetition outside the allowed ones",
         [](WatchLogoKit::ClockFeature& c) {
             // Built from its choices alone, without a present value; the kit's usual Once is not
             // among them. The alarm itself is still there, yet the whole group is expected to be
             // hidden.
             replace(c.alarm_, O::Clock::Alarm(true, O::Clock::Alarm::Moment(O::Time(6, 0, 0), O::Duration(60000u)),
                                               O::Enum<O::Clock::Alarm::Repeat>(
                                                   {O::Clock::Alarm::Daily, O::Clock::Alarm::Workdays})));
         },
         {false, true, true, true, true, true, true}},
        {"no mode that shows the second time",
         [](WatchLogoKit::ClockFeature& c) {
             // With Time1 as the only mode, the device could never be told to show the second
             // time, so its offsets are not offered even though they are intact.
             replace(c.mode_, O::Enum<O::Clock::Watch::Mode>(O::Clock::Watch::Time1, {O::Clock::Watch::Time1}));
         },
         {true, true, false, true, true, true, true}},
        {"a present mode outside the allowed ones",
         [](WatchLogoKit::ClockFeature& c) {
             // Here Time2 is allowed but no present mode is given. Having the right choice in the
             // list is not enough when the current one is not in it.
             replace(c.mode_, O::Enum<O::Clock::Watch::Mode>({O::Clock::Watch::Time2}));
         },
         {true, true, false, true, true, true, true}},
        {"offsets without a step",
         [limit](WatchLogoKit::ClockFeature& c) { replace(c.dualtime_, O::Limited<long long>(0, limit)); },
         {true, true, false, true, true, true, true}},
        {"no clock system",
         [](WatchLogoKit::ClockFeature& c) {
             // No choices at all. The set's type is written out because an empty pair of braces
             // would not say which constructor is meant.
             replace(c.system_, O::Enum<O::Clock::System>(std::set<O::Clock::System>{}));
         },
         {true, true, true, false, true, true, true}},
        {"a clock system outside the allowed ones",
         [](WatchLogoKit::ClockFeature& c) { replace(c.system_, O::Enum<O::Clock::System>({O::Clock::H12})); },
         {true, true, true, false, true, true, true}},
        {"no first day",
         [](WatchLogoKit::ClockFeature& c) { replace(c.firstday_, O::Enum<O::DayOfWeek>(std::set<O::DayOfWeek>{})); },
         {true, true, true, true, false, true, true}},
        {"no date format", [](WatchLogoKit::ClockFeature& c) { replace(c.format_, O::Clock::Format()); },
         {true, true, true, true, true, false, false}},
        {"a separator outside the allowed ones",
         [](WatchLogoKit::ClockFeature& c) {
             // The date order stays valid and only the separator has no matching present value, so
             // dateFormat is expected true and separator false. An empty Format, in the row above,
             // takes both away.
             replace(c.format_, O::Clock::Format(O::Enum<std::u16string>(u"ddmmyy", {u"ddmmyy"}),
                                                 O::Enum<unsigned short>({u'/'})));
         },
         {true, true, true, true, true, true, false}},
        {"date limits that admit nothing",
         [](WatchLogoKit::ClockFeature& c) {
             // Both ends are the same moment, which leaves no range of dates to pick from.
             const O::DateTime once(2010, 1, 1, 0, 0, 0);
             replace(c.datetime_, O::Limited<O::DateTime>(O::Limit<O::DateTime>(once, once)));
         },
         {true, false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // The clock is restored before each change so that rows do not pile up, and the model is
        // reset before it loads so that flags from the previous row cannot linger.
        unit.clock->reset();
        c.change(*unit.clock);
        model.reset();
        // A group that cannot be shown is no error: load() still returns 0, and only the flag
        // tells the difference.
        ASSERT_EQ(model.load(), 0) << c.name;
        const WatchData& data = working();
        EXPECT_EQ(data.alarmSupported, c.expected.alarm) << c.name;
        EXPECT_EQ(data.dateTimeSupported, c.expected.dateTime) << c.name;
        EXPECT_EQ(data.time2Supported, c.expected.time2) << c.name;
        EXPECT_EQ(data.timeFormatSupported, c.expected.timeFormat) << c.name;
        EXPECT_EQ(data.firstDaySupported, c.expected.firstDay) << c.name;
        EXPECT_EQ(data.dateFormatSupported, c.expected.dateFormat) << c.name;
        EXPECT_EQ(data.separatorSupported, c.expected.separator) << c.name;
    }
}

TEST_F(WatchPageOnKit, SecondTimeOffsetsAndTheirNames) {
    // From -12 h to +12 h in half hours is 86400000 / 1800000 = 48 steps, so 49 offsets, with zero
    // in the middle at index 24.
    replace(unit.clock->dualtime_, O::Limited<long long>(1800000, O::Limit<long long>(-43200000, 43200000)));
    // An hour and a half behind: (-5400000 + 43200000) / 1800000 = 21, the index expected below.
    unit.clock->dualtime_.value(-5400000);
    ASSERT_EQ(model.load(), 0);
    const WatchData& data = working();
    ASSERT_EQ(data.time2Values.size(), 49);
    ASSERT_EQ(data.time2Names.size(), 49);
    EXPECT_EQ(data.time2Names.first(), QStringLiteral("-12:00"));
    EXPECT_EQ(data.time2Names[24], QStringLiteral("0:00"));
    EXPECT_EQ(data.time2Names.last(), QStringLiteral("12:00"));
    ASSERT_EQ(data.time2Index, 21);
    EXPECT_EQ(data.time2Names[data.time2Index], QStringLiteral("-1:30"));

    struct Case {
        qint64 offset;
        const char* name;
    };
    // The half hour below zero matters most here: its hour part is 0 and cannot carry a minus, so
    // the sign has to be written apart from the hours. 45000000 ms is 12 hours and 30 minutes.
    const Case cases[] = {{-5400000, "-1:30"}, {3600000, "1:00"},   {0, "0:00"},
                          {-1800000, "-0:30"}, {45000000, "12:30"}, {-86400000, "-24:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(WatchModel::time2Name(c.offset), QString::fromLatin1(c.name)) << c.offset;
}

// No monitor is needed, since retranslate() works from the values in the data alone. Each list
// ends with a value that has no name, to show that the lists still match in length.
TEST(WatchPageTexts, ValuesWithoutANameShowAnEmptyTextOrThemselves) {
    WatchModel model;
    WatchData data;
    data.timeFormatValues = {12, 24, 13};
    data.firstDayValues = {6, 0, 7};
    // Values beyond the kit's three choices have names as well: 3 gives Mondays and 9 gives
    // Sundays, while 10 falls outside and gives an empty text.
    data.alarmRepeatValues = {9, 3, 10};
    // A date order that is not known is shown as it is, unlike the numbered values above, which
    // turn into an empty text.
    data.dateFormatValues = QStringList{"yymmdd", "ddyymm"};
    data.time2Values = {0};
    model.retranslate(&data);
    EXPECT_EQ(data.timeFormatNames, (QStringList{"12 h", "24 h", ""}));
    EXPECT_EQ(data.firstDayNames, (QStringList{"Sunday", "Monday", ""}));
    EXPECT_EQ(data.alarmRepeatNames, (QStringList{"Sundays", "Mondays", ""}));
    EXPECT_EQ(data.dateFormatNames, (QStringList{"yyyymmdd", "ddyymm"}));
    EXPECT_EQ(data.time2Names, (QStringList{"0:00"}));
}

// Whether a page counts as modified comes down to comparisons like these, so a field that takes
// part in equality by mistake would make a page look edited when only its texts or its clock had
// moved on.
TEST(WatchPageData, EqualityIgnoresTextsAndTheTimeOfDay) {
    WatchData base;
    base.dateTimeSupported = true;
    base.deviceDateTime = QDateTime(QDate(2010, 3, 1), QTime(12, 0), Qt::UTC);
    base.readAt = QDateTime(QDate(2020, 1, 1), QTime(8, 0));
    base.minimumDateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    base.dateFormatValues = QStringList{"ddmmyy"};
    base.separatorValues = QStringList{"."};
    struct Case {
        const char* name;
        std::function<void(WatchData&)> change;
        bool equal;
    };
    // The clock's own time of day is left out, but the minimum's is not: one minute added to the
    // lower limit makes the data differ. Format and separator texts are ignored too, while a
    // changed list of offsets counts.
    const Case cases[] = {
        {"names", [](WatchData& d) { d.firstDayNames = QStringList{"Lundi"}; d.time2Names = QStringList{"x"}; }, true},
        {"read at", [](WatchData& d) { d.readAt = d.readAt.addSecs(3600); }, true},
        {"time of day", [](WatchData& d) { d.deviceDateTime.setTime(QTime(23, 59)); }, true},
        {"format texts", [](WatchData& d) { d.dateFormatValues = QStringList{"mmddyy"}; }, true},
        {"separator texts", [](WatchData& d) { d.separatorValues = QStringList{"-"}; }, true},
        {"date", [](WatchData& d) { d.deviceDateTime = d.deviceDateTime.addDays(1); }, false},
        {"computer time", [](WatchData& d) { d.useComputerTime = true; }, false},
        {"minimum's time", [](WatchData& d) { d.minimumDateTime.setTime(QTime(0, 1)); }, false},
        {"offsets", [](WatchData& d) { d.time2Values = {0}; }, false},
        {"second time shown", [](WatchData& d) { d.useTime2 = true; }, false},
        {"alarm time", [](WatchData& d) { d.alarmTime = QTime(6, 0); }, false},
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy each time, so a row differs from the base in its own change
        // only.
        WatchData changed(base);
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.name;
        // Both operators are checked, so that they cannot drift apart when a field is added to one
        // of them.
        EXPECT_EQ(changed != base, !c.equal) << c.name;
    }
}

// The page is written as a whole: one edited index causes seven writes, and their order is part of
// what is promised. The values that were not edited go out again as they were read.
TEST_F(WatchPageOnKit, OnlyTheFirstDayChangedStillWritesThePageInTheDevicesOrder) {
    ASSERT_EQ(model.load(), 0);
    edit([](WatchData& d) { d.firstDayIndex = 2; });
    ASSERT_TRUE(model.isModified());
    // The unit's clock ran on since the page read it.
    deviceClockAt(O::DateTime(2010, 3, 1, 15, 45, 10));
    // Taken after load(), so its reads are left out and exactly one more is expected from the
    // save.
    const unsigned readsBefore = unit.clock->dateTimeReads;
    const SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] WatchModel saving completed"))) << log.added().toStdString();
    EXPECT_EQ(unit.clock->clockLog.writes,
              (WatchStrings{"alarm", "datetime", "mode", "dualtime", "system", "firstday", "format"}));
    EXPECT_EQ(unit.clock->firstday_.value(), O::Sunday);
    // The device's own time of day, read again for the write.
    EXPECT_EQ(unit.clock->dateTimeReads, readsBefore + 1);
    // The page had read 12:00:00. Writing that back would have set the clock back by almost four
    // hours, so the result must carry 15:45:10.
    EXPECT_TRUE(unit.clock->datetime_.value() == O::DateTime(2010, 3, 1, 15, 45, 10));
    EXPECT_TRUE(unit.clock->alarm_.active());
    EXPECT_EQ(unit.clock->alarm_.repeat().value(), O::Clock::Alarm::Daily);
    EXPECT_EQ(unit.clock->dualtime_.value(), 3600000);
    EXPECT_FALSE(model.isModified());

    // Nothing changed: nothing written.
    unit.clock->clockLog.writes.clear();
    ASSERT_EQ(model.save(), 0);
    // The list was emptied first, so any entry here would come from the second save.
    EXPECT_TRUE(unit.clock->clockLog.writes.empty());
}

TEST_F(WatchPageOnKit, EditsReachTheDevice) {
    ASSERT_EQ(model.load(), 0);
    // Moved after the load, so the page's copy of the time is out of date when the edited date is
    // written.
    deviceClockAt(O::DateTime(2010, 3, 1, 15, 45, 10));
    // Every group but the first day gets a new value in one go. The edited date carries midnight
    // as its time, which must not reach the device.
    edit([](WatchData& d) {
        d.alarmOn = false;
        d.alarmTime = QTime(6, 15);
        d.alarmRepeatIndex = 2;
        d.deviceDateTime = QDateTime(QDate(2011, 6, 2), QTime(0, 0), Qt::UTC);
        d.useTime2 = true;
        d.time2Index = 21;
        d.timeFormatIndex = 0;
        d.dateFormatIndex = 1;
        d.separatorIndex = 0;
    });
    ASSERT_EQ(model.save(), 0);
    const WatchLogoKit::ClockFeature& clock = *unit.clock;
    EXPECT_FALSE(clock.alarm_.active());
    EXPECT_TRUE(clock.alarm_.moment().value() == O::Time(6, 15, 0));
    EXPECT_EQ(clock.alarm_.repeat().value(), O::Clock::Alarm::Workdays);
    // The date comes from the page and the time of day from the device's clock: 2 June 2011 joined
    // with 15:45:10.
    EXPECT_TRUE(clock.datetime_.value() == O::DateTime(2011, 6, 2, 15, 45, 10));
    EXPECT_EQ(clock.mode_.value(), O::Clock::Watch::Time2);
    // Index 21 is 37800000 ms above the lower limit, which gives -48600000, or -13:30.
    EXPECT_EQ(clock.dualtime_.value(), -86400000 + 21 * 1800000LL);
    EXPECT_EQ(clock.system_.value(), O::Clock::H12);
    EXPECT_TRUE(clock.format_.date().value() == u"mmddyy");
    // Index 0 is "-" in the page's sorted list, though the kit names it last; an index passed on
    // unmapped would have picked ".".
    EXPECT_EQ(clock.format_.delimiter().value(), u'-');
}

// The request covers the time of day only. The date still comes from the page, which is why an
// edited date is sent along with it.
TEST_F(WatchPageOnKit, TheComputersTimeIsTakenOnceAtTheNextSave) {
    ASSERT_EQ(model.load(), 0);
    // Ticking the box alone makes the page modified.
    edit([](WatchData& d) { d.useComputerTime = true; });
    ASSERT_TRUE(model.isModified());
    edit([](WatchData& d) {
        d.useComputerTime = true;
        d.deviceDateTime = QDateTime(QDate(2012, 7, 3), QTime(0, 0), Qt::UTC);
    });
    ASSERT_EQ(model.save(), 0);
    // Read after the save, so the written time is normally a little earlier than this one.
    const QTime now = QTime::currentTime();
    const O::DateTime written = unit.clock->datetime_.value();
    EXPECT_EQ(written.year(), 2012);
    EXPECT_EQ(written.month(), 7);
    EXPECT_EQ(written.day(), 3);
    const int apart = std::abs(QTime(written.hour(), written.minute(), written.second()).secsTo(now));
    // The two times may fall on either side of midnight: 23:59:58 against 00:00:01 is 86397
    // seconds apart, though only three have passed. A gap of nearly a whole day therefore passes
    // as well.
    EXPECT_TRUE(apart <= 60 || apart >= 86400 - 60) << apart;
    EXPECT_FALSE(working().useComputerTime);
    // The request has to be dropped from both copies; left in one of them, the two would differ
    // and the page would still count as modified.
    EXPECT_FALSE(model.deviceCopy()->useComputerTime);
    EXPECT_FALSE(model.isModified());
}

// A save is not undone when it fails midway. What was written before stays on the device, and the
// page stays modified so that the user can save again.
TEST_F(WatchPageOnKit, AWriteThatFailsLeavesTheEarlierPartsWrittenAndThePageModified) {
    ASSERT_EQ(model.load(), 0);
    edit([](WatchData& d) {
        d.time2Index = 40;
        d.timeFormatIndex = 0;
    });
    // The second time is fourth in the writing order, so three writes come before it and the clock
    // system, also edited, comes after.
    unit.clock->clockLog.failing = "dualtime";
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] WatchModel saving failed with exception: ")))
        << log.added().toStdString();
    EXPECT_EQ(unit.clock->clockLog.writes, (WatchStrings{"alarm", "datetime", "mode"}));
    // The edited system was never sent, as the save stops at the first refusal and does not go on
    // to the remaining parts.
    EXPECT_EQ(unit.clock->system_.value(), O::Clock::H24);
    EXPECT_TRUE(model.isModified());

    unit.clock->clockLog.failing.clear();
    // The edits survived the failure, so the same save now succeeds without their being entered
    // again.
    EXPECT_EQ(model.save(), 0);
    EXPECT_EQ(unit.clock->system_.value(), O::Clock::H12);
    EXPECT_FALSE(model.isModified());
}

TEST(WatchPageWithoutAClock, ReadsNothingAndWritesNothing) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    const WatchLogoKit::Unit bare = WatchLogoKit::mountUnit(service, 3, true);
    // These two lines tell a bare unit from a failed mount: the monitor is there, only its clock
    // is not.
    ASSERT_NE(bare.monitor, nullptr);
    ASSERT_EQ(bare.clock, nullptr);
    WatchModel model;
    model.setMonitor(bare.monitor);
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const WatchData*>(model.data());
    EXPECT_FALSE(data->alarmSupported || data->dateTimeSupported || data->time2Supported ||
                 data->timeFormatSupported || data->firstDaySupported || data->dateFormatSupported ||
                 data->separatorSupported);
    WatchData edited(*data);
    // Makes the working data differ from what was loaded, so the save is asked for on a page that
    // has something changed but no clock to write it to.
    edited.useComputerTime = true;
    model.setData(&edited);
    EXPECT_EQ(model.save(), 0);
}

namespace {

// A page as the device settings tabs show it: data as the kit's clock
// gives it, filled into a widget.
WatchData watchPageHeronLike() {
    WatchData data;
    data.alarmSupported = true;
    data.alarmOn = true;
    data.alarmTime = QTime(7, 30);
    data.alarmRepeatValues = {0, 1, 2};
    data.alarmRepeatIndex = 1;
    data.dateTimeSupported = true;
    data.deviceDateTime = QDateTime(QDate(2010, 3, 1), QTime(12, 0), Qt::UTC);
    // The widget lets the clock run on from this moment, so a reading stamped now keeps the date
    // at 1 March.
    data.readAt = QDateTime::currentDateTime();
    data.minimumDateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    data.maximumDateTime = QDateTime(QDate(2099, 1, 1), QTime(23, 59, 59), Qt::UTC);
    data.timeFormatSupported = true;
    data.timeFormatValues = {12, 24};
    data.timeFormatIndex = 1;
    data.time2Supported = true;
    // Three offsets instead of the kit's 96 are enough for the widget, and +1 h stands at index 2.
    data.time2Values = {-3600000, 0, 3600000};
    data.time2Index = 2;
    data.dateFormatSupported = true;
    data.dateFormatValues = QStringList{"ddmmyy", "mmddyy", "yymmdd"};
    data.dateFormatIndices = {0, 1, 2};
    data.dateFormatIndex = 0;
    data.separatorSupported = true;
    data.separatorValues = QStringList{"-", ".", "/"};
    data.separatorIndices = {0, 1, 2};
    data.separatorIndex = 1;
    data.firstDaySupported = true;
    data.firstDayValues = {0, 5, 6};
    data.firstDayIndex = 0;
    // The fields above set values only; this fills in the names that the combo boxes show. It has
    // to come after the last list of values is set.
    WatchModel().retranslate(&data);
    return data;
}

template <typename T>
T* watchPageChild(QWidget& widget, const char* name) {
    // A missing child is reported by its name and returned as null. gtest's ASSERT macros cannot
    // be used here, because the function returns a value.
    T* child = widget.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace

TEST(WatchPageWidget, ShowsTheDataAndHidesWhatTheDeviceLacks) {
    WatchWidget widget;
    const WatchData data = watchPageHeronLike();
    widget.data(&data);
    auto* dateEdit = watchPageChild<QDateEdit>(widget, "dateEdit");
    // Joined from the present order and separator, "ddmmyy" and ".", so it changes whenever either
    // index does.
    EXPECT_EQ(dateEdit->displayFormat(), QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(dateEdit->date(), QDate(2010, 3, 1));
    EXPECT_EQ(dateEdit->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(dateEdit->maximumDate(), QDate(2099, 1, 1));
    auto* time2 = watchPageChild<QComboBox>(widget, "time2ComboBox");
    EXPECT_EQ(time2->count(), 3);
    EXPECT_EQ(time2->currentText(), QStringLiteral("1:00"));
    EXPECT_EQ(watchPageChild<QComboBox>(widget, "alarmTypeComboBox")->currentText(), QStringLiteral("Daily"));
    EXPECT_EQ(watchPageChild<QComboBox>(widget, "comboBoxTimeSeparator")->currentText(), QStringLiteral("."));
    EXPECT_EQ(watchPageChild<QComboBox>(widget, "comboBoxDateFormat")->currentText(), QStringLiteral("ddmmyyyy"));
    EXPECT_EQ(watchPageChild<QTimeEdit>(widget, "alarmTimeEdit")->time(), QTime(7, 30));
    EXPECT_TRUE(watchPageChild<QTimeEdit>(widget, "alarmTimeEdit")->isEnabled());
    // isHidden() is asked and not isVisible(): the widget is never shown, so no child would be
    // visible, whereas isHidden() tells which ones were hidden on purpose.
    for (const char* name : {"alarmGroupBox", "time2Label", "time2ComboBox", "hourLabel", "time2InUseCheckBox",
                             "time2InUseLabel", "useSystemTimeCheckBox", "dateEdit", "comboBoxWeekStartDay"})
        EXPECT_FALSE(watchPageChild<QWidget>(widget, name)->isHidden()) << name;
    EXPECT_TRUE(watchPageChild<QWidget>(widget, "useSystemTimePushButton")->isHidden());
    EXPECT_TRUE(watchPageChild<QWidget>(widget, "time1Edit")->isHidden());

    // Fills the same widget a second time, which shows that groups already on display are taken
    // away again and not just left out at the start.
    WatchData lacking = data;
    lacking.alarmSupported = false;
    lacking.time2Supported = false;
    lacking.firstDaySupported = false;
    // Order "mmddyy" with separator "-" gives the editor the format MM-dd-yy expected below.
    lacking.dateFormatIndex = 1;
    lacking.separatorIndex = 0;
    widget.data(&lacking);
    for (const char* name : {"alarmGroupBox", "time2Label", "time2ComboBox", "hourLabel", "time2InUseCheckBox",
                             "time2InUseLabel", "weekStartDayLabel", "comboBoxWeekStartDay"})
        EXPECT_TRUE(watchPageChild<QWidget>(widget, name)->isHidden()) << name;
    EXPECT_EQ(dateEdit->displayFormat(), QStringLiteral("MM-dd-yy"));
    EXPECT_EQ(watchPageChild<QComboBox>(widget, "comboBoxDateFormat")->currentText(), QStringLiteral("mmddyyyy"));

    // A change of language writes the form's texts again.
    auto* group = watchPageChild<QGroupBox>(widget, "timeGroupBox");
    auto* label = watchPageChild<QLabel>(widget, "weekStartDayLabel");
    group->setTitle(QStringLiteral("stale"));
    label->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the texts can be checked at once
    // without an event loop.
    QCoreApplication::sendEvent(&widget, &change);
    EXPECT_EQ(group->title(), QStringLiteral("Time"));
    EXPECT_EQ(label->text(), QStringLiteral("First Day of Week"));
}

TEST(WatchPageWidget, DisplayFormatOfTheDateEditor) {
    struct Case {
        const char* format;
        const char* separator;
        const char* shown;
    };
    // The month becomes MM because Qt reads a small mm as minutes; days and years keep their small
    // letters. The last row shows that a four-letter year passes through at its full length.
    const Case cases[] = {{"ddmmyy", ".", "dd.MM.yy"},
                          {"mmddyy", "-", "MM-dd-yy"},
                          {"yymmdd", "/", "yy/MM/dd"},
                          {"ddmmyyyy", ".", "dd.MM.yyyy"}};
    for (const Case& c : cases)
        EXPECT_EQ(WatchWidget::dateDisplayFormat(QString::fromLatin1(c.format), QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.shown));
}

TEST(WatchPageWidget, TheDateFollowsTheDevicesRunningClock) {
    WatchWidget widget;
    WatchData data = watchPageHeronLike();
    const QDate today = QDate::currentDate();
    data.deviceDateTime = QDateTime(today, QTime(23, 59));
    // The device stood at 23:59 two minutes ago, so by now it has reached 00:01 on the next day,
    // and that date must be shown.
    data.readAt = QDateTime::currentDateTime().addSecs(-120);
    widget.data(&data);
    EXPECT_EQ(watchPageChild<QDateEdit>(widget, "dateEdit")->date(), today.addDays(1));
}

TEST(WatchPageWidget, EditsAreReportedAndFillingIsNot) {
    WatchWidget widget;
    // Connected before the widget is filled, so a report caused by setting its fields from the
    // data would be counted.
    QSignalSpy edits(&widget, &View::dataChanged);
    std::vector<int> actions;
    QObject::connect(&widget, &View::action, [&actions](View::Action a) { actions.push_back(a); });
    const WatchData data = watchPageHeronLike();
    widget.data(&data);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_TRUE(actions.empty());

    // Keeps the data from the latest report; the checks after each edit read whatever it points to
    // then.
    const WatchData* reported = nullptr;
    QObject::connect(&widget, &View::dataChanged,
                     [&reported](const Data* d) { reported = qobject_cast<const WatchData*>(d); });
    watchPageChild<QComboBox>(widget, "comboBoxWeekStartDay")->setCurrentIndex(2);
    ASSERT_EQ(edits.count(), 1);
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->firstDayIndex, 2);
    // An edit elsewhere on the page leaves the device's date as it was.
    EXPECT_EQ(reported->deviceDateTime.date(), QDate(2010, 3, 1));

    watchPageChild<QDateEdit>(widget, "dateEdit")->setDate(QDate(2010, 3, 5));
    ASSERT_EQ(edits.count(), 2);
    // A date picked by hand comes with midnight as its time, and the reading is stamped anew. Had
    // the old stamp stayed, the clock would be run on from the wrong moment.
    EXPECT_EQ(reported->deviceDateTime, QDateTime(QDate(2010, 3, 5), QTime(0, 0), Qt::UTC));
    EXPECT_LE(std::abs(reported->readAt.secsTo(QDateTime::currentDateTime())), 60);

    watchPageChild<QCheckBox>(widget, "alarmCheckBox")->setChecked(false);
    EXPECT_FALSE(reported->alarmOn);
    // With the alarm off, its time and repetition cannot be edited, though they remain on the
    // page.
    EXPECT_FALSE(watchPageChild<QTimeEdit>(widget, "alarmTimeEdit")->isEnabled());
    EXPECT_FALSE(watchPageChild<QComboBox>(widget, "alarmTypeComboBox")->isEnabled());

    auto* useComputerTime = watchPageChild<QCheckBox>(widget, "useSystemTimeCheckBox");
    useComputerTime->setChecked(true);
    useComputerTime->setChecked(false);
    // Ticking is reported as action 1 and unticking as action 2, so the controller can tell them
    // apart without looking at the box.
    EXPECT_EQ(actions, (std::vector<int>{1, 2}));
}

// Follows the box through the whole chain: the widget sends an action, the controller turns it
// into a change of the model's data, and the model's new state comes back as buttons and as a
// refilled form.
TEST_F(WatchPageOnKit, TheControllerTurnsTheComputerTimeBoxIntoTheOneShotRequest) {
    ASSERT_EQ(model.load(), 0);
    WatchWidget widget;
    WatchController controller(&model);
    EXPECT_EQ(controller.title(), QStringLiteral("Device Settings"));
    Controller::Buttons enabled = Controller::None;
    // Only the second set of buttons is kept. Connected before the view is attached, so the states
    // sent from then on are not missed.
    QObject::connect(&controller, &Controller::setupButtonState,
                     [&enabled](Controller::Buttons, Controller::Buttons given) { enabled = given; });
    controller.view(&widget);
    auto* box = watchPageChild<QCheckBox>(widget, "useSystemTimeCheckBox");
    box->setChecked(true);
    EXPECT_TRUE(working().useComputerTime);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(enabled, Controller::Buttons(Controller::Save | Controller::Cancel));
    // The filled form shows the request.
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    EXPECT_FALSE(working().useComputerTime);
    // Unticking brings the data back to what was loaded, so the page is unmodified again although
    // it has been edited twice.
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(enabled, Controller::Buttons(Controller::None));

    // Saved, the box is unticked again.
    box->setChecked(true);
    // Saved through the model and not the controller; the box must still follow, which shows that
    // the form is refilled from the data.
    ASSERT_EQ(model.save(), 0);
    EXPECT_FALSE(box->isChecked());
}

namespace {

constexpr std::uint8_t kWatchPageFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

// Every code the unit was sent, followers included, in order.
std::vector<std::uint16_t> watchPageCodes(const std::vector<orvodsim::Logged>& log) {
    std::vector<std::uint16_t> codes;
    for (const orvodsim::Logged& entry : log) {
        codes.push_back(entry.code);
        for (const orvodsim::Bytes& follower : entry.followers)
            codes.push_back(orvodsim::codeOf(follower));
    }
    return codes;
}

// Keeps order and repeats and drops the other codes, so a test can compare the order of the
// commands it cares about without listing the rest of the traffic.
std::vector<std::uint16_t> watchPageOnly(const std::vector<std::uint16_t>& codes,
                                         const std::vector<std::uint16_t>& wanted) {
    std::vector<std::uint16_t> kept;
    std::copy_if(codes.begin(), codes.end(), std::back_inserter(kept), [&wanted](std::uint16_t code) {
        return std::find(wanted.begin(), wanted.end(), code) != wanted.end();
    });
    return kept;
}

} // namespace

TEST(WatchPageOnTheSimulator, TheFinchKeepsItsClockAndTwelveHourSystem) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    finch->setClock(orvodsim::Civil{2009, 5, 1, 12, 0, 0}, true);
    SyncKit::Service service;
    // The simulated device is shared with the service, so the test can still look into it after
    // the page has written.
    HRMLocal* handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(kWatchPageFinchRelease));
    ASSERT_NE(handle, nullptr);

    WatchModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const WatchData*>(model.data());
    // Mode, second time, first day and format stay in the monitor, without
    // choices; there is no alarm.
    EXPECT_FALSE(data->alarmSupported);
    EXPECT_FALSE(data->time2Supported);
    EXPECT_FALSE(data->firstDaySupported);
    EXPECT_FALSE(data->dateFormatSupported);
    EXPECT_FALSE(data->separatorSupported);
    ASSERT_TRUE(data->timeFormatSupported);
    ASSERT_TRUE(data->dateTimeSupported);
    EXPECT_EQ(data->deviceDateTime.date(), QDate(2009, 5, 1));
    EXPECT_EQ(data->timeFormatNames, (QStringList{"12 h", "24 h"}));
    // The unit starts on 24 h, so choosing index 0 below is a real change.
    EXPECT_EQ(data->timeFormatIndex, 1);

    WatchData edited(*data);
    edited.timeFormatIndex = 0;
    edited.deviceDateTime = QDateTime(QDate(2009, 5, 3), QTime(0, 0), Qt::UTC);
    model.setData(&edited);
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(finch->twelveHour());
    // The edited date carried midnight, but the clock keeps its own noon: only the day has moved,
    // from 1 May to 3 May.
    EXPECT_TRUE(finch->clock() == (orvodsim::Civil{2009, 5, 3, 12, 0, 0}));
    EXPECT_FALSE(model.isModified());
}

TEST(WatchPageOnTheSimulator, TheHeronIsWrittenInTheDevicesOrder) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->setClock(orvodsim::Civil{2010, 3, 1, 12, 0, 0}, true);
    SyncKit::Service service;
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02};
    // The four release bytes go to offsets 2 to 5 of the 59-byte block; the other bytes stay zero.
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* handle = service.mountShared(heron, 1, 7, 2, {0x0e, 0x02}, identification);
    ASSERT_NE(handle, nullptr);

    WatchModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const WatchData*>(model.data());
    EXPECT_TRUE(data->alarmSupported && data->dateTimeSupported && data->time2Supported &&
                data->timeFormatSupported && data->firstDaySupported && data->dateFormatSupported &&
                data->separatorSupported);
    ASSERT_EQ(data->time2Values.size(), 96);
    // No offset means zero: (0 + 86400000) / 1800000 = 48, halfway up the list of 96.
    ASSERT_EQ(data->time2Index, 48);
    EXPECT_EQ(data->time2Names[data->time2Index], QStringLiteral("0:00"));
    EXPECT_EQ(data->firstDayNames, (QStringList{"Monday", "Saturday", "Sunday"}));

    WatchData edited(*data);
    edited.firstDayIndex = 2;
    model.setData(&edited);
    // Drops the traffic of the mount and the load, so the codes below come from the save alone.
    heron->clearLog();
    ASSERT_EQ(model.save(), 0);
    const std::vector<std::uint16_t> codes = watchPageCodes(heron->log());
    // Alarm, date and time, mode, second time, clock system, first day; the
    // date format is read and, unchanged, not sent.
    EXPECT_EQ(watchPageOnly(codes, {69, 27, 152, 29, 78, 62, 194, 196}),
              (std::vector<std::uint16_t>{69, 27, 152, 29, 78, 62}));
    // The alarm is read before it is written; the date's time of day is
    // read again before the date is.
    const std::vector<std::uint16_t> reads = watchPageOnly(codes, {68, 69, 28, 27});
    // Has to stop the test when there are fewer, since the next line takes the first five by
    // iterator and would run past the end.
    ASSERT_GE(reads.size(), 5u);
    EXPECT_EQ(std::vector<std::uint16_t>(reads.begin(), reads.begin() + 5),
              (std::vector<std::uint16_t>{68, 68, 69, 28, 27}));
    EXPECT_EQ(heron->store().value(21), orvodsim::Bytes{2});
    // The date was not edited and the time is read back from the device, so writing the clock
    // leaves it where it was.
    EXPECT_TRUE(heron->clock() == (orvodsim::Civil{2010, 3, 1, 12, 0, 0}));
    EXPECT_FALSE(model.isModified());
}

