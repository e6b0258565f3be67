// The user monitor: its requests, the user data it holds, and the guard that
// turns a device-library exception thrown by the phase's reaction to a
// reply into monitorError.
#include "harness.h"

#include "corvid/web/monitor/usermonitor.h"
#include "corvid/web/soap/soapprovider.h"

#include "liborvo/height/height.h"
#include "liborvo/system/limit.h"
#include "liborvo/weight/weight.h"

namespace MonitorTests {
namespace {

using Corvid::Object::UserType;

std::unique_ptr<Corvid::User::SoapMonitor> userMonitor() {
    return std::make_unique<Corvid::User::SoapMonitor>(
        nullptr, "ESN-7", "Plover", "user-read-task-request", "user-read-task-response",
        "user-save-task-request", "user-save-task-response");
}

class User : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor = userMonitor();
        phase.listen(monitor.get(), SIGNAL(userTypeSaved()));
        phase.listen(monitor.get(), SIGNAL(userTypeLoaded()));
        phase.listen(monitor.get(), SIGNAL(monitorError(Corvid::SyncPhaseState, QString)));
        monitor->setProvider(provider.get());
    }

    std::unique_ptr<Corvid::User::SoapMonitor> monitor;
    PhaseDouble phase;
};

TEST_F(User, ReadAndSaveRepliesReplaceTheHeldUserData) {
    monitor->load();
    EXPECT_EQ(postedNames(), QStringList{"user-read-task-request"});
    // The read request carries the header's fields under its own element.
    const QDomElement body = postedBody();
    EXPECT_EQ(body.tagName(), "user-read-task-request");
    EXPECT_EQ(body.attribute("xmlns"), ns);
    EXPECT_TRUE(body.firstChildElement("corvid-params").isNull());
    EXPECT_EQ(body.firstChildElement("authentication").firstChildElement("esn").text(), "ESN-7");

    reply("user-read-task-request",
          "<user-read-task-response><weight>71.5</weight></user-read-task-response>");
    EXPECT_EQ(phase.received, QStringList{"userTypeLoaded"});
    ASSERT_NE(monitor->userType(), nullptr);
    EXPECT_DOUBLE_EQ(monitor->userType()->weight().value(), 71.5);

    // Fields the client does not know beside the user's (a newer
    // service's), also one holding values of user fields' names, are
    // passed over with what they hold.
    phase.received.clear();
    reply("user-read-task-request",
          "<user-read-task-response><x-revision>2</x-revision><weight>72</weight>"
          "<x-extra><note>1</note><weight>50</weight></x-extra></user-read-task-response>");
    EXPECT_EQ(phase.received, QStringList{"userTypeLoaded"});
    EXPECT_DOUBLE_EQ(monitor->userType()->weight().value(), 72.0);
    reply("user-read-task-request",
          "<user-read-task-response><weight>71.5</weight></user-read-task-response>");

    // A read reply that is not the user reply (empty, another element,
    // neither the header nor a user field: only fields of other names or a
    // user field of another namespace) is a failed read: it holds no user
    // data of the account, and what is held stays.
    const char* const foreign[] = {
        "<user-read-task-response/>",
        "<user-reed-task-response><weight>50</weight></user-reed-task-response>",
        "<user-read-task-response><wieght>50</wieght></user-read-task-response>",
        "<user-read-task-response><x-revision>2</x-revision></user-read-task-response>",
        "<user-read-task-response><x-extra><weight>50</weight></x-extra>"
        "</user-read-task-response>",
        "<user-read-task-response><v:weight xmlns:v=\"urn:vendor\">50</v:weight>"
        "</user-read-task-response>"};
    for (const char* body : foreign) {
        SCOPED_TRACE(body);
        phase.received.clear();
        reply("user-read-task-request", body);
        EXPECT_EQ(phase.received, QStringList{"monitorError"});
        EXPECT_EQ(phase.state, Corvid::PHASE_ERROR);
        EXPECT_DOUBLE_EQ(monitor->userType()->weight().value(), 71.5);
    }
    phase.received.clear();

    // A vendor's element that holds a value of a user field's name is no
    // field of the reply: it is passed over with what it holds, and the
    // header alone is an account that holds no user data.
    reply("user-read-task-request",
          "<user-read-task-response><v:corvid-params xmlns:v=\"urn:vendor\"><weight>50</weight>"
          "</v:corvid-params><corvid-params/></user-read-task-response>");
    EXPECT_EQ(phase.received, QStringList{"userTypeLoaded"});
    EXPECT_TRUE(monitor->userType()->weight().isNull());
    reply("user-read-task-request",
          "<user-read-task-response><weight>71.5</weight></user-read-task-response>");
    phase.received.clear();

    // The header without a user field, beside a newer service's field or
    // another namespace's elements or alone: an account that holds no user
    // data.
    for (const char* body :
         {"<user-read-task-response><corvid-params><language>fi</language></corvid-params>"
          "</user-read-task-response>",
          "<user-read-task-response><corvid-params><language>fi</language></corvid-params>"
          "<x-weight>50</x-weight><x-revision>2</x-revision></user-read-task-response>",
          "<user-read-task-response><{urn:v}corvid-params><revision>1</revision>"
          "</{urn:v}corvid-params><x:note>2</x:note><corvid-params/>"
          "</user-read-task-response>"}) {
        SCOPED_TRACE(body);
        reply("user-read-task-request", "<user-read-task-response><weight>71.5</weight>"
                                        "</user-read-task-response>");
        phase.received.clear();
        // What stripEnvelope makes of another namespace's element, which
        // no XML text can name.
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QByteArray(body).replace("{urn:v}", "v-")));
        for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            if (child.tagName().startsWith(QLatin1String("v-")))
                child.setTagName(QStringLiteral("{urn:v}") + child.tagName().mid(2));
        emit provider->SIGNAL_responseReady(QStringLiteral("user-read-task-request"), document);
        EXPECT_EQ(phase.received, QStringList{"userTypeLoaded"});
        EXPECT_TRUE(monitor->userType()->weight().isNull());
    }
    reply("user-read-task-request",
          "<user-read-task-response><weight>71.5</weight></user-read-task-response>");
    phase.received.clear();

    reply("user-save-task-request",
          "<user-save-task-response><weight>70</weight></user-save-task-response>");
    EXPECT_EQ(phase.received, QStringList{"userTypeSaved"});
    EXPECT_DOUBLE_EQ(monitor->userType()->weight().value(), 70.0);

    // Null keeps what is held; another object is held by copy.
    UserType* held = monitor->userType();
    monitor->setUserType(nullptr);
    EXPECT_EQ(monitor->userType(), held);
    UserType given;
    double weight = 60;
    given.setWeight(Corvid::Nullable<double>(&weight));
    monitor->setUserType(&given);
    EXPECT_NE(monitor->userType(), &given);
    EXPECT_DOUBLE_EQ(monitor->userType()->weight().value(), 60.0);
}

