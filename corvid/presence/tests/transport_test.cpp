// The web client against the test web service: the exact envelope and
// headers, the normal reply, every fault and error path as exact (command,
// state, texts), the reply timer with a late reply, the server data going
// with exactly one request, clock writes on a fake watch, and the endpoint
// and proxy settings.
#include "corvid/web/client/tests/support.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/web/monitor/exercisemonitor.h"
#include "corvid/web/monitor/usermonitor.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/xmlhandler.h"

#include "liborvo/clock/watch.h"
#include "liborvo/connection/exception.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using SoapServer::Reply;
using SoapServer::Server;

using namespace ClientTests;

// The source texts the user sees, written out here so a changed catalogue
// fails a test.
const QString noConnection =
    QStringLiteral("No connection to the server; please check your network settings.");
const QString wrongLogin = QStringLiteral("Incorrect username or password. Try again.");
const QString unsupportedOs = QStringLiteral(
    "Unsupported operating system. Install the correct version of Corvid for this operating "
    "system or try synchronizing with a supported system.");
// The markup in this text, such as the br tag, is compared as raw characters, so the expectation
// has to hold it exactly as the provider emits it. The text belongs to replies that were
// recognised as a SOAP fault but match none of the specially handled fault texts; the faultstring
// then goes into the header argument.
const QString readProblem = QStringLiteral(
    "Problems reading the sent data.<br>Try again. If the problem persists, contact "
    "support@corvid.example.");
// Expected wherever a reply cannot be taken as an answer to the request: broken XML, an empty
// body, a wrong namespace, a field its class cannot read, or a reply over the size limit. The
// detail argument tells these causes apart, not this text.
const QString serverError = QStringLiteral(
    "The server reported an error. Please try again later. If the problem persists, please "
    "report the error id to HelpDesk.");
// Expected for statuses 503 and 429 whatever the body holds, and for the service's own unavailable
// page under 200 or 500.
const QString busy = QStringLiteral(
    "The server is temporarily unavailable due to maintenance downtime or excessive load. "
    "Please try again later.");
// Expected for a 5xx status other than 503 whose body is neither a SOAP 1.1 fault nor the
// unavailable page. It differs from noConnection because the server was reached.
const QString serverFailed =
    QStringLiteral("The server answered with an error. Please try again later.");

// Builds the header text of a failed connection. The marker %1 stands twice in the text, and
// QString::arg replaces each occurrence of the lowest marker, so the single call fills both. The
// entities stay undecoded, since the signal's raw string is compared.
QString couldNotConnect(const QString& host) {
    return QStringLiteral(
               "Corvid could not connect to %1. This can be caused by network outages or "
               "incorrect network configuration in Corvid. Check that you can access %1 with "
               "your web browsers. If you have installed Corvid in a different location than "
               "you are currently in, check that Corvid&apos;s network configuration matches "
               "your browser&apos;s network configuration. Change Corvid&apos;s network "
               "configuration by right-clicking the Corvid icon on the taskbar and selecting "
               "Corvid settings &gt; Network Settings.")
        .arg(host);
}

// One signal of the provider.
struct Outcome {
    // Tells which half of the struct counts. When true, request, root and the documents are filled
    // and command and state keep their defaults; when false, it is the other way round.
    // expectSame() branches on the expected value of this flag.
    bool ready = false;
    QString request;
    QString root; // the reply document's root element
    QByteArray document; // the reply document, written out
    // The same without the elements of other namespaces, and their names
    // (in document order) with what they hold, written out.
    QByteArray serviceDocument;
    // One entry for each removed element in the form "tag=content", for example
    // "{urn:vendor:ext}item=9". takeForeignElements() fills it while it strips the copy behind
    // serviceDocument.
    QStringList foreign;
    // Starts at -1 because 0 is a real command and a real state in these tests, as in error(0, 0,
    // ...) for the waiting message. An outcome whose numbers were never set therefore cannot pass
    // for such an error.
    int command = -1;
    int state = -1;
    QString message;
    QString header;
    QString detail;
};

// Lets a failed assertion print an outcome in readable form, through the "<< actual" in
// expectSame() and the "<< got[0]" in the tests. A ready outcome shows just its request and root;
// the documents and foreign elements are left out.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    if (o.ready)
        return out << "ready(" << o.request.toStdString() << ", " << o.root.toStdString() << ")";
    return out << "error(" << o.command << ", " << o.state << ", \"" << o.message.toStdString()
               << "\", \"" << o.header.toStdString() << "\", \"" << o.detail.toStdString()
               << "\")";
}

// The request name is fixed to the one post() uses, so this expectation fits exchanges made
// through post(). A test that posts under other names has to compare the fields itself, as the
// test of the superseded request does.
Outcome ready(const QString& root) {
    Outcome o;
    o.ready = true;
    o.request = QStringLiteral("client-check-task-request");
    o.root = root;
    return o;
}

// Serves both sides of a comparison: the tests build expectations with it, and the error handler
// in makeProvider() builds the recorded outcome. Header and detail may be left out, because Qt
// treats a null QString as equal to an empty one.
Outcome error(int command, int state, const QString& message, const QString& header = QString(),
              const QString& detail = QString()) {
    Outcome o;
    o.command = command;
    o.state = state;
    o.message = message;
    o.header = header;
    o.detail = detail;
    return o;
}

// Compares just the fields that the expected kind of outcome fills. For a ready outcome it returns
// after request and root, since the error fields hold nothing but defaults there. The document
// contents are not compared, so a test that cares about them has to check them on its own.
void expectSame(const Outcome& actual, const Outcome& expected) {
    EXPECT_EQ(actual.ready, expected.ready) << actual;
    if (expected.ready) {
        EXPECT_EQ(actual.request, expected.request);
        EXPECT_EQ(actual.root, expected.root);
        return;
    }
    EXPECT_EQ(actual.command, expected.command) << actual;
    EXPECT_EQ(actual.state, expected.state) << actual;
    EXPECT_EQ(actual.message, expected.message) << actual;
    EXPECT_EQ(actual.header, expected.header) << actual;
    EXPECT_EQ(actual.detail, expected.detail) << actual;
}

// A training computer with a clock, recording what is written to it.
class FakeWatch : public Orvo::Clock::Watch {
public:
    // Stays empty until a clock write succeeds, which lets a test tell "not written" from any
    // written time. It keeps its value between replies, so a test must reset it before checking
    // that a later reply wrote nothing.
    std::optional<Orvo::DateTime> written;
    std::optional<Orvo::Clock::System> system12or24;
    // Makes the clock write throw before anything is recorded, so `written` still holds the value
    // from before. The write of the 12 or 24 hour system does not look at this flag.
    bool failWithConnection = false;

    // There is no device behind this watch, so code that asks for the connection meets the same
    // exception as with a unit that is gone, instead of a reference to nothing.
    Orvo::Connection::Abstract& connection() const override { throw Orvo::Connection::Offline(); }
    long long state() const override { return 0; }
    std::uint64_t session() const override { return 0; }
    const Orvo::Monitor::Info& info() const override { return m_info; }
    const Orvo::Optional<std::vector<unsigned char>>& address() const override {
        return m_address;
    }
    const Orvo::Optional<std::u16string>& identifier() const override { return m_identifier; }

    void mode(Mode) override {}
    const Orvo::Enum<Mode>& mode() override { return m_mode; }
    // Together with system() this is the part of the interface whose writes are recorded; the
    // setters for mode, dual time, first day, format and alarms accept their value and drop it.
    void datetime(const Orvo::DateTime& datetime) override {
        if (failWithConnection)
            throw Orvo::Connection::Offline();
        written = datetime;
    }
    const Orvo::Limited<Orvo::DateTime>& datetime() override { return m_datetime; }
    void dualtime(long long) override {}
    const Orvo::Limited<long long>& dualtime() override { return m_dualtime; }
    void system(Orvo::Clock::System system) override { system12or24 = system; }
    const Orvo::Enum<Orvo::Clock::System>& system() override { return m_system; }
    void firstday(Orvo::DayOfWeek) override {}
    const Orvo::Enum<Orvo::DayOfWeek>& firstday() override { return m_firstday; }
    void format(const Orvo::Clock::Format&) override {}
    const Orvo::Clock::Format& format() override { return m_format; }
    unsigned int alarms() override { return 0; }
    void alarm(unsigned int, const Orvo::Clock::Alarm&) override {}
    const Orvo::Clock::Alarm& alarm(unsigned int) override { return m_alarm; }

private:
    // The getters above return references, so each value needs a member that lives as long as the
    // watch. Recorded writes do not change these members: after a write, datetime() and system()
    // still return the values from construction.
    Orvo::Monitor::Info m_info{u"model", u"name", u"serial", 1};
    Orvo::Optional<std::vector<unsigned char>> m_address;
    Orvo::Optional<std::u16string> m_identifier;
    Orvo::Enum<Mode> m_mode;
    Orvo::Limited<Orvo::DateTime> m_datetime;
    Orvo::Limited<long long> m_dualtime{1, Orvo::Limit<long long>(0, 1)};
    Orvo::Enum<Orvo::Clock::System> m_system;
    Orvo::Enum<Orvo::DayOfWeek> m_firstday;
    Orvo::Clock::Format m_format;
    Orvo::Clock::Alarm m_alarm;
};

