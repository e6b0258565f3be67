// The exercise target conversions towards the training computer: names,
// distances and durations brought inside the unit's limits, the estimate of
// a missing duration, the description box, the program's kind, and each
// phase's guidance, end and loop. A planned time no unit holds is none.
#include "corvid/sync/targetconversions.h"

#include "corvid/ground/tests/printqstring.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"

#include "liborvo/phase/program.h"
#include "liborvo/system/exception.h"
#include "liborvo/text/paragraph.h"

#include "otransform/valueconverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
namespace W = Corvid::Object;
using WebSport = W::Sports::Sport;
using SyncRunTest::LogWatch;

// Runs web targets and phases through the conversion functions and compares what the unit's
// objects then hold, along with the notes the log got. setupTemplate and phaseTemplate build the
// unit's side with set limits; small builders such as heartRateLimit and afterMinutes make the web
// side. The conversion takes a template and returns a setup, so a value still equal to the
// template's shows that nothing replaced it. Tests that add phases need the type model built
// first, as appendTargetPhase looks the phase type up by name.
std::set<char16_t> targetTestCharacters() {
    std::set<char16_t> set;
    for (char16_t c = u' '; c <= u'~'; ++c)
        set.insert(c);
    return set;
}

// A phase template like the units give: heart rate 30 to 199, speed 0 to
// 30 km/h, zones 0 to 4, up to 10 hours, up to 50 km, both speed units.
O::Phase::Target phaseTemplate() {
    O::Phase::Target target(
        O::Limited<std::u16string>(O::Limited<std::u16string>::Length(0, 10),
                                   targetTestCharacters()),
        O::Phase::Guidance<O::Heartrate::Sample>(
            O::Limit<O::Heartrate::Sample>(O::Heartrate::Sample(30), O::Heartrate::Sample(199))),
        O::Phase::Guidance<O::Speed::Sample>(
            O::Limit<O::Speed::Sample>(O::Speed::Sample(0.0f), O::Speed::Sample(30.0f))),
        O::Phase::Guidance<unsigned int>(O::Limit<unsigned int>(0, 4)),
        O::Limited<O::Duration>(O::Limit<O::Duration>(O::Duration(), O::Duration(10u, 0, 0, 0))),
        O::Limited<O::Distance::Sample>(
            O::Limit<O::Distance::Sample>(O::Distance::Sample(0.0), O::Distance::Sample(50.0))),
        O::Enum<O::Sport::Speed::Unit>(O::Sport::Speed::AsSpeed,
                                       {O::Sport::Speed::AsSpeed, O::Sport::Speed::AsPace}));
    // Guided by zones 1 to 2 from the start, so a phase whose limit holds nothing can be told from
    // one without guidance: the first keeps type 0x42 and the range 1 to 2, the second comes out
    // as 0x48.
    target.set(O::Limit<unsigned int>(1, 2));
    return target;
}

// A test changes single fields to move one limit and leaves the rest. racepace decides whether the
// template's race pace flag exists with the value false or is absent altogether.
struct SetupLimits {
    unsigned int nameMinimum = 0;
    unsigned int nameMaximum = 10;
    unsigned int rows = 2;
    unsigned int columns = 12;
    double distanceMinimum = 0.1;
    double distanceMaximum = 42.195;
    bool racepace = true;
};

// The identifier starts with three zero bytes but may hold four, so the four bytes of a hash fit
// and an untouched identifier can be told by its length. Date and distance start at their lower
// limits, by default 1 January 2000 and 0.1 km.
O::Exercise::Setup setupTemplate(const SetupLimits& limits = SetupLimits()) {
    return O::Exercise::Setup(
        O::Limited<std::vector<unsigned char>>(O::Limit<unsigned int>(3, 4),
                                               std::vector<unsigned char>(3, 0)),
        O::Limited<std::u16string>(
            O::Limited<std::u16string>::Length(limits.nameMinimum, limits.nameMaximum),
            targetTestCharacters()),
        O::Text::Paragraph(limits.rows, limits.columns, targetTestCharacters()),
        O::Limited<O::Date>(O::Date(2000, 1, 1),
                            O::Limit<O::Date>(O::Date(2000, 1, 1), O::Date(2100, 1, 1))),
        O::Limited<O::Duration>(O::Limit<O::Duration>(O::Duration(), O::Duration(99u, 59, 59, 1))),
        O::Limited<O::Distance::Sample>(
            O::Distance::Sample(limits.distanceMinimum),
            O::Limit<O::Distance::Sample>(O::Distance::Sample(limits.distanceMinimum),
                                          O::Distance::Sample(limits.distanceMaximum))),
        limits.racepace ? O::Optional<bool>(false) : O::Optional<bool>(),
        O::Phase::Program(O::Limit<unsigned int>(0, 5), 99, phaseTemplate()));
}

