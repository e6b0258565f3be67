// An exercise save with 1,000 samples per curve posted through the web
// client to the test web service over HTTPS and its reply parsed, beside a
// raw HTTPS post of the same envelope bytes through QNetworkAccessManager.
// The counter "x_raw" is the client's time over the raw round trip.
#include "corvid/core/appsettings.h"
#include "corvid/core/common.h"
#include "corvid/core/tests/temporaryhome.h"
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
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>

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

QDomDocument saveBody() {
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
    QDomDocument body;
    const Transform::CaseDashNamingPolicy policy;
    XMLhandler().createElementFromObject(&request, body, types, policy,
                                         QStringLiteral("xmlns=%1").arg(AppSettings::soapNamespace()));
    return body;
}

template <typename F>
void measure(benchmark::State& state, const std::string& name, const std::string& baseline, F f) {
    BenchTiming::measure(state, name, baseline, "x_raw", f);
    state.counters["samples"] = kSamples;
}

// The raw round trip: the same envelope bytes and headers, no rendering,
// no parsing.
void BM_RawHttpsRoundTrip(benchmark::State& state) {
    server();
    QDomDocument body = saveBody();
    SoapProvider transport(nullptr);
    transport.resetEnvelope();
    QByteArray envelope = transport.envelope();
    envelope.replace("MESSAGEBODY", body.toByteArray(1));
    const QNetworkRequest request = SoapProvider::buildRequest(
        AppSettings::soapHost(), AppSettings::soapPath(),
        AppSettings::soapNamespace() + QStringLiteral("ExercisesSaveTask"), envelope.size());
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    measure(state, "raw", "", [&] {
        QNetworkReply* reply = manager.post(request, envelope);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
        reply->deleteLater();
        return ok;
    });
}

// Render, post, strip, apply the reply header and fill the response object.
void BM_ClientExerciseSave(benchmark::State& state) {
    server();
    const Transform::Types& types = *Common::getTransformTypes();
    DataTransferProvider provider(&types, nullptr, nullptr);
    const Transform::CaseDashNamingPolicy policy;
    const Transform::Descriptor responseType =
        types.descriptor("Corvid::Soap::Requests::ExerciseSaveTaskResponse");
    measure(state, "client", "raw", [&] {
        QDomDocument body = saveBody();
        QEventLoop loop;
        bool ok = false;
        const auto ready = QObject::connect(
            &provider, &DataTransferProvider::SIGNAL_responseReady,
            [&](const QString& name, const QDomDocument& response) {
                Corvid::Soap::Requests::ExerciseSaveTaskResponse parsed;
                XMLhandler().createObjectFromDom(name, &parsed, response, types, responseType,
                                                 policy);
                ok = true;
                loop.quit();
            });
        const auto failed =
            QObject::connect(&provider, &DataTransferProvider::SIGNAL_connectionError, &loop,
                             &QEventLoop::quit);
        provider.executeRequest(QStringLiteral("exe-save-task-request"),
                                provider.soapNamespace() + QStringLiteral("ExercisesSaveTask"),
                                body);
        loop.exec();
        QObject::disconnect(ready);
        QObject::disconnect(failed);
        return ok;
    });
}

} // namespace

BENCHMARK(BM_RawHttpsRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientExerciseSave)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    CorvidTests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    if (!Common::getTransformTypes()) {
        std::fprintf(stderr, "no type model\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
