// The device operations that several phases and the transport share: the
// reply header's clock, hour system and server data; the activity history
// removal between two wearers; the program removal with the user and
// product defaults. Each runs once per run and reports a failed library
// call through the caller's state and message. And the rule by which a
// reply's time that a unit cannot hold (year 1 as .NET and Go write a time
// never set, the epoch, years beyond the library's) is no time, on the
// reply header's watch time of every model with a clock; and the header's
// time format, none at 0, passed over by the clocks that take no 12/24-hour
// setting.
#include "corvid/sync/tests/synckit.h"

#include "corvid/web/soap/common.h"
#include "corvid/sync/commonoperations.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/states.h"
#include "corvid/sync/tests/syncrun.h"

#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlin.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/egret.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchdemo.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/ibis.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/plover.h"
#include "tools/orvod-sim/ploverdemo.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/wren.h"

#include "liborvo/connection/exception.h"

#include "otransform/valueconverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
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
        {"0 is none", false, commonFormat(0), {}, ""},
        {"less than 0 is none", true, commonFormat(-12), {}, "sd-4"},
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

// A date-time as the reply's own reader reads it.
QDateTime commonReplyTime(const char* text) {
    return Transform::dateTimeFromText(QString::fromLatin1(text));
}

// What the tests set aside, as a site names it, and what is left undone.
Common::SetAside commonAside(const char* what) {
    return {QLatin1String(what), QStringLiteral("nothing is done")};
}

// The note of a time set aside, as the log gets it.
QString commonLeftOut(const char* what, const char* shown,
                      const char* notDone = "nothing is done") {
    return QStringLiteral("NOTE! The service's %0 is '%1', no time the training computer can "
                          "hold: %2.")
        .arg(QLatin1String(what), QLatin1String(shown), QLatin1String(notDone));
}

