// The shared server data, the request header, the reply header's effect on
// the training computer, and the step that runs one device call of a common
// operation.
#include "corvid/web/soap/common.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>

#include <utility>

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/states.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/objects/replytexts.h"

#include "liborvo/clock/watch.h"
#include "liborvo/connection/exception.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/exception.h"

#include "otransform/valueconverter.h"

namespace Common {

QDate toQDate(const Orvo::Date& date) {
    return QDate(date.year(), date.month(), date.day());
}

QTime toQTime(const Orvo::Time& time) {
    return QTime(time.hour(), time.minute(), time.second(), 0);
}

QDateTime toQDateTime(const Orvo::DateTime& dateTime) {
    return QDateTime(toQDate(dateTime.date()), toQTime(dateTime.time()), Qt::UTC);
}

namespace {

// The local zone's offset from UTC, in milliseconds, at an instant.
qint64 commonLocalOffsetAt(qint64 instant) {
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime).offsetFromUtc() * 1000LL;
}

} // namespace

QDateTime instantOfClockTime(const QDateTime& clockTime) {
    const QDate date = clockTime.date();
    const QTime time = clockTime.time();
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The fields read as UTC; the instant sought lies one offset away. A
    // day on either side lies beyond any change of the zone's offset near
    // the time, so the offsets there are the two it can have.
    const qint64 fields = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 day = 86400000;
    const qint64 before = commonLocalOffsetAt(fields - day);
    const qint64 after = commonLocalOffsetAt(fields + day);
    // An offset that holds at the instant it gives is a reading of the
    // clock: the earlier of two is the first occurrence of a repeated time.
    qint64 instant = fields - before;
    const bool beforeHolds = commonLocalOffsetAt(instant) == before;
    const qint64 later = fields - after;
    const bool afterHolds = commonLocalOffsetAt(later) == after;
    if (afterHolds && (!beforeHolds || later < instant))
        instant = later;
    // Neither holds in a gap: the offset before it stays.
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
}