// A negative type leaves the sport type unset, which is not the same as MISC: the estimated
// durations of the two differ. The caller passes the new object on to a target.
WebSport* sportOfType(int type) {
    auto* sport = new WebSport;
    sport->setName(QStringLiteral("Run"));
    if (type >= 0) {
        const auto kind = static_cast<WebSport::SportType>(type);
        sport->setSportType(Corvid::Nullable<WebSport::SportType>(&kind));
    }
    return sport;
}

Corvid::Nullable<double> metres(double value) {
    return Corvid::Nullable<double>(&value);
}

// An empty unit: the caller states no preference, and the phases then show speed, as the last test
// expects.
const Corvid::Nullable<WebSport::SpeedUnit> noUnit;

TEST(TargetConversions, NamesAreCutBelowTheMaximumAndPaddedToTheMinimum) {
    // A text over the maximum is cut to one below it: 29 characters against 10 leave 9, "Thirty
    // ch". One of exactly 10 is within the limit and stays whole. Short texts get spaces up to the
    // minimum, so a missing name with minimum 2 becomes two spaces.
    const struct {
        QString name;
        unsigned int minimum, maximum;
        std::u16string expected;
    } cases[] = {
        {QStringLiteral("Thirty characters long target"), 0, 10, u"Thirty ch"},
        {QStringLiteral("ab"), 3, 10, u"ab "},
        {QStringLiteral("Exactly 10"), 0, 10, u"Exactly 10"},
        {QString(), 2, 10, u"  "},
    };
    for (const auto& c : cases) {
        SetupLimits limits;
        limits.nameMinimum = c.minimum;
        limits.nameMaximum = c.maximum;
        W::Exercises::ExerciseTarget web;
        web.setName(c.name);
        const O::Exercise::Setup setup =
            convertCorvidExerciseTargetToOrvoSetup(setupTemplate(limits), web, noUnit);
        EXPECT_EQ(setup.name().value(), c.expected) << c.name.toStdString();
    }
}

TEST(TargetConversions, DistancesAreKeptATenthOfAKilometreInsideTheLimit) {
    const O::Limited<O::Distance::Sample> limited(
        O::Distance::Sample(0.1),
        O::Limit<O::Distance::Sample>(O::Distance::Sample(0.1), O::Distance::Sample(42.195)));
    // A value past a limit is set 0.1 km inside it: 50 becomes 42.195 - 0.1 = 42.095, and 0
    // becomes 0.1 + 0.1 = 0.2. The two ends differ: exactly 0.1 stays, while exactly 42.195 is
    // moved down like a larger value.
    const struct {
        double given, expected;
    } cases[] = {{50.0, 42.095}, {0.0, 0.2}, {10.0, 10.0}, {0.1, 0.1}, {42.195, 42.095}};
    for (const auto& c : cases)
        EXPECT_NEAR(clampKilometers(limited, c.given).kilometers(), c.expected, 1e-9) << c.given;

    W::Exercises::ExerciseTarget web;
    web.setDistance(metres(50000));
    web.setDuration(W::Duration(0, 0, 0, 4, 0, 0, 0));
    const O::Exercise::Setup setup = convertCorvidExerciseTargetToOrvoSetup(
        setupTemplate(), web, noUnit);
    // A standard program keeps the duration only; the distance shows in a
    // race-pace one.
    const bool on = true;
    web.setRacePace(Corvid::Nullable<bool>(&on));
    const O::Exercise::Setup race =
        convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), web, noUnit);
    EXPECT_EQ(setup.type(), O::Exercise::Setup::Standard);
    EXPECT_EQ(race.type(), O::Exercise::Setup::RacePace);
    EXPECT_NEAR(race.distance().value().kilometers(), 42.095, 1e-9);
    EXPECT_EQ(static_cast<long long>(race.duration().value()), 4 * 3600000LL);
}

