// Library values for the C table tests to work on: optionals that hold a
// value (the C interface can only copy one that does) and the objects that
// Set entries take. These functions belong to the test program, not to the
// library, so the export check never sees them.
#include "liborvo/activity/activity.h"
#include "liborvo/activity/level.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/period.h"
#include "liborvo/system/timestamped.h"
#include "liborvo/user/settings.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/weight/weight.h"
#include "liborvo/zone/zone.h"

#include "fixture.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace O = ::Orvo;

// Copies the value into a new optional on the heap. T is deduced from the argument, so the type of
// the argument decides which optional the caller gets behind the void pointer. Nothing here
// registers the result with ValuesFixtureKept: the receiver owns it and must delete it as exactly
// Optional<T>.
template <typename T>
void* ValuesFixtureHolding(T const& value) {
    return new O::Optional<T>(value);
}

// What the record fixtures hand out lives until the program ends.
template <typename T>
void* ValuesFixtureKept(T* made) {
    // Each T gets its own list, because a static inside a function template exists once per
    // instantiation. The vector is on the heap and never deleted, so no destructor at exit frees
    // records that something may still point to.
    static std::vector<std::shared_ptr<void>>* const kept = new std::vector<std::shared_ptr<void>>;
    // The deleter casts back to T because a void pointer can't be deleted as such. T must
    // therefore be the type the object was created with.
    kept->emplace_back(made, [](void* p) { delete static_cast<T*>(p); });
    return made;
}

// Turns a bit mask into a set of enumerators, where bit n stands for the enumerator with the value
// n. The mask 0x5 gives the enumerators 0 and 2, and the mask 0 gives an empty set, which callers
// test for.
template <typename T>
std::set<T> ValuesFixtureSet(unsigned mask) {
    std::set<T> set;
    for (unsigned bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
            set.insert(static_cast<T>(bit));
    return set;
}

} // namespace

// Picks the optional by an exact, case-sensitive match of the word. The word must not be null,
// since it goes straight into a std::string. The caller owns the result.
extern "C" void* capi_fixture_holding(const char* word) {
    std::string const w = word;
    if (w == "ActivityLevel")
        return ValuesFixtureHolding(O::Activity::Level{});
    // The type argument is spelled out because a plain 0 would deduce int and produce an
    // Optional<int>, which the reader of an unsigned char optional would misinterpret.
    if (w == "Bpm" || w == "VO2Max")
        return ValuesFixtureHolding<unsigned char>(0);
    if (w == "Count")
        return ValuesFixtureHolding<unsigned int>(0);
    if (w == "Date")
        return ValuesFixtureHolding(O::Date(2026, 12, 15));
    if (w == "DateTime")
        return ValuesFixtureHolding(O::DateTime(O::Date(2026, 12, 15), O::Time(8, 30, 0)));
    if (w == "DayOfWeek")
        return ValuesFixtureHolding(O::Monday);
    if (w == "Distance")
        return ValuesFixtureHolding(O::Distance::Sample());
    if (w == "Gender")
        return ValuesFixtureHolding(O::Male);
    if (w == "Heartrate")
        return ValuesFixtureHolding(O::Heartrate::Sample(60));
    if (w == "HeartrateZoneEffect")
        return ValuesFixtureHolding(O::Heartrate::Zone::First);
    if (w == "Height")
        return ValuesFixtureHolding(O::Height::Sample());
    // The braces list the elements, so this holds three bytes with the values 1, 2 and 3.
    if (w == "MonitorAddress")
        return ValuesFixtureHolding(std::vector<unsigned char>{1, 2, 3});
    if (w == "Pace")
        return ValuesFixtureHolding(O::Pace::Sample());
    if (w == "PaceSensor")
        return ValuesFixtureHolding(O::Pace::First);
    // The f suffix matters: 0.0 would deduce double and give a different optional type.
    if (w == "Ratio")
        return ValuesFixtureHolding(0.0f);
    if (w == "Speed")
        return ValuesFixtureHolding(O::Speed::Sample());
    if (w == "SpeedSensor")
        return ValuesFixtureHolding(O::Speed::First);
    // The literal is wrapped in a std::u16string so that T is the string class and not a character
    // array.
    if (w == "String")
        return ValuesFixtureHolding(std::u16string(u"ab"));
    if (w == "SummaryData")
        return ValuesFixtureHolding(O::Summary::Data());
    if (w == "Time")
        return ValuesFixtureHolding(O::Time(8, 30, 0));
    if (w == "WeekAdvice")
        return ValuesFixtureHolding(O::Summary::Advice{});
    if (w == "WeekFeedback")
        return ValuesFixtureHolding(O::Summary::Feedback{});
    if (w == "Weight")
        return ValuesFixtureHolding(O::Weight::Sample(150.0));
    // A word that matches no branch gives null, so a test must check the result before using it.
    return nullptr;
}

