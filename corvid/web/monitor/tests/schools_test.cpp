// The teaching, cancellation and reservation monitors of the activity
// service for schools.
#include "harness.h"

#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/monitor/cancellationmonitor.h"
#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/programmonitor.h"
#include "corvid/web/monitor/reservationmonitor.h"
#include "corvid/web/monitor/teachingmonitor.h"
#include "corvid/web/monitor/usermonitor.h"

#include "liborvo/system/exception.h"

namespace MonitorTests {
namespace {

using namespace Corvid;

// Joins a teaching monitor to the provider and records its two signals, which carry no arguments;
// the label and the flag are read from the monitor itself.
class TeachingMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        phase.listen(&monitor, SIGNAL(SIGNAL_teachingRead()));
        phase.listen(&monitor, SIGNAL(SIGNAL_teachingSaved()));
    }
    // These names lack the "vexa-" prefix that the posted root tags carry. Replies are matched by
    // the names as given here.
    Teaching::SoapMonitor monitor{"esn-1",
                                  "Ibis",
                                  "teaching-read-task-request",
                                  "teaching-read-task-response",
                                  "teaching-save-task-request",
                                  "teaching-save-task-response"};
    PhaseDouble phase;
};

// The two calls treat their label differently: a read sends it and forgets it, a save stores it as
// the member label as well.
TEST_F(TeachingMonitor, ReadSendsTheGivenLabelSaveTheMemberLabel) {
    monitor.setMonitorLabel("A-01");
    monitor.readTeaching("B-02");
    // The root tag has the prefix "vexa-", while the request name in the log, checked at the end,
    // does not.
    EXPECT_EQ(postedBody().tagName(), "vexa-teaching-read-task-request");
    EXPECT_EQ(postedBody().firstChildElement("monitor-label").text(), "B-02");
    // Still A-01, so B-02 went into the request without touching the member.
    EXPECT_EQ(monitor.monitorLabel(), "A-01");

    monitor.saveTeaching("C-03");
    // The save replaced A-01 with its own label, and the body below carries the same C-03.
    EXPECT_EQ(monitor.monitorLabel(), "C-03");
    EXPECT_EQ(postedBody().tagName(), "vexa-teaching-save-task-request");
    EXPECT_EQ(postedBody().firstChildElement("monitor-label").text(), "C-03");
    monitor.saveTeaching("C-04");
    // One entry for the read and one for each of the two saves; a second save in a row is posted
    // like the first.
    EXPECT_EQ(postedNames(),
              (QStringList{"teaching-read-task-request", "teaching-save-task-request",
                           "teaching-save-task-request"}));
}

// Follows label and flag through four replies. The label is set by each of them, the flag by the
// second alone, the one read reply with a "teached" element.
TEST_F(TeachingMonitor, TheFlagChangesOnlyWithAReadReplyThatCarriesIt) {
    reply("teaching-read-task-request",
          "<vexa-teaching-read-task-response><monitor-label>A-07</monitor-label>"
          "</vexa-teaching-read-task-response>");
    EXPECT_EQ(monitor.monitorLabel(), "A-07");
    // The first reply has no "teached" element, so the flag keeps its starting value of false.
    EXPECT_FALSE(monitor.teached());

    reply("teaching-read-task-request",
          "<vexa-teaching-read-task-response><monitor-label>A-08</monitor-label>"
          "<teached>true</teached></vexa-teaching-read-task-response>");
    EXPECT_TRUE(monitor.teached());
    EXPECT_EQ(monitor.monitorLabel(), "A-08");

    reply("teaching-read-task-request",
          "<vexa-teaching-read-task-response></vexa-teaching-read-task-response>");
    // The flag outlives a reply that says nothing about it, while the label in the same reply is
    // overwritten with an empty text.
    EXPECT_TRUE(monitor.teached());
    EXPECT_EQ(monitor.monitorLabel(), ""); // every reply sets the label

    reply("teaching-save-task-request",
          "<vexa-teaching-save-task-response><monitor-label>B-02</monitor-label>"
          "</vexa-teaching-save-task-response>");
    // A save reply sets the label too. The flag stays true from the second read.
    EXPECT_EQ(monitor.monitorLabel(), "B-02");
    EXPECT_TRUE(monitor.teached());
    EXPECT_EQ(phase.received, (QStringList{"SIGNAL_teachingRead", "SIGNAL_teachingRead",
                                           "SIGNAL_teachingRead", "SIGNAL_teachingSaved"}));
}