TEST(CommonReplyTimes, ATimeNoUnitCanHoldIsNoTime) {
    // The days a unit keeps, 2000 up to 2100, as its settings carry them.
    const O::Limit<O::DateTime> unitTimes(O::DateTime(2000, 1, 1, 0, 0, 0),
                                          O::DateTime(2100, 1, 1, 0, 0, 0));
    const O::Limit<O::Date> unitDays(O::Date(2000, 1, 1), O::Date(2100, 1, 1));
    const struct {
        const char* text;
        bool library;      // the device library's date and time hold it
        bool unit;         // and so do the unit's days
        const char* shown; // the value as the note names it
    } cases[] = {
        // A time never set, as a .NET contract's DateTime and Go's
        // time.Time write it, and as an instant that lies before year 1.
        {"0001-01-01T00:00:00", false, false, "0001-01-01T00:00:00.000Z"},
        {"0001-01-01T00:00:00Z", false, false, "0001-01-01T00:00:00.000Z"},
        {"0001-01-01T00:30:00+01:00", false, false, nullptr},
        {"1600-12-31T23:59:59Z", false, false, "1600-12-31T23:59:59.000Z"},
        // The instant of 1601-01-01T00:30:00Z, which the library holds.
        {"1600-12-31T23:30:00-01:00", true, false, "1601-01-01T00:30:00.000+00:00"},
        // The epoch, as clock time and as an instant.
        {"1970-01-01T00:00:00Z", true, false, "1970-01-01T00:00:00.000Z"},
        {"1970-01-01T01:00:00+01:00", true, false, "1970-01-01T00:00:00.000+00:00"},
        {"30826-12-31T23:59:59Z", true, false, "30826-12-31T23:59:59.000Z"},
        {"30827-01-01T00:00:00Z", false, false, "30827-01-01T00:00:00.000Z"},
        {"2026-05-04T10:11:12", true, true, nullptr},
        {"2026-05-04T10:11:12.500+02:00", true, true, nullptr},
        {"2099-12-31T23:59:59Z", true, true, nullptr},
        {"2100-01-01T00:00:00Z", true, false, "2100-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime read = commonReplyTime(c.text);
        ASSERT_TRUE(read.isValid());
        // By the library alone, and where bounds that are no range tell
        // nothing of the unit.
        for (const bool bounded : {false, true}) {
            const SyncRunTest::LogWatch log;
            const Common::SetAside watch = commonAside("watch time");
            const QDateTime kept = bounded
                                       ? Common::unitTime(read, watch, O::Limit<O::DateTime>())
                                       : Common::unitTime(read, watch);
            EXPECT_EQ(kept.isValid(), c.library);
            if (c.library) {
                EXPECT_EQ(kept, read);
            }
            EXPECT_EQ(log.added().count(QStringLiteral("no time the training computer can hold")),
                      c.library ? 0 : 1);
            if (!c.library && c.shown) {
                EXPECT_TRUE(log.added().contains(commonLeftOut("watch time", c.shown)))
                    << log.added().toStdString();
            }
        }
        // Within the unit's own times or days: a time by its date, a date
        // of the reply as it reads.
        const SyncRunTest::LogWatch log;
        EXPECT_EQ(Common::unitTime(read, commonAside("program start"), unitTimes).isValid(),
                  c.unit);
        EXPECT_EQ(Common::unitTime(read, commonAside("planned time"), unitDays).isValid(),
                  c.unit);
        const QDate day = read.date();
        EXPECT_EQ(Common::unitDate(day, commonAside("event date"), unitDays).isValid(), c.unit);
        EXPECT_EQ(log.added().count(QStringLiteral("no time the training computer can hold")),
                  c.unit ? 0 : 3);
        if (!c.unit && c.shown) {
            EXPECT_TRUE(log.added().contains(commonLeftOut("program start", c.shown)))
                << log.added().toStdString();
        }
    }
    // A value left out stays so, unnoted.
    const SyncRunTest::LogWatch log;
    EXPECT_TRUE(Common::unitTime(QDateTime(), commonAside("watch time")).isNull());
    EXPECT_FALSE(Common::unitTime(QDateTime(), commonAside("program start"), unitTimes).isValid());
    EXPECT_FALSE(Common::unitDate(QDate(), commonAside("event date"), unitDays).isValid());
    EXPECT_TRUE(log.added().isEmpty()) << log.added().toStdString();
}

TEST(CommonReplyHeader, AWatchTimeNoClockCanShowSetsNone) {
    for (const char* text :
         {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z", "0001-01-01T00:30:00+01:00",
          "1600-12-31T23:59:59Z", "30827-01-01T00:00:00Z"}) {
        SCOPED_TRACE(text);
        ClockUnit unit(u"Ibis");
        Common::setServerData(QStringLiteral("before"));
        Corvid::Object::CorvidParams params;
        params.setWatchTime(commonReplyTime(text));
        ASSERT_TRUE(params.watchTime().isValid());
        params.setTimeFormat(commonFormat(12));
        params.setServerData(QStringLiteral("sd-1"));
        const SyncRunTest::LogWatch log;
        int state = Corvid::PHASE_DONE;
        QString message;
        // As a header without a watch time: the rest of it still counts.
        EXPECT_TRUE(Common::applyCorvidParams(&unit, params, &state, &message, 1));
        EXPECT_EQ(state, Corvid::PHASE_DONE);
        EXPECT_TRUE(message.isEmpty());
        EXPECT_TRUE(unit.written_.empty());
        EXPECT_EQ(unit.systems_, std::vector<O::Clock::System>{O::Clock::H12});
        EXPECT_EQ(Common::serverData(), QStringLiteral("sd-1"));
        EXPECT_EQ(log.added().count(QStringLiteral("NOTE! The service's watch time is '")), 1)
            << log.added().toStdString();
        EXPECT_FALSE(log.added().contains(QStringLiteral("Writing watch time")));
    }
}

// What a unit of the simulator was asked so far.
std::size_t commonAsked(const orvodsim::Device& device) {
    if (const auto* unit = dynamic_cast<const orvodsim::HeronDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::FinchDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::EgretDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::PloverDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::CurlewDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::DunlinDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::IbisDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::RobinDevice*>(&device))
        return unit->log().size();
    if (const auto* unit = dynamic_cast<const orvodsim::WrenDevice*>(&device))
        return unit->log().size();
    ADD_FAILURE() << "a unit of no known model";
    return 0;
}

// A model of the simulator whose monitor has a clock, as a test mounts it.
struct ClockModel {
    const char* what;
    const char* model; // as the unit names itself
    std::function<std::shared_ptr<orvodsim::Device>()> make;
    std::uint32_t linkType;
    std::uint32_t monitorType;
    orvodsim::Bytes identification;
};

// Every model with a clock; the Siskin and the Dunlin of the release that
// has one.
std::vector<ClockModel> clockModels() {
    const orvodsim::Bytes curlewRelease{0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02};
    const std::uint8_t heronRelease[4] = {0x05, 0x04, 0x03, 0x02};
    return {
        {"Finch", "Finch", [] { return std::shared_ptr<orvodsim::Device>(orvodsim::DemoFinch()); },
         1, 6, orvodsim::FinchDevice::identification(orvodsim::DemoFinchRelease, 3)},
        {"Heron", "Heron", [] { return std::make_shared<orvodsim::HeronDevice>(); }, 1, 7,
         orvodsim::HeronDevice().attachment(heronRelease)},
        {"Egret", "Egret", [] { return std::make_shared<orvodsim::EgretDevice>(); }, 1, 9,
         orvodsim::FinchDevice::identification({0x04, 0x12, 0x07, 0x00}, 0)},
        {"Plover",
         "Plover",
         [] {
             orvodsim::Mount mount;
             mount.identification = {0x00, 0x00, 0x03, 0x12, 0x07, 0x00, 0x02};
             return std::shared_ptr<orvodsim::Device>(orvodsim::ploverDemo(mount));
         },
         2,
         10,
         {0x00, 0x00, 0x03, 0x12, 0x07, 0x00, 0x02}},
        {"Avocet",
         "Plover",
         [] {
             orvodsim::Mount mount;
             mount.identification = {0x00, 0x00, 0x04, 0x12, 0x07, 0x00, 0x02};
             return std::shared_ptr<orvodsim::Device>(orvodsim::ploverDemo(mount));
         },
         2,
         10,
         {0x00, 0x00, 0x04, 0x12, 0x07, 0x00, 0x02}},
        {"Siskin", "Siskin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::siskinDemo(orvodsim::Mount())); },
         0, 2, curlewRelease},
        {"Dunlin", "Dunlin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::dunlinDemo(orvodsim::Mount())); },
         0, 3, curlewRelease},
        {"Wren", "Wren", [] { return std::make_shared<orvodsim::WrenDevice>(); }, 0, 5,
         orvodsim::WrenDevice::identification(26182, 0, 4)},
        {"Ibis", "Ibis",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::ibisDemo(orvodsim::Mount())); }, 0,
         8, orvodsim::IbisDevice::identification({0x03, 0x02, 0x01, 0x00}, 3)},
        {"Robin", "Robin", [] { return std::make_shared<orvodsim::RobinDevice>(); }, 0, 4,
         orvodsim::CurlewDevice::identification({0x05, 0x04, 0x03, 0x02}, 0)},
    };
}

