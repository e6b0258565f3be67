// The shared server data, the request header and the reply header's effect
// on the training computer.
#include "corvid/core/common.h"

#include <QStringList>

#include "corvid/core/applog.h"
#include "corvid/core/appsettings.h"
#include "corvid/core/hrmlocal.h"
#include "corvid/core/uitext.h"
#include "corvid/sync/states.h"

#include "liborvo/clock/watch.h"
#include "liborvo/connection/exception.h"
#include "liborvo/system/calendar.h"

namespace Common {

// Qt's constructor does not throw: a day that the calendar does not have gives an invalid QDate.
QDate toQDate(const Orvo::Date& date) {
    return QDate(date.year(), date.month(), date.day());
}

QTime toQTime(const Orvo::Time& time) {
    return QTime(time.hour(), time.minute(), time.second(), 0);
}

// The device's fields are read as this computer's local time, with the milliseconds set to zero.
// Qt makes the result invalid for an impossible date, but turns an impossible time on a valid date
// into midnight.
QDateTime toQDateTime(const Orvo::DateTime& dateTime) {
    return QDateTime(toQDate(dateTime.date()), toQTime(dateTime.time()), Qt::LocalTime);
}

Orvo::DateTime toOrvoDateTime(const QDateTime& dateTime) {
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    // An invalid QDate/QTime gives out-of-range fields, which the device
    // library's constructors refuse; casting keeps negative values
    // out of range instead of wrapping them into range.
    auto field = [](int value, int limit) { return value < 0 || value > limit ? limit : value; };
    // An invalid QTime reports -1 for each field, which becomes 255 here; an invalid QDate reports
    // 0 for year, month and day, which passes through as 0. A valid 14:05:09 is handed over
    // unchanged.
    return Orvo::DateTime(Orvo::Date(d.year(), static_cast<unsigned char>(field(d.month(), 255)),
                                     static_cast<unsigned short>(field(d.day(), 65535))),
                          Orvo::Time(static_cast<unsigned char>(field(t.hour(), 255)),
                                     static_cast<unsigned char>(field(t.minute(), 255)),
                                     static_cast<unsigned char>(field(t.second(), 255))));
}

// The match is exact and case-sensitive; an empty or unknown name gives 0.
int linkTypeFromName(const QString& name) {
    if (name == QLatin1String("Ferrule"))
        return 1;
    if (name == QLatin1String("Grommet"))
        return 2;
    if (name == QLatin1String("Tethra"))
        return 3;
    return 0;
}

// The bytes are written in decimal with nothing between them, so 1, 23 and 1, 2, 3 both give "123"
// and the text cannot be split back into bytes.
QString bytesToText(const std::vector<unsigned char>& bytes) {
    QString text;
    for (unsigned char byte : bytes)
        text += QString::number(byte);
    return text;
}

// Each byte takes two lower-case hex digits, padded with a zero: 0, 26, 255 gives "00:1a:ff". An
// empty address gives an empty text.
QString addressText(const std::vector<unsigned char>& address) {
    QStringList parts;
    for (unsigned char byte : address)
        parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(':'));
}

// The first byte is the lowest. The bytes 0x01, 0x02 give 0x0201, or 513; missing bytes count as
// zero and those after the fourth are ignored.
quint32 wordFromBytes(const std::deque<unsigned char>& bytes) {
    quint32 word = 0;
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        word |= quint32(bytes[i]) << (8 * i);
    return word;
}

namespace {

// Each thread has its own text, so what a reply stores is picked up only by a request built later
// on the same thread.
thread_local QString threadServerData;

} // namespace

QString serverData() {
    return threadServerData;
}

void setServerData(const QString& data) {
    threadServerData = data;
}

QString takeServerData() {
    QString data = threadServerData;
    threadServerData.clear();
    return data;
}