// Uses its own connections and not a PhaseDouble, because these signals carry a bool, for which
// the double has no slot; it would record the name and lose the value.
class CancellationMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        QObject::connect(&monitor, &Cancellation::SoapMonitor::SIGNAL_readCancellationReady,
                         [this](bool cancelled) { readValues.push_back(cancelled); });
        QObject::connect(&monitor, &Cancellation::SoapMonitor::SIGNAL_saveCancellationReady,
                         [this](bool cancelled) { saveValues.push_back(cancelled); });
    }
    // Here the given names already carry the "vexa-" prefix, so request name and root tag are the
    // same text.
    Cancellation::SoapMonitor monitor{"esn-1",
                                      "Plover",
                                      "vexa-cancellation-read-task-request",
                                      "vexa-cancellation-read-task-response",
                                      "vexa-cancellation-save-task-request",
                                      "vexa-cancellation-save-task-response"};
    // One entry for each emission, so the vectors show both how often a signal came and with which
    // value.
    std::vector<bool> readValues;
    std::vector<bool> saveValues;
};

// Both values of the flag are tried, and the body of the save is the same for each: the header and
// nothing else.
TEST_F(CancellationMonitor, RequestsCarryTheServiceNamesAndTheHeaderOnly) {
    monitor.readCancellation();
    EXPECT_EQ(postedBody().tagName(), "vexa-cancellation-read-task-request");
    for (bool value : {false, true}) {
        monitor.saveCancellation(value);
        const QDomElement body = postedBody();
        EXPECT_EQ(body.tagName(), "vexa-cancellation-save-task-request");
        EXPECT_EQ(body.firstChildElement().tagName(), "corvid-params");
        // "corvid-params" is the first child and has no sibling after it, so it is the only
        // element in the body.
        EXPECT_TRUE(body.firstChildElement().nextSiblingElement().isNull());
    }
    // One read and one save for each pass of the loop.
    EXPECT_EQ(postedNames(), (QStringList{"vexa-cancellation-read-task-request",
                                          "vexa-cancellation-save-task-request",
                                          "vexa-cancellation-save-task-request"}));
}

// Goes through valid flags, a missing user id, a flag that cannot be read and a foreign name. The
// counts in the two vectors carry over from step to step.
TEST_F(CancellationMonitor, SignalsCarryTheFlagAndAnEmptyUserIdKeepsTheKeptOne) {
    reply("vexa-cancellation-read-task-request",
          "<vexa-cancellation-read-task-response><reservation-cancelled>true"
          "</reservation-cancelled><user-id>pupil-3</user-id>"
          "</vexa-cancellation-read-task-response>");
    EXPECT_TRUE(monitor.reservationCancelled());
    // No "user-id" here. An absent id reads as empty text, and that must not wipe the pupil-3 kept
    // from the reply before.
    reply("vexa-cancellation-read-task-request",
          "<vexa-cancellation-read-task-response><reservation-cancelled>false"
          "</reservation-cancelled></vexa-cancellation-read-task-response>");
    EXPECT_EQ(readValues, (std::vector<bool>{true, false}));
    EXPECT_EQ(monitor.userId(), "pupil-3");

    // A save's reply carries no user id to keep.
    reply("vexa-cancellation-save-task-request",
          "<vexa-cancellation-save-task-response><reservation-cancelled>true"
          "</reservation-cancelled><user-id>other</user-id>"
          "</vexa-cancellation-save-task-response>");
    // The digit 0 counts as false, like the word, so the second saved value below is false.
    reply("vexa-cancellation-save-task-request",
          "<vexa-cancellation-save-task-response><reservation-cancelled>0"
          "</reservation-cancelled></vexa-cancellation-save-task-response>");
    EXPECT_EQ(saveValues, (std::vector<bool>{true, false}));
    // The first save reply named "other", and the kept id did not follow it.
    EXPECT_EQ(monitor.userId(), "pupil-3");

    // TRUE is no boolean: the reply is no answer, never "not cancelled".
    QStringList errors;
    // A refused reply is reported through the provider's error signal and not through the
    // monitor's own, so the test listens there and keeps one message for each report.
    QObject::connect(provider.get(), &DataTransferProvider::SIGNAL_connectionError,
                     [&errors](Corvid::CVCommand, Corvid::SyncPhaseState, QString message,
                               QString, QString) { errors << message; });
    for (const char* request :
         {"vexa-cancellation-read-task-request", "vexa-cancellation-save-task-request"}) {
        // Turns "vexa-cancellation-read-task-request" into "vexa-cancellation-read-task-response",
        // which then fills both the opening and the closing tag.
        const QString root = QString::fromLatin1(request).replace("-request", "-response");
        reply(request, QStringLiteral("<%1><reservation-cancelled>TRUE</reservation-cancelled>"
                                      "</%1>")
                           .arg(root));
    }
    // One error for the read and one for the save.
    EXPECT_EQ(errors.size(), 2);
    // Still the two entries from before: a reply with an unreadable flag emits no result signal,
    // so no receiver can mistake it for false.
    EXPECT_EQ(readValues.size(), 2u);
    EXPECT_EQ(saveValues.size(), 2u);
    // The flag was false before the loop, so taking TRUE for true would show here.
    EXPECT_FALSE(monitor.reservationCancelled());

    // The name without "vexa-" is foreign to this monitor, though the root element would fit. The
    // teaching monitor above is built with such unprefixed names.
    reply("cancellation-read-task-request", "<vexa-cancellation-read-task-response/>");
    EXPECT_EQ(readValues.size(), 2u);
}

