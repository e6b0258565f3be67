// The user settings between device and web: the web-to-device conversion
// with its limits, support gates and notes, the device-to-web conversion,
// the name filter, the merge by change time with its refusals and failed
// writes, and the defaults of a reset device.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/states.h"
#include "corvid/sync/tests/changetimes.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/sync/usersettings.h"

#include "liborvo/connection/exception.h"

#include "otransform/valueconverter.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using Corvid::Object::UserType;
using O::User::Settings;
using Bytes = std::vector<unsigned char>;

// Fills both measures from one number, so limits and values built here agree in metric and
// imperial; the inches are whole. Tests that care about the imperial side read it separately, as
// usersCentimetres looks at the metric side alone.
O::Height::Sample usersCm(unsigned int centimetres) {
    return O::Height::Sample(
        O::Height::Metric(centimetres),
        O::Height::Imperial(static_cast<unsigned int>(O::Height::Centimeters2Inches(centimetres))));
}

// Sets the sample through its kilogram setter alone. What comes back after a conversion can differ
// slightly, as a device keeps whole pounds, so the tests of converted weights compare with a
// tolerance.
O::Weight::Sample usersKg(double kilograms) {
    O::Weight::Sample sample;
    sample.kilograms(kilograms);
    return sample;
}

// The first value() takes off the time stamp, the second the limit. The metric height is split, so
// 1 m and 75 cm become 175. Use it where a height is held, or to compare two settings that both
// lack one.
unsigned int usersCentimetres(const Settings& s) {
    const auto& h = s.height().value().value();
    return h.metric().meters() * 100 + h.metric().centimeters();
}

// The ranges a test device is built with. A test changes one field to get a device that lacks or
// refuses that value: equal ends for weight or height leave that value unset in usersDevice, and
// so does an identifierTo under 16 for the identifier.
struct UserMergeLimits {
    // The conversion writes at most one below the upper end: with 250 here, a web height of 260
    // becomes 249, while the lower end itself is allowed, so 85.5 becomes 90.
    unsigned int heightFrom = 90, heightTo = 250;
    double weightFrom = 20, weightTo = 250;
    unsigned int identifierTo = 16;
    // There is no 'd' in the set, which is what the name case relies on, and the trailing space is
    // part of it, so a name may hold spaces.
    std::u16string nameChars = u"ABCabc ";
    // A length, with the same reading of the upper end: 8 lets 7 characters through. "AbcdAbcAb"
    // is cut to "AbcdAbc" and then loses its 'd', giving "AbcAbc"; filtering first would have
    // given "AbcAbcA", so the expected result also fixes the order of the two steps.
    unsigned int nameTo = 8;
};

// Device settings of every kind with the given limits; each value stamped
// with `touched` when it is valid.
Settings usersDevice(const UserMergeLimits& l = UserMergeLimits(),
                     const O::Optional<O::DateTime>& touched = O::Optional<O::DateTime>()) {
    // The type is deduced from the argument, so one lambda stamps dates, numbers, enumerations and
    // text alike. Without a valid `touched` the value gets no time, which the merge tests use as a
    // device that knows no change time.
    const auto stamp = [&](auto value) {
        using V = decltype(value);
        return touched.valid() ? O::Timestamped<V>(value, touched.value())
                               : O::Timestamped<V>(value);
    };
    using O::Limit;
    using O::Limited;
    // A limit that is not a range takes no value.
    const Limit<O::Weight::Sample> weightLimit(usersKg(l.weightFrom), usersKg(l.weightTo));
    const Limit<O::Height::Sample> heightLimit(usersCm(l.heightFrom), usersCm(l.heightTo));
    // Counts bytes, not a numeric value. The identifier below is 16 bytes long, so it is handed
    // over only when the limit reaches 16.
    const Limit<unsigned int> identifierLimit(0, l.identifierTo);
    // The constructor goes by position: birthday, gender, weight, height, maximum heart rate,
    // sitting heart rate, VO2max, activity level, name, identifier. The tests below repeat these
    // values as the device's own (1980-06-15, 70 kg, 175 cm, 190, 60, 45), so a change here has to
    // be carried into their expectations.
    return Settings(
        stamp(Limited<O::Date>(O::Date(1980, 6, 15),
                               Limit<O::Date>(O::Date(1920, 1, 1), O::Date(2020, 1, 1)))),
        stamp(O::Optional<O::Gender>(O::Male)),
        stamp(l.weightFrom < l.weightTo ? Limited<O::Weight::Sample>(usersKg(70), weightLimit)
                                        : Limited<O::Weight::Sample>(weightLimit)),
        stamp(l.heightFrom < l.heightTo ? Limited<O::Height::Sample>(usersCm(175), heightLimit)
                                        : Limited<O::Height::Sample>(heightLimit)),
        stamp(Limited<unsigned char>(190, Limit<unsigned char>(100, 241))),
        stamp(Limited<unsigned char>(60, Limit<unsigned char>(15, 91))),
        stamp(Limited<unsigned char>(45, Limit<unsigned char>(10, 95))),
        stamp(
            O::Enum<O::Activity::Level>(O::Activity::Low, {O::Activity::Low, O::Activity::Moderate,
                                                           O::Activity::High, O::Activity::Top})),
        stamp(Limited<std::u16string>(u"Abc", Limit<unsigned int const>(0, l.nameTo), l.nameChars)),
        stamp(l.identifierTo >= 16 ? Limited<Bytes>(identifierLimit, Bytes(16, 7))
                                   : Limited<Bytes>(identifierLimit)));
}

// Nullable takes a pointer to mark a value as given. T follows the argument, so the literal
// decides the type: callers write 260.0 for a height or weight and 250 for a heart rate.
template <typename T>
Corvid::Nullable<T> usersSome(T value) {
    return Corvid::Nullable<T>(&value);
}