// The model of that name among clockModels.
ClockModel clockModel(const char* what) {
    for (const ClockModel& model : clockModels())
        if (QByteArray(model.what) == what)
            return model;
    ADD_FAILURE() << "no clock model " << what;
    return {};
}

// Each model with a clock learns the clock's years only when it is read,
// and refuses a time outside them before it sends anything: the epoch is
// set aside as no time, the header counts as one without a watch time, and
// the unit is asked nothing; a time within its years is written.
TEST(CommonReplyHeader, TheEpochIsNoTimeOnTheClockOfEveryModel) {
    std::uint64_t session = 0;
    for (const ClockModel& m : clockModels()) {
        SCOPED_TRACE(m.what);
        SyncKit::Service units;
        const std::shared_ptr<orvodsim::Device> device = m.make();
        ++session;
        HRMLocal* handle =
            units.mountShared(device, m.linkType, m.monitorType, session,
                              {0x0d, static_cast<std::uint8_t>(session)}, m.identification);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->model(), QLatin1String(m.model));
        ASSERT_NE(dynamic_cast<O::Clock::Watch*>(handle->monitor()), nullptr);
        for (const char* text : {"1970-01-01T00:00:00Z", "2026-05-04T10:11:12Z"}) {
            SCOPED_TRACE(text);
            const bool epoch = QByteArray(text).startsWith("1970");
            Corvid::Object::CorvidParams params;
            params.setWatchTime(commonReplyTime(text));
            params.setServerData(QStringLiteral("sd-2"));
            const std::size_t askedBefore = commonAsked(*device);
            const SyncRunTest::LogWatch log;
            int state = Corvid::PHASE_DONE;
            QString message;
            EXPECT_TRUE(Common::applyCorvidParams(handle->monitor(), params, &state, &message,
                                                  int(m.linkType)));
            EXPECT_EQ(state, Corvid::PHASE_DONE);
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_EQ(Common::serverData(), QStringLiteral("sd-2"));
            EXPECT_EQ(commonAsked(*device) == askedBefore, epoch);
            EXPECT_EQ(log.added().contains(commonLeftOut("watch time", "1970-01-01T00:00:00.000Z",
                                                           "the training computer's clock is "
                                                           "not set")),
                      epoch)
                << log.added().toStdString();
        }
    }
}

