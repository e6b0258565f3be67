// The request header and its parts: the program version, the account and
// training computer identity, the common header of every request and reply,
// and the body of the client version check.
#pragma once

#include "corvid/web/objects/nullable.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {

// Plain data holders for the header of requests and replies and for the version check. Version and
// Authentication are the parts; the larger classes hold them by value, hand them out by const
// reference and replace them whole through a setter. The properties use these same getters and
// setters, so access by property name and direct calls see the same fields. The setters store what
// they get without checking it, so callers must pass values that already make sense.
class Version : public QObject {
    Q_OBJECT
    Q_PROPERTY(int major READ major WRITE setMajor)
    Q_PROPERTY(int minor READ minor WRITE setMinor)
    Q_PROPERTY(Corvid::Nullable<int> release READ release WRITE setRelease)
    Q_PROPERTY(int build READ build WRITE setBuild)
public:
    Version();
    Version(const Version& other);
    // Copies the object name too, so the target is afterwards called what the source is called.
    Version& operator=(const Version& other);

    int major() const { return m_major; }
    void setMajor(int major) { m_major = major; }
    int minor() const { return m_minor; }
    void setMinor(int minor) { m_minor = minor; }
    Nullable<int> release() const { return m_release; }
    void setRelease(const Nullable<int>& release) { m_release = release; }
    int build() const { return m_build; }
    void setBuild(int build) { m_build = build; }

private:
    int m_major = 0;
    int m_minor = 0;
    // Nullable, so a version without a release differs from one with release 0. The other three
    // parts are plain numbers that start at 0.
    Nullable<int> m_release;
    int m_build = 0;
};

// Three strings that start out null, so isEmpty() is true for each until it is set. They are
// stored exactly as given, without trimming or a change of case.
class Authentication : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(QString esn READ esn WRITE setEsn)
public:
    Authentication();
    // Needed because QObject disables copying, while the header holds this class by value and
    // exposes it as a property.
    Authentication(const Authentication& other);
    Authentication& operator=(const Authentication& other);

    const QString& email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    // Serial identifier of the training computer being synchronised.
    const QString& esn() const { return m_esn; }
    void setEsn(const QString& esn) { m_esn = esn; }

private:
    QString m_email;
    QString m_password;
    QString m_esn;
};

// The common header ("corvid-params") of requests and replies.
class CorvidParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Version version READ version WRITE setVersion)
    Q_PROPERTY(QString language READ language WRITE setLanguage)
    Q_PROPERTY(QString locale READ locale WRITE setLocale)
    Q_PROPERTY(int timeZoneOffset READ timeZoneOffset WRITE setTimeZoneOffset)
    Q_PROPERTY(QDateTime watchTime READ watchTime WRITE setWatchTime)
    Q_PROPERTY(Corvid::Nullable<int> timeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(QString wristUnitName READ wristUnitName WRITE setWristUnitName)
    Q_PROPERTY(Corvid::Object::Authentication authentication READ authentication WRITE
                   setAuthentication)
    Q_PROPERTY(QString serverData READ serverData WRITE setServerData)
public:
    CorvidParams();
    CorvidParams(const CorvidParams& other);
    // Copies the nested version and authentication as well, so the two headers share no object and
    // can be changed independently.
    CorvidParams& operator=(const CorvidParams& other);

    // Refers to the member itself: it shows the new values after setVersion and is valid only as
    // long as the header. Take a copy to keep the old version.
    const Version& version() const { return m_version; }
    void setVersion(const Version& version) { m_version = version; }
    const QString& language() const { return m_language; }
    void setLanguage(const QString& language) { m_language = language; }
    const QString& locale() const { return m_locale; }
    void setLocale(const QString& locale) { m_locale = locale; }
    int timeZoneOffset() const { return m_timeZoneOffset; }
    // Stored without a range check or conversion, so the caller settles unit and sign.
    void setTimeZoneOffset(int offset) { m_timeZoneOffset = offset; }
    // In replies: the time to which the training computer's clock is set.
    const QDateTime& watchTime() const { return m_watchTime; }
    void setWatchTime(const QDateTime& time) { m_watchTime = time; }
    // In replies: 12 selects the 12-hour clock, anything else 24 hours.
    Nullable<int> timeFormat() const { return m_timeFormat; }
    void setTimeFormat(const Nullable<int>& format) { m_timeFormat = format; }
    const QString& wristUnitName() const { return m_wristUnitName; }
    void setWristUnitName(const QString& name) { m_wristUnitName = name; }
    const Authentication& authentication() const { return m_authentication; }
    // Replaces all three account fields at once. To change one of them, copy authentication(),
    // alter the copy and pass it back.
    void setAuthentication(const Authentication& authentication) {
        m_authentication = authentication;
    }
    // Opaque text of a reply that the next request sends back unchanged.
    const QString& serverData() const { return m_serverData; }
    void setServerData(const QString& data) { m_serverData = data; }

private:
    Version m_version;
    QString m_language;
    QString m_locale;
    int m_timeZoneOffset = 0;
    // Starts as an invalid QDateTime, so isValid() tells whether a time has been set.
    QDateTime m_watchTime;
    // Without a value until set, which by the rule at the getter counts as 24 hours.
    Nullable<int> m_timeFormat;
    QString m_wristUnitName;
    Authentication m_authentication;
    QString m_serverData;
};

// The client version check: the oldest version the service accepts, the
// newest one and where to get it.
class ClientData : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Version required READ required WRITE setRequired)
    Q_PROPERTY(Corvid::Object::Version newest READ newest WRITE setNewest)
    Q_PROPERTY(QString clientName READ clientName WRITE setClientName)
    Q_PROPERTY(QString updateUrl READ updateUrl WRITE setUpdateUrl)
    Q_PROPERTY(QString updateFile READ updateFile WRITE setUpdateFile)
public:
    // Both versions start as 0.0 with build 0 and the three strings as null, so an unfilled object
    // names no real version.
    ClientData();
    ClientData(const ClientData& other);
    ClientData& operator=(const ClientData& other);

    const Version& required() const { return m_required; }
    // Copies the numbers and also the object name, so m_required is then called what the argument
    // is called.
    void setRequired(const Version& version) { m_required = version; }
    const Version& newest() const { return m_newest; }
    // Not compared with the required version; a newest version below it is stored as given.
    void setNewest(const Version& version) { m_newest = version; }
    const QString& clientName() const { return m_clientName; }
    void setClientName(const QString& name) { m_clientName = name; }
    const QString& updateUrl() const { return m_updateUrl; }
    void setUpdateUrl(const QString& url) { m_updateUrl = url; }
    const QString& updateFile() const { return m_updateFile; }
    void setUpdateFile(const QString& file) { m_updateFile = file; }

private:
    Version m_required;
    Version m_newest;
    QString m_clientName;
    QString m_updateUrl;
    QString m_updateFile;
};

} // namespace Object
} // namespace Corvid