// Counterpart of capi_fixture_holding for the word "SummaryData". The cast is unchecked, so an
// optional made for another word must not come here; null is harmless.
extern "C" void capi_fixture_delete_summary_data(void* optional) {
    delete static_cast<O::Optional<O::Summary::Data>*>(optional);
}

// The caller owns this sample and hands it back through capi_fixture_delete_weight.
extern "C" void* capi_fixture_weight(double pounds) {
    return new O::Weight::Sample(pounds);
}
extern "C" void capi_fixture_delete_weight(void* weight) {
    delete static_cast<O::Weight::Sample*>(weight);
}
extern "C" double capi_fixture_weight_pounds(const void* weight) {
    return static_cast<O::Weight::Sample const*>(weight)->pounds();
}

extern "C" void* capi_fixture_heartrate(unsigned char bpm) {
    return new O::Heartrate::Sample(bpm);
}
extern "C" void capi_fixture_delete_heartrate(void* heartrate) {
    delete static_cast<O::Heartrate::Sample*>(heartrate);
}
extern "C" unsigned char capi_fixture_heartrate_bpm(const void* heartrate) {
    return static_cast<O::Heartrate::Sample const*>(heartrate)->bpm();
}

// Builds the record from its limit alone and then assigns the value, so the limit is already in
// place when the value arrives. When usable() reports false the value argument is ignored and the
// record is returned as constructed.
extern "C" void* capi_fixture_limited_byte(unsigned char low, unsigned char high,
                                           unsigned char value) {
    auto* limited = new O::Limited<unsigned char>(O::Limit<unsigned char>(low, high));
    if (limited->usable())
        limited->value(value);
    return limited;
}
extern "C" void capi_fixture_delete_limited_byte(void* limited) {
    delete static_cast<O::Limited<unsigned char>*>(limited);
}

// Widens the allowed characters one byte at a time, without decoding UTF-8, so a multi-byte
// character becomes several separate units. The string must be non-null and end in a zero byte; an
// empty one gives an empty character list.
extern "C" void* capi_fixture_limited_text(unsigned int low, unsigned int high,
                                           const char* allowed) {
    std::u16string chars;
    // The inner cast to unsigned char prevents sign extension where char is signed: the byte 0xE9
    // becomes 0x00E9 and not 0xFFE9.
    for (const char* c = allowed; *c; ++c)
        chars.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return new O::Limited<std::u16string>(O::Limit<unsigned int const>(low, high), chars);
}
extern "C" void capi_fixture_delete_limited_text(void* limited) {
    delete static_cast<O::Limited<std::u16string>*>(limited);
}

// Both limits fall on 1 January but the value falls on 30 June. With the limits 1900 and 2030, the
// year 2029 lies inside while 2030 gives 30 June 2030, past the upper limit.
extern "C" void* capi_fixture_limited_date(int low, int high, int year) {
    auto* limited =
        new O::Limited<O::Date>(O::Limit<O::Date>(O::Date(low, 1, 1), O::Date(high, 1, 1)));
    if (limited->usable())
        limited->value(O::Date(year, 6, 30));
    return limited;
}
extern "C" void capi_fixture_delete_limited_date(void* limited) {
    delete static_cast<O::Limited<O::Date>*>(limited);
}

