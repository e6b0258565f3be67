// What the monitor tests share.
#include "harness.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/transformtypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>

namespace MonitorTests {

namespace {

// The log of the program's temporary home, opened once.
QString& logPath() {
    // Handed out by reference, so SetUpTestSuite can fill it once and later suites in the same
    // process find it filled.
    static QString path;
    return path;
}

// Asks the file system anew on each call, so the result is the log's length at that moment, in
// bytes.
qint64 logSize() {
    return QFile(logPath()).size();
}

} // namespace

QString MonitorTest::ns;

// Picks the slot by the first known type name found in the signature text.
// "SIGNAL(programSaved())" names none and keeps onSignal, which records the name alone;
// "monitorError(Corvid::SyncPhaseState, QString)" gets onStateAndText, so its arguments are kept
// too. A signal with other arguments also falls to onSignal, and its values are dropped.
void PhaseDouble::listen(QObject* monitor, const char* signal) {
    const QByteArray text(signal);
    const char* slot = SLOT(onSignal());
    if (text.contains("ClientData"))
        slot = SLOT(onClientData(Corvid::Object::ClientData));
    else if (text.contains("SyncPhaseState"))
        slot = SLOT(onStateAndText(Corvid::SyncPhaseState, QString));
    else if (text.contains("ActivityRecord"))
        slot = SLOT(onRecords(QList<Corvid::Object::Activity::ActivityRecord>));
    else if (text.contains("ExerciseHeader"))
        slot = SLOT(onHeaders(QList<Corvid::Object::Exercises::ExerciseHeader>));
    // Connections by signature text are checked at run time, so a misspelt signal shows up here
    // and not when compiling.
    ASSERT_TRUE(connect(monitor, signal, this, slot)) << signal;
}

void PhaseDouble::record() {
    // sender() and senderSignalIndex() are valid only inside a slot that a signal has called, so
    // record() must be reached through the slots below. The name comes without its parameter list.
    received << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    // Comes after the recording, so a reaction that throws still leaves its signal in the list,
    // and a reaction can read received.last().
    if (reaction)
        reaction();
}

void PhaseDouble::onSignal() {
    record();
}

void PhaseDouble::onClientData(Corvid::Object::ClientData data) {
    // The payload is stored before record(), so the reaction already sees the new values; the
    // other slots with arguments keep the same order.
    clientData = data;
    record();
}

void PhaseDouble::onStateAndText(Corvid::SyncPhaseState newState, QString text) {
    state = newState;
    message = text;
    record();
}

void PhaseDouble::onRecords(QList<Corvid::Object::Activity::ActivityRecord> list) {
    records = list;
    record();
}

void PhaseDouble::onHeaders(QList<Corvid::Object::Exercises::ExerciseHeader> list) {
    headers = list;
    record();
}

void MonitorTest::SetUpTestSuite() {
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application does.
    static int argc = 1;
    static char name[] = "corvid_web_monitor_tests";
    static char* argv[] = {name, nullptr};
    // This runs once for each suite, but a process may hold one application object, so later
    // suites reuse the first.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    CorvidTests::useTemporaryHome();
    // Nothing listens there; no test runs the event loop while a post is out.
    AppSettings::resetOverrides();
    AppSettings::setSoapHost(QStringLiteral("https://127.0.0.1:9"));
    // The same log stays open for all suites; tests tell their own part of it by the offset taken
    // in SetUp.
    if (logPath().isEmpty())
        logPath() = AppLog::open(QStringLiteral("_corvidlog.txt"), QStringLiteral("distribution"),
                                 QStringLiteral("test"));
    ASSERT_FALSE(logPath().isEmpty());
    ASSERT_NE(Common::getTransformTypes(), nullptr);
    ns = AppSettings::soapNamespace();
}

void MonitorTest::SetUp() {
    // The log grows across tests, so logSince() starts reading at the length it had here.
    m_logStart = logSize();
    // A new provider for each test keeps an envelope posted by one test out of the next. Derived
    // fixtures must call this before they hand the provider to a monitor.
    provider = std::make_unique<DataTransferProvider>(Common::getTransformTypes(), nullptr,
                                                      nullptr);
}

void MonitorTest::TearDown() {
    // TearDown runs before the fixture's members are destroyed, so the provider goes first and the
    // monitors after it.
    provider.reset();
}

// Without an envelope that parses, each step down gives a null element, so a caller compares
// against an empty tag name.
QDomElement MonitorTest::postedBody() const {
    QDomDocument envelope;
    envelope.setContent(provider->soapProvider()->envelope());
    return envelope.documentElement()
        .firstChildElement(QStringLiteral("soapenv:Body"))
        .firstChildElement();
}

QString MonitorTest::logSince() const {
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Skips the bytes that earlier tests wrote.
    file.seek(m_logStart);
    return QString::fromUtf8(file.readAll());
}

QStringList MonitorTest::postedNames() const {
    QStringList names;
    // Names are taken from the log, so this depends on the wording of that log line. They are the
    // request names the monitor was built with, which can differ from the root tag that
    // postedBody() shows.
    const QRegularExpression sent(QStringLiteral("Sending request (\\S+) request to server"));
    auto it = sent.globalMatch(logSince());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// XML that does not parse fails the test before anything is emitted. Otherwise the directly
// connected slots have run by the time this returns, so a test can check the results on its next
// line.
void MonitorTest::reply(const QString& requestName, const QString& xml) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(xml)) << xml.toStdString();
    emit provider->SIGNAL_responseReady(requestName, document);
}

} // namespace MonitorTests
