// The in-memory settings store behind one mutex: sync threads and the GUI
// thread read it at once.
#include "corvid/core/appsettings.h"

#include "corvid/core/applog.h"
#include "corvid/core/uitext.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace AppSettings {
namespace {

struct Store {
    QMutex mutex;
    QHash<QString, QVariant> values;
    QString host;
    QString soapPath;
    QString loginTo;
    int serviceMode = 0;
    QList<QSslCertificate> extraCas;
};

// Immortal: sync threads may still read while statics are destroyed.
Store& store() {
    static Store* s = new Store;
    return *s;
}

} // namespace

QVariant value(const QString& key) {
    QMutexLocker lock(&store().mutex);
    return store().values.value(key);
}

void setValue(const QString& key, const QVariant& value) {
    QMutexLocker lock(&store().mutex);
    store().values.insert(key, value);
}

void remove(const QString& key) {
    QMutexLocker lock(&store().mutex);
    store().values.remove(key);
}

bool setCommandLineHost(const QString& url) {
    QMutexLocker lock(&store().mutex);
    if (url.isEmpty()) {
        store().host.clear();
        return true;
    }
    if (QUrl(url).scheme() != QLatin1String("https"))
        return false;
    store().host = url;
    return true;
}

void setCommandLineSoapPath(const QString& path) {
    QMutexLocker lock(&store().mutex);
    store().soapPath = path;
}

void setCommandLineLoginTo(const QString& url) {
    QMutexLocker lock(&store().mutex);
    store().loginTo = url;
}

void setServiceMode(int mode) {
    QMutexLocker lock(&store().mutex);
    store().serviceMode = mode;
}

int serviceMode() {
    QMutexLocker lock(&store().mutex);
    return store().serviceMode;
}

namespace {

// The command-line value when one was given, else the built-in text of the
// service mode (first id for mode 0, second for mode 1).
QString overrideOr(QString Store::*given, int builtIn, int builtInMode1) {
    QString value;
    {
        QMutexLocker lock(&store().mutex);
        value = store().*given;
    }
    if (value.isEmpty())
        value = uiText(serviceMode() == 1 ? builtInMode1 : builtIn);
    return value;
}

} // namespace

QString soapHost() {
    return overrideOr(&Store::host, 210, 211);
}

QString soapPath() {
    return overrideOr(&Store::soapPath, 215, 216);
}

QString soapNamespace() {
    return uiText(serviceMode() == 1 ? 220 : 219);
}

QUrl loginToUrl() {
    QString loginTo;
    {
        QMutexLocker lock(&store().mutex);
        loginTo = store().loginTo;
    }
    if (!loginTo.isEmpty())
        return QUrl(loginTo);
    if (serviceMode() == 1)
        return QUrl(uiText(212));
    return QUrl(soapHost());
}

int connectionWaitTime() {
    const QVariant stored = value(QStringLiteral("connwaittime"));
    bool ok = false;
    const int ms = stored.toString().toInt(&ok, 10);
    if (!ok || ms < 0)
        return 15000;
    return ms;
}

int proxySettings() { return value(QStringLiteral("proxy_settings")).toInt(); }
QString proxyAddress() { return value(QStringLiteral("proxy_address")).toString(); }
int proxyPort() { return value(QStringLiteral("proxy_port")).toInt(); }
QString proxyUsername() { return value(QStringLiteral("proxy_username")).toString(); }
QString proxyPassword() { return value(QStringLiteral("proxy_password")).toString(); }

QList<QSslCertificate> extraCaCertificates() {
    QMutexLocker lock(&store().mutex);
    return store().extraCas;
}

void setExtraCaCertificates(const QList<QSslCertificate>& certificates) {
    QMutexLocker lock(&store().mutex);
    store().extraCas = certificates;
}

} // namespace AppSettings
