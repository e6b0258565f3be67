// SOAP replies from the web service: the input is the body of an HTTP reply.
// It is parsed and stripped as the transport does, then handed to a data
// transfer provider with a training computer, which reads the reply header,
// walks a fault and chooses the outcome. The input's first byte picks the
// error code the network layer reported and the Content-Type the reply came
// with (whose charset comes before the document's own declaration, which
// may name another); nothing may crash, hang or grow without bound, and a
// reply that ends as a response must not be empty.
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/transformtypes.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const QNetworkReply::NetworkError codes[] = {
    QNetworkReply::NoError, QNetworkReply::UnknownContentError,
    QNetworkReply::InternalServerError, QNetworkReply::ConnectionRefusedError,
    QNetworkReply::ContentNotFoundError};

const char* const contentTypes[] = {"",
                                    "text/xml; charset=utf-8",
                                    "text/xml; charset=ISO-8859-1",
                                    "text/xml;charset=\"windows-1252\"",
                                    "text/xml; charset=UTF-16",
                                    "text/xml; charset=no-such-charset"};

struct Harness {
    Harness() {
        // The provider reads the settings store; it must not be the user's.
        CorvidTests::useTemporaryHome();
        static int argc = 1;
        static char name[] = "soapreplies";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        provider = new DataTransferProvider(Common::getTransformTypes(), nullptr, &local);
        QObject::connect(provider, &DataTransferProvider::SIGNAL_responseReady,
                         [](const QString&, const QDomDocument& response) {
                             if (response.toByteArray(1).isEmpty())
                                 std::abort();
                         });
    }
    QCoreApplication* app;
    CorvidTest::FakeMonitor unit{u"Ibis", u"ESN"};
    HRMLocal local{&unit};
    DataTransferProvider* provider;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness;
    if (size == 0)
        return 0;
    constexpr unsigned codeCount = sizeof codes / sizeof codes[0];
    const QNetworkReply::NetworkError code = codes[data[0] % codeCount];
    const char* const contentType =
        contentTypes[data[0] / codeCount % (sizeof contentTypes / sizeof contentTypes[0])];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QDomDocument document;
    const QNetworkReply::NetworkError error =
        SoapProvider::readReply(bytes, code, document, nullptr, QByteArray(contentType));
    harness->provider->SLOT_responseRead(QStringLiteral("r"), document, error,
                                         QStringLiteral("text"));
    return 0;
}
