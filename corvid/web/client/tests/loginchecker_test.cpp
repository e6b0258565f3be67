// The login check against the test web service: an accepted account, a
// rejected one, other faults, faults that the activity service passes on,
// and one provider for every check of a checker.
#include "corvid/web/client/tests/support.h"

#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/loginchecker.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace ClientTests;
using SoapServer::Reply;
using SoapServer::Server;

// Runs a LoginChecker against the test web service and compares everything it reports with an
// expected list. SetUp() turns both of the checker's signals into strings in results: "success",
// or the five arguments of a connection error joined by "|". check() starts one login, waits for
// the first report and returns the list, so a test sees which signals came, how often and in what
// order. The tests also read the requests the server received and the log.
class LoginCheckerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        QObject::connect(&checker, &LoginChecker::SIGNAL_loginSuccessful,
                         [this] { results.append(QStringLiteral("success")); });
        QObject::connect(&checker, &LoginChecker::SIGNAL_connectionError,
                         [this](Corvid::CVCommand command, Corvid::SyncPhaseState state,
                                const QString& message, const QString& header,
                                const QString& detail) {
                             // The three texts go in with one arg() call, which replaces their
                             // places in a single pass: a "%4" inside a message stays as it is.
                             results.append(QStringLiteral("%1|%2|%3|%4|%5")
                                                .arg(int(command))
                                                .arg(int(state))
                                                .arg(message, header, detail));
                         });
    }

    // Checks once and returns what the checker reported.
    QStringList check(const QString& mail, const QString& secret) {
        // Without this, a second check in the same test would find the earlier report and stop
        // waiting at once.
        results.clear();
        checker.checkLogin(QStringLiteral("ESN7"), QStringLiteral("Ibis"), mail, secret);
        EXPECT_TRUE(waitUntil([this] { return !results.isEmpty(); }));
        // Delivers what is still queued after the first report, so that a second signal for the
        // same login lands in the list and fails the comparison.
        QCoreApplication::processEvents();
        return results;
    }

    LoginChecker checker;
    QStringList results;
};

TEST_F(LoginCheckerTest, AnAcceptedAccountLogsInOnceWithTheGivenCredentials) {
    // The stored login is another account: the given one replaces it.
    AppSettings::setSessionCredentials(QStringLiteral("other@example.com"),
                                       QStringLiteral("other"));
    EXPECT_EQ(check(email, password), QStringList{QStringLiteral("success")});
    const QByteArray body = server.requests().at(0).body;
    EXPECT_TRUE(body.contains("<email>ann@example.com</email>"));
    EXPECT_TRUE(body.contains("<esn>ESN7</esn>"));
    EXPECT_TRUE(body.contains("<wrist-unit-name>Ibis</wrist-unit-name>"));
    EXPECT_TRUE(body.contains("<client-check-task-request xmlns=\"" + ns.toUtf8() + "\">"));
    EXPECT_EQ(server.requests().at(0).header("SOAPAction"),
              (ns + QStringLiteral("ClientCheckTask")).toUtf8());

    // A second check reuses the provider.
    EXPECT_EQ(check(email, password), QStringList{QStringLiteral("success")});
    // The provider is a child object of the checker; a second check that made another would leave
    // two here.
    EXPECT_EQ(checker.findChildren<DataTransferProvider*>().size(), 1);
    EXPECT_FALSE(log().contains(password));
}

TEST_F(LoginCheckerTest, RejectionsAndFaultsNeverReadAsALogin) {
    const QString readProblem = QStringLiteral(
        "Problems reading the sent data.<br>Try again. If the problem persists, contact "
        "support@corvid.example.");
    // Qt's own error text names the requested URL where "__" stands here.
    const QString replied = QStringLiteral(
        "More information: Error transferring __ - server replied: Internal Server Error");
    struct Case {
        const char* what;
        int serviceMode;
        QByteArray fault; // empty: no scripted reply
        QString password;
        QString expected;
    };
    // An error without header and detail ends in "||". For the passed-on fault, arg() gives
    // "0|5|", readProblem, "|Synchronization message: Student not found|" and then replied. Only
    // the wrong password is expected with command 1.
    const Case cases[] = {
        {"wrong password", 0, QByteArray(), QStringLiteral("wrong"),
         QStringLiteral("1|5|Incorrect username or password. Try again.||")},
        {"old client", 0, "Unsupported client operating system", password,
         QStringLiteral("0|5|Unsupported operating system. Install the correct version of "
                        "Corvid for this operating system or try synchronizing with a "
                        "supported system.||")},
        {"passed-on fault", 1, "Student not found", password,
         QStringLiteral("0|5|%1|Synchronization message: Student not found|%2")
             .arg(readProblem, replied)},
        {"fault in training service", 0, "Student not found", password,
         QStringLiteral("0|5|%1|Synchronization message: Student not found|%2")
             .arg(readProblem, replied)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, as the third one's mode 1 would otherwise still hold in the fourth.
        AppSettings::setServiceMode(c.serviceMode);
        if (!c.fault.isEmpty())
            server.enqueue(Reply{500, Server::fault(c.fault), false, 0});
        EXPECT_EQ(check(email, c.password), QStringList{c.expected});
    }
}

} // namespace
