// The user-settings conversions, merge and defaults.
#include "corvid/sync/usersettings.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/states.h"
#include "corvid/sync/unitconverters.h"

#include "liborvo/connection/exception.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/user/monitor.h"

#include <QChar>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Corvid::Object::UserType;
using Orvo::User::Settings;

// Six significant digits for the log and the notes: 72.345678 reads "72.3457", 180.0 reads "180".
// The text is for people; no conversion reads it back.
QString userNumberText(double value) {
    return QString::number(value, 'g', 6);
}

// The refusal's own kind, or the first of its causes that has it: the
// settings' setters wrap the field's refusal in an argument exception.
template <typename Kind>
const Kind* userRefusalOf(const Orvo::Exception::Abstract& refusal) {
    // The walk starts at the refusal itself and follows cause() until a link has the kind or the
    // chain ends, so the nearest match wins. The pointer returned leads into the caught exception
    // and must not outlive its handler; the callers here use it only as a yes or no.
    for (const Orvo::Exception::Abstract* link = &refusal; link; link = link->cause())
        if (const Kind* found = dynamic_cast<const Kind*>(link))
            return found;
    return nullptr;
}

QString userCauseName(const Orvo::Exception::Abstract& refusal) {
    // Only the direct cause is named, not the deepest one. A refusal without a cause gives its own
    // name, so the "cause=" log line is never left blank for want of one.
    const Orvo::Exception::Abstract* cause = refusal.cause() ? refusal.cause() : &refusal;
    return QString::fromLatin1(cause->name());
}

// One value of the web-to-device conversion under its own handler: a
// refusal keeps the device's value.
void userValueGuarded(const char* errorLine, const std::function<void()>& take) {
    // Only the library's own exceptions stop here; anything else leaves the conversion. Because
    // each value has a handler of its own, a refused height does not keep the weight or the name
    // from being taken.
    try {
        take();
    } catch (const Orvo::Exception::Abstract& e) {
        // errorLine has to carry the "%0" place marker, which the name of the exception fills.
        AppLog::write(2, QString::fromLatin1(errorLine).arg(QString::fromLatin1(e.name())));
        AppLog::write(1, QStringLiteral("  cause=%0").arg(userCauseName(e)));
    }
}

// Pulls `value` inside [lower, upper] and notes which bound replaced it.
template <typename T>
T userClamped(T value, T lower, T upper, const char* what) {
    const auto text = [](T v) {
        if constexpr (std::is_floating_point_v<T>)
            return userNumberText(v);
        else
            return QString::number(v);
    };
    // Both bounds are values that may be returned, so a caller whose maximum is exclusive
    // subtracts from it first. A NaN would fail both comparisons and come back as it is; height
    // and weight cannot bring one, since userNumberGiven already turns away what is not above 0.
    if (value > upper) {
        AppLog::write(2,
                      QStringLiteral("! NOTE: Remote %0 value lowered inside maximum value %1 -> "
                                     "%2.")
                          .arg(QString::fromLatin1(what), text(value), text(upper)));
        return upper;
    }
    if (value < lower) {
        AppLog::write(2, QStringLiteral("! NOTE: Remote %0 value raised inside minimum value %1 -> "
                                        "%2.")
                             .arg(QString::fromLatin1(what), text(value), text(lower)));
        return lower;
    }
    return value;
}

int userCentimetres(const Orvo::Height::Sample& sample) {
    // The metric part keeps whole metres and the remaining centimetres apart, so 1 m 82 cm gives 1
    // * 100 + 82 = 182.
    return static_cast<int>(sample.metric().meters() * 100 + sample.metric().centimeters());
}

// A byte value of the web side inside a device limit.
unsigned char userByteValue(int value, const Orvo::Limit<unsigned char>& limit, const char* what) {
    // The limit's maximum counts as exclusive, hence the 1 taken off. The work is done in int so
    // that a large web value meets the limit before it is narrowed: with a limit of 30 to 240, 300
    // becomes 239, while a cast to a byte first would have made it 44 and let it through.
    const int clamped = userClamped(value, int(limit.minimum()), int(limit.maximum()) - 1, what);
    return static_cast<unsigned char>(clamped);
}