// Each row sets a few fields on an otherwise empty web user, converts it over a fresh default
// device and looks at the result and the log. What a row does not set must stay as usersDevice
// made it.
TEST(UserSettingsFromWeb, ValuesArePulledInsideTheDeviceLimitsWithNotes) {
    const struct {
        const char* what;
        std::function<void(UserType&)> web;
        // The model decides which fields are carried over: the same VO2max of 70 is written for a
        // Heron and leaves a Finch at 45, and a Siskin keeps its sitting rate of 60 whatever the
        // web holds.
        const char* model;
        std::function<void(const Settings&)> check;
        const char* note; // expected in the log, or null
    } cases[] = {
        {"height above the range", [](UserType& w) { w.setHeight(usersSome(260.0)); }, "Heron",
         [](const Settings& s) { EXPECT_EQ(usersCentimetres(s), 249u); },
         "! NOTE: Remote height value lowered inside maximum value 260 -> 249."},
        {"height below the range", [](UserType& w) { w.setHeight(usersSome(85.5)); }, "Heron",
         [](const Settings& s) { EXPECT_EQ(usersCentimetres(s), 90u); },
         "! NOTE: Remote height value raised inside minimum value 85.5 -> 90."},
        {"height inside, both measures", [](UserType& w) { w.setHeight(usersSome(180.6)); },
         "Heron",
         [](const Settings& s) {
             // The two measures are rounded separately enough to matter: 180.6 cm is 71.1 inches,
             // but the 180 cm kept on the metric side is 70.9, which would be 70 if simply cut to
             // whole inches.
             EXPECT_EQ(usersCentimetres(s), 180u);
             const auto& imperial = s.height().value().value().imperial();
             EXPECT_EQ(imperial.feet() * 12 + imperial.inches(), 71u);
         },
         nullptr},
        {"weight above the range", [](UserType& w) { w.setWeight(usersSome(300.0)); }, "Heron",
         [](const Settings& s) {
             // The tolerance covers the rounding to pounds: 249 kg is 548.95 lb, and 549 whole
             // pounds are 249.02 kg.
             EXPECT_NEAR(s.weight().value().value().kilograms(), 249.0, 0.05);
         },
         "! NOTE: Remote weight value lowered inside maximum value 300 -> 249."},
        {"heart rate max above the range", [](UserType& w) { w.setHrMax(usersSome(250)); }, "Heron",
         [](const Settings& s) { EXPECT_EQ(s.hrmax().value().value(), 240); },
         "! NOTE: Remote heart rate max value lowered inside maximum value 250 -> 240."},
        {"sitting rate 0 takes the resting rate",
         [](UserType& w) {
             // A sitting rate of 0 counts as not given, so the resting rate steps in. The device
             // holds a single rate for both, and 55 lies inside its 15 to 90.
             w.setHrSit(usersSome(0));
             w.setHrRest(usersSome(55));
         },
         "Heron", [](const Settings& s) { EXPECT_EQ(s.hrsit().value().value(), 55); }, nullptr},
        {"sitting rate before the resting rate",
         [](UserType& w) {
             // With both rates given the sitting one is written and the resting one is dropped, as
             // the device has one place for them.
             w.setHrSit(usersSome(62));
             w.setHrRest(usersSome(55));
         },
         "Heron", [](const Settings& s) { EXPECT_EQ(s.hrsit().value().value(), 62); }, nullptr},
        {"sitting rate noted but not written by a model without it",
         [](UserType& w) { w.setHrSit(usersSome(5)); }, "Siskin",
         [](const Settings& s) { EXPECT_EQ(s.hrsit().value().value(), 60); },
         "! NOTE: Remote heart rate sit value raised inside minimum value 5 -> 15."},
        {"sitting rate 0 without a resting rate changes nothing",
         [](UserType& w) { w.setHrSit(usersSome(0)); }, "Heron",
         [](const Settings& s) { EXPECT_EQ(s.hrsit().value().value(), 60); },
         "NOTE! The service's sitting heart rate of the user is '0', no value a person has: "
         "the training computer keeps its own."},
        // No person's resting rate is 0: neither rate is given.
        {"sitting and resting rate 0 change nothing",
         [](UserType& w) {
             // The expected note names the resting rate here, though with the sitting 0 alone it
             // names the sitting one: the resting rate is the fallback, so it is the one finally
             // found to have no value.
             w.setHrSit(usersSome(0));
             w.setHrRest(usersSome(0));
         },
         "Heron", [](const Settings& s) { EXPECT_EQ(s.hrsit().value().value(), 60); },
         "NOTE! The service's resting heart rate of the user is '0', no value a person has: "
         "the training computer keeps its own."},
        {"a sitting rate beside a resting rate 0",
         [](UserType& w) {
             // A resting rate of 0 must not displace a usable sitting rate, nor turn the pair into
             // one that changes nothing.
             w.setHrSit(usersSome(62));
             w.setHrRest(usersSome(0));
         },
         "Heron", [](const Settings& s) { EXPECT_EQ(s.hrsit().value().value(), 62); }, nullptr},
        {"VO2max only where the model keeps it", [](UserType& w) { w.setVo2max(usersSome(70)); },
         "Finch", [](const Settings& s) { EXPECT_EQ(s.vo2max().value().value(), 45); }, nullptr},
        {"VO2max and activity level on a model that keeps them",
         [](UserType& w) {
             // Both values lie inside what the device takes (VO2max 10 to 94, all four activity
             // levels), so this row shows the model's gate open without any limit at work.
             w.setVo2max(usersSome(70));
             w.setActivityLevel(usersSome(UserType::HIGH));
         },
         "Heron",
         [](const Settings& s) {
             EXPECT_EQ(s.vo2max().value().value(), 70);
             EXPECT_EQ(s.activity().value().value(), O::Activity::High);
         },
         nullptr},
        {"gender and birthday",
         [](UserType& w) {
             w.setGender(UserType::FEMALE);
             w.setBirthday(QDate(1990, 2, 3));
         },
         "Heron",
         [](const Settings& s) {
             EXPECT_EQ(s.gender().value().value(), O::Female);
             EXPECT_EQ(Common::toQDate(s.birthday().value().value()), QDate(1990, 2, 3));
         },
         nullptr},
        // A birthday no unit holds (year 1, as .NET writes a date never
        // set) or outside the unit's days is none: the unit keeps its own.
        {"a birthday of year 1", [](UserType& w) { w.setBirthday(QDate(1, 1, 1)); }, "Heron",
         [](const Settings& s) {
             // A date is not pulled to the nearest end as a number is: clamping would have given
             // 1920-01-01, the first day of the device's range, in place of its own birthday.
             EXPECT_EQ(Common::toQDate(s.birthday().value().value()), QDate(1980, 6, 15));
         },
         "NOTE! The service's birthday of the user is '0001-01-01', no time the training "
         "computer can hold: the training computer keeps its own."},
        {"a birthday after the unit's days", [](UserType& w) { w.setBirthday(QDate(2150, 1, 1)); },
         "Heron",
         [](const Settings& s) {
             // The same at the other end, where the device's range stops at 2020-01-01. This date
             // is a perfectly valid one, yet it gets the same note as year 1.
             EXPECT_EQ(Common::toQDate(s.birthday().value().value()), QDate(1980, 6, 15));
         },
         "NOTE! The service's birthday of the user is '2150-01-01', no time the training "
         "computer can hold: the training computer keeps its own."},
        {"identifier text as hexadecimal digits", [](UserType& w) { w.setUserId("1a"); }, "Heron",
         [](const Settings& s) {
             // Each character becomes a byte of its own, '1' as 1 and 'a' as 10, not the pair as
             // 0x1a. The digits sit at the end and zero bytes fill the front up to 16.
             Bytes expected(14, 0);
             expected.push_back(1);
             expected.push_back(10);
             EXPECT_EQ(s.identifier().value().value(), expected);
         },
         nullptr},
        {"a name cut to the longest the device takes, then filtered",
         [](UserType& w) { w.setUserName("AbcdAbcAb"); }, "Heron",
         [](const Settings& s) { EXPECT_EQ(s.name().value().value(), u"AbcAbc"); },
         "! NOTE: Remote name value lowered inside maximum value AbcdAbcAb -> AbcdAbc."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the conversion, so that added() holds what this row logged and a note from
        // an earlier row cannot satisfy the check.
        const SyncRunTest::LogWatch log;
        UserType web;
        c.web(web);
        // The device is built anew for each row; the rows therefore do not depend on their order.
        const Settings converted = Common::userSettingsFromWeb(usersDevice(), web, c.model);
        c.check(converted);
        // A row without a note leaves the log unchecked; it does not claim silence. The next test
        // compares the whole list of notes.
        if (c.note) {
            EXPECT_TRUE(log.added().contains(QString::fromLatin1(c.note)))
                << log.added().toStdString();
        }
    }
}

// No person has a weight, height, heart rate or VO2max of 0 or less: such
// a number is one nobody set (a code-first service writes it so) and reads
// as one left out, the unit keeping its own with a note; one between 0 and
// the unit's minimum is raised to it, one above its maximum lowered.
TEST(UserSettingsFromWeb, ANumberNoPersonHasIsLeftOutAndTheRestPulledInside) {
    // One row per quantity, with the numbers for the five inputs tried below. The two names differ
    // because the note of a missing value and the note of a clamped one word some quantities
    // differently.
    const struct {
        const char* what;    // as the note of one left out names it
        const char* clamped; // as the notes of a raise and a lowering name it
        // Takes a double for all quantities so that one table fits them; the rows of integer
        // fields cast it, which loses nothing with the whole numbers used here.
        std::function<void(UserType&, double)> set;
        // Reads the device's value, not the web's. For the resting heart rate that is the sitting
        // rate, where a resting rate given alone ends up; hence its own value of 60 and its
        // clamping notes under "heart rate sit".
        std::function<double(const Settings&)> get;
        double own;
        // Two pairs of input and result. For the height, 50 is raised to 90 and 260 lowered to
        // 249, the latter again one below the upper end of 250.
        double below, raised, above, lowered;
    } quantities[] = {
        {"height", "height", [](UserType& w, double v) { w.setHeight(usersSome(v)); },
         [](const Settings& s) { return double(usersCentimetres(s)); }, 175, 50, 90, 260, 249},
        {"weight", "weight", [](UserType& w, double v) { w.setWeight(usersSome(v)); },
         [](const Settings& s) { return s.weight().value().value().kilograms(); }, 70, 5, 22,
         300, 249},
        {"maximum heart rate", "heart rate max",
         [](UserType& w, double v) { w.setHrMax(usersSome(int(v))); },
         [](const Settings& s) { return double(s.hrmax().value().value()); }, 190, 50, 100, 250,
         240},
        {"sitting heart rate", "heart rate sit",
         [](UserType& w, double v) { w.setHrSit(usersSome(int(v))); },
         [](const Settings& s) { return double(s.hrsit().value().value()); }, 60, 5, 15, 95, 90},
        {"resting heart rate", "heart rate sit",
         [](UserType& w, double v) { w.setHrRest(usersSome(int(v))); },
         [](const Settings& s) { return double(s.hrsit().value().value()); }, 60, 5, 15, 95, 90},
        {"VO2max", "VO2Max", [](UserType& w, double v) { w.setVo2max(usersSome(int(v))); },
         [](const Settings& s) { return double(s.vo2max().value().value()); }, 45, 5, 10, 99, 94},
    };
    // Six significant digits without trailing zeros, so 22.0 appears as "22", as in the expected
    // notes.
    const auto number = [](double v) { return QString::number(v, 'g', 6); };
    // A least weight the unit's whole pounds reach from above (48.5 lb).
    UserMergeLimits limits;
    // 22 kg is 48.5 lb, and 49 whole pounds are 22.2 kg, still above the minimum. The default of
    // 20 kg is 44.1 lb, and 44 whole pounds would be 19.96 kg, just below it.
    limits.weightFrom = 22;
    for (const auto& q : quantities) {
        // The placeholders start at %0 and arg() fills them in ascending order, so the quantity
        // comes first and the number second.
        const QString leftOut = QStringLiteral("NOTE! The service's %0 of the user is '%1', no "
                                               "value a person has: the training computer keeps "
                                               "its own.");
        // Filled in one call with five texts: the quantity, the direction, which limit, the number
        // sent and the number written. For a weight of 5 this ends in "raised inside minimum value
        // 5 -> 22."
        const QString pulled =
            QStringLiteral("! NOTE: Remote %0 value %1 inside %2 value %3 -> %4.");
        const struct {
            const char* what;
            // False means the setter is not called at all, which separates a field left out from
            // one sent as 0. Both keep the device's value, but only the second is noted.
            bool given;
            // The number sent has no effect in the row that sends nothing.
            double sent, expected;
            QString note; // empty: none
        } cases[] = {
            {"left out", false, 0, q.own, QString()},
            {"0", true, 0, q.own, leftOut.arg(q.what, QStringLiteral("0"))},
            {"below 0", true, -3, q.own, leftOut.arg(q.what, QStringLiteral("-3"))},
            {"below the minimum", true, q.below, q.raised,
             pulled.arg(q.clamped, "raised", "minimum", number(q.below), number(q.raised))},
            {"above the maximum", true, q.above, q.lowered,
             pulled.arg(q.clamped, "lowered", "maximum", number(q.above), number(q.lowered))},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(q.what) + ", " + c.what);
            // An empty user, so the one quantity set is the only possible source of a change or a
            // note.
            UserType web;
            if (c.given)
                q.set(web, c.sent);
            const SyncRunTest::LogWatch log;
            const Settings converted =
                Common::userSettingsFromWeb(usersDevice(limits), web, "Heron");
            // The device keeps weights in whole pounds.
            EXPECT_NEAR(q.get(converted), c.expected, 0.5);
            // Matches from the note's mark to the end of the line, so whatever the log puts before
            // it on the line does not enter the comparison. Both marks occur: "! NOTE" for a
            // clamped value and "NOTE!" for one left out.
            static const QRegularExpression noteLine(QStringLiteral("(! NOTE|NOTE!).*"));
            QStringList notes;
            for (const QString& line : log.added().split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch note = noteLine.match(line);
                if (note.hasMatch())
                    notes << note.captured(0);
            }
            // Comparing whole lists also catches a second note, such as a 0 that is both reported
            // as missing and raised to the minimum.
            EXPECT_EQ(notes, c.note.isEmpty() ? QStringList() : QStringList{c.note});
        }
    }
}

