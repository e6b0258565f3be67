// The device operations that several phases and the transport share: the
// reply header's clock, hour system and server data; the activity history
// removal between two wearers; the program removal with the user and
// product defaults. Each runs once per run and reports a failed library
// call through the caller's state and message.
#include "corvid/sync/tests/synckit.h"

#include "corvid/web/soap/common.h"
#include "corvid/sync/commonoperations.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/states.h"
#include "corvid/sync/tests/syncrun.h"

#include "liborvo/connection/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace O = Orvo;
using namespace SyncKit;

Corvid::Nullable<int> commonFormat(int value) {
    return Corvid::Nullable<int>(&value);
}

// A program running from `start` (bounds 2000 to 2100), or one whose
// start has no range.
O::Activity::Program commonProgram(bool active, const O::DateTime& start) {
    return O::Activity::Program(
        active,
        O::Limited<O::DateTime>(start, O::Limit<O::DateTime>(O::DateTime(2000, 1, 1, 0, 0, 0),
                                                             O::DateTime(2100, 1, 1, 0, 0, 0))),
        O::Activity::Goal60);
}

const O::DateTime commonExpected(2012, 5, 1, 8, 0, 0);

QString commonLostText() {
    return uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(1);
}

using ClockUnit = Fake<WatchFeature>;