Corvid::Object::CorvidParams* createCorvidParams(const QString& esn,
                                                 const QString& wristUnitName) {
    auto* params = new Corvid::Object::CorvidParams;
    Corvid::Object::Version version;
    version.setMajor(AppSettings::versionMajor());
    version.setMinor(AppSettings::versionMinor());
    const int release = AppSettings::versionRelease();
    version.setRelease(Corvid::Nullable<int>(&release));
    version.setBuild(AppSettings::versionBuild());
    params->setVersion(version);
    params->setLanguage(AppSettings::language());
    params->setLocale(AppSettings::locale());
    params->setTimeZoneOffset(AppSettings::timeZoneOffset());
    params->setWristUnitName(wristUnitName);
    Corvid::Object::Authentication authentication;
    authentication.setEmail(AppSettings::sessionUsername());
    authentication.setPassword(AppSettings::sessionPassword());
    authentication.setEsn(esn);
    params->setAuthentication(authentication);
    // Taking the text empties this thread's slot: a second header built before another reply is
    // applied carries an empty text.
    params->setServerData(takeServerData());
    return params;
}

Corvid::Object::ClientData createClientData() {
    Corvid::Object::ClientData data;
    data.setClientName(AppSettings::applicationName());
    return data;
}

namespace {

// The caller has checked that the time is valid, so the fields are in range and are not clamped as
// in toOrvoDateTime.
Orvo::DateTime toDevice(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return Orvo::DateTime(Orvo::Date(d.year(), d.month(), d.day()),
                          Orvo::Time(t.hour(), t.minute(), t.second()));
}

// Either pointer may be null; only the ones given are filled.
void fail(int* phaseState, QString* message, const QString& text) {
    if (phaseState)
        *phaseState = Corvid::PHASE_ERROR;
    if (message)
        *message = text;
}

// Runs one clock write; a failure is logged with `what` ("datetime" or
// "time format") and reported through the phase state and message.
template <typename Write>
bool writeClock(const char* what, Write write, int* phaseState, QString* message, int linkType) {
    // Only the device library's exceptions are turned into a false result; others pass through to
    // the caller.
    try {
        write();
        return true;
    } catch (const Orvo::Connection::Exception& e) {
        // QString::arg fills the lowest place number first, so %0 takes the exception's name and
        // %1 takes `what`, although %1 stands earlier in the text.
        AppLog::write(1, QStringLiteral("Connection error in writing %1. Message: %0")
                             .arg(QString::fromLatin1(e.name()), QLatin1String(what)));
        fail(phaseState, message,
             uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(linkType));
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, QStringLiteral("Error in writing %1. Message: %0")
                             .arg(QString::fromLatin1(e.name()), QLatin1String(what)));
        fail(phaseState, message, uiText(9));
    }
    return false;
}

} // namespace

bool applyCorvidParams(HRMLocal* hrmLocal, HRMWeb* /*hrmWeb*/, Corvid::Object::CorvidParams params,
                       int* phaseState, QString* message, int linkType) {
    // The server data is left as it was in this case.
    if (!hrmLocal)
        return true;
    // The cast gives null when there is no monitor or when it is not a watch. Both clock steps are
    // then skipped, but the server data is still stored.
    auto* watch = dynamic_cast<Orvo::Clock::Watch*>(hrmLocal->monitor());
    if (watch && params.watchTime().isValid()) {
        AppLog::write(2, QStringLiteral("Writing watch time: %0")
                             .arg(params.watchTime().toString(Qt::ISODate)));
        if (!writeClock("datetime", [&] { watch->datetime(toDevice(params.watchTime())); },
                        phaseState, message, linkType))
            return false;
    }
    if (watch && !params.timeFormat().isNull()) {
        // Only 12 selects the 12-hour clock; every other number in the header gives the 24-hour
        // one.
        const Orvo::Clock::System system =
            params.timeFormat().value() == 12 ? Orvo::Clock::H12 : Orvo::Clock::H24;
        if (!writeClock("time format", [&] { watch->system(system); }, phaseState, message,
                        linkType))
            return false;
    }
    // Reached only when no clock write failed, so a failure keeps the earlier text. An empty text
    // in the header clears the slot.
    setServerData(params.serverData());
    return true;
}

} // namespace Common