// The note of a time format that the unit's clock does not take.
QString commonFormatAside(int format) {
    return QStringLiteral("NOTE! The service's time format is '%0', a setting the training "
                          "computer's clock does not take: the training computer's 12/24-hour "
                          "clock is not set.")
        .arg(format);
}

// The hour system byte of the Heron (read 77, written by 78): 1 for the
// 12-hour clock.
constexpr std::uint16_t heronHoursRead = 77, heronHoursWrite = 78;

// The reply header's time format on a clock that takes the 12/24-hour
// setting (a Heron, kept on the 12-hour clock) and on clocks that take none
// (the Siskin's, the Dunlin's and the Wren's refuse every value before
// they send anything), as two replies of one run carry it. 0 and less are
// no format, what a code-first service writes for one nobody set: nothing
// is written, and the Heron stays on its 12-hour clock. 12 sets the
// 12-hour clock and any other the 24-hour clock where the clock takes it;
// where it takes none nothing is sent, the replies are handled as without
// a format (their server data kept) and the note is written once.
TEST(CommonReplyHeader, ATimeFormatIsWrittenOnlyWhereTheClockTakesIt) {
    const struct {
        const char* what;
        Corvid::Nullable<int> format;
        int hours; // what a clock that takes the setting is set to; 0: none
    } formats[] = {
        {"none", Corvid::Nullable<int>(), 0}, {"0", commonFormat(0), 0},
        {"-1", commonFormat(-1), 0},          {"12", commonFormat(12), 12},
        {"24", commonFormat(24), 24},         {"13", commonFormat(13), 24},
    };
    std::uint64_t session = 0;
    for (const char* name : {"Heron", "Siskin", "Dunlin", "Wren"}) {
        const ClockModel m = clockModel(name);
        const bool takes = QByteArray(name) == "Heron";
        for (const auto& f : formats) {
            SCOPED_TRACE(std::string(name) + ", format " + f.what);
            SyncKit::Service units;
            const std::shared_ptr<orvodsim::Device> device = m.make();
            auto* heron = dynamic_cast<orvodsim::HeronDevice*>(device.get());
            if (heron) {
                ASSERT_TRUE(heron->change(heronHoursWrite, {1}, {2026, 1, 1, 8, 0, 0}));
            }
            ++session;
            HRMLocal* handle =
                units.mountShared(device, m.linkType, m.monitorType, session,
                                  {0x0c, static_cast<std::uint8_t>(session)}, m.identification);
            ASSERT_NE(handle, nullptr);
            const std::size_t askedBefore = commonAsked(*device);
            const SyncRunTest::LogWatch log;
            // Two replies of one run, in a thread of its own as a run has.
            std::thread run([&] {
                Common::beginRunNotes();
                for (const char* serverData : {"sd-1", "sd-2"}) {
                    Corvid::Object::CorvidParams params;
                    params.setTimeFormat(f.format);
                    params.setServerData(QLatin1String(serverData));
                    int state = Corvid::PHASE_DONE;
                    QString message;
                    EXPECT_TRUE(Common::applyCorvidParams(handle->monitor(), params, &state,
                                                          &message, int(m.linkType)));
                    EXPECT_EQ(state, Corvid::PHASE_DONE);
                    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
                    EXPECT_EQ(Common::serverData(), QLatin1String(serverData));
                }
            });
            run.join();
            const bool written = takes && f.hours != 0;
            EXPECT_EQ(commonAsked(*device) != askedBefore, written);
            if (heron) {
                EXPECT_EQ(heron->store().value(heronHoursRead),
                          orvodsim::Bytes{std::uint8_t(f.hours == 24 ? 0 : 1)});
            }
            const QString added = log.added();
            const bool setAside = !takes && f.hours != 0;
            EXPECT_EQ(added.count(QStringLiteral("NOTE! The service's time format")),
                      setAside ? 1 : 0)
                << added.toStdString();
            if (setAside) {
                EXPECT_TRUE(added.contains(commonFormatAside(f.format.value())))
                    << added.toStdString();
            }
            EXPECT_FALSE(added.contains(QStringLiteral("Error in writing time format")));
        }
    }
}

