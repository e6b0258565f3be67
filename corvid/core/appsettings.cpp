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

// Holds the settings in memory and derives the service's addresses from them: an override set by
// the caller wins, otherwise a built-in text is picked by service mode. Each access locks the
// mutex briefly and hands out copies, so a getter that combines several settings locks more than
// once and does not see them as one snapshot.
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

// A key that was never set gives an invalid QVariant, which the typed getters below turn into 0,
// an empty string or their default.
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

QString soapHost() {
    QString host;
    {
        // The lock must end with this block: serviceMode() takes the same non-recursive mutex, and
        // calling it with the lock held would deadlock.
        QMutexLocker lock(&store().mutex);
        host = store().host;
    }
    if (host.isEmpty())
        host = uiText(serviceMode() == 1 ? 211 : 210);
    return host;
}

QString soapPath() {
    QString path;
    {
        QMutexLocker lock(&store().mutex);
        path = store().soapPath;
    }
    if (path.isEmpty())
        path = uiText(serviceMode() == 1 ? 216 : 215);
    return path;
}

QString soapNamespace() {
    return uiText(serviceMode() == 1 ? 220 : 219);
}

// The login override comes first; without it, mode 1 uses its own text and ignores the host
// override, while other modes follow soapHost().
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
    // An unset key reads as an empty string and fails to parse, so it gives 15000, as do "abc" and
    // "-5"; "0" is accepted and returned as 0.
    if (!ok || ms < 0)
        return 15000;
    return ms;
}

// An unset or non-numeric value reads as 0 here and in proxyPort().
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
