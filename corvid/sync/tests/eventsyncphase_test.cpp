// The event phase against the test web service, on kit units with a
// calendar (an Egret and a Robin by name): an upcoming web event is written
// and switched on, with its name fitted to the unit; a past or incomplete
// one changes nothing, as does one dated where no unit can hold it; without
// a web event the unit's active event is switched off, or sent to the web by
// the Robin; a unit without event slots is left alone. And the two
// conversions.
#include "corvid/sync/tests/synckit.h"

#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/eventsyncphase.h"
#include "corvid/sync/tests/syncrun.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const eventAccount = "racer@example.com";

using CalendarUnit = SyncKit::KitUnit<SyncKit::ActivityFeature, SyncKit::CalendarFeature>;

std::set<char16_t> kitEventCharacters() {
    std::set<char16_t> set;
    for (char16_t c = u' '; c <= u'z'; ++c)
        set.insert(c);
    return set;
}

// An event of a unit whose names hold 3 to 10 characters and whose dates
// run from 2000 to 2100.
O::Calendar::Event kitEvent(bool active, const std::u16string& name, const O::Date& date) {
    return O::Calendar::Event(
        active, O::Limited<O::Date>(date, O::Limit<O::Date>(O::Date(2000, 1, 1), O::Date(2100, 1, 1))),
        O::Limited<std::u16string>(name, 3, 10, kitEventCharacters()));
}

O::Date kitEventDate(const QDate& date) {
    return O::Date(date.year(), static_cast<unsigned char>(date.month()),
                   static_cast<unsigned short>(date.day()));
}

QByteArray webEvent(const QDate& date, const char* name) {
    QByteArray xml;
    if (date.isValid())
        xml += "<date>" + date.toString(Qt::ISODate).toUtf8() + "</date>";
    if (name)
        xml += QByteArray("<name>") + name + "</name>";
    return xml;
}

class EventPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        egret = service->mount(SyncKit::kitMount(1, 1, SyncKit::KitRecorder, "Egret",
                                                 orvodsim::Bytes{0x7e, 0x71}));
        robin = service->mount(SyncKit::kitMount(2, 2, SyncKit::KitRecorder, "Robin",
                                                 orvodsim::Bytes{0x7e, 0x72}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        egret = robin = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(egret, nullptr);
        ASSERT_NE(robin, nullptr);
        account.reset();
        account = std::make_unique<WebAccount>(QString::fromLatin1(eventAccount));
    }
    void TearDown() override { account.reset(); }

    CalendarUnit* unitOf(HRMLocal* handle) {
        auto* unit = dynamic_cast<CalendarUnit*>(handle->monitor());
        EXPECT_NE(unit, nullptr);
        return unit;
    }
    EventSyncPhase* runOnce(HRMLocal* handle) {
        auto* phase = new EventSyncPhase(0, handle->linkType());
        end = watchPhaseEnd(phase);
        ran = runPhases(handle, {phase});
        EXPECT_TRUE(ran.ended);
        return phase;
    }

    static SyncKit::Service* service;
    static HRMLocal* egret;
    static HRMLocal* robin;
    std::unique_ptr<WebAccount> account;
    PhaseRun ran;
    std::shared_ptr<PhaseEnd> end;
};

SyncKit::Service* EventPhaseRun::service = nullptr;
HRMLocal* EventPhaseRun::egret = nullptr;
HRMLocal* EventPhaseRun::robin = nullptr;