TEST(TargetConversions, AMissingDurationIsEstimatedFromTheWebDistanceBySport) {
    // For 10 km these durations come to a speed per sport: 50 minutes of running is 12 km/h, 24
    // minutes of cycling 25 km/h, 200 minutes of swimming 3 km/h and 100 minutes of MISC 6 km/h. A
    // sport without a type gets 1000 seconds, which is 10 m/s, and no note.
    const struct {
        int type; // -1: a sport without type
        long long milliseconds;
        bool note;
    } cases[] = {{WebSport::RUNNING, 3000000, false},
                 {WebSport::CYCLING, 1440000, false},
                 {WebSport::SWIMMING, 12000000, false},
                 {WebSport::MISC, 6000000, true},
                 {-1, 1000000, false}};
    for (const auto& c : cases) {
        W::Exercises::ExerciseTarget web;
        // Beyond the unit's 5 km: the estimate still takes the web's 10 km.
        web.setDistance(metres(10000));
        web.setSport(sportOfType(c.type));
        SetupLimits limits;
        // Were the clamped distance used, running would give 4.9 km at 5 minutes each, 1470000 ms,
        // and not 3000000.
        limits.distanceMaximum = 5.0;
        const LogWatch log;
        const O::Exercise::Setup setup =
            convertCorvidExerciseTargetToOrvoSetup(setupTemplate(limits), web, noUnit);
        EXPECT_EQ(setup.type(), O::Exercise::Setup::Standard) << c.type;
        EXPECT_EQ(static_cast<long long>(setup.duration().value()), c.milliseconds) << c.type;
        EXPECT_TRUE(log.added().contains("Target contains distance but no duration."));
        EXPECT_EQ(log.added().contains("NOTE: Cannot count duration to 'other sport'."), c.note)
            << c.type;
    }
}

// A name alone makes no target: kind None and duration 0 are what setupTemplate starts with. The
// conversion still returns a setup and does not throw.
TEST(TargetConversions, WithoutDurationDistanceOrSportTheTemplatesKindStays) {
    W::Exercises::ExerciseTarget web;
    web.setName(QStringLiteral("Nothing"));
    const LogWatch log;
    const O::Exercise::Setup setup =
        convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), web, noUnit);
    EXPECT_EQ(setup.type(), O::Exercise::Setup::None);
    EXPECT_EQ(static_cast<long long>(setup.duration().value()), 0);
    EXPECT_TRUE(log.added().contains("NOTE: No duration, distance or sport. Can't create target!"));
}

TEST(TargetConversions, TheHashIsTheIdentifierLeastSignificantByteFirstAndTheDateIsTheTimestamps) {
    // -2 is 0xfffffffe as a 32-bit pattern, so its lowest byte fe comes first and ff fills the
    // rest. A negative hash is converted like a positive one, with no special value among them.
    const struct {
        int hash;
        std::vector<unsigned char> bytes;
    } cases[] = {{0x12345678, {0x78, 0x56, 0x34, 0x12}}, {-2, {0xfe, 0xff, 0xff, 0xff}}};
    for (const auto& c : cases) {
        W::Exercises::ExerciseTarget web;
        web.setHash(Corvid::Nullable<int>(&c.hash));
        web.setTimestamp(QDateTime(QDate(2026, 12, 20), QTime(7, 30)));
        const O::Exercise::Setup setup =
            convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), web, noUnit);
        EXPECT_EQ(setup.identifier().value(), c.bytes) << c.hash;
        EXPECT_EQ(setup.date().value().year(), 2026);
        EXPECT_EQ(setup.date().value().month(), 12);
        EXPECT_EQ(setup.date().value().day(), 20);
    }
    // Without a hash the template's identifier stays.
    const O::Exercise::Setup plain =
        convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), W::Exercises::ExerciseTarget(), noUnit);
    // Three bytes, not four: a missing hash written as 0 would have given four zero bytes.
    EXPECT_EQ(plain.identifier().value(), std::vector<unsigned char>(3, 0));
}