extern "C" void* capi_fixture_limited_weight(double low, double high, double value) {
    auto* limited = new O::Limited<O::Weight::Sample>(
        O::Limit<O::Weight::Sample>(O::Weight::Sample(low), O::Weight::Sample(high)));
    // Same order as for the limited byte: the limit comes first, and the value only if the record
    // is usable.
    if (limited->usable())
        limited->value(O::Weight::Sample(value));
    return limited;
}
extern "C" void capi_fixture_delete_limited_weight(void* limited) {
    delete static_cast<O::Limited<O::Weight::Sample>*>(limited);
}

extern "C" void* capi_fixture_limit_interval(long long low, long long high) {
    return new O::Limit<long long>(low, high);
}
extern "C" void capi_fixture_delete_limit_interval(void* limit) {
    delete static_cast<O::Limit<long long>*>(limit);
}

// The lower bound is an empty optional and only the upper one holds a number. A high of 0 still
// makes an optional that holds 0, which is not the same as an empty one.
extern "C" void* capi_fixture_limit_optional_count(unsigned int high) {
    return new O::Limit<O::Optional<unsigned int>>(O::Optional<unsigned int>(),
                                                   O::Optional<unsigned int>(high));
}
extern "C" void capi_fixture_delete_limit_optional_count(void* limit) {
    delete static_cast<O::Limit<O::Optional<unsigned int>>*>(limit);
}

// The record is kept until the program ends, so the caller must not delete it.
extern "C" void* capi_fixture_essential_heartrate(unsigned char value, unsigned char minimum,
                                                  unsigned char average, unsigned char maximum) {
    using Sample = O::Heartrate::Sample;
    // A maximum of 0 means that there is none and leaves the optional empty. The minimum and
    // average have no such rule: a 0 there becomes a sample of 0.
    O::Optional<Sample> const top =
        maximum ? O::Optional<Sample>(Sample(maximum)) : O::Optional<Sample>();
    return ValuesFixtureKept(new O::Essential<Sample>(
        Sample(value), O::Range<O::Optional<Sample>>(Sample(minimum), Sample(average), top)));
}

// Unlike capi_fixture_essential_heartrate, this range holds plain samples, so a maximum of 0 stays
// a sample of 0 and is not treated as absent.
extern "C" void* capi_fixture_range_heartrate(unsigned char minimum, unsigned char average,
                                              unsigned char maximum) {
    using Sample = O::Heartrate::Sample;
    return ValuesFixtureKept(
        new O::Range<Sample>(Sample(minimum), Sample(average), Sample(maximum)));
}

// Any non-zero stamped adds a fixed time; zero uses the constructor that takes no time. Month,
// day, hour, minute and second are 3, 4, 5, 6 and 7, so swapping two of them changes the result.
extern "C" void* capi_fixture_timestamped_weight(double pounds, int stamped) {
    using Value = O::Limited<O::Weight::Sample>;
    Value const weight(O::Weight::Sample(pounds),
                       O::Limit<O::Weight::Sample>(O::Weight::Sample(50), O::Weight::Sample(500)));
    if (stamped)
        return ValuesFixtureKept(
            new O::Timestamped<Value>(weight, O::DateTime(O::Date(2026, 3, 4), O::Time(5, 6, 7))));
    return ValuesFixtureKept(new O::Timestamped<Value>(weight));
}

// The number is cast to the enumeration without a check, and the optional holds a value whatever
// the number is, 0 included.
extern "C" void* capi_fixture_timestamped_gender(unsigned char gender) {
    return ValuesFixtureKept(new O::Timestamped<O::Optional<O::Gender>>(
        O::Optional<O::Gender>(static_cast<O::Gender>(gender)),
        O::DateTime(O::Date(2025, 12, 31), O::Time(23, 59, 58))));
}