TEST(CommonReplyHeader, SetsTheClockAndHourSystemAndKeepsTheServerData) {
    const struct {
        const char* what;
        bool watchTime;
        Corvid::Nullable<int> format;
        std::vector<O::Clock::System> systems;
        const char* serverData;
    } cases[] = {
        {"12 hours", true, commonFormat(12), {O::Clock::H12}, "sd-1"},
        {"24 hours", false, commonFormat(24), {O::Clock::H24}, "sd-2"},
        {"0 counts as 24", false, commonFormat(0), {O::Clock::H24}, ""},
        {"13 counts as 24", false, commonFormat(13), {O::Clock::H24}, "sd-3"},
        {"no format", true, Corvid::Nullable<int>(), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClockUnit unit(u"Ibis");
        Common::setServerData(QStringLiteral("before"));
        Corvid::Object::CorvidParams params;
        if (c.watchTime)
            params.setWatchTime(QDateTime(QDate(2013, 2, 3), QTime(4, 5, 6)));
        params.setTimeFormat(c.format);
        params.setServerData(QString::fromLatin1(c.serverData));
        int state = Corvid::PHASE_DONE;
        QString message;
        EXPECT_TRUE(Common::applyCorvidParams(&unit, params, &state, &message, 1));
        EXPECT_EQ(state, Corvid::PHASE_DONE);
        EXPECT_EQ(unit.systems_, c.systems);
        if (c.watchTime) {
            ASSERT_EQ(unit.written_.size(), 1u);
            EXPECT_EQ(unit.written_[0], O::DateTime(2013, 2, 3, 4, 5, 6));
        } else {
            EXPECT_TRUE(unit.written_.empty());
        }
        // An empty server data clears the kept one.
        EXPECT_EQ(Common::serverData(), QString::fromLatin1(c.serverData));
    }
}

TEST(CommonReplyHeader, WithoutAMonitorNothingChangesAndWithoutAClockOnlyTheServerData) {
    Corvid::Object::CorvidParams params;
    params.setWatchTime(QDateTime(QDate(2013, 2, 3), QTime(4, 5, 6)));
    params.setTimeFormat(commonFormat(12));
    params.setServerData(QStringLiteral("new"));
    Common::setServerData(QStringLiteral("kept"));
    int state = Corvid::PHASE_DONE;
    QString message;
    EXPECT_TRUE(Common::applyCorvidParams(nullptr, params, &state, &message, 1));
    EXPECT_EQ(Common::serverData(), QStringLiteral("kept"));

    Fake<> withoutClock(u"Pipit");
    EXPECT_TRUE(Common::applyCorvidParams(&withoutClock, params, &state, &message, 1));
    EXPECT_EQ(Common::serverData(), QStringLiteral("new"));
    EXPECT_EQ(state, Corvid::PHASE_DONE);
    EXPECT_TRUE(message.isEmpty());
}

TEST(CommonReplyHeader, AFailedClockWriteStopsWithTheUsersText) {
    const struct {
        const char* what;
        bool failTime; // else the hour system fails
        bool connection;
        const char* log;
    } cases[] = {
        {"time, unit lost", true, true, "Connection error in writing datetime. Message: "},
        {"time, refused", true, false, "Error in writing datetime. Message: "},
        {"format, unit lost", false, true, "Connection error in writing time format. Message: "},
        {"format, refused", false, false, "Error in writing time format. Message: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClockUnit unit(u"Ibis");
        Corvid::Object::CorvidParams params;
        if (c.failTime)
            params.setWatchTime(QDateTime(QDate(2013, 2, 3), QTime(4, 5, 6)));
        params.setTimeFormat(commonFormat(12));
        params.setServerData(QStringLiteral("new"));
        const bool connection = c.connection;
        unit.failWrite_ = [connection] {
            if (connection)
                throw O::Connection::Offline();
            throw O::Exception::Unsupported<>();
        };
        Common::setServerData(QStringLiteral("kept"));
        const SyncRunTest::LogWatch log;
        int state = Corvid::PHASE_DONE;
        QString message;
        EXPECT_FALSE(Common::applyCorvidParams(&unit, params, &state, &message, 1));
        EXPECT_EQ(state, Corvid::PHASE_ERROR);
        EXPECT_EQ(message, c.connection ? commonLostText() : uiText(9));
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        // The steps after the failed one are not done.
        EXPECT_EQ(Common::serverData(), QStringLiteral("kept"));
    }
}

using HistoryUnit = Fake<ActivityFeature, TrainerFeature, AuditorFeature>;

TEST(CommonActivityHistory, RemovesAllForANewOrLapsedPeriodElseUpToTheCurrentDay) {
    const O::DateTime other(2012, 6, 1, 8, 0, 0);
    const struct {
        const char* what;
        float low, high;
        std::function<O::Activity::Program()> program;
        bool keepCurrentDay;
        std::vector<int> resets;
    } cases[] = {
        {"empty memory", 0, 1, [] { return commonProgram(true, commonExpected); }, true, {}},
        {"same period, keep the day",
         0.25f,
         1,
         [] { return commonProgram(true, commonExpected); },
         true,
         {0}},
        {"same period", 0.25f, 1, [] { return commonProgram(true, commonExpected); }, false, {}},
        {"start in 2000",
         0.25f,
         1,
         [] { return commonProgram(true, O::DateTime(2000, 12, 31, 0, 0, 0)); },
         false,
         {1}},
        {"start without a range", 0.25f, 1, [] { return O::Activity::Program(true); }, true, {1}},
        {"program not active",
         0.25f,
         1,
         [] { return commonProgram(false, commonExpected); },
         true,
         {1}},
        {"another start", 0.25f, 1, [other] { return commonProgram(true, other); }, true, {1}},
        {"memory full", 1, 1, [] { return commonProgram(true, commonExpected); }, true, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryUnit unit(u"Ibis");
        unit.low_ = c.low;
        unit.high_ = c.high;
        unit.hold(c.program());
        if (c.low == 0)
            unit.TrainerFeature::failRead_ = [] { throw O::Connection::Offline(); };
        HRMLocal handle(&unit);
        int state = Corvid::PHASE_DONE;
        QString message;
        EXPECT_TRUE(Common::removeActivityHistory(&handle, commonExpected, c.keepCurrentDay, &state,
                                                  &message, 1));
        EXPECT_EQ(state, Corvid::PHASE_DONE);
        EXPECT_EQ(unit.resets_, c.resets);
        EXPECT_TRUE(handle.historyHandled());
        // Once per run.
        EXPECT_TRUE(
            Common::removeActivityHistory(&handle, O::DateTime(), true, &state, &message, 1));
        EXPECT_EQ(unit.resets_, c.resets);
    }

    // No memory auditor: nothing is known to be in the memory.
    Fake<ActivityFeature, TrainerFeature> unaudited(u"Ibis");
    HRMLocal handle(&unaudited);
    int state = Corvid::PHASE_DONE;
    QString message;
    EXPECT_TRUE(Common::removeActivityHistory(&handle, O::DateTime(), true, &state, &message, 1));
    EXPECT_TRUE(unaudited.resets_.empty());
    EXPECT_TRUE(handle.historyHandled());
}

TEST(CommonActivityHistory, AFailedCallIsReportedAndRepeatedNextTime) {
    const struct {
        const char* what;
        std::function<void(HistoryUnit&)> fail;
        bool connection;
        const char* log;
    } cases[] = {
        {"allocation",
         [](HistoryUnit& u) {
             u.AuditorFeature::failRead_ = [] { throw O::Connection::Offline(); };
         },
         true, "Connection error in read memory allocation. Message: "},
        {"allocation refused",
         [](HistoryUnit& u) {
             u.AuditorFeature::failRead_ = [] { throw O::Exception::Unsupported<>(); };
         },
         false, "Error in read allocation. Message: "},
        {"program",
         [](HistoryUnit& u) {
             u.TrainerFeature::failRead_ = [] { throw O::Connection::Offline(); };
         },
         true, "Connection error in remove activity history. Message: "},
        {"removal",
         [](HistoryUnit& u) { u.failReset_ = [] { throw O::Exception::Unsupported<>(); }; }, false,
         "Error in remove activity history. Message: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryUnit unit(u"Ibis");
        unit.hold(commonProgram(false, commonExpected));
        c.fail(unit);
        HRMLocal handle(&unit);
        const SyncRunTest::LogWatch log;
        int state = Corvid::PHASE_DONE;
        QString message;
        EXPECT_FALSE(
            Common::removeActivityHistory(&handle, commonExpected, true, &state, &message, 1));
        EXPECT_EQ(state, Corvid::PHASE_ERROR);
        EXPECT_EQ(message, c.connection ? commonLostText() : uiText(9));
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_FALSE(handle.historyHandled());
    }
}

using DefaultsUnit = Fake<TrainerFeature, UserFeature, ProductFeature>;

TEST(CommonProgramRemoval, StopsARunningOrForcedProgramAndWritesTheDefaultsOnce) {
    const struct {
        const char* what;
        bool active;
        bool force;
        int stops;
    } cases[] = {
        {"running", true, false, 1},
        {"stopped", false, false, 0},
        {"stopped, forced", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DefaultsUnit unit(u"Ibis");
        unit.TrainerFeature::hold(commonProgram(c.active, commonExpected));
        HRMLocal handle(&unit);
        int state = Corvid::PHASE_DONE;
        QString message;
        EXPECT_TRUE(Common::removeProgramAndSetDefaults(&handle, &state, &message, 1, c.force));
        EXPECT_EQ(state, Corvid::PHASE_DONE);
        EXPECT_EQ(unit.stops_, c.stops);
        EXPECT_FALSE(unit.program_->active());
        // The user defaults are written whatever the unit's change time.
        EXPECT_EQ(unit.UserFeature::writes_, 1);
        EXPECT_EQ(unit.ProductFeature::writes_, 1);
        EXPECT_TRUE(handle.defaultsWritten());

        EXPECT_TRUE(Common::removeProgramAndSetDefaults(&handle, &state, &message, 1, true));
        EXPECT_EQ(unit.stops_, c.stops);
        EXPECT_EQ(unit.UserFeature::writes_, 1);
        EXPECT_EQ(unit.ProductFeature::writes_, 1);
    }
}

TEST(CommonProgramRemoval, AFailedStepStopsTheOnesAfterIt) {
    const struct {
        const char* what;
        std::function<void(DefaultsUnit&)> fail;
        int userWrites;
        int productWrites;
        const char* log;
    } cases[] = {
        {"program read",
         [](DefaultsUnit& u) {
             u.TrainerFeature::failRead_ = [] { throw O::Connection::Offline(); };
         },
         0, 0, "Connection error in removing program. Message: "},
        {"user write",
         [](DefaultsUnit& u) {
             u.UserFeature::failWrite_ = [] { throw O::Connection::Offline(); };
         },
         1, 0, nullptr},
        {"product write",
         [](DefaultsUnit& u) {
             u.ProductFeature::failWrite_ = [] { throw O::Exception::Unsupported<>(); };
         },
         1, 1, "Error in setting product defaults. Message: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DefaultsUnit unit(u"Ibis");
        unit.TrainerFeature::hold(commonProgram(true, commonExpected));
        c.fail(unit);
        HRMLocal handle(&unit);
        const SyncRunTest::LogWatch log;
        int state = Corvid::PHASE_DONE;
        QString message;
        EXPECT_FALSE(Common::removeProgramAndSetDefaults(&handle, &state, &message, 1, false));
        EXPECT_EQ(state, Corvid::PHASE_ERROR);
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(unit.UserFeature::writes_, c.userWrites);
        EXPECT_EQ(unit.ProductFeature::writes_, c.productWrites);
        if (c.log) {
            EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        }
        EXPECT_FALSE(handle.defaultsWritten());
    }
}

} // namespace