// A Heron lost while its hour system is written: the header fails as
// before, with the connection's text and guidance, and its server data is
// not kept.
TEST(CommonReplyHeader, AUnitLostWhileTheFormatIsWrittenStillFails) {
    const ClockModel m = clockModel("Heron");
    SyncKit::Service units;
    const std::shared_ptr<orvodsim::Device> device = m.make();
    auto& heron = dynamic_cast<orvodsim::HeronDevice&>(*device);
    HRMLocal* handle =
        units.mountShared(device, m.linkType, m.monitorType, 1, {0x0b, 0x01}, m.identification);
    ASSERT_NE(handle, nullptr);
    heron.failCode(heronHoursWrite);
    Common::setServerData(QStringLiteral("kept"));
    Corvid::Object::CorvidParams params;
    params.setTimeFormat(commonFormat(12));
    params.setServerData(QStringLiteral("new"));
    const SyncRunTest::LogWatch log;
    int state = Corvid::PHASE_DONE;
    QString message;
    EXPECT_FALSE(
        Common::applyCorvidParams(handle->monitor(), params, &state, &message, int(m.linkType)));
    EXPECT_EQ(state, Corvid::PHASE_ERROR);
    EXPECT_EQ(message, uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(int(m.linkType)));
    EXPECT_TRUE(log.added().contains(
        QStringLiteral("Connection error in writing time format. Message: ")))
        << log.added().toStdString();
    EXPECT_FALSE(log.added().contains(QStringLiteral("NOTE!")));
    EXPECT_EQ(Common::serverData(), QStringLiteral("kept"));
    EXPECT_EQ(heron.store().value(heronHoursRead), orvodsim::Bytes{0});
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
