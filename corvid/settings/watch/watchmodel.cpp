/*
 * Turns a training computer's clock settings into WatchData and writes an edited copy back.
 * Reading collects the allowed values of a setting, finds the present one among them and notes
 * whether the setting can be offered; display names are filled in separately, in step with the
 * value lists. An index therefore means the same entry in the values and in the names. Writing
 * turns an index back into its value and does not set a value whose index is out of range.
 */
#include "corvid/settings/watch/watchmodel.h"

#include "corvid/web/soap/common.h"
#include "corvid/settings/framework/tools.h"
#include "liborvo/clock/watch.h"

#include <set>

namespace {

// The allowed values in the device's order, and where the present one is.
template <typename T>
QList<int> watchModelValues(const std::set<T>& allowed) {
    // A std::set iterates in ascending order and holds no duplicates, so a value has exactly one
    // position here and indexOf finds it.
    QList<int> values;
    for (const T& value : allowed)
        values.append(static_cast<int>(value));
    return values;
}

// Position -1, which indexOf gives for a missing value, fails here, as does a position equal to
// the size.
bool watchModelValidIndex(int index, int size) {
    return index >= 0 && index < size;
}

} // namespace

WatchModel::WatchModel(QObject* parent) : PageModel<WatchData>(parent) {}

// The sign is written by itself, since the whole hours of a small negative offset are 0 and would
// lose it: -1800000 gives 0 hours and 30 minutes, so "-0:30". For 20700000 the hours are 5, the
// remaining 2700000 ms make 45 minutes, and the result is "5:45". What is left below a minute is
// dropped.
QString WatchModel::time2Name(qint64 offset) {
    const qint64 magnitude = offset < 0 ? -offset : offset;
    const qint64 hours = magnitude / 3600000;
    const qint64 minutes = (magnitude - hours * 3600000) / 60000;
    return (offset < 0 ? QStringLiteral("-") : QString()) + QString::number(hours) + QLatin1Char(':') +
           QString::number(minutes).rightJustified(2, QLatin1Char('0'));
}

// Rebuilds each name list from its value list, one name per value in the same order. A value
// without a known name still gets an entry, as leaving it out would shift the later names away
// from their indices.
void WatchModel::retranslate(WatchData* data) {
    if (!data)
        return;
    data->dateFormatNames.clear();
    for (const QString& format : data->dateFormatValues) {
        if (format == QLatin1String("ddmmyy"))
            data->dateFormatNames.append(tr("ddmmyyyy"));
        else if (format == QLatin1String("mmddyy"))
            data->dateFormatNames.append(tr("mmddyyyy"));
        else if (format == QLatin1String("yymmdd"))
            data->dateFormatNames.append(tr("yyyymmdd"));
        else
            data->dateFormatNames.append(format);
    }

    data->timeFormatNames.clear();
    for (int value : data->timeFormatValues) {
        if (value == 12)
            data->timeFormatNames.append(tr("12 h"));
        else if (value == 24)
            data->timeFormatNames.append(tr("24 h"));
        else
            data->timeFormatNames.append(QString());
    }

    data->time2Names.clear();
    for (qint64 offset : data->time2Values)
        data->time2Names.append(time2Name(offset));

    // The value itself is the position in this table: 0 gives Monday and 6 Sunday, while 7 or -1
    // gives an empty name.
    const QStringList days = {tr("Monday"), tr("Tuesday"),  tr("Wednesday"), tr("Thursday"),
                              tr("Friday"), tr("Saturday"), tr("Sunday")};
    data->firstDayNames.clear();
    for (int value : data->firstDayValues)
        data->firstDayNames.append(watchModelValidIndex(value, days.size()) ? days[value] : QString());

    // Indexed by the repeat value, so 0 reads "Once", 3 "Mondays" and 9 "Sundays"; the order of
    // the entries must not change.
    const QStringList repeats = {tr("Once"),       tr("Daily"),     tr("Workdays"),
                                 tr("Mondays"),    tr("Tuesdays"),  tr("Wednesdays"),
                                 tr("Thursdays"),  tr("Fridays"),   tr("Saturdays"),
                                 tr("Sundays")};
    data->alarmRepeatNames.clear();
    for (int value : data->alarmRepeatValues)
        data->alarmRepeatNames.append(watchModelValidIndex(value, repeats.size()) ? repeats[value]
                                                                                  : QString());
}

