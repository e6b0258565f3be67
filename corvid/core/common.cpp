// The shared server data, the web login and the reply header's effect on
// the training computer.
#include "corvid/core/common.h"

#include "corvid/core/applog.h"
#include "corvid/core/appsettings.h"
#include "corvid/core/hrmlocal.h"
#include "corvid/core/uitext.h"
#include "corvid/sync/states.h"

#include "liborvo/clock/watch.h"
#include "liborvo/connection/exception.h"
#include "liborvo/system/calendar.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace Common {
namespace {

struct Shared {
    QMutex mutex;
    QString serverData;
    QString email;
    QString password;
};

Shared& shared() {
    static Shared* s = new Shared;
    return *s;
}

int intSetting(const char* key) {
    return AppSettings::value(QLatin1String(key)).toInt();
}

} // namespace

QString serverData() {
    QMutexLocker lock(&shared().mutex);
    return shared().serverData;
}

void setServerData(const QString& data) {
    QMutexLocker lock(&shared().mutex);
    shared().serverData = data;
}

QString takeServerData() {
    QMutexLocker lock(&shared().mutex);
    QString data = shared().serverData;
    shared().serverData.clear();
    return data;
}

void setLogin(const QString& email, const QString& password) {
    QMutexLocker lock(&shared().mutex);
    shared().email = email;
    shared().password = password;
}

Corvid::Object::CorvidParams* createCorvidParams(const QString& esn,
                                                 const QString& wristUnitName) {
    auto* params = new Corvid::Object::CorvidParams;
    Corvid::Object::Version version;
    version.setMajor(intSetting("major"));
    version.setMinor(intSetting("minor"));
    const int release = intSetting("release");
    version.setRelease(Corvid::Nullable<int>(&release));
    version.setBuild(intSetting("build"));
    params->setVersion(version);
    params->setLanguage(AppSettings::value(QStringLiteral("lang")).toString());
    params->setLocale(AppSettings::value(QStringLiteral("locale")).toString());
    params->setTimeZoneOffset(intSetting("timezoneoffset"));
    params->setWristUnitName(wristUnitName);
    Corvid::Object::Authentication authentication;
    {
        QMutexLocker lock(&shared().mutex);
        authentication.setEmail(shared().email);
        authentication.setPassword(shared().password);
    }
    authentication.setEsn(esn);
    params->setAuthentication(authentication);
    params->setServerData(takeServerData());
    return params;
}

Corvid::Object::ClientData createClientData() {
    Corvid::Object::ClientData data;
    data.setClientName(AppSettings::value(QStringLiteral("application_name")).toString());
    return data;
}

namespace {

Orvo::DateTime toDevice(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return Orvo::DateTime(Orvo::Date(d.year(), d.month(), d.day()),
                          Orvo::Time(t.hour(), t.minute(), t.second()));
}

void fail(int* phaseState, QString* message, const QString& text) {
    if (phaseState)
        *phaseState = Corvid::PHASE_ERROR;
    if (message)
        *message = text;
}

} // namespace

bool applyCorvidParams(HRMLocal* hrmLocal, HRMWeb* /*hrmWeb*/, Corvid::Object::CorvidParams params,
                       int* phaseState, QString* message, int linkType) {
    if (!hrmLocal)
        return true;
    auto* watch = dynamic_cast<Orvo::Clock::Watch*>(hrmLocal->deviceMonitor());
    const QString connectionLost =
        uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(linkType);
    if (watch && params.watchTime().isValid()) {
        AppLog::write(2, QStringLiteral("Writing watch time: %0")
                             .arg(params.watchTime().toString(Qt::ISODate)));
        try {
            watch->datetime(toDevice(params.watchTime()));
        } catch (const Orvo::Connection::Exception& e) {
            AppLog::write(1, QStringLiteral("Connection error in writing datetime. Message: %0")
                                 .arg(QString::fromLatin1(e.name())));
            fail(phaseState, message, connectionLost);
            return false;
        } catch (const Orvo::Exception::Abstract& e) {
            AppLog::write(1, QStringLiteral("Error in writing datetime. Message: %0")
                                 .arg(QString::fromLatin1(e.name())));
            fail(phaseState, message, uiText(9));
            return false;
        }
    }
    if (watch && !params.timeFormat().isNull()) {
        try {
            watch->system(params.timeFormat().value() == 12 ? Orvo::Clock::H12
                                                             : Orvo::Clock::H24);
        } catch (const Orvo::Connection::Exception& e) {
            AppLog::write(1,
                          QStringLiteral("Connection error in writing time format. Message: %0")
                              .arg(QString::fromLatin1(e.name())));
            fail(phaseState, message, connectionLost);
            return false;
        } catch (const Orvo::Exception::Abstract& e) {
            AppLog::write(1, QStringLiteral("Error in writing time format. Message: %0")
                                 .arg(QString::fromLatin1(e.name())));
            fail(phaseState, message, uiText(9));
            return false;
        }
    }
    setServerData(params.serverData());
    return true;
}

} // namespace Common

QString uiConnectionGuidance(int linkType) {
    switch (linkType) {
    case 1:
        return QCoreApplication::translate(
            "uiText", "Check that the training computer is near the data transfer unit.");
    default:
        return QCoreApplication::translate("uiText",
                                           "Check the connection of the training computer.");
    }
}