// The mask lists the permitted levels and value is the number of the current one, not a bit. With
// mask 0x6 and value 2 the set is 1 and 2 and the current level is 2. Nothing here checks that
// value is in the set.
extern "C" void* capi_fixture_activity_levels(unsigned int mask, unsigned char value) {
    auto const set = ValuesFixtureSet<O::Activity::Level>(mask);
    // An empty mask takes the default constructor, and value is then ignored.
    if (set.empty())
        return ValuesFixtureKept(new O::Enum<O::Activity::Level>());
    return ValuesFixtureKept(
        new O::Enum<O::Activity::Level>(static_cast<O::Activity::Level>(value), set));
}

// Works like capi_fixture_activity_levels: the mask gives the permitted repeats, while value is a
// single enumerator number and not a mask.
extern "C" void* capi_fixture_alarm_repeats(unsigned int mask, unsigned int value) {
    auto const set = ValuesFixtureSet<O::Clock::Alarm::Repeat>(mask);
    if (set.empty())
        return ValuesFixtureKept(new O::Enum<O::Clock::Alarm::Repeat>());
    return ValuesFixtureKept(
        new O::Enum<O::Clock::Alarm::Repeat>(static_cast<O::Clock::Alarm::Repeat>(value), set));
}

extern "C" void* capi_fixture_period(void) {
    return ValuesFixtureKept(new O::Period(O::DateTime(O::Date(2026, 7, 1), O::Time(6, 15, 0)),
                                           O::Cumulative<O::Duration>()));
}

// The families of zones, settings, workouts, tests and programs.

namespace {

using FixtureHeartrateLimit = O::Limit<O::Heartrate::Sample>;

FixtureHeartrateLimit FixtureBand(unsigned char low, unsigned char high) {
    return FixtureHeartrateLimit(O::Heartrate::Sample(low), O::Heartrate::Sample(high));
}

O::Consumption::Sample FixtureCalories(unsigned int calories) {
    O::Consumption::Sample sample;
    sample.calories(calories);
    return sample;
}

// This namespace-scope object may be built by dynamic initialisation, so
// capi_fixture_user_settings should not be called from a static initialiser in another source
// file.
O::DateTime const FixtureStamp(O::Date(2026, 3, 4), O::Time(5, 6, 7));

} // namespace

extern "C" const void* capi_fixture_cardio_program(int active) {
    std::vector<O::Cardio::Zone> const zones = {
        {O::Duration(0u, 10, 0, 0), FixtureBand(110, 130), FixtureCalories(200)},
        {O::Duration(0u, 20, 0, 0), FixtureBand(130, 150), FixtureCalories(400)}};
    // The program's own figures are not sums over its zones: the zones carry 200 and 400 calories,
    // 600 together, while the program is given 1200. A test can thus tell a copied total from a
    // computed one.
    auto* program = new O::Cardio::Program(zones, O::Duration(0u, 45, 0, 0), O::Cardio::Third, 5,
                                           FixtureCalories(1200));
    program->active(active != 0);
    return ValuesFixtureKept(program);
}

// Keeps the zone under its own type, so that it is deleted as one, but returns the address of its
// base. The two addresses can differ, and a reader that casts the void pointer to the base class
// needs the second.
extern "C" const void* capi_fixture_activity_zone(int effect) {
    O::Activity::Zone* zone = new O::Activity::Zone(static_cast<O::Activity::Zone::Effect>(effect));
    ValuesFixtureKept(zone);
    return static_cast<O::Zone::Base const*>(zone);
}