// A planned time no unit holds, as services write a time never set (year 1
// as .NET and Go write it), the epoch, or a day past the unit's: the target
// reaches the unit as the same target without a time, and the log names
// the time left out.
TEST(TargetConversions, APlannedTimeNoUnitHoldsIsNone) {
    // Makes the same 40-minute target with or without a time; null leaves the timestamp unset. All
    // else is equal, so a difference from the reference setup below can come only from the time.
    const auto tempo = [](const char* time) {
        auto web = std::make_unique<W::Exercises::ExerciseTarget>();
        web->setName(QStringLiteral("Tempo"));
        web->setDuration(W::Duration(40 * 60000));
        if (time)
            web->setTimestamp(Transform::dateTimeFromText(QString::fromLatin1(time)));
        return web;
    };
    const O::Exercise::Setup without =
        convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), *tempo(nullptr), noUnit);
    // The fourth text is the third one's instant written with an offset of one hour, so the epoch
    // has to be recognised whatever offset it is written in.
    for (const char* time :
         {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z", "1970-01-01T00:00:00Z",
          "1970-01-01T01:00:00+01:00", "2100-01-01T00:00:00Z", "30827-01-01T00:00:00Z"}) {
        SCOPED_TRACE(time);
        const std::unique_ptr<W::Exercises::ExerciseTarget> web = tempo(time);
        // The text has to parse: an invalid timestamp could pass for none, and the checks on the
        // setup would then hold without the range being tried.
        ASSERT_TRUE(web->timestamp().isValid());
        const LogWatch log;
        const O::Exercise::Setup setup =
            convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), *web, noUnit);
        // Both should hold the template's 1 January 2000. For the times from 2100 on, this also
        // rules out a clamp to the upper limit.
        EXPECT_TRUE(setup.date().value() == without.date().value());
        EXPECT_EQ(setup.name().value(), without.name().value());
        EXPECT_EQ(setup.type(), without.type());
        EXPECT_EQ(static_cast<long long>(setup.duration().value()),
                  static_cast<long long>(without.duration().value()));
        EXPECT_EQ(log.added().count(QStringLiteral("NOTE! The service's planned time of target "
                                                   "'Tempo' is '")),
                  1)
            << log.added().toStdString();
    }
    // The last day the unit holds still reaches it.
    const O::Exercise::Setup timed = convertCorvidExerciseTargetToOrvoSetup(
        setupTemplate(), *tempo("2099-12-31T23:59:59Z"), noUnit);
    // The expected day is the one in UTC: at this moment a clock one hour ahead already shows 1
    // January 2100, a day that is refused above.
    EXPECT_TRUE(timed.date().value() == O::Date(2099, 12, 31));
}

TEST(TargetConversions, TheDescriptionFillsTheBoxLineByLine) {
    // The box has 2 rows of 12 columns. A web line takes a row of its own and is cut at 11
    // characters, with no wrapping: the 20 characters of the second text leave "Twenty char" and
    // nothing in the second row. Names differ here, as a name of exactly the maximum length is
    // kept whole.
    const struct {
        QString web;
        std::u16string expected;
    } cases[] = {
        // Two rows: the third line goes; an empty line is kept.
        {QStringLiteral("Warm up\n\nCool down"), u"Warm up\n"},
        // Twelve columns: eleven characters a line.
        {QStringLiteral("Twenty characters!!!"), u"Twenty char"},
        // Line feeds alone leave the template's paragraph.
        {QStringLiteral("\n\n"), u""},
    };
    for (const auto& c : cases) {
        W::Exercises::ExerciseTarget web;
        web.setDescription(c.web);
        const O::Exercise::Setup setup =
            convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), web, noUnit);
        EXPECT_EQ(setup.description().text(), c.expected) << c.web.toStdString();
    }
}

// Either pointer may be null, for a phase without guidance or without an end. The tests delete the
// phase alone and leave the limit and the ending to it.
W::Phases::Phase* phaseWith(W::Guidance::GuidanceLimit* limit,
                            W::Conditions::EndingCondition* ending) {
    auto* phase = new W::Phases::Phase;
    phase->setLimit(limit);
    phase->setEndingCondition(ending);
    return phase;
}

// Fills one of the three parts of a limit; which part is filled decides the kind of guidance.
// speedLimit and zoneLimit do the same for theirs. Zones are given as the web counts them, from 1.
W::Guidance::GuidanceLimit* heartRateLimit(int lower, int upper) {
    auto* limit = new W::Guidance::GuidanceLimit;
    auto* heartRate = new W::Zones::HeartRateLimit;
    heartRate->setLimits(lower, upper);
    limit->setHeartRateLimit(heartRate);
    return limit;
}

W::Guidance::GuidanceLimit* speedLimit(double lower, double upper) {
    auto* limit = new W::Guidance::GuidanceLimit;
    auto* speed = new W::Zones::SpeedLimit;
    speed->setLimits(lower, upper);
    limit->setSpeedLimit(speed);
    return limit;
}