void WatchModel::retranslate() {
    // The copies belong to the page model, which hands them out read-only;
    // only their display texts change here.
    auto* working = const_cast<WatchData*>(qobject_cast<const WatchData*>(data()));
    auto* device = const_cast<WatchData*>(deviceCopy());
    retranslate(working);
    retranslate(device);
    emit dataChanged(working, *working != *device);
}

// A monitor that is not a Watch leaves data untouched.
void WatchModel::readDevice(Orvo::Monitor::Abstract& monitor, WatchData& data) {
    auto* watch = dynamic_cast<Orvo::Clock::Watch*>(&monitor);
    if (!watch)
        return;

    data.alarmSupported = watch->alarms() != 0;
    if (data.alarmSupported) {
        const Orvo::Clock::Alarm& alarm = watch->alarm(0);
        data.alarmOn = alarm.active();
        data.alarmTime = Common::toQTime(alarm.moment().value());
        data.alarmRepeatValues = watchModelValues(alarm.repeat().variations());
        data.alarmRepeatIndex = data.alarmRepeatValues.indexOf(static_cast<int>(alarm.repeat().value()));
        // A repeat value outside the allowed ones would leave no entry to select, so the alarm
        // then counts as unsupported.
        data.alarmSupported = data.alarmRepeatIndex >= 0;
    }

    const Orvo::Limited<Orvo::DateTime>& dateTime = watch->datetime();
    data.dateTimeSupported = dateTime.limit().minimum() < dateTime.limit().maximum();
    if (data.dateTimeSupported) {
        // Kept with the device's time, so that the widget can add what has passed since this
        // moment.
        data.readAt = QDateTime::currentDateTime();
        data.deviceDateTime = Tools::toQDateTime(dateTime.value());
        data.minimumDateTime = Tools::toQDateTime(dateTime.limit().minimum());
        data.maximumDateTime = Tools::toQDateTime(dateTime.limit().maximum());
    }

    const Orvo::Enum<Orvo::Clock::Watch::Mode>& mode = watch->mode();
    const auto& modes = mode.variations();
    // Offered only if the present mode and Time2 are both among the allowed modes.
    data.time2Supported = !modes.empty() && modes.count(mode.value()) != 0 &&
                          modes.count(Orvo::Clock::Watch::Time2) != 0;
    data.useTime2 = mode.value() == Orvo::Clock::Watch::Time2;
    if (data.time2Supported) {
        const Orvo::Limited<long long>& offset = watch->dualtime();
        const long long step = offset.step();
        // A zero step would divide by zero below.
        if (step == 0) {
            data.time2Supported = false;
        } else {
            const long long minimum = offset.limit().minimum();
            // Counts both ends: from -3600000 to 3600000 in steps of 1800000 gives 7200000 /
            // 1800000 + 1 = 5 offsets, -1:00 to 1:00. A remainder is dropped, so the last offset
            // does not pass the maximum.
            const long long count = (offset.limit().maximum() - minimum) / step + 1;
            for (long long k = 0; k < count; ++k)
                data.time2Values.append(minimum + k * step);
            // An offset between two steps gives -1; unless another is chosen, writeDevice then
            // leaves the device's offset alone.
            data.time2Index = data.time2Values.indexOf(offset.value());
        }
    }

    const Orvo::Enum<Orvo::Clock::System>& system = watch->system();
    data.timeFormatValues = watchModelValues(system.variations());
    data.timeFormatIndex = data.timeFormatValues.indexOf(static_cast<int>(system.value()));
    data.timeFormatSupported = !data.timeFormatValues.isEmpty() && data.timeFormatIndex >= 0;

    const Orvo::Enum<Orvo::DayOfWeek>& firstday = watch->firstday();
    data.firstDayValues = watchModelValues(firstday.variations());
    data.firstDayIndex = data.firstDayValues.indexOf(static_cast<int>(firstday.value()));
    data.firstDaySupported = !data.firstDayValues.isEmpty() && data.firstDayIndex >= 0;

    const Orvo::Clock::Format& format = watch->format();
    if (!format.date().variations().empty()) {
        for (const std::u16string& pattern : format.date().variations()) {
            // The size before the append is the new value's position, so this list runs 0, 1, 2
            // and so on.
            data.dateFormatIndices.append(data.dateFormatValues.size());
            data.dateFormatValues.append(QString::fromStdU16String(pattern));
        }
        data.dateFormatIndex = data.dateFormatValues.indexOf(QString::fromStdU16String(format.date().value()));
    }
    data.dateFormatSupported = !data.dateFormatValues.isEmpty() && data.dateFormatIndex >= 0;
    if (!format.delimiter().variations().empty()) {
        for (unsigned short character : format.delimiter().variations()) {
            data.separatorIndices.append(data.separatorValues.size());
            data.separatorValues.append(QString(QChar(character)));
        }
        data.separatorIndex = data.separatorValues.indexOf(QString(QChar(format.delimiter().value())));
    }
    data.separatorSupported = !data.separatorValues.isEmpty() && data.separatorIndex >= 0;
}

