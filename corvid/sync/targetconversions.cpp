// The exercise target conversions towards the training computer.
#include "corvid/sync/targetconversions.h"

#include "corvid/ground/applog.h"
#include "corvid/sync/usersettings.h"
#include "corvid/web/soap/common.h"

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/phase/program.h"
#include "liborvo/speed/speed.h"
#include "liborvo/sport/speed.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/limit.h"
#include "liborvo/text/paragraph.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using WebSport = Corvid::Object::Sports::Sport;

// A millisecond count as the device's 32-bit duration; a count beyond it
// stays beyond every device limit instead of wrapping into one.
Orvo::Duration targetMilliseconds(double milliseconds) {
    if (!(milliseconds > 0))
        return Orvo::Duration(0u);
    if (milliseconds >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return Orvo::Duration(std::numeric_limits<std::uint32_t>::max());
    return Orvo::Duration(static_cast<unsigned int>(milliseconds));
}

Orvo::Duration targetDuration(const Corvid::Object::Duration& duration) {
    return targetMilliseconds(static_cast<double>(duration.toMilliseconds()));
}

template <typename T>
bool targetLimitOpen(const Orvo::Limit<T>& limit) {
    return limit.minimum() < limit.maximum();
}

void targetCutNote(const QString& before, const QString& after) {
    AppLog::write(2, QStringLiteral("! NOTE: Remote heart rate max value lowered inside maximum "
                                    "value %0 -> %1.")
                         .arg(before, after));
}

void targetRaiseNote(const QString& before, const QString& after) {
    AppLog::write(2, QStringLiteral("! NOTE: Remote heart rate max value raised inside minimum "
                                    "value %0 -> %1.")
                         .arg(before, after));
}

QString targetSpeedText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Whole-number bounds (heart rate, sport zone) brought inside: the upper
// value at most bound upper - 1, the lower at least bound lower.
void targetFitWhole(long long& lower, long long& upper, long long boundLower,
                    long long boundUpper) {
    if (upper > boundUpper - 1) {
        targetCutNote(QString::number(upper), QString::number(boundUpper - 1));
        upper = boundUpper - 1;
    }
    if (lower < boundLower) {
        targetRaiseNote(QString::number(lower), QString::number(boundLower));
        lower = boundLower;
    }
}

// Whether a bound of the web is one nobody set: no person's heart rate, no
// sport zone (counted from 1) and no speed's upper bound is 0 or less, and
// a bound so written is a code-first service's number left at 0 or a bound
// left out. The phase is then guided from the unit's lowest or up to its
// highest (`notDone`), noted once a run.
bool targetBoundUnset(double value, const QString& what, const QString& text,
                      const char* notDone) {
    if (value > 0)
        return false;
    Common::noteSetAside({what, QLatin1String(notDone)}, text,
                         QStringLiteral("no value a person has"));
    return true;
}

const char* const targetFromLowest = "the phase is guided from the training computer's lowest";
const char* const targetUpToHighest = "the phase is guided up to the training computer's highest";

// A whole-number bound of the web (heart rate, sport zone) as the phase's:
// the unit's own (`own`) where nobody set it.
long long targetWholeBound(int value, const QString& what, long long given, long long own,
                           const char* notDone) {
    return targetBoundUnset(value, what, QString::number(value), notDone) ? own : given;
}

QString targetHeartRateWhat(const char* which) {
    return QStringLiteral("%0 heart rate limit of a target phase").arg(QLatin1String(which));
}

QString targetZoneWhat(const char* which) {
    return QStringLiteral("%0 sport zone of a target phase").arg(QLatin1String(which));
}

// A value beyond the type stays beyond the device's bounds (which the
// type holds) rather than wrapping into them.
template <typename T>
T targetSaturate(long long value) {
    if (value < 0)
        return 0;
    if (value > static_cast<long long>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// The target set with `range` and the end the condition names: duration,
// distance, or none (also for a manual end).
template <typename Range>
void targetSetGuided(Orvo::Phase::Target& target, const Range& range,
                     const Corvid::Object::Conditions::EndingCondition* ending,
                     const Orvo::Duration& t, const Orvo::Distance::Sample& d) {
    if (ending && ending->durationEndingCondition())
        target.set(range, t);
    else if (ending && ending->distanceEndingCondition())
        target.set(range, d);
    else
        target.set(range);
}

Orvo::Date targetDate(const QDate& date) {
    return Orvo::Date(date.year(), static_cast<unsigned char>(date.month()),
                      static_cast<unsigned short>(date.day()));
}

// The text without the characters the unit cannot show (noted as `what`),
// cut to one character less than the maximum when it is longer, then
// padded with spaces to the minimum.
std::u16string targetFitName(const QString& what, const QString& name,
                             const Orvo::Limited<std::u16string>& limited) {
    std::u16string text = Common::showableText(what, name, limited.set()).toStdU16String();
    const unsigned int minimum = limited.limit().minimum();
    const unsigned int maximum = limited.limit().maximum();
    if (text.size() > maximum)
        text.resize(maximum > 0 ? maximum - 1 : 0);
    if (text.size() < minimum)
        text.append(minimum - text.size(), u' ');
    return text;
}

// Seconds per kilometre by the sport's type, for a target that gives a
// distance but no duration.
double targetEstimatePace(const WebSport* sport) {
    if (sport->sportType().isNull())
        return 100;
    switch (sport->sportType().value()) {
    case WebSport::RUNNING:
        return 300;
    case WebSport::CYCLING:
        return 144;
    case WebSport::SWIMMING:
        return 1200;
    case WebSport::MISC:
        AppLog::write(1, QStringLiteral("        NOTE: Cannot count duration to 'other sport'. "
                                        "Setting some duration for it."));
        return 600;
    }
    return 100;
}

void targetDescription(Orvo::Exercise::Setup& setup, const QString& description) {
    const QStringList web = description.split(QLatin1Char('\n'));
    if (web.join(QString()).isEmpty())
        return;
    Orvo::Text::Paragraph paragraph(setup.description());
    const unsigned int rows = paragraph.rows();
    const unsigned int columns = paragraph.columns();
    std::vector<std::u16string> lines;
    paragraph.get(lines);
    const unsigned int count = std::min(rows, static_cast<unsigned int>(web.size()));
    lines.resize(count);
    for (unsigned int i = 0; i < count; ++i)
        lines[i] = Common::showableText(QStringLiteral("Target description line"),
                                        web.at(static_cast<int>(i)), paragraph.set())
                       .left(static_cast<int>(columns - 1))
                       .toStdU16String();
    paragraph.set(lines);
    setup.description(paragraph);
}

} // namespace

Orvo::Distance::Sample clampKilometers(const Orvo::Limited<Orvo::Distance::Sample>& limited,
                                       double kilometers) {
    Orvo::Distance::Sample sample(limited.value());
    const double lower = limited.limit().minimum().kilometers();
    const double upper = limited.limit().maximum().kilometers();
    if (kilometers >= upper)
        sample.kilometers(upper - 0.1);
    else if (kilometers < lower)
        sample.kilometers(lower + 0.1);
    else
        sample.kilometers(kilometers);
    return sample;
}

void createOrvoGuidance(Orvo::Phase::Target& target,
                        const Corvid::Object::Guidance::GuidanceLimit* limit,
                        const Corvid::Object::Conditions::EndingCondition* ending) {
    Orvo::Duration t = target.duration().value();
    Orvo::Distance::Sample d = target.distance().value();
    if (ending) {
        if (const auto* byDuration = ending->durationEndingCondition())
            t = targetDuration(byDuration->duration());
        else if (const auto* byDistance = ending->distanceEndingCondition())
            d = clampKilometers(target.distance(), byDistance->distance() / 1000.0);
    }

    if (!limit) {
        if (ending && ending->durationEndingCondition())
            target.set(t);
        else if (ending && ending->distanceEndingCondition())
            target.set(d);
        else
            target.free();
        return;
    }

    if (const auto* heartRate = limit->heartRateLimit()) {
        const auto& bounds = target.heartrate().bounds();
        long long lower = targetWholeBound(heartRate->lower(), targetHeartRateWhat("lower"),
                                           heartRate->lower(), bounds.minimum().bpm(),
                                           targetFromLowest);
        long long upper = targetWholeBound(
            heartRate->upper(), targetHeartRateWhat("upper"), heartRate->upper(),
            static_cast<long long>(bounds.maximum().bpm()) - 1, targetUpToHighest);
        targetFitWhole(lower, upper, bounds.minimum().bpm(), bounds.maximum().bpm());
        const Orvo::Limit<Orvo::Heartrate::Sample> range(
            Orvo::Heartrate::Sample(targetSaturate<unsigned char>(lower)),
            Orvo::Heartrate::Sample(targetSaturate<unsigned char>(upper)));
        targetSetGuided(target, range, ending, t, d);
    } else if (const auto* speed = limit->speedLimit()) {
        const auto& bounds = target.velocity().bounds();
        double lower = speed->lower();
        double upper = speed->upper();
        const double boundUpper = static_cast<double>(bounds.maximum().kmh()) - 1.0;
        const double boundLower = static_cast<double>(bounds.minimum().kmh());
        // A lower speed of 0 is one a person sets; an upper one is not.
        if (targetBoundUnset(upper, QStringLiteral("upper speed limit of a target phase"),
                             targetSpeedText(upper), targetUpToHighest))
            upper = boundUpper;
        if (upper > boundUpper) {
            targetCutNote(targetSpeedText(upper), targetSpeedText(boundUpper));
            upper = boundUpper;
        }
        if (lower < boundLower) {
            targetRaiseNote(targetSpeedText(lower), targetSpeedText(boundLower));
            lower = boundLower;
        }
        const Orvo::Limit<Orvo::Speed::Sample> range(
            Orvo::Speed::Sample(static_cast<float>(lower)),
            Orvo::Speed::Sample(static_cast<float>(upper)));
        targetSetGuided(target, range, ending, t, d);
    } else if (const auto* zone = limit->sportzoneLimit()) {
        const auto& bounds = target.sportzone().bounds();
        // The web counts zones from 1, the unit from 0.
        long long lower =
            targetWholeBound(zone->lower(), targetZoneWhat("lower"),
                             static_cast<long long>(zone->lower()) - 1, bounds.minimum(),
                             targetFromLowest);
        long long upper = targetWholeBound(zone->upper(), targetZoneWhat("upper"),
                                           static_cast<long long>(zone->upper()) - 1,
                                           static_cast<long long>(bounds.maximum()) - 1,
                                           targetUpToHighest);
        targetFitWhole(lower, upper, bounds.minimum(), bounds.maximum());
        const Orvo::Limit<unsigned int> range(targetSaturate<unsigned int>(lower),
                                              targetSaturate<unsigned int>(upper));
        targetSetGuided(target, range, ending, t, d);
    }
}

Orvo::Phase::Target convertCorvidPhaseToOrvoTarget(const Orvo::Phase::Target& templateTarget,
                                                   const Corvid::Object::Phases::Phase& phase) {
    Orvo::Phase::Target target(templateTarget);
    // Fitted as the target's own name is: a name the unit refuses would fail
    // the whole phase on every run.
    if (target.name().usable() && !phase.shortName().isEmpty())
        target.name(targetFitName(QStringLiteral("Phase name"), phase.shortName(), target.name()));
    createOrvoGuidance(target, phase.limit(), phase.endingCondition());
    return target;
}

Orvo::Exercise::Setup convertCorvidExerciseTargetToOrvoSetup(
    const Orvo::Exercise::Setup& templateSetup,
    const Corvid::Object::Exercises::ExerciseTarget& web,
    const Corvid::Nullable<WebSport::SpeedUnit>& speedUnit) {
    Orvo::Exercise::Setup setup(templateSetup);

    if (setup.identifier().usable() && !web.hash().isNull()) {
        const auto hash = static_cast<std::uint32_t>(web.hash().value());
        setup.identifier({static_cast<unsigned char>(hash & 0xff),
                          static_cast<unsigned char>((hash >> 8) & 0xff),
                          static_cast<unsigned char>((hash >> 16) & 0xff),
                          static_cast<unsigned char>((hash >> 24) & 0xff)});
    }
    if (setup.name().usable())
        setup.name(targetFitName(QStringLiteral("Target name"), web.name(), setup.name()));
    // A target without a time has no date to give, nor one with a time
    // the unit cannot hold (a service's "never"): it is the same target
    // without a time.
    if (targetLimitOpen(setup.date().limit())) {
        const QDateTime planned = Common::unitTime(
            web.timestamp(),
            {QStringLiteral("planned time of target '%0'").arg(web.name()),
             QStringLiteral("the target reaches the training computer without a day")},
            setup.date().limit());
        if (planned.isValid())
            setup.date(targetDate(planned.date()));
    }

    Orvo::Distance::Sample d;
    if (!web.distance().isNull())
        d = clampKilometers(setup.distance(), web.distance().value() / 1000.0);

    Orvo::Duration t;
    const bool durationOpen = targetLimitOpen(setup.duration().limit());
    if (durationOpen && web.duration().toMilliseconds() != 0) {
        t = targetDuration(web.duration());
    } else if (!web.distance().isNull() && web.sport()) {
        AppLog::write(1, QStringLiteral("        Target contains distance but no duration. "
                                        "Duration must be there. Counting duration to this "
                                        "sport..."));
        const double pace = targetEstimatePace(web.sport());
        // The web's distance, not the one brought inside the device's limit.
        t = targetMilliseconds(std::trunc(pace * (web.distance().value() / 1000.0) * 1000.0));
    } else {
        AppLog::write(1, QStringLiteral("        NOTE: No duration, distance or sport. Can't "
                                        "create target!"));
    }

    if (setup.racepace().valid() && !web.racePace().isNull() && web.racePace().value())
        setup.racepace(t, d);
    else if (durationOpen && static_cast<long long>(t) != 0)
        setup.standard(t);

    if (setup.description().capacity() > 0 && !web.description().isEmpty())
        targetDescription(setup, web.description());

    const QList<Corvid::Object::Phases::Phase>& phases = web.phaseList();
    if (!phases.isEmpty()) {
        Orvo::Phase::Program program =
            setup.interval().valid() ? *setup.interval() : Orvo::Phase::Program();
        program.targets(static_cast<unsigned int>(phases.size()));
        for (int i = 0; i < phases.size(); ++i) {
            const auto index = static_cast<unsigned int>(i);
            const Corvid::Object::Phases::Phase& phase = phases.at(i);
            Orvo::Phase::Target target = convertCorvidPhaseToOrvoTarget(program.target(index), phase);
            if (target.speed_unit().usable() && !speedUnit.isNull())
                target.set(speedUnit.value() == WebSport::PACE ? Orvo::Sport::Speed::AsPace
                                                               : Orvo::Sport::Speed::AsSpeed);
            program.target(index, target);
            if (!phase.nextPhase().isNull() && !phase.repetitions().isNull() &&
                phase.repetitions().value() != 0)
                program.link(index,
                             Orvo::Phase::Loop(static_cast<unsigned int>(phase.nextPhase().value()),
                                               static_cast<unsigned int>(phase.repetitions().value())));
            else
                program.link(index, Orvo::Phase::Loop());
        }
        setup.interval(program, t, d);
    }
    return setup;
}