QDateTime localClockTime(const QDateTime& dateTime) {
    if (!dateTime.isValid() || dateTime.timeSpec() == Qt::UTC)
        return dateTime;
    const QDateTime local = dateTime.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QString clockTimeText(const QDateTime& clockTime) {
    if (!clockTime.isValid())
        return QString();
    // Qt's own TextDate form: the time between the day and the year.
    QString text = clockTime.date().toString(Qt::TextDate);
    text.insert(text.lastIndexOf(QLatin1Char(' ')),
                QLatin1Char(' ') + clockTime.time().toString(Qt::TextDate));
    return text;
}

Orvo::DateTime toOrvoDateTime(const QDateTime& dateTime) {
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    // An invalid QDate/QTime gives out-of-range fields, which the device
    // library's constructors refuse; casting keeps negative values
    // out of range instead of wrapping them into range.
    auto field = [](int value, int limit) { return value < 0 || value > limit ? limit : value; };
    return Orvo::DateTime(Orvo::Date(d.year(), static_cast<unsigned char>(field(d.month(), 255)),
                                     static_cast<unsigned short>(field(d.day(), 65535))),
                          Orvo::Time(static_cast<unsigned char>(field(t.hour(), 255)),
                                     static_cast<unsigned char>(field(t.minute(), 255)),
                                     static_cast<unsigned char>(field(t.second(), 255))));
}

namespace {

// Whether the device library's date and time hold the value: its own
// constructors decide, so that no second copy of their years can differ.
bool commonLibraryHolds(const QDateTime& value) {
    try {
        toOrvoDateTime(value);
        return true;
    } catch (const Orvo::Exception::Abstract&) {
        return false;
    }
}

template <typename T>
bool commonInRange(const T& value, const Orvo::Limit<T>& range) {
    // Bounds that are no range tell nothing of the unit.
    if (!(range.minimum() < range.maximum()))
        return true;
    return !(value < range.minimum()) && value < range.maximum();
}

const QString& commonNoTimeWhy() {
    static const QString why = QStringLiteral("no time the training computer can hold");
    return why;
}

// The notes a run has written, in its own thread.
struct RunNotes {
    bool inRun = false;
    QSet<QString> written;
};

thread_local RunNotes threadRunNotes;

} // namespace

void beginRunNotes() {
    threadRunNotes.inRun = true;
    threadRunNotes.written.clear();
}

void noteSetAside(const SetAside& aside, const QString& sent, const QString& why) {
    RunNotes& notes = threadRunNotes;
    if (notes.inRun) {
        const QString key = aside.what + QChar(0) + sent;
        if (notes.written.contains(key))
            return;
        notes.written.insert(key);
    }
    AppLog::write(1, QStringLiteral("NOTE! The service's %0 is '%1', %2: %3.")
                         .arg(aside.what, sent, why, aside.notDone));
}

namespace {

// The text in which the reply being handled wrote the value, else the
// value in the program's own form.
QString commonSentText(const QDateTime& value) {
    const QString sent = Corvid::ReplyTexts::sent(value);
    return sent.isNull() ? Transform::dateTimeText(value) : sent;
}

} // namespace

void setTimeAside(const SetAside& aside, const QDateTime& value) {
    noteSetAside(aside, commonSentText(value), commonNoTimeWhy());
}

QDateTime unitTime(const QDateTime& value, const SetAside& aside) {
    if (!value.isValid() || commonLibraryHolds(value))
        return value;
    setTimeAside(aside, value);
    return QDateTime();
}

QDateTime changeTime(const QDateTime& value, const SetAside& aside) {
    const QDateTime held = unitTime(value, aside);
    if (!held.isValid() || held.toMSecsSinceEpoch() > 0)
        return held;
    noteSetAside(aside, commonSentText(value),
                 QStringLiteral("at or before the epoch, as a service writes a time never set"));
    return QDateTime();
}

namespace {

// What of a unit's date-time a range bounds: the date-time itself, or the
// day the unit keeps.
Orvo::DateTime commonBounded(const Orvo::DateTime& held, const Orvo::Limit<Orvo::DateTime>&) {
    return held;
}

Orvo::Date commonBounded(const Orvo::DateTime& held, const Orvo::Limit<Orvo::Date>&) {
    return held.date();
}

template <typename T>
QDateTime commonUnitTimeIn(const QDateTime& value, const SetAside& aside,
                           const Orvo::Limit<T>& range) {
    const QDateTime held = unitTime(value, aside);
    if (!held.isValid() || commonInRange(commonBounded(toOrvoDateTime(held), range), range))
        return held;
    setTimeAside(aside, value);
    return QDateTime();
}

} // namespace

QDateTime unitTime(const QDateTime& value, const SetAside& aside,
                   const Orvo::Limit<Orvo::DateTime>& range) {
    return commonUnitTimeIn(value, aside, range);
}

QDateTime unitTime(const QDateTime& value, const SetAside& aside,
                   const Orvo::Limit<Orvo::Date>& range) {
    return commonUnitTimeIn(value, aside, range);
}

QDate unitDate(const QDate& value, const SetAside& aside, const Orvo::Limit<Orvo::Date>& range) {
    if (!value.isValid())
        return value;
    const QDateTime day(value, QTime(0, 0), Qt::UTC);
    if (commonLibraryHolds(day) && commonInRange(toOrvoDateTime(day).date(), range))
        return value;
    const QString sent = Corvid::ReplyTexts::sent(value);
    noteSetAside(aside, sent.isNull() ? value.toString(QStringLiteral("yyyy-MM-dd")) : sent,
                 commonNoTimeWhy());
    return QDate();
}

int toKilocalories(const Orvo::Consumption::Sample& energy) {
    return static_cast<int>((static_cast<unsigned long long>(energy.calories()) + 500u) / 1000u);
}

int linkTypeFromName(const QString& name) {
    if (name == QLatin1String("Ferrule"))
        return 1;
    if (name == QLatin1String("Grommet"))
        return 2;
    if (name == QLatin1String("Tethra"))
        return 3;
    return 0;
}

QString bytesToText(const std::vector<unsigned char>& bytes) {
    QString text;
    for (unsigned char byte : bytes)
        text += QString::number(byte);
    return text;
}

QString addressText(const std::vector<unsigned char>& address) {
    QStringList parts;
    for (unsigned char byte : address)
        parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(':'));
}

quint32 wordFromBytes(const std::deque<unsigned char>& bytes) {
    quint32 word = 0;
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        word |= quint32(bytes[i]) << (8 * i);
    return word;
}

