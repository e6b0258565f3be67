// An exercise save with 1,000 samples per curve posted through the web
// client to the test web service over HTTPS and its reply parsed, beside a
// raw HTTPS round trip of the same request bytes on a socket of its own,
// each keeping its one connection from one post to the next, as the
// client keeps its connection to the service. The counter "x_raw" is the
// client's time over the raw round trip; the last two take both in
// alternating slices, the second against a service that delays its
// acknowledgements.
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/namingpolicy.h"
#include "tools/soap-server/server.h"
#include "timing.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const int kSamples = 1000;
const QString kEmail = QStringLiteral("bench@example.com");
const QString kPassword = QStringLiteral("bench");

SoapServer::Server& server() {
    static SoapServer::Server* s = [] {
        auto* made = new SoapServer::Server;
        made->start();
        made->addAccount(kEmail, kPassword);
        made->setStoredReply(kEmail, QStringLiteral("ExercisesSaveTask"),
                             "<exercise-headers><exercise-header><id>1</id></exercise-header>"
                             "</exercise-headers>");
        AppSettings::setSoapHost(made->url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(made->caPem()));
        AppSettings::setProxySettings(1);
        AppSettings::setSessionCredentials(kEmail, kPassword);
        return made;
    }();
    return *s;
}

template <typename T>
QList<T>* curve(double base, double step) {
    auto* list = new QList<T>;
    for (int i = 0; i < kSamples; ++i)
        list->append(T(base + step * (i % 50)));
    return list;
}

// The request body as the program posts it, written straight from the
// objects.
QByteArray saveBody() {
    const Transform::Types& types = *Common::getTransformTypes();
    Corvid::Object::Samples samples;
    samples.setHeartRate(curve<quint8>(100, 1));
    samples.setSpeed(curve<double>(10.5, 0.25));
    samples.setDistance(curve<double>(0, 12.5));
    samples.setAltitude(curve<double>(120, 0.5));
    Corvid::Object::Exercises::Exercise exercise;
    exercise.setCalories(640);
    exercise.setSamples(Corvid::Object::SamplesInfo(samples));
    Corvid::Soap::Requests::ExerciseSaveTaskRequest request;
    const std::unique_ptr<Corvid::Object::CorvidParams> header(
        Common::createCorvidParams(QStringLiteral("ESN"), QStringLiteral("Ibis")));
    request.setCorvidParams(*header);
    request.setExercises({exercise});
    const Transform::CaseDashNamingPolicy policy;
    return XMLhandler().createBodyFromObject(
        &request, types, policy, QStringLiteral("xmlns=%1").arg(AppSettings::soapNamespace()));
}

template <typename F>
void measure(benchmark::State& state, const std::string& name, const std::string& baseline, F f) {
    BenchTiming::measure(state, name, baseline, "x_raw", f);
    state.counters["samples"] = kSamples;
}

// The raw round trip: the same request bytes written at once on a TLS
// socket with Nagle's algorithm off, and the reply read whole (as long as
// its Content-Length says); no rendering, no parsing, no HTTP stack. The
// socket is made and its session agreed on the first round trip and kept
// for the next, as the client keeps its connection. It never waits for an
// acknowledgement, so the ratio holds only the client's own cost.
class RawRoundTrip {
public:
    RawRoundTrip() : m_service(server()) {
        SoapProvider transport(nullptr);
        transport.resetEnvelope();
        QByteArray envelope = transport.envelope();
        envelope.replace("MESSAGEBODY", saveBody());
        const QString action = AppSettings::soapNamespace() + QStringLiteral("ExercisesSaveTask");
        m_request = "POST " + AppSettings::soapPath().toLatin1() +
                    " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_service.port()) +
                    "\r\nContent-Type: text/xml; charset=utf-8\r\nSOAPAction: " +
                    action.toLatin1() +
                    "\r\nContent-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n" +
                    envelope;
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.addCaCertificates(QSslCertificate::fromData(m_service.caPem()));
    }

    bool operator()() {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
            m_socket = std::make_unique<QSslSocket>();
            m_socket->setSslConfiguration(m_tls);
            m_socket->setProxy(QNetworkProxy::NoProxy);
            m_socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_service.port());
            if (!m_socket->waitForConnected(10000))
                return false;
            m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (!m_socket->waitForEncrypted(10000))
                return false;
        }
        m_socket->write(m_request);
        QByteArray reply;
        qsizetype whole = -1;
        while (whole < 0 || reply.size() < whole) {
            if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(10000))
                return false;
            reply += m_socket->readAll();
            const qsizetype head = reply.indexOf("\r\n\r\n");
            if (whole < 0 && head >= 0)
                whole = head + 4 + contentLength(reply.left(head));
        }
        return reply.startsWith("HTTP/1.1 200") && reply.contains("exercise-headers");
    }

private:
    static qsizetype contentLength(const QByteArray& head) {
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    SoapServer::Server& m_service;
    QByteArray m_request;
    QSslConfiguration m_tls;
    std::unique_ptr<QSslSocket> m_socket;
};

