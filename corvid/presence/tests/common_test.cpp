// The calendar conversions, link names, byte helpers, the request header
// and the server data of each thread.
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"

#include "liborvo/system/calendar.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <QDateTime>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(CommonDates, FieldsAreCopiedWithoutZoneArithmetic) {
    const Orvo::DateTime device(2013, 2, 26, 23, 59, 59);
    EXPECT_EQ(Common::toQDate(device.date()), QDate(2013, 2, 26));
    EXPECT_EQ(Common::toQTime(device.time()), QTime(23, 59, 59, 0));
    const QDateTime clock = Common::toQDateTime(device);
    EXPECT_EQ(clock.timeSpec(), Qt::UTC);
    EXPECT_EQ(clock.date(), QDate(2013, 2, 26));
    EXPECT_EQ(clock.time(), QTime(23, 59, 59, 0));

    // Milliseconds are dropped and the zone of the given value is ignored:
    // the stored fields go over as they are.
    const QDateTime withZone(QDate(2013, 2, 26), QTime(10, 11, 12, 999), Qt::OffsetFromUTC,
                             -5 * 3600);
    EXPECT_EQ(Common::toOrvoDateTime(withZone), Orvo::DateTime(2013, 2, 26, 10, 11, 12));
    const QDateTime utc(QDate(2024, 2, 29), QTime(0, 0, 1), Qt::UTC);
    EXPECT_EQ(Common::toOrvoDateTime(utc), Orvo::DateTime(2024, 2, 29, 0, 0, 1));
}

// A unit's clock time keeps its fields in every local zone, the hours a
// zone skips or passes twice included: none is invalid, none moves.
TEST(CommonDates, AUnitClockTimeKeepsItsFieldsInEveryZone) {
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const CorvidTests::LocalZone local(zone);
        for (const Orvo::DateTime& device :
             {Orvo::DateTime(2025, 3, 30, 2, 30, 0), Orvo::DateTime(2025, 10, 26, 2, 30, 0),
              Orvo::DateTime(2025, 3, 9, 2, 30, 0), Orvo::DateTime(2025, 11, 2, 1, 30, 0)}) {
            const QDateTime clock = Common::toQDateTime(device);
            ASSERT_TRUE(clock.isValid());
            EXPECT_EQ(clock.time(), Common::toQTime(device.time()));
            EXPECT_EQ(Common::toOrvoDateTime(clock), device);
            EXPECT_EQ(clock, Common::toQDateTime(device));
        }
    }
}

struct ClockInstantCase {
    const char* what;
    QDateTime clock;
    QDateTime instant; // UTC
    bool once;         // the local zone shows the time once: Qt converts it too
};

QDateTime commonTestUtc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The instant of a clock time under the local zone: ordinary times as Qt
// converts them, a skipped time with the offset before the gap, a repeated
// time at its first occurrence, whatever conversions came before (Qt 5
// picks either occurrence of a repeated local time by what it met last).
TEST(CommonDates, TheInstantOfAClockTimeIsDefinedForEveryClockTime) {
    const auto local = [](int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
    };
    const struct {
        const char* zone;
        int winterOffset; // seconds east of UTC, as Qt must see the zone
        std::vector<ClockInstantCase> cases;
    } zones[] = {
        {"Europe/Berlin",
         3600,
         {{"winter", commonTestUtc(2025, 1, 15, 12, 0), commonTestUtc(2025, 1, 15, 11, 0), true},
          {"summer", commonTestUtc(2025, 6, 1, 12, 0), commonTestUtc(2025, 6, 1, 10, 0), true},
          {"before the gap", commonTestUtc(2025, 3, 30, 1, 59), commonTestUtc(2025, 3, 30, 0, 59), true},
          {"the gap's start", commonTestUtc(2025, 3, 30, 2, 0), commonTestUtc(2025, 3, 30, 1, 0), false},
          {"in the gap", commonTestUtc(2025, 3, 30, 2, 30), commonTestUtc(2025, 3, 30, 1, 30), false},
          {"after the gap", commonTestUtc(2025, 3, 30, 3, 0), commonTestUtc(2025, 3, 30, 1, 0), true},
          {"repeated", commonTestUtc(2025, 10, 26, 2, 30), commonTestUtc(2025, 10, 26, 0, 30), false},
          {"after the repeat", commonTestUtc(2025, 10, 26, 3, 0),
           commonTestUtc(2025, 10, 26, 2, 0), true},
          {"any spec's fields", local(2025, 6, 1, 12, 0), commonTestUtc(2025, 6, 1, 10, 0), true}}},
        {"America/New_York",
         -5 * 3600,
         {{"winter", commonTestUtc(2025, 1, 15, 12, 0), commonTestUtc(2025, 1, 15, 17, 0), true},
          {"summer", commonTestUtc(2025, 7, 4, 12, 0), commonTestUtc(2025, 7, 4, 16, 0), true},
          {"in the gap", commonTestUtc(2025, 3, 9, 2, 30), commonTestUtc(2025, 3, 9, 7, 30), false},
          {"after the gap", commonTestUtc(2025, 3, 9, 3, 0), commonTestUtc(2025, 3, 9, 7, 0), true},
          {"repeated", commonTestUtc(2025, 11, 2, 1, 30), commonTestUtc(2025, 11, 2, 5, 30), false},
          {"repeat's start", commonTestUtc(2025, 11, 2, 1, 0), commonTestUtc(2025, 11, 2, 5, 0), false},
          {"after the repeat", commonTestUtc(2025, 11, 2, 2, 0),
           commonTestUtc(2025, 11, 2, 7, 0), true}}},
    };
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.zone);
        const CorvidTests::LocalZone set(zone.zone);
        // Qt reads the zone set.
        ASSERT_EQ(local(2025, 1, 15, 12, 0).offsetFromUtc(), zone.winterOffset);
        for (const ClockInstantCase& c : zone.cases) {
            SCOPED_TRACE(c.what);
            // The second occurrence of a repeated hour met first.
            (void)QDateTime::fromMSecsSinceEpoch(c.instant.toMSecsSinceEpoch() + 3600000,
                                                 Qt::LocalTime)
                .time();
            const QDateTime instant = Common::instantOfClockTime(c.clock);
            EXPECT_EQ(instant.timeSpec(), Qt::UTC);
            EXPECT_EQ(instant.toString(Qt::ISODate), c.instant.toString(Qt::ISODate));
            // Where the local zone shows the time once, Qt agrees.
            const QDateTime qt = local(c.clock.date().year(), c.clock.date().month(),
                                       c.clock.date().day(), c.clock.time().hour(),
                                       c.clock.time().minute());
            if (c.once) {
                EXPECT_EQ(instant, qt.toUTC());
            }
        }
    }
    EXPECT_FALSE(Common::instantOfClockTime(QDateTime()).isValid());
    EXPECT_FALSE(Common::instantOfClockTime(QDateTime(QDate(), QTime(1, 0))).isValid());
}

