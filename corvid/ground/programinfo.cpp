// Version texts, start-up program information and the system proxy.
#include "corvid/ground/programinfo.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace {

// The one source of the version: builtInVersionNumbers splits it, programVersion turns the numbers
// into the display text and storeProgramInfo stores them one by one. Both callers index the list
// from 0 to 3, so the text must keep four dot-separated decimal numbers.
const char kBuiltInVersion[] = "2.8.1.2019";

QList<int> builtInVersionNumbers() {
    QList<int> numbers;
    const QStringList parts = QString::fromLatin1(kBuiltInVersion).split(QLatin1Char('.'));
    for (const QString& part : parts)
        numbers << part.toInt(nullptr, 10);
    return numbers;
}

// host:port of a proxy variable's value; the scheme is optional there and
// the port defaults to the scheme's own.
QString proxyHostAndPort(const QByteArray& value) {
    QString text = QString::fromLocal8Bit(value).trimmed();
    if (text.isEmpty())
        return QString();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    return url.host() + QLatin1Char(':') + QString::number(port);
}

SystemProxy environmentProxy() {
    SystemProxy proxy;
    QByteArray value = qgetenv("http_proxy");
    if (value.isEmpty())
        value = qgetenv("https_proxy");
    // A value that cannot be parsed still counts as enabled, with an empty server text;
    // readSystemProxy then finds no colon and clears the stored address.
    proxy.enabled = !value.isEmpty();
    proxy.server = proxyHostAndPort(value);
    return proxy;
}

struct ProxySourceSlot {
    QMutex mutex;
    std::function<SystemProxy()> source = environmentProxy;
};

// Made at first use and not deleted, so it outlives static objects that still ask for the proxy at
// exit.
ProxySourceSlot& proxySourceSlot() {
    static ProxySourceSlot* slot = new ProxySourceSlot;
    return *slot;
}

SystemProxy currentSystemProxy() {
    std::function<SystemProxy()> source;
    {
        // Only the copy is made under the lock. The source runs after its release, so a source
        // that itself calls setSystemProxySource does not deadlock.
        QMutexLocker lock(&proxySourceSlot().mutex);
        source = proxySourceSlot().source;
    }
    return source();
}

} // namespace

QString programVersion() {
    const QList<int> n = builtInVersionNumbers();
    return QStringLiteral("%0.%1.%2-r%3").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
}

QString installerBaseName() {
    // The update service knows this build under its 32-bit name.
    return QStringLiteral("corvid-win-%0bit").arg(32);
}

int timeZoneOffsetMinutes(const QDateTime& local) {
    return -local.offsetFromUtc() / 60;
}

void storeProgramInfo(const QString& languageText) {
    QString language = languageText;
    QString country = languageText;
    // "de_AT" gives "de" and "AT"; a text without "_", such as "fi", is stored as both language
    // and country.
    if (languageText.contains(QLatin1Char('_'))) {
        const QStringList parts = languageText.split(QLatin1Char('_'));
        language = parts.at(0);
        country = parts.at(1);
    }
    const QList<int> n = builtInVersionNumbers();
    AppSettings::setAppInfo(n[0], n[1], n[2], n[3], language, country,
                            timeZoneOffsetMinutes(QDateTime::currentDateTime()),
                            installerBaseName());
    QCoreApplication::setApplicationVersion(programVersion());
    QCoreApplication::setApplicationName(uiText(77));
}

void setSystemProxySource(std::function<SystemProxy()> source) {
    QMutexLocker lock(&proxySourceSlot().mutex);
    proxySourceSlot().source = source ? std::move(source) : environmentProxy;
}

void readSystemProxy() {
    if (AppSettings::proxySettings() != 0)
        return;
    const SystemProxy proxy = currentSystemProxy();
    const QStringList parts = proxy.server.split(QLatin1Char(';'));
    QString candidate;
    // The first entry with "http=" wins: "https=a:1;http=b:80" yields "b:80", since "https=" does
    // not contain "http=". A plain "host:port" is the only entry and is taken whole.
    for (const QString& part : parts) {
        candidate = part;
        if (part.contains(QLatin1String("http="))) {
            candidate.remove(QStringLiteral("http="));
            break;
        }
    }
    // The search starts at index 1, so ":8080" without a host is refused. A colon found here also
    // guarantees the second part that at(1) reads.
    if (candidate.indexOf(QLatin1Char(':'), 1) > 0 && proxy.enabled) {
        const QStringList hostAndPort = candidate.split(QLatin1Char(':'));
        AppSettings::setProxyAddress(hostAndPort.at(0));
        AppSettings::setProxyPort(hostAndPort.at(1));
    } else {
        AppSettings::setProxyAddress(QString());
        AppSettings::setProxyPort(QString());
    }
}