// Three fields are sent to a device that can take one of them. The two it cannot take must neither
// change nor stop the third from being converted.
TEST(UserSettingsFromWeb, WhatTheDeviceLacksOrRefusesKeepsTheDevicesValue) {
    UserMergeLimits limits;
    limits.heightTo = limits.heightFrom; // not a range
    limits.identifierTo = 8;             // too short for 16 bytes
    // Kept for comparison: the conversion returns new settings, and the checks below hold them
    // against these.
    const Settings device = usersDevice(limits);
    UserType web;
    web.setHeight(usersSome(180.0));
    web.setUserId("ff");
    // 80 kg is 176.4 lb; 176 whole pounds are 79.83 kg, which the tolerance of 0.25 below allows
    // for.
    web.setWeight(usersSome(80.0));
    const SyncRunTest::LogWatch log;
    const Settings converted = Common::userSettingsFromWeb(device, web, "Heron");
    // The device holds no height here, so both sides read what an unset height gives. Equality
    // shows that the 180 cm did not get in.
    EXPECT_EQ(usersCentimetres(converted), usersCentimetres(device));
    EXPECT_EQ(converted.identifier().value().value(), device.identifier().value().value());
    // The rest still went through, in the device's whole pounds.
    EXPECT_NEAR(converted.weight().value().value().kilograms(), 80.0, 0.25);
    // The text is checked up to "Message: " and no further, since what follows is the exception's
    // own wording.
    EXPECT_TRUE(log.added().contains("ERROR: user id exception. Value not changed. Message: "))
        << log.added().toStdString();
}

