// Pairing with a unit on the Grommet through the simulated device service:
// the listener's two calls (a first pairing with a session identifier, a
// later proof with the text the unit handed out) and the pairing thread
// with its report, its cancel and its end through an error.
#include "corvid/main/tests/mainfixture.h"

#include "corvid/presence/authenticator.h"
#include "corvid/ground/tests/printqstring.h"

#include <QSignalSpy>

namespace {

using MainTests::mainTestServed;
using PairingTest = MainTests::CorvidMainFixture;

const orvodsim::Bytes kPairingFinch = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60};

TEST_F(PairingTest, TheListenerPairsOnceAndProvesThePairingLater) {
    startService();
    startMain(1, false);
    plug(1, "Grommet");
    const Orvo::Monitor::Description finch = appear(1, kPairingFinch, "Finch", "FINCH-0001");
    ListenerExtension* listener = main->listener();

    // Empty texts never reach the service.
    const std::uint64_t frames = sim->framesReceived();
    QString password = QStringLiteral("kept");
    EXPECT_FALSE(listener->pair(finch, QString(), password));
    EXPECT_EQ(password, QStringLiteral("kept"));
    EXPECT_FALSE(listener->authenticateWithPassword(finch, QString()));
    EXPECT_EQ(sim->framesReceived(), frames);

    // The first pairing hands out the text the unit takes from now on.
    ASSERT_TRUE(listener->pair(finch, QStringLiteral("0417"), password));
    EXPECT_FALSE(password.isEmpty());
    EXPECT_NE(password, QStringLiteral("kept"));
    EXPECT_TRUE(sim->paired(kPairingFinch));
    EXPECT_TRUE(listener->authenticateWithPassword(finch, password));
    EXPECT_FALSE(listener->authenticateWithPassword(finch, password + QStringLiteral("x")));

    // A refusing unit: false, and no text.
    sim->refuseAuthentications(true);
    QString refused = QStringLiteral("kept");
    EXPECT_FALSE(listener->pair(finch, QStringLiteral("0418"), refused));
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_FALSE(listener->authenticateWithPassword(finch, password));
}

TEST_F(PairingTest, ThePairingThreadReportsOnceUnlessCancelledOrFailed) {
    startService();
    startMain(1, false);
    plug(1, "Grommet");
    const Orvo::Monitor::Description finch = appear(1, kPairingFinch, "Finch", "FINCH-0001");
    ListenerExtension* listener = main->listener();

    struct Case {
        const char* name;
        bool cancel;
        bool refuse;
        bool withoutAddress;
        int reports;
        bool result;
    };
    const Case cases[] = {
        {"accepted", false, false, false, 1, true},
        {"refused", false, true, false, 1, false},
        {"cancelled", true, false, false, 0, true},
        {"error", false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->refuseAuthentications(c.refuse);
        const Orvo::Monitor::Description description = c.withoutAddress ? Orvo::Monitor::Description() : finch;
        QObject owner;
        auto* pairing = new AuthenticatorExtension(listener, description, QStringLiteral("0042"), &owner);
        EXPECT_EQ(pairing->address(), description.address());
        QSignalSpy reported(pairing, &AuthenticatorExtension::SIGNAL_authenticated);
        QSignalSpy finished(pairing, &QThread::finished);
        if (c.cancel)
            pairing->SLOT_cancelAuthentication();
        pairing->start(QThread::InheritPriority);
        ASSERT_TRUE(mainTestServed([&] { return finished.count() == 1; }));
        pairing->wait();
        EXPECT_EQ(reported.count(), c.reports);
        EXPECT_EQ(pairing->result(), c.result);
        EXPECT_EQ(pairing->password().isEmpty(), !c.result);
        EXPECT_EQ(pairing->identifier(), QString::fromStdU16String(description.identifier()));
    }
}

} // namespace