TEST(CommonDates, AClockTimeIsShownWithoutAZone) {
    const CorvidTests::LocalZone set("Europe/Berlin");
    EXPECT_EQ(Common::clockTimeText(commonTestUtc(2025, 3, 30, 2, 30)), "Sun Mar 30 02:30:00 2025");
    EXPECT_EQ(Common::clockTimeText(commonTestUtc(2025, 3, 30, 2, 30)),
              QDateTime(QDate(2025, 3, 30), QTime(2, 30), Qt::OffsetFromUTC, 0)
                  .toString(Qt::TextDate)
                  .remove(QStringLiteral(" GMT")));
    EXPECT_EQ(Common::clockTimeText(QDateTime()), QString());
}

TEST(CommonDates, AnInvalidDateTimeIsRefusedByTheDeviceTypes) {
    EXPECT_THROW(Common::toOrvoDateTime(QDateTime()), Orvo::Exception::Abstract);
    EXPECT_THROW(Common::toOrvoDateTime(QDateTime(QDate(), QTime(1, 0))),
                 Orvo::Exception::Abstract);
}

TEST(CommonLinks, OnlyTheExactNamesHaveLinkTypes) {
    const struct {
        const char* name;
        int type;
    } cases[] = {{"Ferrule", 1}, {"Grommet", 2},  {"Tethra", 3}, {"grommet", 0},
                 {"GROMMET", 0}, {"Grommet ", 0}, {"", 0},       {"Bluetooth", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Common::linkTypeFromName(QString::fromLatin1(c.name)), c.type) << c.name;
}

TEST(CommonBytes, DecimalTextAndLittleEndianWord) {
    const struct {
        std::vector<unsigned char> bytes;
        const char* text;
    } texts[] = {{{}, ""},           {{0, 0}, "00"},   {{10, 5}, "105"},
                 {{1, 0, 5}, "105"}, {{7, 12}, "712"}, {{255, 128}, "255128"}};
    for (const auto& c : texts)
        EXPECT_EQ(Common::bytesToText(c.bytes), QString::fromLatin1(c.text)) << c.text;

    const struct {
        std::deque<unsigned char> bytes;
        quint32 word;
    } words[] = {
        {{1, 2, 3, 4}, 0x04030201u},
        {{0xff, 0xff, 0xff, 0xff}, 0xffffffffu},
        {{1, 2, 3, 4, 5, 6}, 0x04030201u},
        // Short identifiers: the missing bytes count as 0 instead of
        // throwing out of the caller's slot.
        {{0x11, 0x22, 0x33}, 0x00332211u},
        {{0x80}, 0x00000080u},
        {{}, 0u},
    };
    for (const auto& c : words)
        EXPECT_EQ(Common::wordFromBytes(c.bytes), c.word) << std::hex << c.word;
}

class RequestHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Common::setServerData(QString());
        AppSettings::clearSessionCredentials();
    }
    void TearDown() override {
        Common::setServerData(QString());
        AppSettings::clearSessionCredentials();
    }
};