TEST(UserTypeFromSettings, DeviceValuesAsTheWebUserWithTheModelsGates) {
    const Settings device = usersDevice();
    // The last argument selects the units: 1 gives imperial here and 0 gives metric for the Finch
    // below. The height and weight are expected in centimetres and kilograms all the same.
    const UserType heron = Common::userTypeFromSettings(device, "Heron", 1);
    EXPECT_EQ(heron.units(), UserType::IMPERIAL);
    EXPECT_DOUBLE_EQ(heron.height().value(), 175.0);
    EXPECT_DOUBLE_EQ(heron.weight().value(), 70.0);
    EXPECT_EQ(heron.birthday(), QDate(1980, 6, 15));
    EXPECT_EQ(heron.hrMax().value(), 190);
    EXPECT_EQ(heron.hrSit().value(), 60);
    // The device's one rate of 60 fills both the sitting and the resting field of the web user.
    EXPECT_EQ(heron.hrRest().value(), 60);
    EXPECT_EQ(heron.vo2max().value(), 45);
    EXPECT_EQ(heron.activityLevel().value(), UserType::LOW);
    // The reverse of the conversion from the web: each of the 16 bytes of value 7 becomes one
    // hexadecimal digit, not two.
    EXPECT_EQ(heron.userId(), QString(16, QLatin1Char('7')));
    EXPECT_EQ(heron.userName(), "Abc");
    // The device's values were built without change times, and the web user then carries none
    // either.
    EXPECT_TRUE(heron.lastChange().isNull());

    // The Finch's converter does not carry VO2max; the activity level goes
    // wherever the device keeps one.
    const UserType finch = Common::userTypeFromSettings(device, "Finch", 0);
    EXPECT_EQ(finch.units(), UserType::METRIC);
    EXPECT_TRUE(finch.vo2max().isNull());
    EXPECT_EQ(finch.activityLevel().value(), UserType::LOW);
    EXPECT_EQ(finch.hrSit().value(), 60);

    // No gender on the device: the web user holds none, so none is sent
    // over the web's (it was MALE).
    const Settings genderless(device.birthday(), O::Timestamped<O::Optional<O::Gender>>(),
                              device.weight(), device.height(), device.hrmax(), device.hrsit());
    // The gender is an enumeration and not a Nullable, so "none" is the value -1, compared as an
    // integer.
    EXPECT_EQ(int(Common::userTypeFromSettings(genderless, "Heron", 0).gender()), -1);
    // The settings do hold a sitting rate of 60; it is the Siskin's gate that leaves the web
    // user's field empty.
    EXPECT_TRUE(Common::userTypeFromSettings(genderless, "Siskin", 0).hrSit().isNull());
}

