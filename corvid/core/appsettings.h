// The application settings that the web service client reads: the SOAP
// endpoint (built-in, or given on the command line), the service mode, the
// reply time-out and the proxy. Values live in memory for the running
// program under the "appsettings" keys; the settings window and the command
// line set them.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace AppSettings {

// The "appsettings" store ("connwaittime", "proxy_settings",
// "proxy_address", "proxy_port", "proxy_username", "proxy_password", ...).
QVariant value(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// Command-line overrides: "-host" is accepted only as an "https" URL (false
// and nothing kept otherwise); empty texts remove an override.
bool setCommandLineHost(const QString& url);
void setCommandLineSoapPath(const QString& path);
void setCommandLineLoginTo(const QString& url);
void setServiceMode(int mode);

QString soapHost();
QString soapPath();
QString soapNamespace();
int serviceMode();
QUrl loginToUrl();
// "connwaittime" in milliseconds; 15000 when negative or not set.
int connectionWaitTime();

int proxySettings();
QString proxyAddress();
int proxyPort();
QString proxyUsername();
QString proxyPassword();

// Certificate authorities trusted besides the system's, for the test
// service only: kept in memory, never stored, and empty unless a test sets
// them. Certificate checks stay on either way.
QList<QSslCertificate> extraCaCertificates();
void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

} // namespace AppSettings