// Whether the web gives a weight, height, heart rate or VO2max: no person
// has one of 0 or less, and code-first services write a number nobody set
// as 0 (an int or double left as it was). Such a number is left out, as a
// missing one: the unit keeps its own, and the save that follows carries
// the unit's value. The number left out is noted once a run.
template <typename T>
bool userNumberGiven(const Corvid::Nullable<T>& value, const char* what) {
    // A missing value is refused silently; only a number that was sent but is 0 or less reaches
    // the note below. Callers therefore need no null test of their own before they read value().
    if (value.isNull())
        return false;
    if (value.value() > 0)
        return true;
    const QString sent = std::is_floating_point_v<T> ? userNumberText(value.value())
                                                     : QString::number(value.value());
    Common::noteSetAside({QStringLiteral("%0 of the user").arg(QLatin1String(what)),
                          QStringLiteral("the training computer keeps its own")},
                         sent, QStringLiteral("no value a person has"));
    return false;
}

std::u16string userText(const QString& text) {
    return text.toStdU16String();
}

Orvo::Height::Sample userHeightSample(double centimetres) {
    // The argument is centimetres whatever the unit system. Both measures are cut to whole numbers
    // separately, and the inches come from the uncut centimetres: 182.9 gives 182 cm and 72 inches
    // (72.008), where 182 would have given only 71.
    const unsigned int metric = static_cast<unsigned int>(std::trunc(centimetres));
    const unsigned int imperial =
        static_cast<unsigned int>(std::trunc(Orvo::Height::Centimeters2Inches(centimetres)));
    return Orvo::Height::Sample(Orvo::Height::Metric(metric), Orvo::Height::Imperial(imperial));
}

// The identifier text, padded on the left with "0" to 16 digits, as one
// byte of 0 to 15 per digit (anything but a hexadecimal digit gives 0).
std::vector<unsigned char> userIdentifierBytes(const QString& text) {
    // rightJustified pads but does not cut, so at least 16 characters are there for at(i), and of
    // a longer text the first 16 count. "1A3" becomes thirteen zeros followed by the bytes 1, 10
    // and 3: one digit a byte, not two packed together.
    const QString padded = text.rightJustified(16, QLatin1Char('0'));
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 16; ++i) {
        bool ok = false;
        const int digit = QString(padded.at(i)).toInt(&ok, 16);
        bytes.push_back(static_cast<unsigned char>(ok ? digit : 0));
    }
    return bytes;
}

QString userHeightText(const Orvo::Limited<Orvo::Height::Sample>& height) {
    return userNumberText(userCentimetres(height.value()));
}

QString userGenderText(const Orvo::Optional<Orvo::Gender>& gender) {
    // An unset gender is logged as an empty text, which keeps it apart from every real value, as
    // those print as numbers.
    return gender.valid() ? QString::number(int(gender.value())) : QString();
}

Orvo::Gender userGenderOrMale(const Orvo::Optional<Orvo::Gender>& gender) {
    // Used to compare two sides after the merge: an unset gender counts as male there, so unset
    // against male is no difference and unset against female is one.
    return gender.valid() ? gender.value() : Orvo::Male;
}

using UserRefusalNote = std::function<void(const char*, const Orvo::Exception::Abstract&)>;

// One copy of the merge: a refusal of the kind it expects is noted and the
// merge goes on; any other passes on.
template <typename Kind>
void userCopy(const char* what, const UserRefusalNote& note, const std::function<void()>& copy) {
    // The bare rethrow keeps the exception's real type. The copies run outside the try block that
    // guards the write, so an unexpected refusal leaves writeUserSettings before anything has been
    // sent to the unit.
    try {
        copy();
        AppLog::write(0, QStringLiteral("..copied"));
    } catch (const Orvo::Exception::Abstract& e) {
        if (!userRefusalOf<Kind>(e))
            throw;
        note(what, e);
    }
}

QString userRangeMessage() {
    // The first text stands as the heading and the second as a paragraph below it, so whoever
    // shows the message has to treat it as rich text.
    return QStringLiteral("%0<p>%1</p>").arg(uiText(98), uiText(132));
}

} // namespace