void WatchModel::writeDevice(Orvo::Monitor::Abstract& monitor, const WatchData& working,
                             const WatchData&) {
    auto* watch = dynamic_cast<Orvo::Clock::Watch*>(&monitor);
    if (!watch)
        return;

    // The count is asked of the device again, because alarm 0 has to exist for the calls below.
    if (working.alarmSupported && watch->alarms() != 0) {
        m_alarm.reset();
        // Starts from the watch's present alarm, so what the page does not edit goes back as it
        // was.
        m_alarm.emplace(watch->alarm(0));
        m_alarm->active(working.alarmOn);
        m_alarm->moment(Tools::toOrvoTime(working.alarmTime));
        if (watchModelValidIndex(working.alarmRepeatIndex, working.alarmRepeatValues.size())) {
            m_repeat = static_cast<Orvo::Clock::Alarm::Repeat>(
                working.alarmRepeatValues[working.alarmRepeatIndex]);
            m_alarm->repeat(m_repeat);
        }
        watch->alarm(0, *m_alarm);
    }

    if (working.dateTimeSupported) {
        // The device's own time of day is read again now, so that the
        // write does not move its clock unless asked to.
        const QTime time = working.useComputerTime ? QTime::currentTime()
                                                   : Tools::toQDateTime(watch->datetime().value()).time();
        // The unit's clock fields: no local zone may shift or refuse them.
        m_dateTime = Tools::toOrvoDateTime(QDateTime(working.deviceDateTime.date(), time, Qt::UTC));
        // Only the date comes from the working copy; its time of day is not used.
        watch->datetime(m_dateTime);
    }

    if (working.time2Supported) {
        // The mode goes first, and the offset follows even while time 1 is in use.
        watch->mode(working.useTime2 ? Orvo::Clock::Watch::Time2 : Orvo::Clock::Watch::Time1);
        if (watchModelValidIndex(working.time2Index, working.time2Values.size()))
            watch->dualtime(working.time2Values[working.time2Index]);
    }

    if (working.timeFormatSupported &&
        watchModelValidIndex(working.timeFormatIndex, working.timeFormatValues.size()))
        watch->system(static_cast<Orvo::Clock::System>(working.timeFormatValues[working.timeFormatIndex]));

    if (working.firstDaySupported && watchModelValidIndex(working.firstDayIndex, working.firstDayValues.size()))
        watch->firstday(static_cast<Orvo::DayOfWeek>(working.firstDayValues[working.firstDayIndex]));

    // Written back in every save, changed or not.
    m_format.reset();
    // Starts from the present format, so a pattern or delimiter without a valid index keeps its
    // value in the write below.
    m_format.emplace(watch->format());
    if (working.dateFormatSupported &&
        watchModelValidIndex(working.dateFormatIndex, working.dateFormatValues.size())) {
        m_pattern = working.dateFormatValues[working.dateFormatIndex].toStdU16String();
        m_format->date(m_pattern);
    }
    if (working.separatorSupported && watchModelValidIndex(working.separatorIndex, working.separatorValues.size())) {
        m_delimiter = static_cast<unsigned short>(Tools::firstChar(working.separatorValues[working.separatorIndex]));
        m_format->delimiter(m_delimiter);
    }
    watch->format(*m_format);
}