// The vector holds plain base pointers and doesn't own the zones. Each zone is therefore kept
// separately under its concrete type, and all stay alive as long as the vector does.
extern "C" const void* capi_fixture_zone_collection(void) {
    auto* heartrate = new O::Heartrate::Zone(FixtureBand(100, 120), O::Heartrate::Zone::Second);
    // Only the heart rate zone is given a time inside; the other two keep what their constructors
    // set.
    heartrate->inside(O::Duration(0u, 5, 0, 0));
    auto* energy = new O::Consumption::Zone(FixtureCalories(300));
    auto* activity = new O::Activity::Zone(O::Activity::Zone::Health);
    ValuesFixtureKept(heartrate);
    ValuesFixtureKept(energy);
    ValuesFixtureKept(activity);
    return ValuesFixtureKept(new std::vector<O::Zone::Base*>{heartrate, energy, activity});
}

// The three bands join end to end, 100 to 120, 120 to 140 and 140 to 160, so a boundary such as
// 120 appears in two of them. They lie within the outer samples 90 and 180.
extern "C" const void* capi_fixture_zone_target(void) {
    std::vector<O::Zone::Zone> const zones = {{O::Duration(), FixtureBand(100, 120)},
                                              {O::Duration(), FixtureBand(120, 140)},
                                              {O::Duration(), FixtureBand(140, 160)}};
    return ValuesFixtureKept(
        new O::Zone::ZoneTarget(O::Heartrate::Sample(90), O::Heartrate::Sample(180), zones));
}

extern "C" const void* capi_fixture_heartrate_limit(unsigned char low, unsigned char high) {
    return ValuesFixtureKept(new FixtureHeartrateLimit(FixtureBand(low, high)));
}

extern "C" const void* capi_fixture_consumption(unsigned int calories) {
    return ValuesFixtureKept(new O::Consumption::Sample(FixtureCalories(calories)));
}

extern "C" unsigned int capi_fixture_consumption_calories(const void* consumption) {
    return static_cast<O::Consumption::Sample const*>(consumption)->calories();
}

// Unlike the kept fixtures around it, this returns a plain new object, so ownership passes to the
// caller. A zero withGender leaves the gender optional empty, though it still carries a time
// stamp.
extern "C" void* capi_fixture_user_settings(int withGender) {
    using Byte = O::Limited<unsigned char>;
    // The order here is value, low, high, whereas capi_fixture_limited_byte takes the value last.
    auto const limitedByte = [](unsigned char value, unsigned char low, unsigned char high) {
        return O::Timestamped<Byte>(Byte(value, O::Limit<unsigned char>(low, high)), FixtureStamp);
    };
    using O::Height::Imperial;
    using O::Height::Metric;
    using HeightSample = O::Height::Sample;
    // Metric and imperial figures are given separately and have to agree by hand: 170 / 2.54 is
    // 66.9, hence 67, and the limits 100 and 250 give 39 and 98.
    O::Limited<HeightSample> const height(
        HeightSample(Metric(170), Imperial(67)),
        O::Limit<HeightSample>(HeightSample(Metric(100), Imperial(39)),
                               HeightSample(Metric(250), Imperial(98))));
    O::Limited<O::Weight::Sample> const weight(
        O::Weight::Sample(150.0),
        O::Limit<O::Weight::Sample>(O::Weight::Sample(50.0), O::Weight::Sample(500.0)));
    O::Limited<O::Date> const birthday(O::Date(1980, 6, 30),
                                       O::Limit<O::Date>(O::Date(1900, 1, 1), O::Date(2030, 1, 1)));
    O::Optional<O::Gender> const gender =
        withGender ? O::Optional<O::Gender>(O::Male) : O::Optional<O::Gender>();
    // The mask 0x7 permits the levels 0, 1 and 2, so the current level 1 is among them.
    O::Enum<O::Activity::Level> const activity(static_cast<O::Activity::Level>(1),
                                               ValuesFixtureSet<O::Activity::Level>(0x7));
    // The three limitedByte arguments have the same type, so the compiler won't notice if they are
    // swapped.
    return new O::User::Settings(
        O::Timestamped<O::Limited<O::Date>>(birthday, FixtureStamp),
        O::Timestamped<O::Optional<O::Gender>>(gender, FixtureStamp),
        O::Timestamped<O::Limited<O::Weight::Sample>>(weight, FixtureStamp),
        O::Timestamped<O::Limited<HeightSample>>(height, FixtureStamp), limitedByte(190, 30, 240),
        limitedByte(60, 30, 240), limitedByte(45, 20, 95),
        O::Timestamped<O::Enum<O::Activity::Level>>(activity, FixtureStamp));
}