namespace {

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

namespace {

// The settings a request header carries, read again only when the settings
// have changed: a sync run posts hundreds of requests, and each reading
// opens the settings file anew.
struct HeaderSettings {
    QMutex mutex;
    QByteArray stamp;
    int major = 0, minor = 0, release = 0, build = 0;
    QString language, locale;
    int timeZoneOffset = 0;
};

HeaderSettings& headerSettings() {
    // Immortal: sync threads may still build requests while statics go.
    static HeaderSettings* const settings = new HeaderSettings;
    return *settings;
}

} // namespace

Corvid::Object::CorvidParams* createCorvidParams(const QString& esn, const QString& wristUnitName) {
    auto* params = new Corvid::Object::CorvidParams;
    HeaderSettings& read = headerSettings();
    QMutexLocker lock(&read.mutex);
    // Taken before the values: a change while they are read shows in the
    // next stamp.
    QByteArray stamp = AppSettings::changeStamp();
    if (stamp != read.stamp) {
        read.stamp = std::move(stamp);
        read.major = AppSettings::versionMajor();
        read.minor = AppSettings::versionMinor();
        read.release = AppSettings::versionRelease();
        read.build = AppSettings::versionBuild();
        read.language = AppSettings::language();
        read.locale = AppSettings::locale();
        read.timeZoneOffset = AppSettings::timeZoneOffset();
    }
    Corvid::Object::Version version;
    version.setMajor(read.major);
    version.setMinor(read.minor);
    const int release = read.release;
    version.setRelease(Corvid::Nullable<int>(&release));
    version.setBuild(read.build);
    params->setVersion(version);
    params->setLanguage(read.language);
    params->setLocale(read.locale);
    params->setTimeZoneOffset(read.timeZoneOffset);
    lock.unlock();
    params->setWristUnitName(wristUnitName);
    Corvid::Object::Authentication authentication;
    authentication.setEmail(AppSettings::sessionUsername());
    authentication.setPassword(AppSettings::sessionPassword());
    authentication.setEsn(esn);
    params->setAuthentication(authentication);
    params->setServerData(takeServerData());
    return params;
}

Corvid::Object::ClientData createClientData() {
    Corvid::Object::ClientData data;
    data.setClientName(AppSettings::applicationName());
    return data;
}

namespace {

// The caller's state and message after a failed device call.
void commonOperationFailed(int* state, QString* message, const QString& text) {
    if (state)
        *state = Corvid::PHASE_ERROR;
    if (message)
        *message = text;
}

} // namespace

bool commonDeviceStep(const char* connectionLog, const char* otherLog,
                      const std::function<void()>& work, int* state, QString* message,
                      int linkType) {
    try {
        work();
        return true;
    } catch (const Orvo::Connection::Exception& e) {
        AppLog::write(1, QString::fromLatin1(connectionLog).arg(QString::fromLatin1(e.name())));
        commonOperationFailed(state, message,
                              uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(linkType));
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, QString::fromLatin1(otherLog).arg(QString::fromLatin1(e.name())));
        commonOperationFailed(state, message, uiText(9));
    }
    return false;
}

bool applyCorvidParams(Orvo::Monitor::Abstract* monitor, Corvid::Object::CorvidParams params,
                       int* state, QString* message, int linkType) {
    if (!monitor)
        return true;
    if (auto* watch = dynamic_cast<Orvo::Clock::Watch*>(monitor)) {
        // The service's own "Z" form writes the user's clock, as the
        // program writes a unit's times; a time with an offset is the
        // service's instant, which this computer's clock shows.
        const QDateTime watchTime = localClockTime(params.watchTime());
        // A watch time no clock can show (a service's "never") sets none:
        // the header reads as one without a watch time.
        const SetAside watchWhat{QStringLiteral("watch time"),
                                 QStringLiteral("the training computer's clock is not set")};
        if (!watchTime.isNull() && !commonLibraryHolds(watchTime)) {
            setTimeAside(watchWhat, params.watchTime());
        } else if (!watchTime.isNull()) {
            AppLog::write(2,
                          QStringLiteral("Writing watch time: %0").arg(clockTimeText(watchTime)));
            const auto write = [&] {
                try {
                    watch->datetime(toOrvoDateTime(watchTime));
                } catch (const Orvo::Exception::Argument<Orvo::DateTime&>&) {
                    // The unit refused it for its clock's years, before
                    // anything was sent.
                    setTimeAside(watchWhat, params.watchTime());
                }
            };
            if (!commonDeviceStep("Connection error in writing datetime. Message: %0",
                                  "Error in writing datetime. Message: %0", write, state, message,
                                  linkType))
                return false;
        }
        // 0 is what a code-first service writes for a format nobody set:
        // no format, as one left out.
        const int format = params.timeFormat().isNull() ? 0 : params.timeFormat().value();
        if (format > 0) {
            AppLog::write(0, QStringLiteral("Writing time format: %0").arg(format));
            const auto write = [&] {
                try {
                    watch->system(format == 12 ? Orvo::Clock::H12 : Orvo::Clock::H24);
                } catch (const Orvo::Exception::Argument<Orvo::Clock::System&>&) {
                    // A clock that takes no 12/24-hour setting (a
                    // Dunlin's, a Siskin's, a Wren's) refuses every value
                    // before anything is sent: the header reads as one
                    // without a format.
                    noteSetAside({QStringLiteral("time format"),
                                  QStringLiteral("the training computer's 12/24-hour clock is "
                                                 "not set")},
                                 QString::number(format),
                                 QStringLiteral("a setting the training computer's clock does "
                                                "not take"));
                }
            };
            if (!commonDeviceStep("Connection error in writing time format. Message: %0",
                                  "Error in writing time format. Message: %0", write, state,
                                  message, linkType))
                return false;
        }
    }
    if (!params.serverData().isEmpty()) {
        setServerData(params.serverData());
        AppLog::write(0, QStringLiteral("Common saved server data=%0").arg(serverData()));
    } else {
        setServerData(QString());
        AppLog::write(0, QStringLiteral("Common server data removed=%0").arg(serverData()));
    }
    return true;
}

} // namespace Common
