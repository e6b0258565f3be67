// The settings store: the one place that spells a settings group or key.
// Persistent values live in the user's settings file (organisation "orvo",
// application "orvo corvid"); every call opens a fresh settings object, so a
// value written anywhere, by any thread or by another instance, is seen at
// the next read. Beside them, in memory only, the service endpoints with
// their command-line overrides and the credentials of the current login.
//
// Groups: "appsettings" (program-wide), "usersettings" (saved logins, keys
// "<hrmId>_<key>"), "hrmsettings" (per device, keys "<key>_<address>"
// with the device's address text) and "trainingData" (the training-data
// page). Integers are stored as decimal text,
// flags as "0"/"1" and date-times as ISO 8601 text; a missing value reads
// as the empty text or 0 unless said otherwise.
//
// The file holds saved logins and the proxy password, so it is kept
// readable by its owner only.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

namespace AppSettings {

// Generic access; every accessor below is one call of these.
// "default", without touching the store, when group or key is empty; the
// null text when the key is missing.
QString get(const QString& group, const QString& key);
void set(const QString& group, const QString& key, const QString& value);
// "<hrmId>_<key>" / "<key>_<address>"; the key alone when the other text is
// empty.
QString userKey(const QString& key, const QString& hrmId);
QString deviceKey(const QString& key, const QString& address);

// Removal: one exact key; a key with all its per-device forms (the bare
// key and every "<key>_<address>"); a whole group. Empty texts do nothing.
void removeKey(const QString& group, const QString& key);
void removeDeviceKeys(const QString& group, const QString& key);
void removeGroup(const QString& group);
// Where the settings stand: it changes whenever a value is written or
// removed, by this process (the in-memory authorities included) or by
// another, so that a reader of many values may keep what it read until it
// changes instead of reading them again.
QByteArray changeStamp();

// "appsettings".
int appRunMode();
void setAppRunMode(int mode);
// 1 when "corvidservice" holds the activity service's host exactly, else 0;
// an empty value is first written with the training service's host.
int serviceMode();
void setServiceMode(int mode);
// "edu_" in service mode 1, else empty: the prefix of the activity look's
// style sheets and images.
QString modePrefix();
// Reply time-out in milliseconds: the stored value when 0 or more, 15000
// when negative (start-up writes -1), 0 when missing.
int connectionWaitTime();
void setConnectionWaitTime(int milliseconds);
QString language();
void setLanguage(const QString& language);
QString locale();
void setLocale(const QString& locale);
int timeZoneOffset();
void setTimeZoneOffset(int minutes);
int versionMajor();
int versionMinor();
int versionRelease();
int versionBuild();
QString applicationName();
// Writes the version, language, locale, time-zone offset and installer
// name of this run, in that order.
void setAppInfo(int major, int minor, int release, int build, const QString& language,
                const QString& locale, int timeZoneOffset, const QString& applicationName);
// Ten days before now when missing or unreadable, so a first check counts
// as long ago.
QDateTime versionCheckDateTime();
void setVersionCheckDateTime(const QDateTime& time);
// 0 the system's proxy, 1 none, 2 manual with user name and password.
int proxySettings();
void setProxySettings(int mode);
QString proxyAddress();
void setProxyAddress(const QString& address);
// Stored as the text given, read as a number.
int proxyPort();
void setProxyPort(const QString& port);
QString proxyUsername();
void setProxyUsername(const QString& username);
// Stored in the saved-password form; read back as entered.
QString proxyPassword();
void setProxyPassword(const QString& password);
QString updateUrl();
void setUpdateUrl(const QString& url);
QString updateFile();
void setUpdateFile(const QString& file);
int showPopup();
void setShowPopup(int show);
// The key of the saved-password form: "saved_pw_key" as hexadecimal text
// when it holds one of 1 to 56 bytes, else the built-in key.
QByteArray savedPasswordKey();
// An "Authorization" header value for service requests. No credential is
// built in: empty unless one is stored.
QString basicAuthorization();

// "trainingData": the training-data page's erase-old option, a boolean
// ("true"/"false"); missing reads as false.
bool eraseOldTraining();
void setEraseOldTraining(bool erase);

// "usersettings", by the training computer's HRM identifier.
QString savedUsername(const QString& hrmId);
// The saved password in its stored (encoded) form.
QString savedPassword(const QString& hrmId);
// Writes both only when hrmId and username are given; the password may be
// empty.
void storeLogin(const QString& hrmId, const QString& username, const QString& storedPassword);
// Saves a remembered login with the password in its stored form; a
// password too long for that form saves nothing.
void saveLogin(const QString& hrmId, const QString& username, const QString& password);
// The saved password as entered; empty when none is saved or the stored
// text is not a stored form.
QString savedLoginPassword(const QString& hrmId);
// True when hrmId is given and both saved texts are non-empty.
bool hasSavedLogin(const QString& hrmId);
// The saved login of exactly this identifier; every saved login and flag
// when hrmId is empty.
void clearSavedLogin(const QString& hrmId);
int openAfterSync(const QString& hrmId);
void setOpenAfterSync(const QString& hrmId, int open);

// "hrmsettings", by the device's address text. The setters write nothing
// for an empty address or an empty (null) value.
// Stored in the saved-password form; read back as entered.
QString savedHrmPassword(const QString& address);
void setSavedHrmPassword(const QString& address, const QString& password);
// 1970-01-01 00:00:00 local time for an empty address, without reading.
// The unit's clock time: stored as its fields without a zone, read back as
// those fields with the UTC spec.
QDateTime savedTouched(const QString& address);
void setSavedTouched(const QString& address, const QDateTime& time);
QDateTime previousSync(const QString& address);
void setPreviousSync(const QString& address, const QDateTime& time);
QString hrmIdForAddress(const QString& address);
void setHrmIdForAddress(const QString& address, const QString& hrmId);
int syncCounter(const QString& address);
void setSyncCounter(const QString& address, int count);
// The touched time of exactly this device; of every device for "".
void clearSavedTouched(const QString& address);
// The device's touched time; the whole group for "".
void forgetDevice(const QString& address);
// The failure counter of exactly this device; of every device for "".
void clearSyncCounter(const QString& address);

// Service endpoints (in memory), by service mode; overrides first.
QString soapHost();
QString soapPath();
// The training service's SOAP address, whatever the overrides.
QString soapEndpoint();
QString soapNamespace();
// The host of the login-target override when set, else the service host
// (mode 0) or the activity service's address (mode 1).
QString loginTo();
QUrl loginToUrl();
// The login-target override; empty when none was given.
QUrl loginToOverride();
QString loginToAlias();
QString soapEnvelope();

// Command-line overrides; the first value given wins. A host is taken only
// with the https scheme, in any letter case.
void setSoapHost(const QString& url);
void setSoapPath(const QString& path);
void setLoginTo(const QString& url);
void setLoginToAlias(const QString& alias);
// For tests only: each test starts the test web service on a port of its
// own, which the first-wins rule would otherwise keep from the first test.
void resetOverrides();

// The credentials of the current login, in memory only.
void setSessionCredentials(const QString& username, const QString& password);
QString sessionUsername();
QString sessionPassword();
// Empties the current login; the overrides stay.
void clearSessionCredentials();

// Certificate authorities trusted besides the system's, for the test
// service only: kept in memory, never stored, and empty unless a test sets
// them. Certificate checks stay on either way.
QList<QSslCertificate> extraCaCertificates();
void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

} // namespace AppSettings