TEST_F(RequestHeaderTest, CarriesTheStoredProgramAndTheCurrentLogin) {
    AppSettings::setAppInfo(2, 8, 0, 2019, QStringLiteral("fi"), QStringLiteral("FI"), -120,
                            QStringLiteral("corvid-win-32bit"));
    AppSettings::setSessionCredentials(QStringLiteral("a@b.example"), QStringLiteral("pw"));
    std::unique_ptr<Corvid::Object::CorvidParams> header(
        Common::createCorvidParams(QStringLiteral("ESN9"), QStringLiteral("Ibis")));
    EXPECT_EQ(header->version().major(), 2);
    EXPECT_EQ(header->version().minor(), 8);
    // A release of 0 is still sent: it is set, not null.
    ASSERT_FALSE(header->version().release().isNull());
    EXPECT_EQ(header->version().release().value(), 0);
    EXPECT_EQ(header->version().build(), 2019);
    EXPECT_EQ(header->language(), QStringLiteral("fi"));
    EXPECT_EQ(header->locale(), QStringLiteral("FI"));
    EXPECT_EQ(header->timeZoneOffset(), -120);
    EXPECT_EQ(header->wristUnitName(), QStringLiteral("Ibis"));
    EXPECT_EQ(header->authentication().email(), QStringLiteral("a@b.example"));
    EXPECT_EQ(header->authentication().password(), QStringLiteral("pw"));
    EXPECT_EQ(header->authentication().esn(), QStringLiteral("ESN9"));
    EXPECT_FALSE(header->watchTime().isValid());
    EXPECT_TRUE(header->timeFormat().isNull());

    AppSettings::clearSessionCredentials();
    std::unique_ptr<Corvid::Object::CorvidParams> noLogin(
        Common::createCorvidParams(QString(), QString()));
    EXPECT_TRUE(noLogin->authentication().email().isEmpty());
    EXPECT_TRUE(noLogin->authentication().password().isEmpty());
}

// The header's settings are kept between requests, but a change reaches the
// next header: one made here, and one another instance writes to the file.
TEST_F(RequestHeaderTest, AChangedSettingReachesTheNextHeader) {
    const auto language = [] {
        std::unique_ptr<Corvid::Object::CorvidParams> header(
            Common::createCorvidParams(QString(), QString()));
        return header->language();
    };
    AppSettings::setLanguage(QStringLiteral("fi"));
    EXPECT_EQ(language(), QStringLiteral("fi"));
    EXPECT_EQ(language(), QStringLiteral("fi"));
    AppSettings::setLanguage(QStringLiteral("sv"));
    EXPECT_EQ(language(), QStringLiteral("sv"));
    {
        QSettings other(QStringLiteral("orvo"), QStringLiteral("orvo corvid"));
        other.setValue(QStringLiteral("appsettings/lang"), QStringLiteral("de-longer"));
    }
    EXPECT_EQ(language(), QStringLiteral("de-longer"));
}

TEST_F(RequestHeaderTest, ServerDataGoesWithOneHeaderOnly) {
    Common::setServerData(QStringLiteral("sd"));
    std::unique_ptr<Corvid::Object::CorvidParams> first(
        Common::createCorvidParams(QString(), QString()));
    std::unique_ptr<Corvid::Object::CorvidParams> second(
        Common::createCorvidParams(QString(), QString()));
    EXPECT_EQ(first->serverData(), QStringLiteral("sd"));
    EXPECT_TRUE(second->serverData().isEmpty());
    EXPECT_TRUE(Common::serverData().isEmpty());
}

// Two sync runs at once: each stores its reply's data, then takes it for its
// next header only after the other has stored too, so a shared text would
// hand one run's data to the other.
TEST_F(RequestHeaderTest, EachThreadKeepsItsOwnServerData) {
    std::mutex mutex;
    std::condition_variable stored;
    int storedCount = 0;
    QString sent[2];
    auto run = [&](int index) {
        Common::setServerData(QStringLiteral("run-%0").arg(index));
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++storedCount;
            stored.notify_all();
            stored.wait(lock, [&] { return storedCount == 2; });
        }
        // What createCorvidParams takes; the header's other fields come
        // from the settings store, which is no part of this.
        sent[index] = Common::takeServerData();
    };
    Common::setServerData(QStringLiteral("login check"));
    std::thread a(run, 0);
    std::thread b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(sent[0], QStringLiteral("run-0"));
    EXPECT_EQ(sent[1], QStringLiteral("run-1"));
    // The login check's own, in this thread, was not touched by either.
    EXPECT_EQ(Common::serverData(), QStringLiteral("login check"));
}

} // namespace