// Carries each part that a read hands out: name and id, user type, target and product settings.
// The values 201, 77 and A-07 are all different, so a test can follow each to the monitor it lands
// in.
const char* const kFullReservation =
    "<vexa-reservation-read-task-response><user-name>Pupil Three</user-name>"
    "<user-id>pupil-3</user-id>"
    "<user-type><gender>FEMALE</gender><hr-max>201</hr-max></user-type>"
    "<target><id>77</id><start>2026-04-01T00:00:00.000Z</start></target>"
    "<product-settings><label>A-07</label><settings-lock>true</settings-lock></product-settings>"
    "</vexa-reservation-read-task-response>";

// The reservation monitor keeps user type, target and product settings in three other monitors, so
// the fixture builds all four and groups them in one HRMWeb. Tests reply to the reservation
// monitor and then look at the other three.
class ReservationMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        // The four monitors are made with plain new and passed to web below. The fixture deletes
        // none of them itself.
        user = new User::SoapMonitor(nullptr, "esn-1", "Ibis", "user-read-task-request",
                                     "user-read-task-response", "user-save-task-request",
                                     "user-save-task-response");
        program = new Program::SoapMonitor(
            "esn-1", "Ibis", "program-current-task-request", "program-current-task-response",
            "program-remove-task-request", "program-remove-task-response",
            "cardio-program-save-task-request", "cardio-program-save-task-response");
        product = new Product::SoapMonitor(
            "esn-1", "Ibis", "product-read-task-request", "product-read-task-response",
            "product-save-task-request", "product-save-task-response");
        reservation = new Reservation::SoapMonitor(
            "esn-1", "Ibis", "vexa-reservation-read-task-request",
            "vexa-reservation-read-task-response", "vexa-reservation-save-task-request",
            "vexa-reservation-save-task-response");
        // web is not given to the reservation monitor here. Each test calls setSourceMonitors()
        // itself, since one of them checks what happens without it.
        web = std::make_unique<HRMWeb>(
            QList<Monitor::Abstract*>{user, program, product, reservation}, nullptr, "esn-1");
        // The fixture gives the provider to the reservation monitor alone; the other three are
        // filled through it.
        reservation->setProvider(provider.get());
        phase.listen(reservation, SIGNAL(reservationsLoad()));
        phase.listen(reservation, SIGNAL(reservationsSaved()));
        // The arguments in this text make listen() choose the slot that keeps state and message,
        // which the device error test reads.
        phase.listen(reservation, SIGNAL(monitorError(Corvid::SyncPhaseState, QString)));
    }

    User::SoapMonitor* user = nullptr;
    Program::SoapMonitor* program = nullptr;
    Product::SoapMonitor* product = nullptr;
    Reservation::SoapMonitor* reservation = nullptr;
    std::unique_ptr<HRMWeb> web;
    PhaseDouble phase;
};