W::Guidance::GuidanceLimit* zoneLimit(int lower, int upper) {
    auto* limit = new W::Guidance::GuidanceLimit;
    auto* zone = new W::Zones::SportZoneLimit;
    zone->setLimits(lower, upper);
    limit->setSportzoneLimit(zone);
    return limit;
}

W::Conditions::EndingCondition* afterMinutes(int minutes) {
    auto* ending = new W::Conditions::EndingCondition;
    ending->setDurationEndingCondition(
        new W::Conditions::DurationEndingCondition(W::Duration(0, 0, 0, 0, minutes, 0, 0)));
    return ending;
}

W::Conditions::EndingCondition* afterMetres(double distance) {
    auto* ending = new W::Conditions::EndingCondition;
    ending->setDistanceEndingCondition(new W::Conditions::DistanceEndingCondition(distance));
    return ending;
}

// A manual end carries a duration as well. The five minutes must not turn it into a timed end: the
// cases that use it expect 4 in the upper digit of the type.
W::Conditions::EndingCondition* byHand() {
    auto* ending = new W::Conditions::EndingCondition;
    ending->setManualEndingCondition(
        new W::Conditions::ManualEndingCondition(W::Duration(0, 0, 0, 0, 5, 0, 0)));
    return ending;
}

TEST(TargetConversions, EachPhaseGetsItsGuidanceInsideTheBoundsAndItsEnd) {
    const QString lowered = QStringLiteral("! NOTE: Remote heart rate max value lowered");
    const QString raised = QStringLiteral("! NOTE: Remote heart rate max value raised");
    // Filled by arg in the order of the place numbers: which bound, the value as the web wrote it,
    // and what the unit uses in its stead.
    const QString unset = QStringLiteral("NOTE! The service's %0 heart rate limit of a target "
                                         "phase is '%1', no value a person has: the phase is "
                                         "guided %2.");
    const QString unsetZone = QStringLiteral("NOTE! The service's %0 sport zone of a target "
                                             "phase is '%1', no value a person has: the phase is "
                                             "guided %2.");
    const QString highest = QStringLiteral("up to the training computer's highest");
    const QString lowest = QStringLiteral("from the training computer's lowest");
    struct Case {
        const char* what;
        W::Phases::Phase* phase;
        // The upper digit is the end: 1 a duration, 2 a distance, 4 by hand. The lower one is the
        // guidance: 1 heart rate, 2 zones, 4 speed, 8 none. So 0x24 is a speed range kept until a
        // distance is covered.
        unsigned char type;
        std::vector<double> range; // lower, upper of the guidance in force
        QStringList notes;
    };
    // A lower bound under the minimum becomes the minimum itself; an upper one over the maximum
    // goes to 1 below it: heart rate 200 becomes 199 - 1 = 198, speed 40 becomes 30 - 1 = 29.
    // Zones also move from counting from 1 to counting from 0, so 1 to 6 is first 0 to 5 and then
    // 0 to 3, and the note speaks of 5. Notes on unset bounds show the web's own number,
    // unshifted.
    const std::vector<Case> cases = {
        {"heart rate for 20 minutes", phaseWith(heartRateLimit(120, 200), afterMinutes(20)), 0x11,
         {120, 198}, {lowered + " inside maximum value 200 -> 198."}},
        {"heart rate raised for 2 km", phaseWith(heartRateLimit(20, 150), afterMetres(2000)), 0x21,
         {30, 150}, {raised + " inside minimum value 20 -> 30."}},
        // No person's heart rate is 0 or less: a bound so written is one
        // nobody set, and the unit's own lowest or highest stands for it.
        {"heart rate without an upper bound", phaseWith(heartRateLimit(120, 0), afterMinutes(20)),
         0x11, {120, 198}, {unset.arg("upper", "0", "up to the training computer's highest")}},
        {"heart rate without bounds for 2 km", phaseWith(heartRateLimit(0, 0), afterMetres(2000)),
         0x21, {30, 198},
         {unset.arg("lower", "0", "from the training computer's lowest"),
          unset.arg("upper", "0", "up to the training computer's highest")}},
        {"heart rate from below 0 by hand", phaseWith(heartRateLimit(-5, 150), byHand()), 0x41,
         {30, 150}, {unset.arg("lower", "-5", "from the training computer's lowest")}},
        {"zones 2 to 4 by hand", phaseWith(zoneLimit(2, 4), byHand()), 0x42, {1, 3}, {}},
        // Zones count from 1: a zone 0 or less is one nobody set.
        {"zones without bounds", phaseWith(zoneLimit(0, 0), byHand()), 0x42, {0, 3},
         {unsetZone.arg("lower", "0", lowest), unsetZone.arg("upper", "0", highest)}},
        {"zones from 3 without an upper one", phaseWith(zoneLimit(3, -1), afterMinutes(20)), 0x12,
         {2, 3}, {unsetZone.arg("upper", "-1", highest)}},
        {"zones 1 to 6 alone", phaseWith(zoneLimit(1, 6), nullptr), 0x42, {0, 3},
         {lowered + " inside maximum value 5 -> 3."}},
        {"speed for 10 minutes", phaseWith(speedLimit(8.5, 40), afterMinutes(10)), 0x14,
         {8.5, 29}, {lowered + " inside maximum value 40 -> 29."}},
        {"speed for 500 m", phaseWith(speedLimit(-1.5, 12.25), afterMetres(500)), 0x24,
         {0, 12.25}, {raised + " inside minimum value -1.5 -> 0."}},
        // A speed of 0 is a lower bound a person sets, never an upper one.
        {"speed from 0 without an upper bound", phaseWith(speedLimit(0, 0), afterMinutes(10)),
         0x14, {0, 29},
         {QStringLiteral("NOTE! The service's upper speed limit of a target phase is '0', no "
                         "value a person has: the phase is guided ") +
          highest + "."}},
        {"duration alone", phaseWith(nullptr, afterMinutes(3)), 0x18, {}, {}},
        {"distance alone", phaseWith(nullptr, afterMetres(400)), 0x28, {}, {}},
        {"nothing at all", phaseWith(nullptr, nullptr), 0x48, {}, {}},
        {"a manual end alone", phaseWith(nullptr, byHand()), 0x48, {}, {}},
        // The template's zone guidance, ended by hand, stays.
        {"an empty limit", phaseWith(new W::Guidance::GuidanceLimit, afterMinutes(3)), 0x42,
         {1, 2}, {}},
    };
    for (const Case& c : cases) {
        const LogWatch log;
        const O::Phase::Target target = convertCorvidPhaseToOrvoTarget(phaseTemplate(), *c.phase);
        EXPECT_EQ(int(target.type()), int(c.type)) << c.what;
        if (c.range.size() == 2) {
            double lower = 0, upper = 0;
            // Reads the guidance in force alone. Speed can be the default because cases without
            // guidance, digit 8, have an empty range and do not get here.
            switch (c.type & 0x0f) {
            case 0x01:
                lower = target.heartrate().limit().minimum().bpm();
                upper = target.heartrate().limit().maximum().bpm();
                break;
            case 0x02:
                lower = target.sportzone().limit().minimum();
                upper = target.sportzone().limit().maximum();
                break;
            default:
                lower = target.velocity().limit().minimum().kmh();
                upper = target.velocity().limit().maximum().kmh();
            }
            EXPECT_NEAR(lower, c.range[0], 1e-6) << c.what;
            EXPECT_NEAR(upper, c.range[1], 1e-6) << c.what;
        }
        // Log lines are cut from the marker on, which drops what stands ahead of it, and lines
        // without a marker are passed over. Comparing whole lists also catches a note too many or
        // out of order: the lower bound's comes before the upper's.
        QStringList notes;
        for (const QString& line : log.added().split('\n'))
            for (const char* note : {"! NOTE", "NOTE!"})
                if (line.contains(note))
                    notes << line.mid(line.indexOf(note));
        EXPECT_EQ(notes, c.notes) << c.what;
        // The checks above are EXPECTs, so a failed one still reaches this delete; an ASSERT would
        // return before it.
        delete c.phase;
    }
}

