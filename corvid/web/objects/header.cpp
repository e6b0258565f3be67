// Construction and copying of the header objects: copies are named like
// their source.
#include "corvid/web/objects/header.h"

namespace Corvid {
namespace Object {

// Gives the header objects their default names and makes them copyable although QObject is not.
// Every copy constructor starts a new QObject base without a parent and then runs operator=, which
// holds the one list of fields to copy. Objects nested in a header are copied through their own
// operator=, so a change there reaches the headers that contain them.
Version::Version() {
    setObjectName(QStringLiteral("version"));
}

Version::Version(const Version& other) : QObject() {
    *this = other;
}

Version& Version::operator=(const Version& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_major = other.m_major;
    m_minor = other.m_minor;
    m_release = other.m_release;
    m_build = other.m_build;
    return *this;
}

Authentication::Authentication() {
    setObjectName(QStringLiteral("authentication"));
}

Authentication::Authentication(const Authentication& other) : QObject() {
    *this = other;
}

Authentication& Authentication::operator=(const Authentication& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    m_email = other.m_email;
    m_password = other.m_password;
    m_esn = other.m_esn;
    return *this;
}

CorvidParams::CorvidParams() {
    setObjectName(QStringLiteral("corvidParams"));
}

CorvidParams::CorvidParams(const CorvidParams& other) : QObject() {
    *this = other;
}

CorvidParams& CorvidParams::operator=(const CorvidParams& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    // Takes the object name of the nested version along, so a part that was renamed in the source
    // has the same name here.
    m_version = other.m_version;
    m_language = other.m_language;
    m_locale = other.m_locale;
    m_timeZoneOffset = other.m_timeZoneOffset;
    m_watchTime = other.m_watchTime;
    m_timeFormat = other.m_timeFormat;
    m_wristUnitName = other.m_wristUnitName;
    // Copies the account strings through the operator= of Authentication; a field added there
    // needs no change here.
    m_authentication = other.m_authentication;
    m_serverData = other.m_serverData;
    return *this;
}

ClientData::ClientData() {
    setObjectName(QStringLiteral("clientData"));
}

ClientData::ClientData(const ClientData& other) : QObject() {
    *this = other;
}

ClientData& ClientData::operator=(const ClientData& other) {
    if (this == &other)
        return *this;
    setObjectName(other.objectName());
    // Both versions are separate objects, each named "version" until an assignment brings another
    // name.
    m_required = other.m_required;
    m_newest = other.m_newest;
    m_clientName = other.m_clientName;
    m_updateUrl = other.m_updateUrl;
    m_updateFile = other.m_updateFile;
    return *this;
}

} // namespace Object
} // namespace Corvid