// Checks that each part of the reply reaches its monitor and that the reservation monitor hands
// out those same objects and not copies.
TEST_F(ReservationMonitor, AReadFillsTheBorrowedMonitors) {
    reservation->setSourceMonitors(web.get());
    reply("vexa-reservation-read-task-request", kFullReservation);
    EXPECT_EQ(phase.received, QStringList{"reservationsLoad"});
    EXPECT_EQ(reservation->userName(), "Pupil Three");
    EXPECT_EQ(reservation->userId(), "pupil-3");

    ASSERT_TRUE(user->userType());
    // Compares addresses: both monitors must show one and the same object. The same holds for
    // target and product settings below.
    EXPECT_EQ(reservation->userType(), user->userType());
    EXPECT_EQ(user->userType()->hrMax().value(), 201);
    // Name and id stand outside "user-type" in the reply, yet they must end up in the user type
    // object as well as in the reservation monitor.
    EXPECT_EQ(user->userType()->userName(), "Pupil Three");
    EXPECT_EQ(user->userType()->userId(), "pupil-3");
    ASSERT_TRUE(program->programInfo());
    EXPECT_EQ(reservation->target(), program->programInfo());
    EXPECT_EQ(program->programInfo()->id().value(), 77);
    ASSERT_TRUE(product->productSettings());
    EXPECT_EQ(reservation->productSettings(), product->productSettings());
    EXPECT_EQ(product->productSettings()->label(), "A-07");

    // The reply set the lock to true. The setter is called on the reservation monitor, and the
    // change must appear in the product monitor's settings.
    reservation->setSettingsLock(false);
    EXPECT_FALSE(product->productSettings()->settingsLock().value());
    reservation->setFace(Object::Product::ProductSettings::LOGO);
    EXPECT_EQ(product->productSettings()->face().value(), Object::Product::ProductSettings::LOGO);
}

// The two requests differ in what they disclose: the read leaves name and id empty, the save sends
// the user name and the target and leaves the rest out.
TEST_F(ReservationMonitor, RequestsNameNobodyOnReadAndSendUserNameAndTargetOnSave) {
    reservation->setSourceMonitors(web.get());
    // Fills the name and id first, so that their absence from the read request is a choice and not
    // just a lack of data.
    reply("vexa-reservation-read-task-request", kFullReservation);
    reservation->loadReservations();
    QDomElement body = postedBody();
    EXPECT_EQ(body.tagName(), "vexa-reservation-read-task-request");
    // Passes for an empty element as well as for a missing one; the checks on the save below ask
    // for elements that are missing altogether.
    EXPECT_TRUE(body.firstChildElement("user-name").text().isEmpty());
    EXPECT_TRUE(body.firstChildElement("user-id").text().isEmpty());

    reservation->saveReservations();
    body = postedBody();
    EXPECT_EQ(body.tagName(), "vexa-reservation-save-task-request");
    EXPECT_EQ(body.firstChildElement("user-name").text(), "Pupil Three");
    // The 77 comes from the program monitor's info, which the reservation monitor uses as its
    // target.
    EXPECT_EQ(body.firstChildElement("target").firstChildElement("id").text(), "77");
    EXPECT_TRUE(body.firstChildElement("user-id").isNull());
    EXPECT_TRUE(body.firstChildElement("user-type").isNull());
    EXPECT_TRUE(body.firstChildElement("product-settings").isNull());
    // Two posts only: the reply at the top came through the provider's signal and was not sent by
    // the monitor.
    EXPECT_EQ(postedNames(), (QStringList{"vexa-reservation-read-task-request",
                                          "vexa-reservation-save-task-request"}));
}

// The same gaps in a reply mean different things: after a save they change nothing, after a read
// they clear the target and the product settings but not the user type.
TEST_F(ReservationMonitor, AReadClearsWhatItLacksASaveKeepsIt) {
    reservation->setSourceMonitors(web.get());
    reply("vexa-reservation-read-task-request", kFullReservation);
    // Kept to compare addresses later, which also catches a user type that was replaced by an
    // equal one.
    Object::UserType* heldUser = user->userType();

    reply("vexa-reservation-save-task-request",
          "<vexa-reservation-save-task-response><user-name>Pupil Three</user-name>"
          "</vexa-reservation-save-task-response>");
    EXPECT_EQ(user->userType(), heldUser);
    EXPECT_TRUE(program->programInfo());
    EXPECT_TRUE(product->productSettings());
    // A save reply is not expected to carry a program, so its absence must not be logged as it is
    // for a read.
    EXPECT_FALSE(logSince().contains("No program data found")) << logSince().toStdString();

    reply("vexa-reservation-read-task-request",
          "<vexa-reservation-read-task-response><user-name>Pupil Three</user-name>"
          "</vexa-reservation-read-task-response>");
    EXPECT_EQ(user->userType(), heldUser); // no user data: left as it was
    // The read reply has a user name but no target, so the program monitor's info goes; the
    // product settings follow in the same way.
    EXPECT_EQ(program->programInfo(), nullptr);
    EXPECT_EQ(product->productSettings(), nullptr);
    // The log says the user data was missing even though the old user type is kept.
    EXPECT_TRUE(logSince().contains("No user data found from the received message."));
    EXPECT_EQ(phase.received,
              (QStringList{"reservationsLoad", "reservationsSaved", "reservationsLoad"}));
}