// The two entries use different constructors: the first has a time of day and a third argument,
// 188, while the second has only a date and one number.
extern "C" const void* capi_fixture_aptrix_tests(void) {
    return ValuesFixtureKept(new std::vector<O::Aptrix::Test>{
        O::Aptrix::Test(O::DateTime(O::Date(2026, 5, 1), O::Time(7, 30, 0)), 48, 188),
        O::Aptrix::Test(O::Date(2026, 5, 2), 50)});
}

extern "C" const void* capi_fixture_calmur_tests(void) {
    return ValuesFixtureKept(new std::vector<O::Calmur::Test>{
        O::Calmur::Test(O::Date(2026, 5, 3), O::Time(22, 15, 0), O::Duration(0u, 4, 30, 250), 65),
        O::Calmur::Test(O::Date(2026, 5, 4), O::Time(21, 0, 0), O::Duration(0u, 5, 0, 0), 58)});
}

extern "C" const void* capi_fixture_varnel_program(void) {
    std::vector<O::Varnel::Zone> const zones = {{O::Duration(0u, 20, 0, 0), FixtureBand(120, 140)},
                                                {O::Duration(0u, 40, 0, 0), FixtureBand(140, 160)}};
    O::Varnel::Target const target(7, FixtureCalories(500), O::Duration(1u, 0, 0, 0), zones);
    // Derives a whole result from two numbers: result(5, 1) runs from 1 to 3 May with 500
    // calories, and result(6, 4) from 4 to 6 May with 600. The end day is first + 2, so first must
    // not exceed 29.
    auto const result = [&](unsigned int tag, unsigned short first) {
        return O::Varnel::Result(tag, O::Date(2026, 5, first), O::Date(2026, 5, first + 2),
                                 FixtureCalories(100 * tag), O::Duration(0u, 30, 0, 0), zones);
    };
    // The result tagged 7, like the target, is passed on its own; the list holds only 5 and 6.
    return ValuesFixtureKept(
        new O::Varnel::Program(target, result(7, 10), {result(5, 1), result(6, 4)}));
}

// Both results share the exercise and the day, and differ in the third argument and the times. The
// first runs from 7:00:00 to 7:10:30 and the second from 7:12 to 7:20, so they don't overlap.
extern "C" const void* capi_fixture_strength_results(void) {
    O::Strength::Exercise const squat(u"SQUAT", O::Limit<unsigned int>(8, 12), 3,
                                      O::Weight::Sample(135.0));
    O::Date const day(2026, 6, 6);
    return ValuesFixtureKept(new std::vector<O::Strength::Result>{
        O::Strength::Result(squat, 1, 0, O::DateTime(day, O::Time(7, 0, 0)),
                            O::DateTime(day, O::Time(7, 10, 30))),
        O::Strength::Result(squat, 1, 1, O::DateTime(day, O::Time(7, 12, 0)),
                            O::DateTime(day, O::Time(7, 20, 0)))});
}

// The keys are inserted as 2 and then 0, but a map iterates in key order, so LEGS comes before
// ARMS. Key 1 is absent, which makes position and key differ: the entry at position 1 has key 2.
extern "C" const void* capi_fixture_strength_workouts(void) {
    auto* workouts = new std::map<unsigned int, O::Strength::Workout>;
    workouts->emplace(2u, O::Strength::Workout(u"ARMS", {}));
    workouts->emplace(0u, O::Strength::Workout(u"LEGS", {}));
    return ValuesFixtureKept(workouts);
}