// White space is tidied as well as filtered: "  Ab   cD  " loses its ends, its inner run shrinks
// to one space and the 'D' goes, leaving "Ab c". A tab counts as a space, and where the space is
// not allowed the words close up to "Abc".
TEST(FilterUserName, KeepsOnlyTheAllowedCharacters) {
    const struct {
        const char* name;
        const char* allowed;
        const char* expected;
    } cases[] = {
        {"  Ab   cD  ", "ABCabc ", "Ab c"},
        {"Ab\tc", "ABCabc ", "Ab c"},
        {"Ab c", "ABCabc", "Abc"},
        // Syntax of a bracket expression is no more than a character here.
        {"a-cb", "a-c", "a-c"},
        {"x]y\\z^", "]\\^", "]\\^"},
        {"", "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            Common::filterUserName(QString::fromLatin1(c.name), QString::fromLatin1(c.allowed)),
            QString::fromLatin1(c.expected));
    }
}

// What a unit shows of a service's text: only what it lacks is left out,
// the gap that leaves closed to one space (none at the text's ends), the
// text's own spacing kept, and the note names what went and what is left.
TEST(ShowableText, LeavesOutOnlyWhatTheUnitLacksAndClosesTheGap) {
    // Holds the letters, digits, space, hyphen and o with diaeresis that the texts below need. The
    // star, the en dash, the euro sign, the tab and the no-break space are absent, and these are
    // what the rows expect to go.
    std::set<char16_t> set;
    for (const char16_t c : std::u16string(u"ABCDEFKLNRTUWabcdefiklnorstu0123456789 -\u00f6"))
        set.insert(c);
    std::set<char16_t> spaceless(set);
    spaceless.erase(u' ');
    const struct {
        const char16_t* text;
        // A reference, so both sets must outlive the table.
        const std::set<char16_t>& set;
        const char16_t* shown;
        // The characters in the order they stood, run together: two stars with a space between
        // them are listed as two stars, as the space is one the unit has.
        const char16_t* leftOut; // empty: nothing noted
    } cases[] = {
        {u"K\u00f6ln \u2605 Lauf", set, u"K\u00f6ln Lauf", u"\u2605"},
        {u"K\u00f6ln \u2605\u2605 Lauf", set, u"K\u00f6ln Lauf", u"\u2605\u2605"},
        {u"K\u00f6ln \u2605 \u2605 Lauf", set, u"K\u00f6ln Lauf", u"\u2605\u2605"},
        {u"K\u00f6ln  \u2605 Lauf", set, u"K\u00f6ln Lauf", u"\u2605"},
        {u"K\u00f6ln \u2605Lauf", set, u"K\u00f6ln Lauf", u"\u2605"},
        {u"K\u00f6ln\u2605Lauf", set, u"K\u00f6lnLauf", u"\u2605"},
        {u"\u2605 Lauf", set, u"Lauf", u"\u2605"},
        {u"Lauf \u2605", set, u"Lauf", u"\u2605"},
        {u"\u2605 Lauf \u2605", set, u"Lauf", u"\u2605\u2605"},
        // Spaces of the text's own, where nothing was left out, stay.
        {u"Run  5K \u2605", set, u"Run  5K", u"\u2605"},
        {u"Run  5K", set, u"Run  5K", u""},
        {u" Run 5K ", set, u" Run 5K ", u""},
        {u"Los \u2013 locker", set, u"Los locker", u"\u2013"},
        // White space the unit lacks is a space, joined with those beside it.
        {u"Race\t5K", set, u"Race 5K", u"\t"},
        {u"Race \t 5K", set, u"Race 5K", u"\t"},
        {u"Race\u00a0\u20ac 5K", set, u"Race 5K", u"\u00a0\u20ac"},
        // A unit without the space keeps none.
        {u"Run \u2605 5K", spaceless, u"Run5K", u" \u2605 "},
        {u"\u2605\u2605", set, u"", u"\u2605\u2605"},
    };
    const QString note = QStringLiteral("NOTE! Event name '%0' holds characters the training "
                                        "computer cannot show: '%1'. They are left out; the new "
                                        "name is '%2'.");
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const SyncRunTest::LogWatch log;
        // The first argument is the label that opens the note, which is why the expected text
        // begins with "Event name".
        const QString shown = Common::showableText(QStringLiteral("Event name"), text, c.set);
        EXPECT_EQ(shown, QString::fromUtf16(c.shown));
        const QString leftOut = QString::fromUtf16(c.leftOut);
        // Checked both ways: a text shown unchanged must log no such note, even if it has double
        // or outer spaces of its own.
        EXPECT_EQ(log.added().contains(QStringLiteral("cannot show")), !leftOut.isEmpty())
            << log.added().toStdString();
        if (!leftOut.isEmpty()) {
            EXPECT_TRUE(log.added().contains(note.arg(text, leftOut, shown)))
                << log.added().toStdString();
        }
    }
}