TEST(TargetConversions, EndsAreTakenAsGivenOrClampedByKind) {
    std::unique_ptr<W::Phases::Phase> timed(phaseWith(nullptr, afterMinutes(20)));
    EXPECT_EQ(static_cast<long long>(
                  convertCorvidPhaseToOrvoTarget(phaseTemplate(), *timed).duration().value()),
              20 * 60000LL);
    // Distances are brought inside; durations are not, and the library's
    // refusal leaves the conversion.
    std::unique_ptr<W::Phases::Phase> far(phaseWith(nullptr, afterMetres(80000)));
    EXPECT_NEAR(convertCorvidPhaseToOrvoTarget(phaseTemplate(), *far).distance().value().kilometers(),
                49.9, 1e-9);
    // 660 minutes are 11 hours, over the template's limit of 10. A caller has to be ready for the
    // exception here, while the 80 km above are brought down to 50 - 0.1 = 49.9.
    std::unique_ptr<W::Phases::Phase> tooLong(phaseWith(nullptr, afterMinutes(11 * 60)));
    EXPECT_THROW(convertCorvidPhaseToOrvoTarget(phaseTemplate(), *tooLong),
                 O::Exception::Abstract);
}

// Appended through the list's own view, as the XML reader fills it; the
// item type is known once the type model is built.
void appendTargetPhase(W::Exercises::ExerciseTarget& target, const W::Phases::Phase& phase) {
    Corvid::List<W::Phases::Phase> view = target.phases();
    // An insert at position count appends. The type is looked up by name at run time, and a name
    // not registered yet gives no usable variant. The variant takes a copy of the phase, so the
    // caller's may be a local.
    view.insert(QVariant(view.count()),
                QVariant(QMetaType::type("Corvid::Object::Phases::Phase"), &phase));
}