// Render, post, strip, apply the reply header and fill the response object.
class ClientSave {
public:
    // The service first: the provider reads its address when it is made.
    ClientSave()
        : m_service(server()),
          m_types(*Common::getTransformTypes()),
          m_provider(&m_types, nullptr, nullptr),
          m_responseType(m_types.descriptor("Corvid::Soap::Requests::ExerciseSaveTaskResponse")) {}

    bool operator()() {
        const QByteArray body = saveBody();
        QEventLoop loop;
        bool ok = false;
        const auto ready = QObject::connect(
            &m_provider, &DataTransferProvider::SIGNAL_responseReady,
            [&](const QString& name, const QDomDocument& response) {
                Corvid::Soap::Requests::ExerciseSaveTaskResponse parsed;
                XMLhandler().createObjectFromDom(name, &parsed, response, m_types,
                                                 m_responseType, m_policy);
                ok = true;
                loop.quit();
            });
        const auto failed =
            QObject::connect(&m_provider, &DataTransferProvider::SIGNAL_connectionError, &loop,
                             &QEventLoop::quit);
        m_provider.executeRequest(QStringLiteral("exe-save-task-request"),
                                  m_provider.soapNamespace() +
                                      QStringLiteral("ExercisesSaveTask"),
                                  body);
        loop.exec();
        QObject::disconnect(ready);
        QObject::disconnect(failed);
        return ok;
    }

private:
    SoapServer::Server& m_service;
    const Transform::Types& m_types;
    DataTransferProvider m_provider;
    const Transform::CaseDashNamingPolicy m_policy;
    const Transform::Descriptor m_responseType;
};

void BM_RawHttpsRoundTrip(benchmark::State& state) {
    RawRoundTrip raw;
    measure(state, "raw", "", [&] { return raw(); });
}

void BM_ClientExerciseSave(benchmark::State& state) {
    ClientSave client;
    measure(state, "client", "raw", [&] { return client(); });
}

// Both in alternating slices, so that both meet the same load on the
// machine; the counters hold each one's mean and the ratio.
void clientOverRawInSlices(benchmark::State& state) {
    const int slice = 5;
    RawRoundTrip raw;
    ClientSave client;
    double rawSeconds = 0;
    double clientSeconds = 0;
    const auto timed = [](double& total, auto&& work) {
        const auto begin = std::chrono::steady_clock::now();
        const bool ok = work();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        return ok;
    };
    for (auto _ : state) {
        for (int i = 0; i < slice; ++i) {
            if (!timed(rawSeconds, [&] { return raw(); })) {
                BenchChecks::Fail(state, "the raw round trip failed");
                return;
            }
        }
        for (int i = 0; i < slice; ++i) {
            if (!timed(clientSeconds, [&] { return client(); })) {
                BenchChecks::Fail(state, "the exercise save failed");
                return;
            }
        }
    }
    const double rounds = double(state.iterations()) * slice;
    state.counters["raw_ms"] = rawSeconds / rounds * 1000;
    state.counters["client_ms"] = clientSeconds / rounds * 1000;
    state.counters["x_raw"] = clientSeconds / rawSeconds;
}

void BM_ClientOverRawInSlices(benchmark::State& state) {
    clientOverRawInSlices(state);
}

// The same against a service that delays its acknowledgements, as most do:
// a request sent in pieces without TCP_NODELAY waits for them, the raw
// round trip (one write, TCP_NODELAY) does not.
void BM_ClientOverRawInSlicesDelayedAcks(benchmark::State& state) {
    server().setQuickAcknowledgements(false);
    clientOverRawInSlices(state);
    server().setQuickAcknowledgements(true);
}

// Two of each: the raw round trip is answered with the saved exercise's
// header, and the client's save is answered and its reply read; each keeps
// one connection for both, so that neither pays for a connection and its
// session agreement the other does not.
bool RoundTripsEnd() {
    RawRoundTrip raw;
    ClientSave client;
    const auto connectionsFor = [](const char* what, auto&& roundTrip) {
        const int before = server().connections();
        for (int i = 0; i < 2; ++i) {
            if (!roundTrip()) {
                std::fprintf(stderr, "the %s failed\n", what);
                return -1;
            }
        }
        return server().connections() - before;
    };
    const int rawConnections = connectionsFor("raw round trip", [&] { return raw(); });
    const int clientConnections = connectionsFor("exercise save", [&] { return client(); });
    if (rawConnections < 0 || clientConnections < 0)
        return false;
    if (rawConnections != 1 || clientConnections != 1) {
        std::fprintf(stderr,
                     "two raw round trips took %d connections and two saves of the client %d, "
                     "where each keeps one\n",
                     rawConnections, clientConnections);
        return false;
    }
    return true;
}

} // namespace

BENCHMARK(BM_RawHttpsRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientExerciseSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientOverRawInSlices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientOverRawInSlicesDelayedAcks)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    CorvidTests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    if (!Common::getTransformTypes()) {
        std::fprintf(stderr, "no type model\n");
        return 1;
    }
    if (checksOnly)
        return BenchChecks::Outcome(RoundTripsEnd());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return BenchChecks::Status();
}