// A unit's user settings that count what is written and can fail a write.
class UserMergeUnit : public SyncKit::Fake<SyncKit::UserFeature> {
public:
    // The starting settings are put in place without counting as a write, so `writes` is 0 until
    // the merge itself stores something.
    explicit UserMergeUnit(const Settings& settings) : Fake(u"Heron") { hold(settings); }
    // Counts the attempt before it can fail. When failWrite throws, the base is not reached and
    // the unit keeps its old settings, as after a broken transfer.
    void settings(const Settings& settings) override {
        ++writes;
        if (failWrite)
            failWrite();
        SyncKit::UserFeature::settings(settings);
    }
    // Counts what the code under test reads. The tests look at settings_ directly, so their own
    // checks do not add to the number.
    const Settings& settings() override {
        ++reads;
        return SyncKit::UserFeature::settings();
    }
    int writes = 0;
    int reads = 0;
    // Empty by default, which lets writes succeed. A test sets it to a function that throws the
    // exception it wants to see handled.
    std::function<void()> failWrite;
};

// Casts to the narrow types the constructor takes; the minutes and seconds are 0.
O::DateTime usersAt(int year, int month, int day, int hour) {
    return O::DateTime(year, static_cast<unsigned char>(month), static_cast<unsigned short>(day),
                       static_cast<unsigned char>(hour), 0, 0);
}

// The web time of the same moment as the device's local `at`, moved.
QDateTime usersWebTime(const O::DateTime& at, qint64 seconds) {
    // The device's clock has no zone, so it is first turned into an instant by this computer's
    // zone and then moved by the seconds given, negative for earlier. The comparisons thus come
    // out the same wherever the test runs.
    return Common::instantOfClockTime(Common::toQDateTime(at)).addSecs(seconds);
}