// The unit refuses a text with a character outside its set; what it
// cannot show is left out and noted, and the rest is fitted as before.
// Phase names are fitted as the target's name is, where the unit refused
// one too long.
TEST(TargetConversions, TextsLoseOnlyWhatTheUnitCannotShowAndNamesFit) {
    // Asked for first for its side effect: building the type model makes the phase type known,
    // which appendTargetPhase needs.
    ASSERT_NE(Common::getTransformTypes(), nullptr);
    // The places are the kind of text, the text as the web sent it, the characters lost in their
    // order, the word for the text, and the result before it is cut to length.
    const QString note =
        QStringLiteral("NOTE! %0 '%1' holds characters the training computer "
                       "cannot show: '%2'. They are left out; the new %3 is '%4'.");
    // Dropping ö and the euro sign from the first name leaves two spaces between Kln and Lauf, yet
    // one is expected: a text that lost characters has its white space tidied. One that lost none
    // keeps it, so " Tempo  run" is merely cut to 9 characters. The order matters for "Über 10 km
    // Lauf": cut first, it would end as "ber 10 k", but removal comes first and 9 of the remaining
    // 14 characters are kept.
    const struct {
        QString name, description;
        QStringList phases;
        std::u16string heldName, heldDescription;
        std::vector<std::u16string> heldPhases;
        QStringList notes;
    } cases[] = {
        {QStringLiteral("K\u00f6ln \u20ac Lauf"),
         QStringLiteral("Warm up\r\nCool \u2013 down"),
         {QStringLiteral("Intervall \u20ac"), QStringLiteral("Long interval run")},
         u"Kln Lauf",
         u"Warm up\nCool down",
         {u"Intervall", u"Long inte"},
         {note.arg("Target name", QStringLiteral("K\u00f6ln \u20ac Lauf"),
                   QStringLiteral("\u00f6\u20ac"), "name", "Kln Lauf"),
          note.arg("Target description line", "Warm up\r", "\r", "line", "Warm up"),
          note.arg("Target description line", QStringLiteral("Cool \u2013 down"),
                   QStringLiteral("\u2013"), "line", "Cool down"),
          note.arg("Phase name", QStringLiteral("Intervall \u20ac"), QStringLiteral("\u20ac"),
                   "name", "Intervall")}},
        // Left out first, then cut: the name shows as much as fits.
        {QStringLiteral("\u00dcber 10 km Lauf"),
         QString(),
         {QStringLiteral("\u20ac\u20ac")},
         u"ber 10 km",
         u"",
         {u""},
         {note.arg("Target name", QStringLiteral("\u00dcber 10 km Lauf"), QStringLiteral("\u00dc"),
                   "name", "ber 10 km Lauf"),
          note.arg("Phase name", QStringLiteral("\u20ac\u20ac"), QStringLiteral("\u20ac\u20ac"),
                   "name", "")}},
        // What the unit shows wholly goes as it did, white space and all.
        {QStringLiteral(" Tempo  run"),
         QStringLiteral(" Easy  pace "),
         {QStringLiteral("Fast")},
         u" Tempo  r",
         u" Easy  pace",
         {u"Fast"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        W::Exercises::ExerciseTarget web;
        web.setName(c.name);
        web.setDescription(c.description);
        web.setDuration(W::Duration(0, 0, 0, 1, 0, 0, 0));
        web.setDistance(metres(12000));
        for (const QString& name : c.phases) {
            W::Phases::Phase phase;
            phase.setShortName(name);
            appendTargetPhase(web, phase);
        }
        const LogWatch log;
        const O::Exercise::Setup setup =
            convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), web, noUnit);
        EXPECT_EQ(setup.name().value(), c.heldName);
        EXPECT_EQ(setup.description().text(), c.heldDescription);
        ASSERT_TRUE(setup.interval().valid());
        const O::Phase::Program& program = *setup.interval();
        ASSERT_EQ(program.targets(), c.heldPhases.size());
        for (unsigned int i = 0; i < program.targets(); ++i)
            EXPECT_EQ(program.target(i).name().value(), c.heldPhases[i]) << i;
        QStringList notes;
        for (const QString& line : log.added().split('\n'))
            if (line.contains("cannot show"))
                notes << line.mid(line.indexOf("NOTE!"));
        // The order counts as well: target name, description lines from the top, then phase names.
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(TargetConversions, PhasesMakeAnIntervalProgramWithNamesUnitsAndLoops) {
    ASSERT_NE(Common::getTransformTypes(), nullptr);
    // Makes a target with three phases, of which the last alone gets a loop, back to the given
    // next phase. Ends of 5, 6 and 7 minutes keep the phases apart, so a mixed-up order would
    // show.
    const auto target = [](int repetitions, int next) {
        W::Exercises::ExerciseTarget web;
        web.setDuration(W::Duration(0, 0, 0, 1, 0, 0, 0));
        web.setDistance(metres(12000));
        // Race pace asked for: the interval program still wins, as it is
        // set last.
        const bool on = true;
        web.setRacePace(Corvid::Nullable<bool>(&on));
        const char* const names[] = {"Warm", "Fast", "Easy"};
        for (int i = 0; i < 3; ++i) {
            W::Phases::Phase phase;
            phase.setShortName(QString::fromLatin1(names[i]));
            phase.setEndingCondition(afterMinutes(5 + i));
            if (i == 2) {
                phase.setRepetitions(Corvid::Nullable<int>(&repetitions));
                phase.setNextPhase(Corvid::Nullable<int>(&next));
            }
            appendTargetPhase(web, phase);
        }
        return web;
    };
    // Makes sure the phases got through the list's view into the target, so a failure further down
    // points at the conversion.
    ASSERT_EQ(target(3, 1).phaseList().size(), 3);
    const WebSport::SpeedUnit pace = WebSport::PACE;
    const O::Exercise::Setup setup = convertCorvidExerciseTargetToOrvoSetup(
        setupTemplate(), target(3, 1), Corvid::Nullable<WebSport::SpeedUnit>(&pace));
    EXPECT_EQ(setup.type(), O::Exercise::Setup::Interval);
    ASSERT_TRUE(setup.interval().valid());
    const O::Phase::Program& program = *setup.interval();
    ASSERT_EQ(program.targets(), 3u);
    EXPECT_EQ(program.target(1).name().value(), u"Fast");
    EXPECT_EQ(static_cast<long long>(program.target(2).duration().value()), 7 * 60000LL);
    EXPECT_EQ(program.target(0).speed_unit().value(), O::Sport::Speed::AsPace);
    // The next phase goes over as the web gives it, 1 to 1, with no shift like that of the zones.
    EXPECT_EQ(program.link(2).destination(), 1u);
    EXPECT_EQ(program.link(2).repeat(), 3u);
    EXPECT_FALSE(program.link(0).set());
    EXPECT_NEAR(setup.distance().value().kilometers(), 12.0, 1e-9);

    // Zero repetitions mean no loop: the link stays unset although a next phase is given.
    const O::Exercise::Setup once =
        convertCorvidExerciseTargetToOrvoSetup(setupTemplate(), target(0, 1), noUnit);
    EXPECT_FALSE((*once.interval()).link(2).set());
    EXPECT_EQ((*once.interval()).target(0).speed_unit().value(), O::Sport::Speed::AsSpeed);
}

} // namespace