// Takes the elements of other namespaces (named in Clark notation or with
// an undeclared prefix) out from below `parent`, noting each name with what
// it holds.
void takeForeignElements(QDomElement parent, QStringList& foreign) {
    // The loop has no step expression of its own, because the current element may be taken out of
    // the tree in the body. `parent` is passed by value, but a QDomElement is a handle to a shared
    // node, so removals change the caller's document.
    for (QDomElement child = parent.firstChildElement(); !child.isNull();) {
        // Fetched before the element can be removed. Once removeChild() has detached it, the
        // element no longer has a sibling, and the walk would end at the first foreign element.
        const QDomElement next = child.nextSiblingElement();
        const QString tag = child.tagName();
        // The prefix test relies on the reader having already dropped the prefixes of the
        // service's own namespace. Just the children are looked at, so a root such as
        // "soapenv:Fault" is not taken for a foreign element.
        if (tag.startsWith(QLatin1Char('{')) || tag.contains(QLatin1Char(':'))) {
            QString content;
            QTextStream stream(&content);
            for (QDomNode node = child.firstChild(); !node.isNull(); node = node.nextSibling())
                node.save(stream, -1);
            // The content was saved with indent -1, which makes Qt add no white space, so it can
            // be compared as text. A vendor element holding "v" and a nested b element gives
            // "{urn:vendor:ext}client-name=v<b>w</b>".
            foreign << tag + QLatin1Char('=') + content;
            parent.removeChild(child);
        } else {
            // The walk goes down only into elements that stay. What lies inside a foreign element
            // is part of that element's content and gets no entry of its own.
            takeForeignElements(child, foreign);
        }
        child = next;
    }
}

// Each provider made here records into the one `outcomes` list through handlers that capture
// `this`. A provider must therefore not outlive the fixture, and with two providers in one test
// their signals are mixed in that list. The tests hold their providers as locals, which end before
// the fixture does.
class WebClientTest : public ServiceTest {
protected:
    // A provider whose signals are recorded in `outcomes`.
    std::unique_ptr<DataTransferProvider> makeProvider(HRMLocal* local = nullptr) {
        // `local` stands for the training computer that clock settings and server data in a reply
        // are meant for. Left null, the provider works as the login check does, and server data in
        // a reply is not kept.
        auto provider = std::make_unique<DataTransferProvider>(&model(), nullptr, local);
        // No receiver object is given, so the handler runs directly inside the emitting call and
        // the connection ends with the provider. The outcome is thus recorded in the exact order
        // of the signals.
        QObject::connect(provider.get(), &DataTransferProvider::SIGNAL_responseReady,
                         [this](const QString& request, const QDomDocument& response) {
                             Outcome o;
                             o.ready = true;
                             o.request = request;
                             o.root = response.documentElement().tagName();
                             o.document = response.toByteArray(1);
                             // A QDomDocument copy shares its nodes with the original, so only a
                             // deep clone may be stripped. Without it, taking out the foreign
                             // elements would also change the document that the provider passed
                             // along. `document` keeps the unstripped form, and both are written
                             // with the same indent so that they can be compared.
                             const QDomDocument service = response.cloneNode(true).toDocument();
                             takeForeignElements(service.documentElement(), o.foreign);
                             o.serviceDocument = service.toByteArray(1);
                             outcomes.push_back(o);
                         });
        // The enums are turned into plain numbers here, so the tables below can state command and
        // state as integers, such as (1, 5) for a wrong login.
        QObject::connect(provider.get(), &DataTransferProvider::SIGNAL_connectionError,
                         [this](Corvid::CVCommand command, Corvid::SyncPhaseState state,
                                const QString& message, const QString& header,
                                const QString& detail) {
                             outcomes.push_back(
                                 error(int(command), int(state), message, header, detail));
                         });
        return provider;
    }

    // Builds a complete request body afresh on each call, with the header made for `esn`. Since
    // post() calls it just before sending, data that the header picks up, such as the server data
    // of the previous reply, comes from the moment of the post.
    QDomDocument clientCheckBody(const QString& esn = QStringLiteral("ESN1")) {
        Corvid::Soap::Requests::ClientCheckTaskRequest request;
        std::unique_ptr<Corvid::Object::CorvidParams> header(
            Common::createCorvidParams(esn, QStringLiteral("Ibis")));
        request.setCorvidParams(*header);
        request.setClientData(Common::createClientData());
        QDomDocument body;
        const Transform::CaseDashNamingPolicy policy;
        // The namespace is passed as a ready attribute, so the request element is written in the
        // service's namespace `ns`. The SOAPAction header is built from the same namespace plus
        // the operation name.
        XMLhandler().createElementFromObject(&request, body, model(), policy,
                                             QStringLiteral("xmlns=%1").arg(ns));
        return body;
    }

    // Posts a client check; `byClass`: with the class its reply is read
    // into, as the version monitor posts it (the login check has none).
    void post(DataTransferProvider& provider, bool byClass = false) {
        // The class descriptor decides how strictly the reply is read. With it, a client-name in
        // the types namespace makes the reply no answer; without it, the same reply passes as
        // ready, because nothing is read out of it.
        QDomDocument body = clientCheckBody();
        provider.executeRequest(
            QStringLiteral("client-check-task-request"),
            provider.soapNamespace() + QStringLiteral("ClientCheckTask"), body, false,
            byClass ? model().descriptor("Corvid::Soap::Requests::ClientCheckTaskResponse") : 0);
    }

    // Posts once and returns the signals of the reply.
    std::vector<Outcome> exchange(DataTransferProvider& provider, size_t expected = 1,
                                  bool byClass = false) {
        // Cleared before the post, so the returned list holds the signals of this exchange and
        // none from earlier ones.
        outcomes.clear();
        post(provider, byClass);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. After a time-out the function still returns, possibly with too few outcomes,
        // which is why callers assert the size before they index the result.
        EXPECT_TRUE(waitUntil([&] { return outcomes.size() >= expected; }));
        // Nothing more follows from the same reply.
        QCoreApplication::processEvents();
        return outcomes;
    }

    // Signals in the order in which they were emitted. Tests that do not go through exchange()
    // must clear it themselves before they post.
    std::vector<Outcome> outcomes;
};

// Compares the request byte for byte with an envelope written out by hand, and then checks the log
// lines that belong to it. No reply is queued, so the server gives its normal answer.
TEST_F(WebClientTest, PostsTheExactEnvelopeAndHeadersAndPassesTheReplyOn) {
    auto provider = makeProvider();
    // This body is built separately from the one post() sends. The comparison below holds only
    // while two builds in a row give the same bytes, so nothing that changes from call to call may
    // enter the body.
    QDomDocument body = clientCheckBody();
    // The space before the closing bracket of the Envelope tag and the missing line break after
    // the declaration are part of what is sent. The body goes in between as written with indent 1,
    // with nothing added around it.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ><soapenv:Body>" +
        body.toByteArray(1) + "</soapenv:Body></soapenv:Envelope>";

    const std::vector<Outcome> got = exchange(*provider);
    ASSERT_EQ(got.size(), 1u);
    expectSame(got[0], ready(QStringLiteral("client-check-task-response")));

    const QList<SoapServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const SoapServer::Request& request = requests[0];
    EXPECT_EQ(request.requestLine, QByteArray("POST /Corvid2/services/CorvidSOAP HTTP/1.1"));
    EXPECT_EQ(request.body, expected);
    // Our four headers come first and in this order.
    ASSERT_GE(request.headers.size(), 4);
    // Host is the endpoint without its scheme but with the port, which the test server chooses.
    // Content-Length counts the whole envelope, not just the body document.
    const QList<QPair<QByteArray, QByteArray>> want = {
        {"Host", QStringLiteral("127.0.0.1:%1").arg(server.port()).toLatin1()},
        {"Content-Type", "text/xml; charset=utf-8"},
        {"SOAPAction", (ns + QStringLiteral("ClientCheckTask")).toLatin1()},
        {"Content-Length", QByteArray::number(expected.size())},
    };
    // Just these four positions are compared. Headers that Qt adds after them may be there and may
    // change, which is why the size check above asks for at least four.
    for (int i = 0; i < want.size(); ++i) {
        EXPECT_EQ(request.headers[i].first, want[i].first);
        EXPECT_EQ(request.headers[i].second, want[i].second);
    }

    // The size in the log counts the body document alone, so it is smaller than the Content-Length
    // checked above by the length of the envelope text around it.
    const QString written = log();
    EXPECT_TRUE(written.contains(
        QStringLiteral("  \tSending request client-check-task-request request to server. "
                       "Request size %1.")
            .arg(body.toByteArray(1).size())));
    EXPECT_TRUE(written.contains(
        QStringLiteral("  \tReading response to request client-check-task-request from server.")));
    EXPECT_FALSE(written.contains(password));
    EXPECT_FALSE(written.contains(email));
}