namespace Common {

Settings userSettingsFromWeb(const Settings& device, const UserType& web, const QString& model) {
    // The result starts as a copy of the unit's settings, and a web value replaces a field only
    // when the unit has that field, the web gives something usable and, for some fields, the
    // model's converter carries it. Whatever is skipped or refused thus stays at the unit's value,
    // and the result has the same fields as the unit.
    Settings result(device);
    Converters::UnitConverters::UnitConverter* converter =
        Converters::UnitConverters::UnitConverterRegistry::converterFor(model);
    // The registry hands the same converter to every conversion for this model on the thread, so
    // `imperial` may still hold the choice of an earlier call. It has to be set before the first
    // conversion. The object belongs to the registry and is not deleted here.
    converter->imperial = web.units() == UserType::IMPERIAL ? 1 : 0;

    const auto& height = device.height().value();
    if (height.usable() && userNumberGiven(web.height(), "height")) {
        userValueGuarded("ERROR: Height exception. Value not changed. Message: %0", [&] {
            // The maximum is exclusive, so the highest height taken is one centimetre below it,
            // while the minimum itself is allowed. With limits of 100 and 250 cm, 260 becomes 249
            // and 99.5 becomes 100.
            const double upper = userCentimetres(height.limit().maximum()) - 1;
            const double lower = userCentimetres(height.limit().minimum());
            const double h = userClamped(web.height().value(), lower, upper, "height");
            result.height(userHeightSample(h));
        });
    }
    const auto& weight = device.weight().value();
    if (weight.usable() && userNumberGiven(web.weight(), "weight")) {
        userValueGuarded("ERROR: Weight exception. Value not changed. Message: %0", [&] {
            // As with the height, one whole unit is kept below the maximum: a limit of 300 kg lets
            // at most 299 through. The clamp works in kilograms, before the model's converter
            // applies its own rounding, so the log names the values as the web sent them.
            const double upper = weight.limit().maximum().kilograms() - 1.0;
            const double lower = weight.limit().minimum().kilograms();
            const double w = userClamped(web.weight().value(), lower, upper, "weight");
            result.weight(converter->toOrvoWeight(w));
        });
    }
    // A birthday the unit cannot hold (a service's "never") is none.
    const QDate birthday = device.birthday().value().usable()
                               ? unitDate(web.birthday(),
                                          {QStringLiteral("birthday of the user"),
                                           QStringLiteral("the training computer keeps its own")},
                                          device.birthday().value().limit())
                               : QDate();
    // An invalid date stands for two cases at once: the unit has no birthday field, or the web's
    // date is not one it can take. Either way the unit's birthday stays.
    if (birthday.isValid()) {
        userValueGuarded("ERROR: Birthday exception. Value not changed. Message: %0", [&] {
            // The narrowing casts lose nothing, because a valid QDate has a month of 1 to 12 and a
            // day of 1 to 31. The date is built inside the guard, so a refusal by its constructor
            // is handled like one by the setter.
            const Orvo::Date date(birthday.year(), static_cast<unsigned char>(birthday.month()),
                                  static_cast<unsigned short>(birthday.day()));
            result.birthday(date);
        });
    }
    const auto& hrmax = device.hrmax().value();
    if (hrmax.usable() && userNumberGiven(web.hrMax(), "maximum heart rate")) {
        userValueGuarded("ERROR: hrMax exception. Value not changed. Message: %0", [&] {
            result.hrmax(userByteValue(web.hrMax().value(), hrmax.limit(), "heart rate max"));
        });
    }
    const auto& hrsit = device.hrsit().value();
    // The sitting rate where it is above 0, else the resting rate; neither
    // above 0 gives nothing to take.
    const bool sitGiven = !web.hrSit().isNull() && web.hrSit().value() > 0;
    bool restGiven = false;
    // At most one number is noted as left out. With a sitting rate of 0 and a resting rate of 58,
    // restGiven becomes true and 58 is taken; with both 0, only the resting rate is noted. Without
    // a resting rate, the last call is made just for its note on the sitting rate, and its answer
    // is dropped.
    if (hrsit.usable() && !sitGiven) {
        if (!web.hrRest().isNull())
            restGiven = userNumberGiven(web.hrRest(), "resting heart rate");
        else
            userNumberGiven(web.hrSit(), "sitting heart rate");
    }
    if (hrsit.usable() && (sitGiven || restGiven)) {
        userValueGuarded("ERROR: Heart rate sit exception. Value not changed. Message: %0", [&] {
            const int v = sitGiven ? web.hrSit().value() : web.hrRest().value();
            const unsigned char rate = userByteValue(v, hrsit.limit(), "heart rate sit");
            // The model is asked after the clamp, so a note about a lowered or raised rate can
            // appear in the log even for a model that does not carry the value. The result then
            // keeps the unit's rate.
            if (converter->supportsSittingHeartrate())
                result.hrsit(rate);
        });
    }
    // A web gender other than the two named values changes nothing, and a unit that has no gender
    // set is not given one.
    if (device.gender().value().valid() &&
        (web.gender() == UserType::MALE || web.gender() == UserType::FEMALE))
        result.gender(web.gender() == UserType::MALE ? Orvo::Male : Orvo::Female);
    const auto& vo2max = device.vo2max().value();
    if (vo2max.usable() && userNumberGiven(web.vo2max(), "VO2max")) {
        userValueGuarded("ERROR: vo2max exception. Value not changed. Message: %0", [&] {
            // Same order as for the sitting rate: clamp first, then ask the model, which alone
            // decides whether the clamped value is stored.
            const unsigned char v = userByteValue(web.vo2max().value(), vo2max.limit(), "VO2Max");
            if (converter->supportsVo2max())
                result.vo2max(v);
        });
    }
    // -1 marks a level that was not given. A given level is checked against the range of the web
    // type before the cast, and the number goes over unchanged, so both enumerations must number
    // their levels alike.
    const int level = web.activityLevel().isNull() ? -1 : int(web.activityLevel().value());
    if (device.activity().value().usable() && level >= UserType::LOW && level <= UserType::TOP &&
        converter->supportsActivityLevel()) {
        userValueGuarded("ERROR: activity level exception. Value not changed. Message: %0",
                         [&] { result.activity(static_cast<Orvo::Activity::Level>(level)); });
    }
    // An empty web identifier leaves the unit's own in place; without this test the padding would
    // turn it into sixteen zero digits and overwrite it.
    if (device.identifier().value().usable() && !web.userId().isEmpty()) {
        userValueGuarded("ERROR: user id exception. Value not changed. Message: %0",
                         [&] { result.identifier(userIdentifierBytes(web.userId())); });
    }
    const auto& name = device.name().value();
    if (name.usable() && !web.userName().isEmpty()) {
        userValueGuarded("ERROR: user name exception. Value not changed. Message: %0", [&] {
            QString text = web.userName();
            // The length limit is exclusive too, and a maximum of 0 would give -1, for which no
            // cut is made. The cut comes before the filter: with a maximum of 11, "Annabelle Lee"
            // becomes its first 10 characters, "Annabelle " with a trailing space, which
            // filterUserName then trims to "Annabelle". Filtering only removes characters, so the
            // name cannot grow past the limit again.
            const int longest = int(name.limit().maximum()) - 1;
            if (longest >= 0 && text.size() > longest) {
                text.truncate(longest);
                AppLog::write(2, QStringLiteral("! NOTE: Remote name value lowered inside maximum "
                                                "value %0 -> %1.")
                                     .arg(web.userName(), text));
            }
            result.name(userText(filterUserName(text, allowedNameChars(name.set()))));
        });
    }
    return result;
}

UserType userTypeFromSettings(const Settings& settings, const QString& model, int unitSystem) {
    Converters::UnitConverters::UnitConverter* converter =
        Converters::UnitConverters::UnitConverterRegistry::converterFor(model);
    // Set on each call for the same reason as in userSettingsFromWeb: the converter is shared by
    // the conversions of this thread and remembers the last unit system. 0 is metric and any other
    // number imperial, which the units of the web object below repeat.
    converter->imperial = unitSystem;
    UserType web;
    web.setUnits(unitSystem == 0 ? UserType::METRIC : UserType::IMPERIAL);
    // From here on a field the unit does not have is simply not set on the web object, so the
    // receiver can tell "not known" from a real value.
    if (settings.height().value().usable()) {
        const double h = converter->toRemoteHeightValue(settings.height().value().value());
        web.setHeight(Corvid::Nullable<double>(&h));
    }
    if (settings.weight().value().usable()) {
        const double w = converter->toRemoteWeightValue(settings.weight().value().value());
        web.setWeight(Corvid::Nullable<double>(&w));
    }
    if (settings.birthday().value().usable())
        web.setBirthday(toQDate(settings.birthday().value().value()));
    if (settings.hrmax().value().usable()) {
        const int rate = settings.hrmax().value().value();
        web.setHrMax(Corvid::Nullable<int>(&rate));
    }
    // The unit's one rate fills both web fields. That fits the way back, where userSettingsFromWeb
    // prefers the sitting rate and falls back on the resting one: either field returns the same
    // number.
    if (settings.hrsit().value().usable() && converter->supportsSittingHeartrate()) {
        const int rate = settings.hrsit().value().value();
        web.setHrSit(Corvid::Nullable<int>(&rate));
        web.setHrRest(Corvid::Nullable<int>(&rate));
    }
    if (settings.gender().value().valid())
        web.setGender(settings.gender().value().value() == Orvo::Male ? UserType::MALE
                                                                      : UserType::FEMALE);
    if (settings.vo2max().value().usable() && converter->supportsVo2max()) {
        const int vo2max = settings.vo2max().value().value();
        web.setVo2max(Corvid::Nullable<int>(&vo2max));
    }
    if (settings.activity().value().usable()) {
        // The level crosses by its number, the reverse of the cast in userSettingsFromWeb, and
        // depends on the same equal numbering.
        const auto level =
            static_cast<UserType::ActivityLevel>(int(settings.activity().value().value()));
        web.setActivityLevel(Corvid::Nullable<UserType::ActivityLevel>(&level));
    }
    const auto& identifier = settings.identifier().value();
    // An identifier without bytes is treated like a missing one, and the web field stays unset;
    // the name below follows the same rule.
    if (identifier.usable() && !identifier.value().empty())
        web.setUserId(bytesToText(identifier.value()));
    const auto& name = settings.name().value();
    if (name.usable() && !name.value().empty())
        web.setUserName(QString::fromStdU16String(name.value()));
    return web;
}

QString filterUserName(const QString& name, const QString& allowedChars) {
    // Membership, not a pattern: the set may hold "-", "]" or "\", which a
    // bracket expression would read as syntax.
    const QString simplified = name.simplified();
    // Simplifying has already trimmed the ends and turned each run of white space into one space.
    // Whether that space survives depends on the unit: "Jo  Ann" becomes "Jo Ann" where the set
    // has a space, and "JoAnn" where it has none.
    const bool spaceAllowed = allowedChars.contains(QLatin1Char(' '));
    QString result;
    for (const QChar c : simplified)
        if (allowedChars.contains(c) || (c.isSpace() && spaceAllowed))
            result.append(c);
    AppLog::write(0, QStringLiteral("AllowedChars = %0").arg(allowedChars));
    AppLog::write(
        0,
        QStringLiteral("Writing username to hrm: original = %0, trimmed = %1").arg(name, result));
    return result;
}

QString allowedNameChars(const std::set<char16_t>& set) {
    QString text;
    // The characters are strung together without separators, in ascending code order as the set
    // keeps them. filterUserName only asks whether one is contained, so the order does not matter
    // to it.
    for (char16_t c : set)
        text.append(QChar(c));
    return text;
}

QString showableText(const QString& what, const QString& text, const std::set<char16_t>& set) {
    // A character the unit lacks is left out; white space it lacks stands
    // as a space where the unit has one. The gap a left-out character leaves
    // is closed as a person would close it by hand: the spaces and left-out
    // characters between two shown characters become one space when a space
    // stood among them ("Run * 5K" with the star left out is "Run 5K", never
    // with two spaces) and nothing when none did; at the start or end of the
    // text they go whole, as a name neither begins nor ends with the hole of
    // a character. Spaces the service's text holds where nothing was left out
    // are its own and stay as they are, even two side by side: whether they
    // survive should not hang on a character left out elsewhere.
    const bool spaceShown = set.count(u' ') != 0;
    // leftOut gathers the dropped characters for the note, and shown is the text being built. The
    // gap variables describe what has passed since the last visible character: whether something
    // was dropped there and whether a space stood there. They are settled when the next visible
    // character, or the end, arrives.
    QString leftOut;
    QString shown;
    QString gap; // the spaces since the last character shown
    bool gapLost = false;
    bool gapSpaced = false;
    for (const QChar c : text) {
        // The set is asked for single UTF-16 units, so a character made of two units is looked up
        // as two halves.
        const bool kept = set.count(c.unicode()) != 0;
        if (kept && c != QLatin1Char(' ')) {
            // With nothing dropped in the gap, its spaces are put back exactly as they were.
            // Otherwise "Run * 5K" has gathered two spaces and a lost star by the time "5" comes,
            // and gets one space; "A*B" gets none and becomes "AB"; and "* Run" gets none either,
            // since nothing has been shown yet.
            if (!gapLost)
                shown += gap;
            else if (gapSpaced && !shown.isEmpty())
                shown += QLatin1Char(' ');
            gap.clear();
            gapLost = gapSpaced = false;
            shown += c;
        } else if (kept) {
            // A space is held back instead of appended, because a character dropped later in the
            // same gap can still change what becomes of it.
            gap += c;
            gapSpaced = true;
        } else {
            // Of the text as given: white space other than the space is
            // named too.
            leftOut += c;
            gapLost = true;
            // A dropped tab counts as a space if the unit has one, so "Run", a tab and "5K"
            // becomes "Run 5K"; without a space in the set it becomes "Run5K".
            gapSpaced = gapSpaced || (c.isSpace() && spaceShown);
        }
    }
    // With nothing dropped the text goes back untouched, and no note is written.
    if (leftOut.isEmpty())
        return text;
    // Trailing spaces stay if nothing was dropped among them, even when a character was dropped
    // earlier in the text.
    if (!gapLost)
        shown += gap;
    // The last word of `what` names the new text, so "Workout name" ends in "the new name is". All
    // the texts go into one arg call, so that a "%1" typed by the user is not taken for a place
    // marker.
    AppLog::write(
        1, QStringLiteral("NOTE! %0 '%1' holds characters the training computer cannot "
                          "show: '%2'. They are left out; the new %3 is '%4'.")
               .arg(what, text, leftOut, what.section(QLatin1Char(' '), -1).toLower(), shown));
    return shown;
}

bool writeUserSettings(HRMLocal* hrmLocal, Orvo::User::Monitor* device, const Settings& settings,
                       const QDateTime& time, int* state, QString* message, int linkType,
                       bool force) {
    AppLog::write(0, QStringLiteral("updating user settings"));
    // The merge works on a copy of the unit's settings, and the unit is written once with the
    // finished copy. The function returns true when the unit's side wins or the write succeeds. A
    // field out of range still allows true, but marks the state. `state` and `message` are touched
    // only on trouble, so the caller sets them beforehand; `hrmLocal` may be null, `device` may
    // not.
    Settings local(device->settings());
    const Settings remote(settings);
    bool result = false;

    // `force` skips the comparison of times altogether, and the given settings win.
    bool deviceNewer = false;
    if (!force) {
        // A service's "never" (no time a unit holds, or the epoch) is none.
        const QDateTime changed = local.touched().valid()
                                      ? changeTime(time, {QStringLiteral("last change of the user"),
                                                          QStringLiteral("the training computer's "
                                                                         "user settings win")})
                                      : QDateTime();
        // A unit that cannot say when its settings changed counts as the newer side. In that case
        // the web's time is not even examined, so no note about it is written.
        if (!local.touched().valid()) {
            deviceNewer = true;
        } else if (!changed.isValid()) {
            // A web user that never changed has nothing newer to give.
            AppLog::write(0, QStringLiteral(" remote change time missing"));
            deviceNewer = true;
        } else {
            // Whole date-times in UTC: the device's change time is a clock
            // time of this computer's zone, the web's fields are UTC.
            // Counting months as 30 days would let the older side win at a
            // month's end.
            const QDateTime localTime = instantOfClockTime(toQDateTime(local.touched().value()));
            QDateTime remoteTime = toQDateTime(toOrvoDateTime(changed));
            // This only relabels the fields as UTC and does not shift them. Without it they would
            // be read as local time, and the comparison would be off by the zone's offset.
            remoteTime.setTimeSpec(Qt::UTC);
            AppLog::write(0, QStringLiteral(" localdur %0").arg(localTime.toString(Qt::ISODate)));
            AppLog::write(0, QStringLiteral(" remotedur %1").arg(remoteTime.toString(Qt::ISODate)));
            // The comparison is strict, so at equal times the web's settings are written.
            deviceNewer = localTime > remoteTime;
        }
    }

    if (deviceNewer) {
        // Nothing needs writing when the unit wins, and that counts as success.
        result = true;
    } else {
        // A value out of range does not end the merge: it is logged and the state and message are
        // set, then the next field follows. Several refusals end in the same single message. Since
        // the write comes last, its failure can still replace this state with the graver one.
        const UserRefusalNote outOfRange = [&](const char* what,
                                               const Orvo::Exception::Abstract& e) {
            AppLog::write(1, QStringLiteral("Error in synchronizing user %0. Value is out of "
                                            "range. Message: %1")
                                 .arg(QString::fromLatin1(what), QString::fromLatin1(e.name())));
            AppLog::write(1, QStringLiteral("  cause=%0").arg(userCauseName(e)));
            *state = Corvid::PHASE_DONE_WITH_ERROR;
            *message = userRangeMessage();
        };
        using HeightRange = Orvo::Exception::OutOfRange<Orvo::Height::Sample>;
        using WeightRange = Orvo::Exception::OutOfRange<Orvo::Weight::Sample>;
        using DateRange = Orvo::Exception::OutOfRange<Orvo::Date>;
        using ByteRange = Orvo::Exception::OutOfRange<unsigned char>;
        using LengthRange = Orvo::Exception::OutOfRange<unsigned int>;
        const auto tc = [](const char* what, const QString& tcValue, const QString& remoteValue) {
            AppLog::write(0, QStringLiteral("%0 tc=%1, remote=%2")
                                 .arg(QString::fromLatin1(what), tcValue, remoteValue));
        };

        AppLog::write(0, QStringLiteral("update height"));
        // For this and the following fields only the unit's side is tested, so the given settings
        // must hold a value for each field the unit has. Settings that began as a copy of the same
        // unit's, as those of userSettingsFromWeb do, meet this.
        if (local.height().value().usable()) {
            tc("height", userHeightText(local.height().value()),
               userHeightText(remote.height().value()));
            userCopy<HeightRange>("height", outOfRange,
                                  [&] { local.height(remote.height().value().value()); });
        }
        AppLog::write(0, QStringLiteral("update weight"));
        if (local.weight().value().usable()) {
            tc("weight", userNumberText(local.weight().value().value().kilograms()),
               userNumberText(remote.weight().value().value().kilograms()));
            userCopy<WeightRange>("weight", outOfRange,
                                  [&] { local.weight(remote.weight().value().value()); });
        }
        AppLog::write(0, QStringLiteral("update birthday"));
        if (local.birthday().value().usable()) {
            tc("birthday", toQDate(local.birthday().value().value()).toString(),
               toQDate(remote.birthday().value().value()).toString());
            userCopy<DateRange>("birthday", outOfRange,
                                [&] { local.birthday(remote.birthday().value().value()); });
        }
        AppLog::write(0, QStringLiteral("update hrmax"));
        if (local.hrmax().value().usable()) {
            tc("hrmax", QString::number(local.hrmax().value().value()),
               QString::number(remote.hrmax().value().value()));
            userCopy<ByteRange>("hr max", outOfRange,
                                [&] { local.hrmax(remote.hrmax().value().value()); });
        }
        AppLog::write(0, QStringLiteral("update hrsit"));
        if (local.hrsit().value().usable()) {
            tc("hrsit", QString::number(local.hrsit().value().value()),
               QString::number(remote.hrsit().value().value()));
            userCopy<ByteRange>("hrsit", outOfRange,
                                [&] { local.hrsit(remote.hrsit().value().value()); });
        }
        AppLog::write(0, QStringLiteral("update activity"));
        if (local.activity().value().usable()) {
            tc("activity", QString::number(int(local.activity().value().value())),
               QString::number(int(remote.activity().value().value())));
            local.activity(remote.activity().value().value());
            AppLog::write(0, QStringLiteral("..copied"));
        }
        AppLog::write(0, QStringLiteral("update vo2max"));
        if (local.vo2max().value().usable()) {
            tc("vo2max", QString::number(local.vo2max().value().value()),
               QString::number(remote.vo2max().value().value()));
            userCopy<ByteRange>("vo2max", outOfRange,
                                [&] { local.vo2max(remote.vo2max().value().value()); });
        }
        AppLog::write(0, QStringLiteral("update gender"));
        // Both sides must have a gender; an unset one on the given side does not clear the unit's.
        if (local.gender().value().valid() && remote.gender().value().valid()) {
            tc("gender", userGenderText(local.gender().value()),
               userGenderText(remote.gender().value()));
            local.gender(remote.gender().value().value());
            AppLog::write(0, QStringLiteral("..copied"));
        }
        AppLog::write(0, QStringLiteral("update name"));
        if (local.name().value().usable() && remote.name().value().usable()) {
            tc("name", QString::fromStdU16String(local.name().value().value()),
               QString::fromStdU16String(remote.name().value().value()));
            // The name has its own handler because its refusals weigh differently. One that is too
            // long is reported to the user like any range error. A character the unit does not
            // support is only logged, and state and message stay as they were. Any other refusal
            // is passed on.
            try {
                local.name(remote.name().value().value());
                AppLog::write(0, QStringLiteral("..copied"));
            } catch (const Orvo::Exception::Abstract& e) {
                if (userRefusalOf<LengthRange>(e)) {
                    outOfRange("name", e);
                } else if (userRefusalOf<Orvo::Exception::Unsupported<char16_t>>(e) ||
                           userRefusalOf<Orvo::Exception::Unsupported<char>>(e)) {
                    AppLog::write(1, QStringLiteral("Error in synchronizing user name. Message: "
                                                    "%0")
                                         .arg(QString::fromLatin1(e.name())));
                    AppLog::write(1, QStringLiteral("  cause=%0").arg(userCauseName(e)));
                } else {
                    throw;
                }
            }
        }
        AppLog::write(0, QStringLiteral("update user identifier"));
        if (local.identifier().value().usable() && remote.identifier().value().usable()) {
            tc("identifier", bytesToText(local.identifier().value().value()),
               bytesToText(remote.identifier().value().value()));
            // Unlike userCopy, this handler takes every refusal by the library as a value out of
            // range, so an identifier never ends the merge.
            try {
                local.identifier(remote.identifier().value().value());
                AppLog::write(0, QStringLiteral("..copied"));
            } catch (const Orvo::Exception::Abstract& e) {
                AppLog::write(1, QStringLiteral("Error in synchronizing user identifier. "
                                                "Message: %0")
                                     .arg(QString::fromLatin1(e.name())));
                AppLog::write(1, QStringLiteral("  cause=%0").arg(userCauseName(e)));
                *state = Corvid::PHASE_DONE_WITH_ERROR;
                *message = userRangeMessage();
            }
        }

        try {
            device->settings(local);
            result = true;
            // After the merge the two sides agree unless a field was skipped or refused, so a
            // difference here means the unit does not hold what the web gave. The check follows
            // the write and is not reached when that write throws. Unset genders count as male,
            // which keeps a unit without one from differing from a male user.
            const bool birthdayDiffers =
                local.birthday().value().value() != remote.birthday().value().value();
            const bool genderDiffers = userGenderOrMale(local.gender().value()) !=
                                       userGenderOrMale(remote.gender().value());
            if (hrmLocal && (birthdayDiffers || genderDiffers))
                hrmLocal->setDefaultsWritten(true);
        } catch (const Orvo::Connection::Exception& e) {
            // The connection handler has to stand before the general one, which would otherwise
            // catch this exception too and lose the guidance for the link type in use.
            AppLog::write(1, QStringLiteral("Connection error in writing user settings. Message: "
                                            "%0")
                                 .arg(QString::fromLatin1(e.name())));
            AppLog::write(1, QStringLiteral("  cause=%0").arg(userCauseName(e)));
            *state = Corvid::PHASE_ERROR;
            *message = uiText(11) + QLatin1Char(' ') + uiConnectionGuidance(linkType);
            result = false;
        } catch (const Orvo::Exception::Abstract& e) {
            // A refusal of the write itself arrives here with `result` still false from the start,
            // so the caller sees the failure in the return value as well as in the state.
            AppLog::write(1, QStringLiteral("Error in writing user settings. Message: %0")
                                 .arg(QString::fromLatin1(e.name())));
            AppLog::write(1, QStringLiteral("  cause=%0").arg(userCauseName(e)));
            *state = Corvid::PHASE_ERROR;
            *message = uiText(9);
        }
    }

    AppLog::write(2, QStringLiteral("Reading saved user settings from wrist unit"));
    // Asked for anew, whichever way the function went, so the log shows what the unit object
    // reports after the write rather than what was meant to be written. It has no effect on the
    // return value.
    const Settings& saved = device->settings();
    AppLog::write(2, QStringLiteral("User name: %0, identifier: %1")
                         .arg(QString::fromStdU16String(saved.name().value().value()),
                              bytesToText(saved.identifier().value().value())));
    return result;
}

Settings defaultUserSettings(const QString& model, Orvo::User::Monitor* device) {
    // Without a device the defaults are an empty settings object. Only the model named exactly
    // "Ibis" has preset values; for any other, the unit's present settings serve as the defaults,
    // so writing them back changes nothing.
    if (!device)
        return Settings();
    if (model == QLatin1String("Ibis"))
        return activityMonitorUserDefaults(device->settings());
    return device->settings();
}

Settings activityMonitorUserDefaults(const Settings& settings) {
    AppLog::write(0, QStringLiteral("About to set defaultst to User::Settings object."));
    // Only fields the unit has are preset, and those not named below, such as gender and maximum
    // heart rate, keep the unit's values. No handler stands around the setters, so a refused
    // preset goes to the caller as an exception.
    Settings result(settings);
    if (result.height().value().usable()) {
        // 115 cm is stored together with 45 inches, cut down from 45.28.
        result.height(userHeightSample(115));
        AppLog::write(0, QStringLiteral("height=%0").arg(userHeightText(result.height().value())));
    }
    if (result.weight().value().usable()) {
        Orvo::Weight::Sample weight(result.weight().value().value());
        weight.kilograms(40.0);
        result.weight(weight);
        AppLog::write(0, QStringLiteral("weight=%0")
                             .arg(userNumberText(result.weight().value().value().kilograms())));
    }
    if (result.birthday().value().usable()) {
        result.birthday(Orvo::Date(2004, 1, 1));
        AppLog::write(0, QStringLiteral("birthday=%0")
                             .arg(toQDate(result.birthday().value().value()).toString()));
    }
    if (result.identifier().value().usable()) {
        // The single digit is padded on the left like an identifier from the web, so the unit gets
        // the full sixteen bytes and not just one.
        result.identifier(userIdentifierBytes(QStringLiteral("0")));
        AppLog::write(
            0,
            QStringLiteral("identifier=%0").arg(bytesToText(result.identifier().value().value())));
    }
    if (result.name().value().usable()) {
        result.name(std::u16string());
        AppLog::write(0, QStringLiteral("user name=%0")
                             .arg(QString::fromStdU16String(result.name().value().value())));
    }
    return result;
}

} // namespace Common