// The web's settings are copied when its change is the same age or newer, or when forced. If
// either side has no change time the device wins, unless forced.
TEST(WriteUserSettings, TheNewerSideWins) {
    const O::DateTime may2 = usersAt(2010, 5, 2, 12);
    const struct {
        const char* what;
        // Empty means the device's values carry no change time at all, which is not the same as a
        // default O::DateTime, the "never" of the epoch test below.
        O::Optional<O::DateTime> touched;
        QDateTime web;
        // Skips the comparison: the forced row has a web change a day older than the device's and
        // is copied still.
        bool force;
        bool copied;
    } cases[] = {
        {"no change time on the device", {}, usersWebTime(may2, 0), false, false},
        {"device changed a day later", may2, usersWebTime(may2, -86400), false, false},
        {"web changed a day later", may2, usersWebTime(may2, 86400), false, true},
        {"same moment", may2, usersWebTime(may2, 0), false, true},
        // Calendar months count as they are: 1 February is after 31 January.
        {"web changed the next morning at a month's end", usersAt(2010, 1, 31, 12),
         usersWebTime(usersAt(2010, 2, 1, 10), 0), false, true},
        {"web changed the next morning at a year's end", usersAt(2010, 12, 31, 12),
         usersWebTime(usersAt(2011, 1, 1, 10), 0), false, true},
        {"forced", may2, usersWebTime(may2, -86400), true, true},
        {"web never changed", may2, QDateTime(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A write changes the unit, so each row gets its own. It is declared before the handle
        // that points to it and so outlives it.
        UserMergeUnit unit(usersDevice(UserMergeLimits(), c.touched));
        HRMLocal handle(&unit);
        UserType web;
        // Both numbers differ from the device's 175 and 190 and lie inside its limits, so the
        // values read afterwards tell clearly which side won.
        web.setHeight(usersSome(181.0));
        web.setHrMax(usersSome(180));
        const Settings converted = Common::userSettingsFromWeb(*unit.settings_, web, "Heron");
        int state = Corvid::PHASE_DONE;
        QString message;
        // True also when the device wins: the result says that the merge came to its end, not that
        // something was written.
        EXPECT_TRUE(Common::writeUserSettings(&handle, &unit, converted, c.web, &state, &message, 1,
                                              c.force));
        EXPECT_EQ(state, Corvid::PHASE_DONE);
        EXPECT_TRUE(message.isEmpty());
        // One write carries all the changed values together, and a merge the device wins writes
        // nothing.
        EXPECT_EQ(unit.writes, c.copied ? 1 : 0);
        EXPECT_EQ(usersCentimetres(*unit.settings_), c.copied ? 181u : 175u);
        EXPECT_EQ(unit.settings_->hrmax().value().value(), c.copied ? 180 : 190);
        // The birthday was not sent, so what the unit holds afterwards is what was asked for; a
        // difference there is what sets this mark.
        EXPECT_FALSE(handle.defaultsWritten());
    }
}

// A device changed in an hour the local zone skips or passes twice is
// compared as the instant its clock showed (a skipped hour with the offset
// before the gap, a repeated one at its first occurrence): a web change a
// quarter of an hour later wins, one a quarter of an hour earlier does not.
TEST(WriteUserSettings, TheNewerSideWinsInTheHoursAZoneSkipsOrRepeats) {
    const struct {
        const char* zone;
        O::DateTime touched;
        // The instant worked out by hand. Berlin's skipped 02:30 in March uses the offset of one
        // hour before the gap, giving 01:30; the repeated 02:30 in October uses summer time, two
        // hours, giving 00:30. New York's two rows use five and four hours behind UTC in the same
        // way.
        QDateTime instant; // UTC
    } cases[] = {
        {"Europe/Berlin", O::DateTime(2025, 3, 30, 2, 30, 0),
         QDateTime(QDate(2025, 3, 30), QTime(1, 30), Qt::UTC)},
        {"Europe/Berlin", O::DateTime(2025, 10, 26, 2, 30, 0),
         QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC)},
        {"America/New_York", O::DateTime(2025, 3, 9, 2, 30, 0),
         QDateTime(QDate(2025, 3, 9), QTime(7, 30), Qt::UTC)},
        {"America/New_York", O::DateTime(2025, 11, 2, 1, 30, 0),
         QDateTime(QDate(2025, 11, 2), QTime(5, 30), Qt::UTC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::string(c.touched));
        // The zone has to be set before the unit's clock time is compared, and it holds for both
        // offsets of this row.
        const CorvidTests::LocalZone local(c.zone);
        // A quarter of an hour is less than the hour at stake. If Berlin's repeated 02:30 were
        // taken as its second occurrence, 01:30 UTC, a web change at 00:45 would wrongly count as
        // older.
        for (const int later : {-900, 900}) {
            UserMergeUnit unit(usersDevice(UserMergeLimits(), c.touched));
            HRMLocal handle(&unit);
            UserType web;
            web.setHeight(usersSome(181.0));
            const Settings converted = Common::userSettingsFromWeb(*unit.settings_, web, "Heron");
            int state = Corvid::PHASE_DONE;
            QString message;
            EXPECT_TRUE(Common::writeUserSettings(&handle, &unit, converted,
                                                  c.instant.addSecs(later), &state, &message, 1,
                                                  false));
            EXPECT_EQ(unit.writes, later > 0 ? 1 : 0) << later;
        }
    }
}

// The service's "never" is no change time: the epoch, as gSOAP writes a
// time_t never set, in any form, or a time before it. A unit never changed
// carries the library's "never", 1970-01-01 00:00 on this computer's clock:
// in UTC the epoch's very instant, east of it an hour before. Against it
// and against a unit changed, the unit wins as against no change time, and
// the time is noted; a real change time of the service wins over "never"
// and is newer or older than a real change, in every zone.
TEST(WriteUserSettings, TheEpochIsNoChangeTimeInEveryZone) {
    const std::vector<ChangeTimes::WebChangeTime> cases = ChangeTimes::webChangeTimes();
    // One zone on each side of UTC: local midnight of 1970-01-01 is 23:00 UTC the day before in
    // Berlin and 05:00 UTC in New York, so "never" falls before, on and after the epoch.
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        const CorvidTests::LocalZone local(zone);
        for (const auto& c : cases) {
            // A null text stands for a service that sent no time; it becomes an invalid QDateTime,
            // not an epoch.
            const QDateTime web =
                c.web ? Transform::dateTimeFromText(QString::fromLatin1(c.web)) : QDateTime();
            // Stops if a text fails to parse, as the row would otherwise pass for one without any
            // time.
            ASSERT_EQ(web.isValid(), c.web != nullptr);
            for (const bool never : {false, true}) {
                SCOPED_TRACE(std::string(zone) + ", " + (c.web ? c.web : "none") +
                             (never ? ", unit never changed" : ", unit changed"));
                // A default O::DateTime is the library's "never": the values are stamped, but with
                // no real change.
                UserMergeUnit unit(usersDevice(UserMergeLimits(),
                                               never ? O::DateTime() : usersAt(2010, 5, 2, 12)));
                HRMLocal handle(&unit);
                UserType remote;
                remote.setHeight(usersSome(181.0));
                remote.setHrMax(usersSome(180));
                const Settings converted =
                    Common::userSettingsFromWeb(*unit.settings_, remote, "Heron");
                int state = Corvid::PHASE_DONE;
                QString message;
                const SyncRunTest::LogWatch log;
                EXPECT_TRUE(Common::writeUserSettings(&handle, &unit, converted, web, &state,
                                                      &message, 1, false));
                EXPECT_EQ(state, Corvid::PHASE_DONE);
                // The same web time can lose to a changed unit and win over one never changed, so
                // each case carries both expectations.
                const bool copied = never ? c.overNever : c.overChanged;
                EXPECT_EQ(unit.writes, copied ? 1 : 0);
                EXPECT_EQ(usersCentimetres(*unit.settings_), copied ? 181u : 175u);
                EXPECT_EQ(unit.settings_->hrmax().value().value(), copied ? 180 : 190);
                // Counted and not just searched for: the note must come once where the time is set
                // aside and not at all where it is taken as real or is missing.
                EXPECT_EQ(log.added().count(
                              QStringLiteral("NOTE! The service's last change of the user is '")),
                          c.aside ? 1 : 0)
                    << log.added().toStdString();
                if (c.aside) {
                    EXPECT_TRUE(log.added().contains(QStringLiteral(
                        "at or before the epoch, as a service writes a time never set: the "
                        "training computer's user settings win.")))
                        << log.added().toStdString();
                }
            }
        }
    }
}

// The merge checks values one by one against the device's own ranges, so a refusal costs one value
// and not the whole write. It is reported in the state and message while the function still
// returns true.
TEST(WriteUserSettings, ARefusedValueIsNotedAndTheRestIsWritten) {
    UserMergeUnit unit(usersDevice());
    HRMLocal handle(&unit);
    // Settings from elsewhere whose ranges are wider than the device's.
    UserMergeLimits wide;
    // The wider range lets the remote settings hold 280 cm at all; the device, whose range ends at
    // 250, is then the one to refuse it.
    wide.heightTo = 300;
    Settings remote = usersDevice(wide);
    remote.height(usersCm(280));
    // This value and the birthday below fit the device's ranges (100 to 240, and 1920 to 2020), so
    // they show that what surrounds the refused height is still written.
    remote.hrmax(200);
    remote.birthday(O::Date(1975, 1, 1));
    int state = Corvid::PHASE_DONE;
    QString message;
    const SyncRunTest::LogWatch log;
    // Forced, as the web time is null and the device would win otherwise.
    EXPECT_TRUE(
        Common::writeUserSettings(&handle, &unit, remote, QDateTime(), &state, &message, 1, true));
    EXPECT_EQ(state, Corvid::PHASE_DONE_WITH_ERROR);
    // A general text followed by a paragraph for the refused height.
    EXPECT_EQ(message, uiText(98) + "<p>" + uiText(132) + "</p>");
    // The refusal neither prevents the write nor causes another one.
    EXPECT_EQ(unit.writes, 1);
    EXPECT_EQ(usersCentimetres(*unit.settings_), 175u);
    EXPECT_EQ(unit.settings_->hrmax().value().value(), 200);
    EXPECT_TRUE(log.added().contains("Error in synchronizing user height. Value is out of range."))
        << log.added().toStdString();
    // The birthday went, so no reset defaults are noted.
    EXPECT_FALSE(handle.defaultsWritten());

    // A birthday the device refuses leaves it different from what was asked.
    remote = usersDevice(wide);
    // A fresh unit and handle, as the first already holds the changed values and the mark checked
    // below belongs to the handle.
    UserMergeUnit second(usersDevice());
    HRMLocal secondHandle(&second);
    // The range has to include 1850 for the value to be held here; the device's range begins in
    // 1920 and refuses it.
    O::Limited<O::Date> wideBirthday(O::Limit<O::Date>(O::Date(1800, 1, 1), O::Date(2100, 1, 1)));
    wideBirthday.value(O::Date(1850, 1, 1));
    const Settings oldBirthday(O::Timestamped<O::Limited<O::Date>>(wideBirthday), remote.gender(),
                               remote.weight(), remote.height(), remote.hrmax(), remote.hrsit());
    // Set back so that the error state expected below comes from this call and not from the first
    // one.
    state = Corvid::PHASE_DONE;
    EXPECT_TRUE(Common::writeUserSettings(&secondHandle, &second, oldBirthday, QDateTime(), &state,
                                          &message, 1, true));
    EXPECT_EQ(state, Corvid::PHASE_DONE_WITH_ERROR);
    // The unit still has its birthday of 1980 where 1850 was asked for, and this difference is
    // what marks the handle.
    EXPECT_TRUE(secondHandle.defaultsWritten());
}

// Both kinds of failure end in PHASE_ERROR with a false result, but they differ in the message: a
// lost connection also gets the guidance on connecting, an access error a general text.
TEST(WriteUserSettings, AFailedWriteReportsAndReadsTheDeviceAgain) {
    const struct {
        const char* what;
        std::function<void()> fail;
        Corvid::SyncPhaseState state;
        QString message;
    } cases[] = {
        {"connection", [] { throw O::Connection::Offline(); }, Corvid::PHASE_ERROR,
         uiText(11) + " " + uiConnectionGuidance(1)},
        {"other", [] { throw O::Exception::Access(); }, Corvid::PHASE_ERROR, uiText(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserMergeUnit unit(usersDevice());
        HRMLocal handle(&unit);
        unit.failWrite = c.fail;
        int state = Corvid::PHASE_DONE;
        QString message;
        const SyncRunTest::LogWatch log;
        // Forced, so that the write is attempted and the exception thrown from inside it.
        EXPECT_FALSE(Common::writeUserSettings(&handle, &unit, usersDevice(), QDateTime(), &state,
                                               &message, 1, true));
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(message, c.message);
        // One read for the merge and one after the failure, since a broken write leaves it
        // uncertain what the device holds.
        EXPECT_EQ(unit.reads, 2);
        EXPECT_TRUE(log.added().contains("Reading saved user settings from wrist unit"))
            << log.added().toStdString();
    }
}

// The Ibis gets its own fixed values laid over the device's settings, still subject to the
// device's ranges; for other models the device's settings come back as they are.
TEST(DefaultUserSettings, TheActivityMonitorGetsFixedDefaults) {
    UserMergeLimits limits;
    limits.weightTo = limits.weightFrom; // the weight is not a range
    UserMergeUnit unit(usersDevice(limits));
    const Settings ibis = Common::defaultUserSettings("Ibis", &unit);
    // 115 cm is 45.3 inches, so the 45 below shows that both measures of the height are replaced
    // together.
    EXPECT_EQ(usersCentimetres(ibis), 115u);
    const auto& imperial = ibis.height().value().value().imperial();
    EXPECT_EQ(imperial.feet() * 12 + imperial.inches(), 45u);
    // The default weight needs a range to be held in. Without one the weight stays unusable, and
    // the other defaults are set regardless.
    EXPECT_FALSE(ibis.weight().value().usable());
    EXPECT_EQ(Common::toQDate(ibis.birthday().value().value()), QDate(2004, 1, 1));
    // The identifier and name the device had are cleared, not kept for the next user.
    EXPECT_EQ(ibis.identifier().value().value(), Bytes(16, 0));
    EXPECT_TRUE(ibis.name().value().value().empty());
    // Not every value is replaced: the maximum heart rate is still the device's own 190.
    EXPECT_EQ(ibis.hrmax().value().value(), 190);

    // Other models keep their own; without a device nothing is usable.
    EXPECT_EQ(usersCentimetres(Common::defaultUserSettings("Heron", &unit)), 175u);
    // A null device is accepted and gives settings without usable values, so a caller must check
    // usable() before reading them.
    EXPECT_FALSE(Common::defaultUserSettings("Ibis", nullptr).height().value().usable());
    // 40 kg where the weight is a range.
    UserMergeUnit ranged(usersDevice());
    // Calls the function for the defaults directly, with a device whose weight range of 20 to 250
    // admits the 40 kg.
    EXPECT_DOUBLE_EQ(
        Common::activityMonitorUserDefaults(*ranged.settings_).weight().value().value().kilograms(),
        40.0);
}

} // namespace