// Runs one table row after another against the test server: queue the reply, post, then check that
// exactly one signal came, that it is the expected one, and how many requests the server saw. A
// new kind of reply needs just a new row.
TEST_F(WebClientTest, EveryFaultAndErrorReplyEndsAsExactlyOneOutcome) {
    const QString more = QStringLiteral("More information: ");
    const QString host = QStringLiteral("127.0.0.1");
    const QByteArray response =
        serviceAnswer("client-check-task-response", "<client-name>c</client-name>");
    // The same answer in an envelope of SOAP 1.2's namespace. The client takes envelopes of the
    // SOAP 1.1 namespace, so this is no answer under 200 and a failed service under 500.
    const QByteArray soap12 =
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>" +
        response + "</env:Body></env:Envelope>";
    const QByteArray unavailable = Server::unavailablePage();
    // Qt's texts for the statuses, with the endpoint masked.
    const QString replied = more + QStringLiteral("Error transferring __ - server replied: %1");
    struct Case {
        const char* what;
        // Chooses the service the client believes it talks to: 0 is the training service and 1 the
        // activity service in the rows below. The same fault text can end differently under each.
        int serviceMode;
        // The members are, in order, the HTTP status, the body, whether the reply is held back
        // until release(), and a byte count that is 0 for an ordinary reply and set for the
        // oversized and cut-short ones.
        Reply reply;
        Outcome expected;
        // A reply without a readable answer fails the request; a request
        // that may be sent twice goes once more and meets it again.
        bool twice = false;
        // Posted with the class its reply is read into.
        bool byClass = false;
    };
    // A namespace that starts with the service's own but is not equal to it. Rows using it show
    // that namespaces are compared whole and not by their beginning.
    const QByteArray types = ns.toUtf8() + "types";
    // The detail text shows which path a row took. A reply that is no answer under 200 gives this
    // one, a fault or busy page under 200 gives "Unknown error", and an HTTP error status gives
    // the "server replied" text with the reason phrase.
    const QString corrupted = more + QStringLiteral("Data corrupted");
    // Rows near each other show which rule wins. 503 and 429 end as busy even with a fault in the
    // body, while a fault under 200, 500 or 502 is reported by its faultstring. "Student not
    // found" is an error in mode 0 but is passed on as a soapenv:Fault document in mode 1; with
    // "user not found" in the same text, mode 1 still gives the wrong login. Fault texts are
    // matched with case, so "User Not Found" is an unknown fault.
    const Case cases[] = {
        {"wrong account", 0, Reply{500, Server::fault("user not found"), false, 0},
         error(1, 5, wrongLogin)},
        {"row 1 wins over row 5", 1,
         Reply{500, Server::fault("Student not found, user not found"), false, 0},
         error(1, 5, wrongLogin)},
        {"old client", 0,
         Reply{500, Server::fault("x: Unsupported client operating system"), false, 0},
         error(0, 5, unsupportedOs)},
        {"student fault, training service", 0,
         Reply{500, Server::fault("Student not found"), false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: Student not found"),
               replied.arg(QStringLiteral("Internal Server Error")))},
        {"student fault, activity service", 1,
         Reply{500, Server::fault("Student not found"), false, 0},
         ready(QStringLiteral("soapenv:Fault"))},
        {"log exists, activity service", 1,
         Reply{500, Server::fault("Vexa activity log already exists for this date"), false, 0},
         ready(QStringLiteral("soapenv:Fault"))},
        {"no labels, activity service", 1,
         Reply{500, Server::fault("No monitor labels found"), false, 0},
         error(0, 5,
               QStringLiteral("No monitor available from %1. Go to Products -page in %1 to add "
                              "and teach new monitors to the system.")
                   .arg(host))},
        {"no labels, training service", 0,
         Reply{500, Server::fault("No monitor labels found"), false, 0},
         error(0, 5, readProblem,
               QStringLiteral("Synchronization message: No monitor labels found"),
               replied.arg(QStringLiteral("Internal Server Error")))},
        {"insert, activity service", 1, Reply{500, Server::fault("could not insert"), false, 0},
         ready(QStringLiteral("soapenv:Fault"))},
        {"free monitor, activity service", 1,
         Reply{500, Server::fault("No free monitor found"), false, 0},
         ready(QStringLiteral("soapenv:Fault"))},
        {"esn, activity service", 1,
         Reply{500, Server::fault("MonitorName not found with esn"), false, 0},
         ready(QStringLiteral("soapenv:Fault"))},
        {"case matters", 0, Reply{500, Server::fault("User Not Found"), false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: User Not Found"),
               replied.arg(QStringLiteral("Internal Server Error")))},
        {"fault without faultstring", 0,
         Reply{500, Server::envelope("<soapenv:Fault><faultcode>c</faultcode></soapenv:Fault>"),
               false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: "),
               replied.arg(QStringLiteral("Internal Server Error")))},
        {"unprefixed fault with 500", 0, Reply{500, Server::fault("boom", false), false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: boom"),
               replied.arg(QStringLiteral("Internal Server Error")))},
        {"unprefixed fault with 200", 0, Reply{200, Server::fault("boom", false), false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: boom"),
               more + QStringLiteral("Unknown error"))},
        {"fault under another prefix", 0,
         Reply{200,
               Server::envelope("<SOAP-ENV:Fault><faultstring>boom</faultstring>"
                                "</SOAP-ENV:Fault>",
                                "SOAP-ENV"),
               false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: boom"),
               more + QStringLiteral("Unknown error"))},
        {"a Fault outside SOAP's namespace answers nothing", 0,
         Reply{200, Server::envelope("<Fault><faultstring>boom</faultstring></Fault>"), false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"prefixed fault with 200", 0, Reply{200, Server::fault("boom"), false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: boom"),
               more + QStringLiteral("Unknown error"))},
        {"unavailable page with 503", 0, Reply{503, Server::unavailablePage(), false, 0},
         error(0, 5, busy, QString(), replied.arg(QStringLiteral("Service Unavailable")))},
        {"503 with a fault", 0, Reply{503, Server::fault("later"), false, 0},
         error(0, 5, busy, QString(), replied.arg(QStringLiteral("Service Unavailable")))},
        {"429", 0, Reply{429, "<html><body>slow down</body></html>", false, 0},
         error(0, 5, busy, QString(), replied.arg(QStringLiteral("Too Many Requests")))},
        // Only a reply that is no SOAP answer can be the service's page; an
        // answer may say the words as a text of its own.
        {"unavailable text inside an answer", 0,
         Reply{200,
               Server::envelope(serviceAnswer(
                   "client-check-task-response",
                   "<client-name>Service Temporarily Unavailable</client-name>")),
               false, 0},
         ready(QStringLiteral("client-check-task-response"))},
        {"unavailable page under 200", 0, Reply{200, unavailable, false, 0},
         error(0, 5, busy, QString(), more + QStringLiteral("Unknown error"))},
        {"unavailable page under 500", 0, Reply{500, unavailable, false, 0},
         error(0, 5, busy, QString(), replied.arg(QStringLiteral("Internal Server Error")))},
        // A 5xx without a fault: the service answered, the network is not to
        // blame; a read is not sent again.
        {"500 with an HTML page", 0, Reply{500, "<html><body>oops</body></html>", false, 0},
         error(0, 5, serverFailed, QString(), replied.arg(QStringLiteral("Internal Server Error")))},
        {"500 with a SOAP 1.2 envelope", 0, Reply{500, soap12, false, 0},
         error(0, 5, serverFailed, QString(), replied.arg(QStringLiteral("Internal Server Error")))},
        {"500 without a body", 0, Reply{500, QByteArray(), false, 0},
         error(0, 5, serverFailed, QString(), replied.arg(QStringLiteral("Internal Server Error")))},
        {"502 with an answer", 0, Reply{502, Server::envelope(response), false, 0},
         error(0, 5, serverFailed, QString(), replied.arg(QStringLiteral("Bad Gateway")))},
        {"502 with a fault", 0, Reply{502, Server::fault("boom"), false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: boom"),
               replied.arg(QStringLiteral("Bad Gateway")))},
        {"a SOAP 1.2 envelope under 200", 0, Reply{200, soap12, false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        // The answer's name in another namespace is another element.
        {"the answer in another namespace", 0,
         Reply{200,
               Server::envelope("<client-check-task-response xmlns=\"" + ns.toUtf8() +
                                "v2/\"><client-name>c</client-name>"
                                "</client-check-task-response>"),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"the answer in no namespace", 0,
         Reply{200,
               Server::envelope("<client-check-task-response><client-name>c</client-name>"
                                "</client-check-task-response>"),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"the answer under a prefix declared nowhere", 0,
         Reply{200, Server::envelope("<ns2:client-check-task-response/>"), false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        // A fault anywhere in the body makes the reply a fault.
        {"a fault inside the answer", 0,
         Reply{200,
               Server::envelope(serviceAnswer(
                   "client-check-task-response",
                   "<soapenv:Fault><faultstring>inner</faultstring></soapenv:Fault>")),
               false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: inner"),
               more + QStringLiteral("Unknown error"))},
        {"a fault deep inside the answer, under a prefix of its own", 0,
         Reply{200,
               Server::envelope(serviceAnswer(
                   "client-check-task-response",
                   "<client-name><e:Fault xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                   "<faultstring>deep</faultstring></e:Fault></client-name>")),
               false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: deep"),
               more + QStringLiteral("Unknown error"))},
        {"a fault inside a vendor's element of the answer", 0,
         Reply{200,
               Server::envelope(serviceAnswer(
                   "client-check-task-response",
                   "<x:note xmlns:x=\"urn:vendor:ext\"><soapenv:Fault><faultstring>vendor"
                   "</faultstring></soapenv:Fault></x:note>")),
               false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: vendor"),
               more + QStringLiteral("Unknown error"))},
        {"a fault after the answer", 0,
         Reply{200,
               Server::envelope(response + "<soapenv:Fault><faultstring>after</faultstring>"
                                           "</soapenv:Fault>"),
               false, 0},
         error(0, 5, readProblem, QStringLiteral("Synchronization message: after"),
               more + QStringLiteral("Unknown error"))},
        {"404 with a reply", 0, Reply{404, Server::envelope(response), false, 0},
         error(0, 5, QStringLiteral("Synchronization failed. Restart Corvid and/or reconnect data "
                                    "transfer unit and try again."), QString(), replied.arg(QStringLiteral("Not Found")))},
        {"404 without a reply", 0, Reply{404, QByteArray(), false, 0},
         error(0, 5, serverError, QString(), replied.arg(QStringLiteral("Not Found")))},
        {"empty 200", 0, Reply{200, QByteArray(), false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"broken reply", 0, Reply{200, Server::envelope(response).left(120), false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"no envelope", 0, Reply{200, response, false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"an envelope outside SOAP's namespace", 0,
         Reply{200,
               "<soapenv:Envelope xmlns:soapenv=\"urn:other\"><soapenv:Body>" + response +
                   "</soapenv:Body></soapenv:Envelope>",
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"empty body", 0, Reply{200, Server::envelope(QByteArray()), false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"no declaration", 0, Reply{200, Server::envelope(response, "soapenv", false), false, 0},
         ready(QStringLiteral("client-check-task-response"))},
        {"another prefix", 0, Reply{200, Server::envelope(response, "SOAP-ENV"), false, 0},
         ready(QStringLiteral("client-check-task-response"))},
        {"deep reply", 0,
         Reply{200,
               Server::envelope(QByteArray("<a>").repeated(30000) +
                                QByteArray("</a>").repeated(30000)),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"deep reply behind an undeclared entity", 0,
         Reply{200,
               Server::envelope("<r>&nosuch;" + QByteArray("<a>").repeated(30000) +
                                QByteArray("</a>").repeated(30000) + "</r>"),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        {"too many elements", 0,
         Reply{200, Server::envelope(QByteArray("<a/>").repeated(XMLhandler::maxElements + 1)),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true},
        // What the reply's class reads must be the service's: an element of
        // another namespace (the service's types schema's, or an undeclared
        // prefix's) in its place makes the reply no answer. Without a class
        // (the login check) nothing is read from it. Fields the class does
        // not read are passed over.
        {"the client name in the types namespace, read by its class", 0,
         Reply{200,
               Server::envelope(serviceAnswer("client-check-task-response",
                                              "<client-name xmlns=\"" + types +
                                                  "\">c</client-name>")),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true, true},
        {"the client name under a prefix of the types namespace, read by its class", 0,
         Reply{200,
               Server::envelope(serviceAnswer("client-check-task-response",
                                              "<t:client-name xmlns:t=\"" + types +
                                                  "\">c</t:client-name>")),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true, true},
        {"the client name under an undeclared prefix, read by its class", 0,
         Reply{200,
               Server::envelope(serviceAnswer("client-check-task-response",
                                              "<t:client-name>c</t:client-name>")),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true, true},
        {"the client name in the types namespace, no class", 0,
         Reply{200,
               Server::envelope(serviceAnswer("client-check-task-response",
                                              "<client-name xmlns=\"" + types +
                                                  "\">c</client-name>")),
               false, 0},
         ready(QStringLiteral("client-check-task-response"))},
        {"a newer service's field and a vendor's beside the client name, read by its class", 0,
         Reply{200,
               Server::envelope(serviceAnswer(
                   "client-check-task-response",
                   "<x-revision>2</x-revision><v:client-name xmlns:v=\"urn:vendor\">v"
                   "</v:client-name><client-name>c</client-name>")),
               false, 0},
         ready(QStringLiteral("client-check-task-response")), false, true},
        {"a version number of no lawful form, read by its class", 0,
         Reply{200,
               Server::envelope(serviceAnswer("client-check-task-response",
                                              "<required><major>1E3</major></required>")),
               false, 0},
         error(0, 5, serverError, QString(), corrupted), true, true},
        {"huge reply", 0,
         Reply{200, Server::envelope(response), false, SoapProvider::maxReplyBytes + 1},
         error(0, 5, serverError, QString(),
               more + QStringLiteral("Operation canceled"))},
    };
    // The limit rows use maxElements + 1 and maxReplyBytes + 1, so they follow the constants when
    // these change. The two end differently: too many elements is corrupted data and is asked for
    // again, while the oversized reply is canceled and goes once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the provider is made, so the mode is the same for the row's whole exchange,
        // at whatever moment it is read.
        AppSettings::setServiceMode(c.serviceMode);
        // A new provider for each row, so no state of an earlier exchange, such as a late-reply
        // flag, can add to or change the outcome.
        auto provider = makeProvider();
        server.enqueue(c.reply);
        // The second copy is needed for the repeated request. With an empty queue the server gives
        // its normal answer, so the repeat would succeed and the row would end as ready instead of
        // as the expected error.
        if (c.twice)
            server.enqueue(c.reply);
        // The server keeps its requests over all rows, so each row counts the difference. This
        // also proves the negative case: a row without `twice` must not have caused a second
        // request.
        const int before = server.requests().size();
        const std::vector<Outcome> got = exchange(*provider, 1, c.byClass);
        // Guards the index on the next line. A failure here ends the whole test and not just this
        // row, and the trace above names the row it stopped at.
        ASSERT_EQ(got.size(), 1u);
        expectSame(got[0], c.expected);
        EXPECT_EQ(server.requests().size() - before, c.twice ? 2 : 1);
    }
    // Every error row wrote its summary; no secret went with it.
    const QString written = log();
    // The log is read once after all rows, so these checks prove that some row wrote such an
    // entry, not which one. The strings stop after "error string: ", leaving the text that follows
    // unchecked.
    EXPECT_TRUE(written.contains(QStringLiteral("  Error received\n\terror code: 299\n\t"
                                                "faultmessage: user not found\n\terror string: ")));
    EXPECT_TRUE(written.contains(QStringLiteral("  Error received\n\terror code: 4\n\t"
                                                "the service is busy\n\terror string: ")));
    EXPECT_TRUE(written.contains(QStringLiteral("  Error received\n\terror code: 299\n\t"
                                                "the service failed the request\n\t"
                                                "error string: ")));
    EXPECT_FALSE(written.contains(password));
}

// Every form below reads as the plain answer: the same document, but for
// the namespace declarations. Prefixes of the service's namespace go;
// attributes of a vendor's namespace go too, while the schema instance's
// stay under their names in Clark notation, so that a nil item is known. Elements of any other namespace (a vendor's extension, one named as
// the service names its elements) are not the service's: each stays where
// it stood, named "{namespace}local-name" (or with its undeclared prefix),
// with what it holds as it came, and no reader takes it for the service's.
TEST_F(WebClientTest, AnswersWrittenWithPrefixesOrVendorPartsReadAsThePlainAnswer) {
    const QByteArray service = ns.toUtf8();
    // Holds one case of each thing the rewriting could damage: a nested element, an attribute, an
    // escaped character and a list whose items must keep their order. The forms below edit this
    // text by replacing parts of it, so a change here has to keep the strings they search for.
    const QByteArray children = "<corvid-params><server-data>d</server-data></corvid-params>"
                                "<client-name a=\"1\">c &amp; d</client-name><list><item>1</item>"
                                "<item>2</item></list>";
    const QByteArray plain = serviceAnswer("client-check-task-response", children);
    // Writes the plain answer in the way other SOAP stacks do, with a prefix on the response
    // element and, if asked, on its children too.
    auto prefixed = [&](bool prefixChildren) {
        QByteArray inner = children;
        // Three replacements put the prefix into both kinds of tag. For the item element the end
        // tag first becomes "</ns2:item>"; the second step turns "<item>" into "<ns2:item>" but
        // also the end tag into "<ns2:/ns2:item>", and the third restores that to "</ns2:item>".
        // It works while the text holds no comments or CDATA, whose opening bracket would get a
        // prefix as well.
        if (prefixChildren)
            inner.replace("</", "</ns2:").replace("<", "<ns2:").replace("<ns2:/ns2:", "</ns2:");
        return "<ns2:client-check-task-response xmlns:ns2=\"" + service + "\">" + inner +
               "</ns2:client-check-task-response>";
    };
    const QByteArray vendor = "urn:vendor:ext";
    // Vendor elements appear in the delivered document under this Clark form. The prefix they had
    // in the reply is gone from the name, but tags inside their content keep theirs.
    const QString vendorName = QStringLiteral("{urn:vendor:ext}");
    const QByteArray soap = "http://schemas.xmlsoap.org/soap/envelope/";
    struct Form {
        const char* what;
        QByteArray reply;
        // The entries expected from takeForeignElements(), in document order. An empty list means
        // that each element of the reply must have been recognised as the service's.
        QStringList foreign;
    };
    // The row with the namespace declared on the envelope cuts the declaration out of the answer,
    // so the prefix must be resolved from an outer element. In the row with the vendor's own
    // default namespace, the replacement puts a second client-name before the service's one; they
    // differ by namespace alone.
    const Form forms[] = {
        {"prefixed response, prefixed children", Server::envelope(prefixed(true), "S"), {}},
        {"prefixed response, plain children", Server::envelope(prefixed(false), "S"), {}},
        {"envelope in the default namespace",
         "<Envelope xmlns=\"" + soap + "\"><Header/><Body>" + prefixed(true) +
             "</Body></Envelope>",
         {}},
        {"a header before the body, comments between",
         "<e:Envelope xmlns:e=\"" + soap + "\"><!-- c --><e:Header><x/></e:Header><e:Body>" +
             plain + "</e:Body></e:Envelope>",
         {}},
        {"the service's namespace declared on the envelope",
         "<S:Envelope xmlns:S=\"" + soap + "\" xmlns:ns2=\"" + service + "\"><S:Body>" +
             QByteArray(prefixed(true)).replace(" xmlns:ns2=\"" + service + "\"", "") +
             "</S:Body></S:Envelope>",
         {}},
        {"an attribute qualified with the service's prefix",
         Server::envelope(QByteArray(prefixed(true)).replace("a=\"1\"", "ns2:a=\"1\""), "S"), {}},
        {"a vendor's header before the service's",
         Server::envelope(serviceAnswer(
             "client-check-task-response",
             "<x:corvid-params xmlns:x=\"" + vendor + "\"><x:server-data>v</x:server-data>"
             "</x:corvid-params>" + children)),
         {vendorName + "corvid-params=<x:server-data>v</x:server-data>"}},
        {"a vendor's element in its own default namespace",
         Server::envelope(serviceAnswer(
             "client-check-task-response",
             QByteArray(children).replace(
                 "<client-name", "<client-name xmlns=\"" + vendor + "\">v<b>w</b></client-name>"
                                 "<client-name"))),
         {vendorName + "client-name=v<b>w</b>"}},
        {"a vendor's item in a list and a vendor's attribute",
         Server::envelope(QByteArray(plain)
                              .replace("<list>", "<list><x:item xmlns:x=\"" + vendor +
                                                     "\">9</x:item>")
                              .replace("a=\"1\"", "a=\"1\" x:a=\"2\"")
                              .replace("xmlns=\"" + service + "\"",
                                       "xmlns=\"" + service + "\" xmlns:x=\"" + vendor +
                                           "\" xmlns:xsi=\"http://www.w3.org/2001/"
                                           "XMLSchema-instance\"")),
         {vendorName + "item=9"}},
        {"an element under a prefix declared nowhere",
         Server::envelope(serviceAnswer("client-check-task-response",
                                        "<t:list><t:item>9</t:item></t:list>" + children)),
         {QStringLiteral("t:list=<t:item>9</t:item>")}},
    };
    // One provider serves the plain answer and all the forms, so the test also shows that nothing
    // learned from one reply's prefixes carries over to the next.
    auto provider = makeProvider();
    server.enqueue(Reply{200, Server::envelope(plain), false, 0});
    const std::vector<Outcome> first = exchange(*provider);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].ready) << first[0];
    // Checks the plain answer by itself before it becomes the measure for the others. Otherwise a
    // reader that lost the text or the attribute in each form alike would still pass.
    EXPECT_TRUE(first[0].document.contains("<client-name a=\"1\">c &amp; d</client-name>"));
    // Removes namespace declarations before comparing, since where they stand depends on how the
    // reply was written. The pattern knows prefixes of lower-case letters and digits; a form with
    // an upper-case prefix declared inside the answer would need it widened.
    const QRegularExpression declarations(QStringLiteral(" xmlns(:[a-z0-9]+)?=\"[^\"]*\""));
    const QString plainDocument = QString::fromUtf8(first[0].document).remove(declarations);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        server.enqueue(Reply{200, form.reply, false, 0});
        const std::vector<Outcome> got = exchange(*provider);
        ASSERT_EQ(got.size(), 1u);
        ASSERT_TRUE(got[0].ready) << got[0];
        // The stripped copy is compared, so vendor elements may be there but the rest must equal
        // the plain answer, including the order and the attributes. The vendor's attribute x:a
        // must be gone for this to hold.
        EXPECT_EQ(QString::fromUtf8(got[0].serviceDocument).remove(declarations), plainDocument);
        // A copy, because the outcome is const and replaceInStrings() works in place. Declarations
        // inside the recorded content are dropped too, so that just names, tags and text are
        // compared.
        QStringList foreign = got[0].foreign;
        foreign.replaceInStrings(declarations, QString());
        EXPECT_EQ(foreign, form.foreign);
    }
    const QByteArray instance = "http://www.w3.org/2001/XMLSchema-instance";
    // The second item becomes an empty one marked nil under a prefix declared on the item itself.
    // The prefix "i" is unlike the usual "xsi", so the attribute has to be recognised by its
    // namespace.
    server.enqueue(Reply{200,
                         Server::envelope(QByteArray(plain).replace(
                             "<item>2</item>",
                             "<item i:nil=\"true\" xmlns:i=\"" + instance + "\"/>")),
                         false, 0});
    const std::vector<Outcome> nil = exchange(*provider);
    ASSERT_EQ(nil.size(), 1u);
    ASSERT_TRUE(nil[0].ready) << nil[0];
    // The namespace is escaped because its braces and dots have a meaning in a pattern. The part
    // before it lets other attributes, such as a declaration, stand between the element name and
    // the nil mark.
    EXPECT_TRUE(QString::fromUtf8(nil[0].serviceDocument)
                    .contains(QRegularExpression(
                        QStringLiteral("<item [^>]*") +
                        QRegularExpression::escape(QLatin1Char('{') + QString::fromUtf8(instance) +
                                                   QStringLiteral("}nil=\"true\"")))))
        << nil[0].serviceDocument.toStdString();
}

// An exercise check or save answered with its list in the namespace of the
// service's types schema (the list, or its items under a prefix of that
// namespace, or under an undeclared prefix), its items inside a wrapper
// the client does not know (a vendor's, or one of the service's own
// namespace), the list inside one, the list written SOAP-encoded (a
// reference to a multiRef beside the answer) or a field written twice is
// no answer, never an empty or short list, which would have every exercise
// saved again: the check goes once more and then fails the run, a save
// goes to its caller's check. So is a list with items under a name the
// client does not give them (another stack's "item", numbered or holding a
// start no header holds, a newer version's derived class beside the
// items). A field or a sub-record the client does not know in a record,
// elements after or between the items that hide no item and read as none
// (a count, a link, paging that holds an index and nothing else, a summary
// of theirs, in an empty list too), an item marked nil and a vendor's list
// beside the service's are passed over.
TEST_F(WebClientTest, AnExerciseListTheReaderCannotReadWholeIsNoAnswer) {
    const QByteArray types = ns.toUtf8() + "types";
    const QByteArray first = "<exercise-header><id>1</id><timestamp>2030-01-01T07:00:00.000Z"
                             "</timestamp><name>a</name></exercise-header>";
    const QByteArray second = "<exercise-header><id>2</id><timestamp>2030-01-02T07:00:00.000Z"
                              "</timestamp><name>b</name></exercise-header>";
    // The same three-step replacement as in the test above, with the prefix t. The parameter is
    // taken by value because replace() edits in place, and the shared records must stay as they
    // are for the other rows.
    const auto prefixed = [](QByteArray header) {
        return header.replace("</", "</t:").replace("<", "<t:").replace("<t:/t:", "</t:");
    };
    const QByteArray both = first + second;
    // `headers` is the number of records the monitor must deliver. 0 and -1 are different results:
    // an empty list is a valid answer, while -1 means the reply must be refused. In the row with
    // elements of another name, replacing "exercise-header>" changes start and end tags in one go,
    // because both end with that text.
    const struct {
        const char* what;
        QByteArray list;
        int headers; // -1: no answer
        QByteArray beside = QByteArray(); // in the body after the answer
    } forms[] = {
        {"plain", "<exercise-headers>" + first + second + "</exercise-headers>", 2},
        {"an unknown field in a record",
         "<exercise-headers>" +
             QByteArray(first).replace("<name>", "<x-revision>2</x-revision><name>") + second +
             "</exercise-headers>",
         2},
        {"a count after the items",
         "<exercise-headers>" + first + second + "<total-count>2</total-count></exercise-headers>",
         2},
        {"a vendor's list beside the service's",
         "<v:exercise-headers xmlns:v=\"urn:vendor\">" + first + "</v:exercise-headers>"
         "<exercise-headers>" + first + second + "</exercise-headers>",
         2},
        {"the list in the types namespace",
         "<exercise-headers xmlns=\"" + types + "\">" + first + second + "</exercise-headers>",
         -1},
        {"the items under a prefix of the types namespace",
         "<exercise-headers xmlns:t=\"" + types + "\">" + prefixed(first) + prefixed(second) +
             "</exercise-headers>",
         -1},
        {"the list under an undeclared prefix",
         "<t:exercise-headers>" + prefixed(first) + "</t:exercise-headers>", -1},
        {"an id of no lawful form",
         "<exercise-headers>" + QByteArray(first).replace("<id>1<", "<id>1E3<") +
             "</exercise-headers>",
         -1},
        {"a link and paging beside the items",
         "<exercise-headers>" + first + "<link rel=\"next\" href=\"#p2\"/>" + second +
             "<paging><offset>0</offset><limit>50</limit></paging></exercise-headers>",
         2},
        {"paging that holds an index and nothing else beside numbered items",
         "<exercise-headers>" +
             QByteArray(first).replace("<exercise-header>", "<exercise-header index=\"0\">") +
             QByteArray(second).replace("<exercise-header>", "<exercise-header index=\"1\">") +
             "<page index=\"1\" of=\"1\"/></exercise-headers>",
         2},
        {"an empty list beside a newer version's summary",
         "<exercise-headers><summary><duration>PT0S</duration></summary></exercise-headers>", 0},
        {"an item marked nil",
         "<exercise-headers xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + first +
             "<exercise-header i:nil=\"true\"/>" + second + "</exercise-headers>",
         2},
        {"the items in a vendor's wrapper",
         "<exercise-headers><v:page xmlns:v=\"urn:vendor:paging\">" + both +
             "</v:page></exercise-headers>",
         -1},
        {"the items in a wrapper of the service's namespace",
         "<exercise-headers><page>" + both + "</page></exercise-headers>", -1},
        {"the list in a wrapper", "<result><exercise-headers>" + both + "</exercise-headers></result>",
         -1},
        {"elements of another name holding the items' fields",
         "<exercise-headers>" + QByteArray(both).replace("exercise-header>", "item>") +
             "</exercise-headers>",
         -1},
        {"elements of another name, numbered, beside a summary and a count",
         "<exercise-headers><item index=\"0\"><id>1</id></item><item index=\"1\"><id>2</id>"
         "</item><summary><duration>PT1H</duration></summary><total>2</total>"
         "</exercise-headers>",
         -1},
        {"a newer version's derived header beside the items",
         "<exercise-headers>" + first +
             "<interval-header><id>3</id><timestamp>2030-01-03T07:00:00.000Z</timestamp>"
             "<name>c</name><intervals>4</intervals></interval-header>" +
             second + "</exercise-headers>",
         -1},
        {"a sub-record in a record and a summary beside the items",
         "<exercise-headers>" +
             QByteArray(first).replace("<name>", "<category><id>7</id><name>Running</name>"
                                                 "</category><name>") +
             "<summary><duration>PT1H</duration><name>all</name></summary>" + second +
             "</exercise-headers>",
         2},
        {"an id written twice",
         "<exercise-headers>" + QByteArray(first).replace("<name>", "<id>3</id><name>") + second +
             "</exercise-headers>",
         -1},
        {"an id written twice, the second of no lawful form",
         "<exercise-headers>" + QByteArray(first).replace("<name>", "<id>x</id><name>") + second +
             "</exercise-headers>",
         -1},
        {"the list SOAP-encoded", "<exercise-headers href=\"#id0\"/>", -1,
         "<multiRef id=\"id0\">" + both + "</multiRef>"},
    };
    const Outcome failed =
        error(0, 5, serverError, QString(), QStringLiteral("More information: Data corrupted"));
    for (const auto& form : forms) {
        // Each form is read once as the reply to a check and once as the reply to a save. The list
        // in them is the same, but an unreadable one has different consequences.
        for (const bool save : {false, true}) {
            SCOPED_TRACE(std::string(form.what) + (save ? ", a save" : ", a check"));
            auto provider = makeProvider();
            // The names come in pairs, the request and its response, first for the check and then
            // for the save. The reply built below must use the response name of the kind being
            // run, or it would be refused for its name and not for its list.
            Corvid::Exercise::SoapMonitor monitor(
                QStringLiteral("ESN1"), QStringLiteral("Plover"),
                QStringLiteral("exe-check-task-request"), QStringLiteral("exe-check-task-response"),
                QStringLiteral("exe-save-task-request"), QStringLiteral("exe-save-task-response"));
            // The monitor is handed a plain pointer and the provider stays owned by the test. As
            // the monitor is declared later, it is destroyed first and never has a provider that
            // is already gone.
            monitor.setProvider(provider.get());
            int ready = 0;
            int uncertain = 0;
            QList<Corvid::Object::Exercises::ExerciseHeader> received;
            // Shared by the ready signals of the check and of the save, since both deliver the
            // list from the reply. The counter shows a signal that comes twice, which `received`
            // alone would hide.
            const auto take = [&](const QList<Corvid::Object::Exercises::ExerciseHeader>& list) {
                ++ready;
                received = list;
            };
            QObject::connect(&monitor, &Corvid::Exercise::Monitor::SIGNAL_loadExerciseHeadersReady,
                             take);
            QObject::connect(&monitor, &Corvid::Exercise::Monitor::SIGNAL_saveExercisesReady, take);
            QObject::connect(&monitor, &Corvid::Exercise::Monitor::SIGNAL_saveExercisesUncertain,
                             [&] { ++uncertain; });
            const QByteArray reply = Server::envelope(
                serviceAnswer(save ? "exe-save-task-response" : "exe-check-task-response",
                              form.list) +
                form.beside);
            // Just a check whose list cannot be read is posted again, so it needs a second queued
            // reply; from an empty queue the repeat would get the server's normal answer. A save
            // is posted once in each case and ends as uncertain.
            const bool again = form.headers < 0 && !save;
            server.enqueue(Reply{200, reply, false, 0});
            if (again)
                server.enqueue(Reply{200, reply, false, 0});
            outcomes.clear();
            const int before = server.requests().size();
            // Both calls pass an empty argument and still have to cause a request, as the count
            // below shows. The content of the request plays no part here, only the reading of the
            // reply.
            if (save)
                monitor.save({});
            else
                monitor.load({});
            // Waits for whichever of the three endings comes first, so a wrong ending shows up at
            // once in the checks below and not as a time-out. The events processed next give a
            // second, unwanted signal the chance to arrive before the counters are checked.
            ASSERT_TRUE(waitUntil([&] { return ready + uncertain + int(outcomes.size()) > 0; }));
            QCoreApplication::processEvents();
            EXPECT_EQ(server.requests().size() - before, again ? 2 : 1);
            if (form.headers >= 0) {
                EXPECT_EQ(ready, 1);
                EXPECT_EQ(received.size(), form.headers);
                // A reply the monitor can read must not appear among the provider's signals as
                // well. `outcomes` records both of those signals, so an empty list rules out a
                // ready and an error alike.
                EXPECT_TRUE(outcomes.empty());
            } else if (save) {
                // An unreadable reply to a save raises no error from the provider. The monitor
                // reports that the result is not known and leaves the next step to its caller.
                EXPECT_EQ(uncertain, 1);
                EXPECT_EQ(ready, 0);
                EXPECT_TRUE(outcomes.empty());
            } else {
                EXPECT_EQ(ready, 0);
                // The failure of a check comes once, after the repeat, and not once for each of
                // the two replies. The assertion also guards the index on the next line.
                ASSERT_EQ(outcomes.size(), 1u);
                expectSame(outcomes[0], failed);
            }
        }
    }
}

// A field a newer service adds to the user read reply is passed over; the
// user's own field in the types namespace is no answer.
TEST_F(WebClientTest, AUserReplyWithAFieldTheClientDoesNotKnowIsRead) {
    const QByteArray types = ns.toUtf8() + "types";
    // `loaded` is the expected result. The two rows differ in why the field is unusual: an unknown
    // name is skipped, while a known name in a namespace that is not the service's makes the reply
    // unreadable.
    const struct {
        const char* what;
        QByteArray fields;
        bool loaded;
    } forms[] = {
        {"a newer service's field", "<x-revision>2</x-revision><weight>71.5</weight>", true},
        {"the weight in the types namespace",
         "<weight xmlns=\"" + types + "\">71.5</weight>", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        auto provider = makeProvider();
        Corvid::User::SoapMonitor monitor(nullptr, QStringLiteral("ESN1"), QStringLiteral("Plover"),
                                          QStringLiteral("user-read-task-request"),
                                          QStringLiteral("user-read-task-response"),
                                          QStringLiteral("user-save-task-request"),
                                          QStringLiteral("user-save-task-response"));
        monitor.setProvider(provider.get());
        int loaded = 0;
        int monitorErrors = 0;
        QObject::connect(&monitor, &Corvid::User::Monitor::userTypeLoaded, [&] { ++loaded; });
        QObject::connect(&monitor, &Corvid::User::Monitor::monitorError,
                         [&] { ++monitorErrors; });
        const QByteArray reply =
            Server::envelope(serviceAnswer("user-read-task-response", form.fields));
        server.enqueue(Reply{200, reply, false, 0});
        // The unreadable reply is asked for a second time, as with other reads, so it has to be
        // queued twice to fail both times.
        if (!form.loaded)
            server.enqueue(Reply{200, reply, false, 0});
        outcomes.clear();
        const int before = server.requests().size();
        monitor.load();
        ASSERT_TRUE(waitUntil([&] { return loaded + monitorErrors + int(outcomes.size()) > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size() - before, form.loaded ? 1 : 2);
        // Checked for both rows: the failure of the second row must come from the provider, so a
        // monitor that reported it too would give the user two errors for one cause.
        EXPECT_EQ(monitorErrors, 0);
        if (form.loaded) {
            EXPECT_EQ(loaded, 1);
            ASSERT_NE(monitor.userType(), nullptr);
            // The weight stands after the unknown field in the reply, so this also shows that
            // skipping a field does not stop the reading of those behind it.
            EXPECT_DOUBLE_EQ(monitor.userType()->weight().value(), 71.5);
            EXPECT_TRUE(outcomes.empty());
        } else {
            EXPECT_EQ(loaded, 0);
            ASSERT_EQ(outcomes.size(), 1u);
            expectSame(outcomes[0], error(0, 5, serverError, QString(),
                                          QStringLiteral("More information: Data corrupted")));
        }
    }
}

// Checks the one error whose header names a host. The text must hold the bare host, without the
// port or path of the endpoint that was tried.
TEST_F(WebClientTest, ARefusedConnectionNamesTheLoginHostAndNoEndpoint) {
    auto provider = makeProvider();
    // With the server stopped, nothing listens on the port any more, so the system refuses the
    // connection at once and the test does not have to wait for a time-out. The detail is then
    // Qt's own text for that error.
    server.stop();
    const std::vector<Outcome> got = exchange(*provider);
    ASSERT_EQ(got.size(), 1u);
    expectSame(got[0], error(0, 5, noConnection, couldNotConnect(QStringLiteral("127.0.0.1")),
                             QStringLiteral("More information: Connection refused")));
}

// Follows one slow reply through three signals: the warning when the wait is over, the notice (4,
// 0) that the late reply has come, and then the reply itself.
TEST_F(WebClientTest, ATimeOutIsReportedAtOnceAndTheLateReplyTwice) {
    // 1500 ms are reported as "1 seconds", because the text shows whole seconds rounded down.
    AppSettings::setConnectionWaitTime(1500);
    auto provider = makeProvider();
    server.enqueue(Reply{200, Server::envelope("<client-check-task-response/>"), true, 0});
    outcomes.clear();
    post(*provider);
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    expectSame(outcomes[0],
               error(0, 0,
                     QStringLiteral("Problems in server communication. Server did not respond in "
                                    "1 seconds. Continue waiting for response...")));
    // Makes sure the server has the request in hand before the reply is let go. A release before
    // that point would find nothing to send, and the reply would then stay held.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    server.release();
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() >= 3; }));
    // Has empty texts: it is a notice that the waiting is over and not a new failure. It must come
    // before the reply.
    expectSame(outcomes[1], error(4, 0, QString()));
    expectSame(outcomes[2], ready(QStringLiteral("client-check-task-response")));

    // The next reply in time reports once: the late flag was cleared.
    AppSettings::setConnectionWaitTime(-1);
    const std::vector<Outcome> next = exchange(*provider);
    // A flag left over from the late reply would put another (4, 0) notice before this one, giving
    // two outcomes.
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(next[0].ready);
}

// Posts three requests through one provider, with the first still unanswered when the second goes
// out. Names and reply roots are all different, so a reply that is delivered under the wrong
// request can be seen from the pair.
TEST_F(WebClientTest, ALateReplyIsNeverDeliveredUnderItsSuccessorsName) {
    auto provider = makeProvider();
    // Varies the name alone; body and SOAPAction stay the same. The provider therefore has nothing
    // but its own bookkeeping to match a reply to its request.
    const auto postAs = [&](const char* name) {
        QDomDocument body = clientCheckBody();
        provider->executeRequest(QLatin1String(name),
                                 provider->soapNamespace() + QStringLiteral("ClientCheckTask"),
                                 body);
    };
    outcomes.clear();
    server.enqueue(Reply{200, Server::envelope(serviceAnswer("first-response")), true, 0});
    postAs("first-request");
    // The first request must have reached the server before the second is posted. Otherwise the
    // test might give up a request that was never sent and would prove nothing about a late reply.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));

    // Posting the second gives the first up; the first's reply, sent later,
    // reaches no one.
    server.enqueue(Reply{200, Server::envelope(serviceAnswer("second-response")), false, 0});
    postAs("second-request");
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    server.release();
    // No reply is queued for the third, so it gets the server's normal answer, whose root is
    // client-check-task-response. Had the released first reply slipped through, the second outcome
    // would show the root first-response.
    postAs("third-request");
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() >= 2; }));
    QCoreApplication::processEvents();

    // Three posts give two outcomes: the request that was given up ends without any signal,
    // neither ready nor error, and leaves just the log line checked below.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].ready);
    EXPECT_EQ(outcomes[0].request, QStringLiteral("second-request"));
    EXPECT_EQ(outcomes[0].root, QStringLiteral("second-response"));
    EXPECT_TRUE(outcomes[1].ready);
    EXPECT_EQ(outcomes[1].request, QStringLiteral("third-request"));
    EXPECT_EQ(outcomes[1].root, QStringLiteral("client-check-task-response"));
    EXPECT_TRUE(log().contains(QStringLiteral(
        "  Request first-request aborted: request second-request was posted before its reply "
        "came.")));
}

TEST_F(WebClientTest, AReplyThatNeverFinishesEndsAsATimeOutAfterItsBound) {
    AppSettings::setConnectionWaitTime(1000);
    // Two ways in which a reply never ends: no byte is sent at all, or the body stops short and
    // the rest never comes. The bound has to cover both, so receiving some data must not be taken
    // for a finished reply.
    const struct {
        const char* what;
        Reply reply;
    } cases[] = {
        {"nothing sent", Reply{200, Server::envelope("<client-check-task-response/>"), true, 0}},
        {"body cut short", Reply{200, Server::envelope("<client-check-task-response/>"), false,
                                 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto provider = makeProvider();
        // The cap is added to the wait time: 1000 ms plus 200 ms gives the 1200 ms in the log. The
        // user's text rounds this up to 2 seconds, while the first warning speaks of the 1 second
        // wait alone.
        provider->soapProvider()->setReplyCap(200);
        server.enqueue(c.reply);
        outcomes.clear();
        post(*provider);
        ASSERT_TRUE(waitUntil([&] { return outcomes.size() >= 3; }));
        // Gives a fourth signal the chance to arrive, so that the size check below is a real upper
        // bound and not just the count at which the wait happened to stop.
        QCoreApplication::processEvents();
        ASSERT_EQ(outcomes.size(), 3u);
        // The wait's warning, then the end of the late reply as the
        // time-out it is: the connection was made, nothing was canceled.
        expectSame(outcomes[0],
                   error(0, 0,
                         QStringLiteral("Problems in server communication. Server did not "
                                        "respond in 1 seconds. Continue waiting for "
                                        "response...")));
        // The same notice as for a late reply that does arrive. It comes before the final error,
        // so a receiver sees the end of the waiting in both cases.
        expectSame(outcomes[1], error(4, 0, QString()));
        expectSame(outcomes[2],
                   error(0, 5,
                         QStringLiteral("The server did not answer in time. Please try again "
                                        "later."),
                         QString(),
                         QStringLiteral("More information: The server sent no reply within 2 "
                                        "seconds.")));
        EXPECT_TRUE(provider->replyTimedOut());
        EXPECT_TRUE(log().contains(QStringLiteral("Request %0 got no reply within 1200 ms; it is given up.")
                                       .arg(QStringLiteral("client-check-task-request"))))
            << log().toStdString();
    }
    AppSettings::setConnectionWaitTime(-1);
}

// Calls the provider's slot directly with a parsed document, so no server is involved. The logged
// size has to equal the length in bytes of the document when it is written out with indent 1.
TEST_F(WebClientTest, TheLoggedResponseSizeIsTheLengthOfTheSerialisedReply) {
    auto provider = makeProvider();
    // The first reply holds what makes a computed length go wrong: characters that are written
    // escaped, a line break in an attribute, characters of two to four UTF-8 bytes, an empty
    // element, a comment and a CDATA section. The second has 5000 small elements, so an error of
    // one byte for each line or indent would add up.
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"escapes-request", "<r><a x=\"q&quot;'&lt;&#10;\">t &amp; &gt; \xc3\xa9 \xe6\xbc\xa2 "
                            "\xf0\x9f\x98\x80</a><b/><!--c--><![CDATA[<z>]]></r>"},
        {"many-request", "<r>" + QByteArray("<a>x</a>").repeated(5000) + "</r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument document;
        ASSERT_TRUE(XMLhandler().parseDocument(c.reply, document));
        // Measured on the parsed document and not on the input, because writing it out adds line
        // breaks and indents and may choose other escapes.
        const int size = document.toByteArray(1).size();
        outcomes.clear();
        provider->SLOT_responseRead(QLatin1String(c.name), document, QNetworkReply::NoError,
                                    QString());
        EXPECT_TRUE(log().contains(
            QStringLiteral("Reading response to request %1 from server. Response size %2.")
                .arg(QLatin1String(c.name))
                .arg(size)));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].ready);
    }
    // An empty document is no response.
    QDomDocument empty;
    outcomes.clear();
    provider->SLOT_responseRead(QStringLiteral("empty-request"), empty, QNetworkReply::NoError,
                                QString());
    EXPECT_TRUE(log().contains(QStringLiteral(
        "Reading response to request empty-request from server. Response size 0.")));
    ASSERT_EQ(outcomes.size(), 1u);
    // The network error text passed in was empty, so nothing follows "More information: ". An
    // empty document is reported as a server error even though the network reported none.
    expectSame(outcomes[0], error(0, 5, serverError, QString(), QStringLiteral("More information: ")));
}

// Follows the server data through several exchanges: a reply delivers it, the next request carries
// it, and after that it is gone. The request list is never cleared, so the indexes count from the
// first exchange of the test.
TEST_F(WebClientTest, ServerDataTravelsWithExactlyOneRequest) {
    CorvidTest::FakeMonitor unit;
    HRMLocal local(&unit);
    // The training computer has to be there for the data to be kept; the last part of the test
    // shows the same reply without one.
    auto provider = makeProvider(&local);
    server.setServerData(email, QStringLiteral("sd-1"));
    ASSERT_EQ(exchange(*provider).size(), 1u);
    EXPECT_EQ(Common::serverData(), QStringLiteral("sd-1"));

    // The next request's header takes it; the reply without any clears it.
    server.setServerData(email, QString());
    ASSERT_EQ(exchange(*provider).size(), 1u);
    EXPECT_TRUE(server.requests().at(1).body.contains("<server-data>sd-1</server-data>"));
    EXPECT_TRUE(Common::serverData().isEmpty());
    ASSERT_EQ(exchange(*provider).size(), 1u);
    // The third request must be free of the element altogether, not just of its value, so the name
    // is searched for without brackets.
    EXPECT_FALSE(server.requests().at(2).body.contains("server-data"));

    // A post clears what no header took.
    Common::setServerData(QStringLiteral("left"));
    QDomDocument body;
    // The body is empty, so no header was built that could have taken the data. The check right
    // after it runs before any reply can be handled, which shows that the post itself clears the
    // data.
    provider->executeRequest(QStringLiteral("x"), ns + QStringLiteral("ClientCheckTask"), body);
    EXPECT_TRUE(Common::serverData().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 4; }));

    // The login check has no training computer: the reply's data is not kept.
    auto login = makeProvider();
    server.setServerData(email, QStringLiteral("sd-2"));
    ASSERT_EQ(exchange(*login).size(), 1u);
    EXPECT_TRUE(Common::serverData().isEmpty());
}

// Sends the time and the format in the reply's header and checks what reaches the fake watch, then
// the cases in which nothing may be written, and last a watch that fails.
TEST_F(WebClientTest, TheReplyHeaderSetsTheClockOfTheTrainingComputer) {
    FakeWatch watch;
    HRMLocal local(&watch);
    auto provider = makeProvider(&local);

    server.setWatchTime(email, QStringLiteral("2026-03-04T05:06:07.000Z"));
    server.setTimeFormat(email, QStringLiteral("12"));
    ASSERT_EQ(exchange(*provider).size(), 1u);
    // Must come before the lines that read through the optional, since reading an empty one is
    // undefined behaviour. The time ends in Z and has to arrive with its hour unchanged, whatever
    // zone the test runs in.
    ASSERT_TRUE(watch.written.has_value());
    EXPECT_EQ(watch.written->year(), 2026);
    EXPECT_EQ(watch.written->month(), 3);
    EXPECT_EQ(watch.written->day(), 4);
    EXPECT_EQ(watch.written->hour(), 5);
    EXPECT_EQ(watch.written->minute(), 6);
    EXPECT_EQ(watch.system12or24, Orvo::Clock::H12);
    // The time as Qt writes a date in words.
    EXPECT_TRUE(log().contains(QStringLiteral("  \tWriting watch time: Wed Mar 4 05:06:07 2026")));

    server.setTimeFormat(email, QStringLiteral("7"));
    ASSERT_EQ(exchange(*provider).size(), 1u);
    // The value "7" is no known format, and the watch is set to 24 hours. The clock was on 12
    // hours from the first exchange, so this shows a real write and not a leftover.
    EXPECT_EQ(watch.system12or24, Orvo::Clock::H24);

    // A reply without a header leaves the clock alone.
    watch.written.reset();
    watch.system12or24.reset();
    // The server still has a watch time set for this user, but a queued reply is sent as it
    // stands. That is how this reply comes without a header.
    server.enqueue(
        Reply{200, Server::envelope(serviceAnswer("client-check-task-response")), false, 0});
    ASSERT_EQ(exchange(*provider).size(), 1u);
    EXPECT_FALSE(watch.written.has_value());
    EXPECT_FALSE(watch.system12or24.has_value());

    // Nor does a vendor's element of the same name, in any form.
    const QByteArray vendorHeader = "<watch-time>2001-02-03T04:05:06.000Z</watch-time>"
                                    "<time-format>12</time-format>";
    // The two forms are the vendor's header under a prefix and in a default namespace. For the
    // prefix, "</watch-time>" first becomes "<x:/watch-time>" and is then put right as
    // "</x:watch-time>". Any write would show, because both records were reset above and the
    // header holds a time and a format.
    for (const QByteArray& header :
         {"<x:corvid-params xmlns:x=\"urn:vendor:ext\">" +
              QByteArray(vendorHeader).replace("<", "<x:").replace("<x:/", "</x:") +
              "</x:corvid-params>",
          "<corvid-params xmlns=\"urn:vendor:ext\">" + vendorHeader + "</corvid-params>"}) {
        server.enqueue(Reply{
            200, Server::envelope(serviceAnswer("client-check-task-response", header)), false, 0});
        ASSERT_EQ(exchange(*provider).size(), 1u);
        EXPECT_FALSE(watch.written.has_value());
        EXPECT_FALSE(watch.system12or24.has_value());
    }

    // A lost device: the failure first, then the reply as usual.
    watch.failWithConnection = true;
    // Nothing is queued, so the normal answer with the time comes back and the write fails. Two
    // outcomes are awaited, because the failure does not end the exchange: the reply is still
    // delivered after it.
    const std::vector<Outcome> got = exchange(*provider, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].ready);
    EXPECT_EQ(got[0].command, 0);
    EXPECT_EQ(got[0].state, 5);
    // Only the start is compared, so the advice that follows in the message may change without
    // breaking this test.
    EXPECT_TRUE(got[0].message.startsWith(
        QStringLiteral("Connection to the wrist unit lost. ")));
    EXPECT_TRUE(got[1].ready);
    EXPECT_TRUE(log().contains(QStringLiteral("  Connection error in writing datetime.")));
}

// The service's "Z" form is the user's clock time and set as it stands; a
// watch time with an offset is the service's instant, which the unit shows
// as this computer's clock does, across a day and with daylight saving.
TEST_F(WebClientTest, TheClockShowsThisComputersLocalTimeForEitherFormOfTheWatchTime) {
    // In the first two rows 00:30 at +01:00 is 23:30 UTC on 17 December: Berlin shows 00:30 on the
    // 18th, New York at UTC-5 shows 18:30 on the 17th. The third row is the same instant written
    // at -05:00, with its half second dropped. The July rows add summer time: 12:00 UTC is 14:00
    // in Berlin and 08:00 in New York. The Z rows stay at 23:30 in both zones.
    const struct {
        const char* zone;
        const char* watchTime;
        Orvo::DateTime shown;
        const char* log;
    } cases[] = {
        {"Europe/Berlin", "2026-12-18T00:30:00+01:00", Orvo::DateTime(2026, 12, 18, 0, 30, 0),
         "Writing watch time: Fri Dec 18 00:30:00 2026"},
        {"America/New_York", "2026-12-18T00:30:00+01:00", Orvo::DateTime(2026, 12, 17, 18, 30, 0),
         "Writing watch time: Thu Dec 17 18:30:00 2026"},
        {"Europe/Berlin", "2026-12-17T18:30:00.500-05:00", Orvo::DateTime(2026, 12, 18, 0, 30, 0),
         nullptr},
        {"Europe/Berlin", "2026-07-01T12:00:00+00:00", Orvo::DateTime(2026, 7, 1, 14, 0, 0),
         nullptr},
        {"America/New_York", "2026-07-01T12:00:00+00:00", Orvo::DateTime(2026, 7, 1, 8, 0, 0),
         nullptr},
        {"Europe/Berlin", "2026-12-17T23:30:00Z", Orvo::DateTime(2026, 12, 17, 23, 30, 0),
         "Writing watch time: Thu Dec 17 23:30:00 2026"},
        {"America/New_York", "2026-12-17T23:30:00.000Z", Orvo::DateTime(2026, 12, 17, 23, 30, 0),
         nullptr},
    };
    FakeWatch watch;
    HRMLocal local(&watch);
    auto provider = makeProvider(&local);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << ", " << c.watchTime);
        // A named object, so the zone holds for the whole row, including the moment when the reply
        // is handled and the time is converted.
        const CorvidTests::LocalZone zone(c.zone);
        // One watch serves all rows, so the time of the row before must go; otherwise a row that
        // wrote nothing could pass with an older value.
        watch.written.reset();
        server.setWatchTime(email, QString::fromLatin1(c.watchTime));
        ASSERT_EQ(exchange(*provider).size(), 1u);
        ASSERT_TRUE(watch.written.has_value());
        // Both sides are compared as text, so a failure prints two readable times. This also
        // covers the seconds, which the test above does not check on the watch.
        EXPECT_EQ(std::string(*watch.written), std::string(c.shown));
        // A null pointer means that the row does not check the log. The log is not emptied between
        // rows, so a row's text should differ from those of earlier rows to prove anything.
        if (c.log) {
            EXPECT_TRUE(log().contains(QLatin1String(c.log))) << log().toStdString();
        }
    }
}

TEST(SoapRequestTest, HostHeaderDropsTheSchemeAndTheUrlJoinsHostAndPath) {
    // The scheme is dropped from the header when it is written in lower case, a port stays, and a
    // host without a scheme is used as it is. The URL, in contrast, is formed from the host
    // exactly as it was given.
    const struct {
        const char* host;
        const char* header;
    } cases[] = {
        {"https://sync.example", "sync.example"},
        {"http://sync.example:8080", "sync.example:8080"},
        {"sync.example", "sync.example"},
        {"HTTPS://sync.example", "HTTPS://sync.example"},
    };
    for (const auto& c : cases) {
        // The builder is static and opens no connection, so the request can be checked without a
        // server. The last argument, the length of the body in bytes, must come back as the
        // Content-Length header.
        const QNetworkRequest request = SoapProvider::buildRequest(
            QString::fromLatin1(c.host), QStringLiteral("/p/q"), QStringLiteral("urn:x/Op"), 12);
        EXPECT_EQ(request.rawHeader("Host"), QByteArray(c.header)) << c.host;
        EXPECT_EQ(request.url(), QUrl(QString::fromLatin1(c.host) + QStringLiteral("/p/q")))
            << c.host;
        EXPECT_EQ(request.rawHeader("SOAPAction"), QByteArray("urn:x/Op"));
        EXPECT_EQ(request.rawHeader("Content-Length"), QByteArray("12"));
    }
}

// Shows how the proxy setting and the address work together. The port, user name and password are
// set once for all rows, so a row with an empty user proves that stored credentials are left out
// and not that there were none.
TEST(SoapRequestTest, TheProxyFollowsTheSettings) {
    AppSettings::setProxyPort(QStringLiteral("3128"));
    AppSettings::setProxyUsername(QStringLiteral("u"));
    AppSettings::setProxyPassword(QStringLiteral("p"));
    // An empty address means no proxy, even with setting 3. With an address, setting 1 still gives
    // none, 0 gives an HTTP proxy without credentials, 2 gives one with them, and 3 leaves the
    // choice to the application's default proxy.
    const struct {
        int setting;
        const char* address;
        QNetworkProxy::ProxyType type;
        const char* user;
    } cases[] = {
        {0, "", QNetworkProxy::NoProxy, ""},
        {1, "proxy.example", QNetworkProxy::NoProxy, ""},
        {0, "proxy.example", QNetworkProxy::HttpProxy, ""},
        {2, "proxy.example", QNetworkProxy::HttpProxy, "u"},
        {3, "proxy.example", QNetworkProxy::DefaultProxy, ""},
        {3, "", QNetworkProxy::NoProxy, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        AppSettings::setProxySettings(c.setting);
        AppSettings::setProxyAddress(QString::fromLatin1(c.address));
        const QNetworkProxy proxy = SoapProvider::proxy();
        EXPECT_EQ(proxy.type(), c.type);
        EXPECT_EQ(proxy.user(), QString::fromLatin1(c.user));
        // Host, port and capabilities are meaningful just for the HTTP proxy; the other types
        // carry no address of their own. The port is stored as text and has to come back as a
        // number.
        if (c.type == QNetworkProxy::HttpProxy) {
            EXPECT_EQ(proxy.hostName(), QStringLiteral("proxy.example"));
            EXPECT_EQ(proxy.port(), 3128);
            // In Qt's flags 0x19 is 0x01 + 0x08 + 0x10: tunneling, caching and host name lookup by
            // the proxy. With the last one, names are resolved by the proxy and not by this
            // computer.
            EXPECT_EQ(int(proxy.capabilities()), 0x19);
            EXPECT_EQ(proxy.password(), c.setting == 2 ? QStringLiteral("p") : QString());
        }
    }
    // These are the five settings written in this test. It has no fixture to tidy up after it, and
    // a proxy left in the settings would reach the tests that run later in the same process.
    for (const char* key : {"proxy_settings", "proxy_address", "proxy_port", "proxy_username",
                            "proxy_password"})
        AppSettings::removeKey(QStringLiteral("appsettings"), QLatin1String(key));
}

} // namespace