TEST_F(EventPhaseRun, TheWebEventOrTheUnitsActiveOneDecides) {
    const QDate today = QDate::currentDate();
    const QDate old(2020, 5, 1);
    const struct {
        const char* what;
        bool robin;
        QByteArray web; // the web's event, empty: none
        bool deviceActive;
        int writes;
        bool active;
        QString name;
        QDate date;
        int direction;
        QStringList words;
        bool noted; // the cut name is logged
    } cases[] = {
        {"an event today", false, webEvent(today, "Marathon"), false, 1, true, "Marathon", today, 2,
         {"EventReadTask"}, false},
        {"an event yesterday", false, webEvent(today.addDays(-1), "Marathon"), true, 0, true,
         "Old race", old, 1, {"EventReadTask"}, false},
        {"an event without name", false, webEvent(today.addDays(3), nullptr), false, 0, false,
         "Old race", old, 1, {"EventReadTask"}, false},
        {"a name too long", false, webEvent(today.addDays(30), "Half marathon race"), false, 1,
         true, "Half mara", today.addDays(30), 2, {"EventReadTask"}, true},
        {"a name too short", false, webEvent(today.addDays(30), "5K"), false, 1, true, "5K ",
         today.addDays(30), 2, {"EventReadTask"}, false},
        // A date no unit holds (year 1, as .NET writes a date never set),
        // past the unit's dates or the library's: as an event without a
        // date, nothing changes.
        {"an event of year 1", false, "<date>0001-01-01</date><name>Marathon</name>", true, 0,
         true, "Old race", old, 1, {"EventReadTask"}, false},
        {"an event past the unit's dates", false, "<date>2150-06-01</date><name>Marathon</name>",
         true, 0, true, "Old race", old, 1, {"EventReadTask"}, false},
        {"an event past the library's dates", false,
         "<date>30827-06-01</date><name>Marathon</name>", true, 0, true, "Old race", old, 1,
         {"EventReadTask"}, false},
        {"no web event, an active one on the unit", false, QByteArray(), true, 1, false,
         "Old race", old, 1, {"EventReadTask"}, false},
        {"no web event, an inactive one on the unit", false, QByteArray(), false, 0, false,
         "Old race", old, 1, {"EventReadTask"}, false},
        {"no web event, an active one on the Robin", true, QByteArray(), true, 0, true, "Old race",
         old, 3, {"EventReadTask", "EventSaveTask"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HRMLocal* handle = c.robin ? robin : egret;
        CalendarUnit* unit = unitOf(handle);
        ASSERT_NE(unit, nullptr);
        unit->events_ = SyncKit::Slots<O::Calendar::Event>(4);
        unit->events_.put(0, kitEvent(c.deviceActive, u"Old race", kitEventDate(old)));
        unit->writes_ = 0;
        account->server.setEvent(account->email, c.web);
        const LogWatch log;
        EventSyncPhase* phase = runOnce(handle);
        const O::Calendar::Event& held = unit->events_.at(0);
        EXPECT_EQ(unit->writes_, c.writes);
        EXPECT_EQ(held.active(), c.active);
        EXPECT_EQ(QString::fromStdU16String(held.name().value()), c.name);
        EXPECT_EQ(Common::toQDate(held.date().value()), c.date);
        EXPECT_EQ(phase->syncDirection(), c.direction);
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(end->state(), int(Corvid::PHASE_DONE));
        EXPECT_EQ(phase->resultMessage(), uiText(152));
        EXPECT_EQ(log.added().contains("NOTE! Event name cropped inside limits. New name is "
                                       "'Half mara'."),
                  c.noted);
    }
    // What the Robin sent: its name and date, no id.
    EXPECT_EQ(account->server.event(account->email),
              QByteArray("<date>2020-05-01</date><name>Old race</name>"));
}

TEST_F(EventPhaseRun, AUnitWithoutEventSlotsIsLeftAlone) {
    CalendarUnit* unit = unitOf(egret);
    ASSERT_NE(unit, nullptr);
    unit->events_ = SyncKit::Slots<O::Calendar::Event>(0);
    unit->writes_ = 0;
    account->server.setEvent(account->email, webEvent(QDate::currentDate().addDays(2), "Race"));
    runOnce(egret);
    EXPECT_EQ(unit->writes_, 0);
    EXPECT_EQ(account->words(), QStringList{"EventReadTask"});
    EXPECT_EQ(end->state(), int(Corvid::PHASE_DONE));
}

TEST(EventConversions, WhatTheUnitRefusesKeepsItsOwnOrIsLeftOut) {
    const O::Calendar::Event device = kitEvent(true, u"Old race", O::Date(2020, 5, 1));
    Corvid::Object::Calendar::Event web;
    web.setName(QStringLiteral("Race"));
    web.setDate(QDate(2150, 1, 1));
    const LogWatch log;
    const O::Calendar::Event converted = convertCorvidEventToOrvo(web, device);
    EXPECT_EQ(converted.name().value(), u"Race");
    EXPECT_EQ(converted.date().value().year(), 2020);
    EXPECT_TRUE(converted.active());
    EXPECT_TRUE(log.added().contains("NOTE! The service's event date is '2150-01-01', no time "
                                     "the training computer can hold: the training computer's "
                                     "event is not changed."))
        << log.added().toStdString();

    // Characters the unit lacks are left out, as of the user's name, and
    // noted; the date is written all the same.
    web.setName(QStringLiteral("Race~ {5K}"));
    web.setDate(QDate(2030, 1, 1));
    const LogWatch lacking;
    const O::Calendar::Event leftOut = convertCorvidEventToOrvo(web, device);
    EXPECT_EQ(leftOut.name().value(), u"Race 5K");
    EXPECT_EQ(leftOut.date().value().year(), 2030);
    EXPECT_TRUE(lacking.added().contains("NOTE! Event name 'Race~ {5K}' holds characters the "
                                         "training computer cannot show: '~{}'. They are left "
                                         "out; the new name is 'Race 5K'."))
        << lacking.added().toStdString();

    // White space the unit lacks becomes the space, as in the user's name.
    web.setName(QStringLiteral("Race\t5K"));
    const LogWatch tab;
    EXPECT_EQ(convertCorvidEventToOrvo(web, device).name().value(), u"Race 5K");
    EXPECT_TRUE(tab.added().contains("NOTE! Event name 'Race\t5K' holds characters the training "
                                     "computer cannot show: '\t'. They are left out; the new "
                                     "name is 'Race 5K'."))
        << tab.added().toStdString();

    // A unit without the space refuses the spaces a short name is padded
    // with: the name is passed over, the date still written.
    std::set<char16_t> letters;
    for (char16_t c = u'A'; c <= u'z'; ++c)
        letters.insert(c);
    const O::Calendar::Event spaceless(true, device.date(),
                                       O::Limited<std::u16string>(u"Old", 3, 10, letters));
    web.setName(QStringLiteral("Ab"));
    web.setDate(QDate(2031, 1, 1));
    const LogWatch refused;
    const O::Calendar::Event passedOver = convertCorvidEventToOrvo(web, spaceless);
    EXPECT_EQ(passedOver.name().value(), u"Old");
    EXPECT_EQ(passedOver.date().value().year(), 2031);
    EXPECT_TRUE(refused.added().contains("Error in synchronizing event name 'Ab '. The training "
                                         "computer cannot show it. Message: "))
        << refused.added().toStdString();

    // Towards the web: no id, no flag; an unusable name and a closed date
    // limit give nothing.
    const Corvid::Object::Calendar::Event back = convertOrvoEventToCorvid(device);
    EXPECT_TRUE(back.id().isNull());
    EXPECT_EQ(back.name(), "Old race");
    EXPECT_EQ(back.date(), QDate(2020, 5, 1));
    const Corvid::Object::Calendar::Event none = convertOrvoEventToCorvid(O::Calendar::Event());
    EXPECT_TRUE(none.name().isNull());
    EXPECT_FALSE(none.date().isValid());
}

} // namespace