// Without setSourceMonitors() there is no place for user type, target or product settings. The
// getters give null, the setters change nothing, and a read must still end with its signal.
TEST_F(ReservationMonitor, WithoutSourceMonitorsEverythingIsLoggedAndTheReadStillEnds) {
    EXPECT_EQ(reservation->userType(), nullptr);
    EXPECT_EQ(reservation->target(), nullptr);
    EXPECT_EQ(reservation->productSettings(), nullptr);
    // There are no settings for these two calls to change; they just have to return.
    reservation->setFace(Object::Product::ProductSettings::LOGO);
    reservation->setSettingsLock(true);

    // The reply is complete, so the three "not found" lines below come from the missing source
    // monitors and not from missing data.
    reply("vexa-reservation-read-task-request", kFullReservation);
    EXPECT_EQ(phase.received, QStringList{"reservationsLoad"});
    // The id is held by the reservation monitor itself, so it arrives without the others.
    EXPECT_EQ(reservation->userId(), "pupil-3");
    for (const char* text : {"No user data found from the received message.",
                             "No program data found from the received message.",
                             "No product data found from the received message."})
        EXPECT_TRUE(logSince().contains(text)) << text;
    // The user monitor exists and belongs to web, but the reservation monitor was not told of it,
    // so nothing reached it.
    EXPECT_EQ(user->userType(), nullptr);

    reservation->saveReservations();
    // target() is null here, and the save then leaves out the element where it might have sent an
    // empty one.
    EXPECT_TRUE(postedBody().firstChildElement("target").isNull());
}

// The phase double throws from inside the emitted signal. The exception travels back through the
// emit into the monitor, which must catch it, log its name and emit monitorError.
TEST_F(ReservationMonitor, ADeviceErrorInAReceiverBecomesAMonitorError) {
    reservation->setSourceMonitors(web.get());
    // Throws for each signal except monitorError; otherwise the report of the error would throw
    // again. received.last() is the current signal, because record() adds the name before it runs
    // the reaction.
    phase.reaction = [this] {
        if (phase.received.last() != "monitorError")
            throw Orvo::Exception::Access();
    };
    reply("vexa-reservation-read-task-request", kFullReservation);
    // The load signal was recorded before its receiver threw, so both names are there, in this
    // order.
    EXPECT_EQ(phase.received, (QStringList{"reservationsLoad", "monitorError"}));
    // The double starts with PHASE_RUNNING, so this value can only have come with the signal.
    EXPECT_EQ(phase.state, PHASE_ERROR);
    // The phase gets a text meant for the user; the name of the exception goes to the log.
    EXPECT_EQ(phase.message, uiText(9));
    reply("vexa-reservation-save-task-request", "<vexa-reservation-save-task-response/>");
    // Two signals from the read and two from the save make four, so the save path turns the
    // exception into an error in the same way.
    EXPECT_EQ(phase.received.size(), 4);
    EXPECT_EQ(phase.received.last(), "monitorError");

    const QString name = QString::fromLatin1(Orvo::Exception::Access().name());
    // Read and save each log a text of their own, and logSince() covers both replies.
    EXPECT_TRUE(logSince().contains(
        "Error in processing reservation read task response. Message: " + name));
    EXPECT_TRUE(logSince().contains(
        "Error in processing reservation save task response. Message: " + name));
    // What was applied before the receiver failed stays applied.
    EXPECT_TRUE(program->programInfo());

    // The user monitor's request name is foreign to the reservation monitor, so it emits nothing
    // and the count stays at four.
    reply("user-read-task-request", "<user-read-task-response/>");
    EXPECT_EQ(phase.received.size(), 4);
}

} // namespace
} // namespace MonitorTests