// The read reply as a service writes it, read as the transport reads it:
// the response element under a prefix (its children prefixed or not), the
// envelope under any prefix or none, reads as the plain reply does.
TEST_F(User, AReadReplyWithPrefixesReadsAsThePlainOne) {
    const QByteArray soap = "http://schemas.xmlsoap.org/soap/envelope/";
    const struct {
        const char* what;
        QByteArray reply;
    } forms[] = {
        {"plain",
         "<soapenv:Envelope xmlns:soapenv=\"" + soap + "\"><soapenv:Body>"
         "<user-read-task-response xmlns=\"urn:svc/\"><weight>71.5</weight><height>180"
         "</height></user-read-task-response></soapenv:Body></soapenv:Envelope>"},
        {"prefixed response, prefixed children",
         "<S:Envelope xmlns:S=\"" + soap + "\"><S:Body>"
         "<ns2:user-read-task-response xmlns:ns2=\"urn:svc/\"><ns2:weight>71.5</ns2:weight>"
         "<ns2:height>180</ns2:height></ns2:user-read-task-response></S:Body></S:Envelope>"},
        {"prefixed response, plain children",
         "<S:Envelope xmlns:S=\"" + soap + "\"><S:Body>"
         "<ns2:user-read-task-response xmlns:ns2=\"urn:svc/\"><weight>71.5</weight>"
         "<height>180</height></ns2:user-read-task-response></S:Body></S:Envelope>"},
        // Plain children under an envelope in the default namespace would be
        // SOAP's own: the service takes them out of it.
        {"envelope in the default namespace, plain children in none",
         "<Envelope xmlns=\"" + soap + "\"><Body>"
         "<ns2:user-read-task-response xmlns:ns2=\"urn:svc/\" xmlns=\"\"><weight>71.5</weight>"
         "<height>180</height></ns2:user-read-task-response></Body></Envelope>"},
        {"a newer service's field and a vendor's element beside the user's",
         "<S:Envelope xmlns:S=\"" + soap + "\"><S:Body>"
         "<user-read-task-response xmlns=\"urn:svc/\"><x-revision>2</x-revision>"
         "<weight>71.5</weight><v:height xmlns:v=\"urn:vendor\">1</v:height><height>180"
         "</height></user-read-task-response></S:Body></S:Envelope>"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        auto fresh = userMonitor();
        PhaseDouble reader;
        reader.listen(fresh.get(), SIGNAL(userTypeLoaded()));
        reader.listen(fresh.get(), SIGNAL(monitorError(Corvid::SyncPhaseState, QString)));
        fresh->setProvider(provider.get());
        fresh->load();
        QDomDocument document;
        ASSERT_EQ(SoapProvider::readReply(form.reply, QNetworkReply::NoError, document),
                  QNetworkReply::NoError);
        emit provider->SIGNAL_responseReady(QStringLiteral("user-read-task-request"), document);
        EXPECT_EQ(reader.received, QStringList{"userTypeLoaded"});
        ASSERT_NE(fresh->userType(), nullptr);
        EXPECT_DOUBLE_EQ(fresh->userType()->weight().value(), 71.5);
        EXPECT_DOUBLE_EQ(fresh->userType()->height().value(), 180.0);
    }
}

// Whatever the caller put there, the save carries the time of sending.
TEST_F(User, SaveStampsTheTimeOfSendingInUtc) {
    UserType user;
    user.setLastChange(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    monitor->save(user);
    monitor->save(user);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    EXPECT_EQ(postedNames(), (QStringList{"user-save-task-request", "user-save-task-request"}));
    const QString text = postedBody()
                             .firstChildElement("user-type")
                             .firstChildElement("last-change")
                             .text();
    const QDateTime sent = QDateTime::fromString(text, Qt::ISODate);
    ASSERT_TRUE(sent.isValid()) << text.toStdString();
    EXPECT_EQ(sent.timeSpec(), Qt::UTC) << text.toStdString();
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, after);
}

struct GuardCase {
    const char* what;
    std::function<void()> fail;
    Corvid::SyncPhaseState state;
    const char* readLog;
    const char* saveLog;
    bool range;
};

[[noreturn]] void heightOutOfRange() {
    using namespace Orvo::Height;
    throw Orvo::Exception::OutOfRange<Sample>(
        Sample(), Orvo::Limit<Sample>(Sample(Metric(90), Imperial(36)),
                                      Sample(Metric(212), Imperial(84))));
}

[[noreturn]] void weightOutOfRange() {
    using Orvo::Weight::Sample;
    throw Orvo::Exception::OutOfRange<Sample>(Sample(900.0),
                                              Orvo::Limit<Sample>(Sample(40.0), Sample(700.0)));
}

[[noreturn]] void otherRefusal() {
    throw Orvo::Exception::OutOfRange<int>(7, Orvo::Limit<int>(0, 5));
}

TEST_F(User, ExceptionsOfThePhaseReactionBecomeMonitorError) {
    const QString rangeMessage = QStringLiteral(
        "Problems in synchronization<p>The synchronized value exceeded the minimum/maximum value "
        "limit. Check the log for details.</p>");
    const GuardCase cases[] = {
        {"height", heightOutOfRange, Corvid::PHASE_DONE_WITH_ERROR,
         "Error in synchronizing user height. Value is out of range. Message: %0",
         "Error in synchronizing user height. Value is out of range. Message: %0", true},
        {"weight", weightOutOfRange, Corvid::PHASE_DONE_WITH_ERROR,
         "Error in synchronizing user weight. Value is out of range. Message: %0",
         "Error in synchronizing user weight. Value is out of range. Message: %0", true},
        {"other", otherRefusal, Corvid::PHASE_ERROR,
         "Error in processing user read task response. Message: %0",
         "Error in processing user save task response. Message: %0", false},
    };
    for (const GuardCase& c : cases) {
        for (const bool read : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (read ? " read" : " save"));
            PhaseDouble guarded;
            guarded.listen(monitor.get(), SIGNAL(userTypeSaved()));
            guarded.listen(monitor.get(), SIGNAL(userTypeLoaded()));
            guarded.listen(monitor.get(),
                           SIGNAL(monitorError(Corvid::SyncPhaseState, QString)));
            bool thrown = false;
            QString name;
            guarded.reaction = [&] {
                if (thrown)
                    return;
                thrown = true;
                try {
                    c.fail();
                } catch (const Orvo::Exception::Abstract& e) {
                    name = QString::fromLatin1(e.name());
                    throw;
                }
            };
            const QString logBefore = logSince();
            if (read)
                reply("user-read-task-request",
                      "<user-read-task-response><hr-max>250</hr-max></user-read-task-response>");
            else
                reply("user-save-task-request",
                      "<user-save-task-response><hr-max>250</hr-max></user-save-task-response>");
            EXPECT_EQ(guarded.received,
                      (QStringList{read ? "userTypeLoaded" : "userTypeSaved", "monitorError"}));
            EXPECT_EQ(guarded.state, c.state);
            EXPECT_EQ(guarded.message, c.range ? rangeMessage
                                               : QStringLiteral("Synchronization failed. Restart "
                                                                "Corvid and/or reconnect data "
                                                                "transfer unit and try again."));
            const QString line = QString::fromLatin1(read ? c.readLog : c.saveLog).arg(name);
            EXPECT_TRUE(logSince().mid(logBefore.size()).contains("  " + line + "\n"))
                << line.toStdString();
            // The reply's user data stays held.
            ASSERT_NE(monitor->userType(), nullptr);
            EXPECT_EQ(monitor->userType()->hrMax().value(), 250);
            QObject::disconnect(monitor.get(), nullptr, &guarded, nullptr);
        }
    }
}

} // namespace
} // namespace MonitorTests
