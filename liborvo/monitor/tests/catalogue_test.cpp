// The catalogue of capability interfaces: each one is abstract, has
// Monitor::Abstract as a virtual base (so a composite monitor holds one),
// copies nothing and carries the class name its users look for; a composite
// monitor answers the casts to what it implements and gives an empty cast
// for the rest; its exercise operations refuse another monitor's exercise.
//
// A new interface is one row of `Catalogue` (and, when the stand-in
// composite implements it, rows of `ForeignExercise`).
#include "composite.h"

#include "liborvo/activity/activity.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/calendar/monitor.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/cardio/program.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/memory/memory.h"
#include "liborvo/met/met.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/pause/recorder.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/power/monitor.h"
#include "liborvo/powersave/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/production/monitor.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/running/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/demangle.h"
#include "liborvo/temperature/thermometer.h"
#include "liborvo/usage/monitor.h"
#include "liborvo/varnel/varnel.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/user/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace O = Orvo;
using OrvoTest::Composite;
using OrvoTest::Throws;

namespace {

// A static_cast down from a virtual base does not compile.
template <typename I, typename = void>
struct CastsDown : std::false_type {};
// Chosen only when the cast in `void_t` is well formed; otherwise substitution fails quietly and
// the primary template answers false. The cast is just as ill formed for a class unrelated to
// Monitor::Abstract, so a false here means little without the `is_base_of_v` check made next to it
// in `Of`.
template <typename I>
struct CastsDown<I, std::void_t<decltype(static_cast<I*>(std::declval<O::Monitor::Abstract*>()))>>
    : std::true_type {};

// One row of the catalogue with the interface's type erased: the functions keep the type inside
// them, so rows for unrelated interfaces fit in one vector and the tests can loop over them.
struct Interface {
    // The full name with its "class Orvo::" prefix, since it is compared whole with what `type`
    // returns.
    std::string name;
    // Whether the composite implements it.
    bool implemented;
    // Needs no monitor, because it names the interface type itself; rows the composite does not
    // implement can be checked too.
    std::function<char const*()> type;
    // The monitor seen through the interface (null when it has none), back
    // at the interface's Monitor::Abstract part.
    std::function<O::Monitor::Abstract*(O::Monitor::Abstract*)> through;
    // Assigns one monitor's interface part to another's.
    std::function<void(O::Monitor::Abstract&, O::Monitor::Abstract&)> assign;
};

// Builds the row for `I` and checks its shape while compiling, so an interface that breaks the
// rules stops the build instead of failing a test. `implemented` is the caller's claim about
// Composite; the cast test holds it to account in both directions.
template <typename I>
Interface Of(char const* name, bool implemented) {
    static_assert(std::is_abstract_v<I>);
    // Both halves are needed. An ordinary base would satisfy the first one alone, and a class with
    // no relation to Monitor::Abstract would satisfy the second one alone.
    static_assert(std::is_base_of_v<O::Monitor::Abstract, I> && !CastsDown<I>::value,
                  "Monitor::Abstract is a virtual base");
    // Lets an object be deleted through a pointer to the interface without skipping the
    // destructors of the class that implements it.
    static_assert(std::has_virtual_destructor_v<I>);
    // The `assign` function below uses this assignment, so the row depends on it.
    static_assert(std::is_copy_assignable_v<I>);
    // Aggregate initialisation: the values must stay in the order in which Interface declares its
    // members. "Pace::Counter", for example, is stored as "class Orvo::Pace::Counter".
    return Interface{std::string("class Orvo::") + name, implemented,
                     [] { return O::Demangle(typeid(I)); },
                     [](O::Monitor::Abstract* m) -> O::Monitor::Abstract* {
                         // Only a dynamic_cast can go down from a virtual base. It gives null both
                         // for a null `m` and for a monitor without this interface.
                         I* const interface = dynamic_cast<I*>(m);
                         // The implicit conversion back up finds the virtual base through the
                         // object at run time, and keeps null as null. With a single shared base
                         // the result equals `m`.
                         return interface;
                     },
                     [](O::Monitor::Abstract& a, O::Monitor::Abstract& b) {
                         // Casting to references throws std::bad_cast when either monitor lacks
                         // the interface, so call this only for rows marked as implemented. Both
                         // sides have the static type `I`, so the interface's own assignment runs
                         // and not that of the whole monitor.
                         dynamic_cast<I&>(a) = dynamic_cast<I const&>(b);
                     }};
}

// Built once, on the first call, and kept until the program ends, so the tests may hold references
// to rows and loop over the table inside a loop over the same table.
std::vector<Interface> const& Catalogue() {
    // The flag must agree with the base classes of the features in composite.h. A row marked true
    // without the base gets a null cast, one marked false with the base gets a non-null cast, and
    // either one fails the test.
    static std::vector<Interface> const rows = {
        Of<O::Heartrate::Monitor>("Heartrate::Monitor", true),
        Of<O::Speed::Velocimeter>("Speed::Velocimeter", false),
        Of<O::Pace::Counter>("Pace::Counter", false),
        Of<O::Distance::Odometer>("Distance::Odometer", true),
        Of<O::Consumption::Monitor>("Consumption::Monitor", true),
        Of<O::Altitude::Altimeter>("Altitude::Altimeter", true),
        Of<O::Temperature::Thermometer>("Temperature::Thermometer", false),
        Of<O::Cadence::Monitor>("Cadence::Monitor", false),
        Of<O::Power::Monitor>("Power::Monitor", false),
        Of<O::Location::Recorder>("Location::Recorder", false),
        Of<O::Focus::Monitor>("Focus::Monitor", false),
        Of<O::Circuit::Timer>("Circuit::Timer", true),
        Of<O::Pause::Recorder>("Pause::Recorder", false),
        Of<O::Zone::Monitor>("Zone::Monitor", true),
        Of<O::Zone::Trainer>("Zone::Trainer", false),
        Of<O::Reminder::Monitor>("Reminder::Monitor", false),
        Of<O::Phase::Recorder>("Phase::Recorder", true),
        Of<O::Exercise::Monitor>("Exercise::Monitor", true),
        Of<O::Exercise::Scheduler>("Exercise::Scheduler", false),
        Of<O::RacePace::Recorder>("RacePace::Recorder", true),
        Of<O::Feedback::Recorder>("Feedback::Recorder", true),
        Of<O::Calendar::Monitor>("Calendar::Monitor", false),
        Of<O::Sound::Beeper>("Sound::Beeper", false),
        Of<O::Memory::Ram>("Memory::Ram", false),
        Of<O::Memory::Eeprom>("Memory::Eeprom", false),
        Of<O::Memory::Auditor>("Memory::Auditor", false),
        Of<O::Usage::Monitor>("Usage::Monitor", false),
        Of<O::Production::Monitor>("Production::Monitor", false),
        Of<O::Cycling::Monitor>("Cycling::Monitor", true),
        Of<O::Running::Monitor>("Running::Monitor", true),
        Of<O::Multisport::Monitor>("Multisport::Monitor", false),
        Of<O::Aptrix::Tester>("Aptrix::Tester", false),
        Of<O::Calmur::Tester>("Calmur::Tester", false),
        Of<O::Varnel::Trainer>("Varnel::Trainer", false),
        Of<O::Cardio::Trainer>("Cardio::Trainer", false),
        Of<O::Activity::Recorder>("Activity::Recorder", true),
        Of<O::Activity::Trainer>("Activity::Trainer", false),
        Of<O::Summary::Logger>("Summary::Logger", false),
        Of<O::Strength::Trainer>("Strength::Trainer", true),
        Of<O::Met::Monitor>("Met::Monitor", true),
        Of<O::User::Monitor>("User::Monitor", false),
        Of<O::User::Recorder>("User::Recorder", true),
        Of<O::Product::Monitor>("Product::Monitor", false),
        Of<O::Sport::Trainer>("Sport::Trainer", false),
        Of<O::Sport::Monitor>("Sport::Monitor", true),
        Of<O::Clock::Watch>("Clock::Watch", false),
        Of<O::Logo::Monitor>("Logo::Monitor", false),
        Of<O::Equipment::Monitor>("Equipment::Monitor", true),
        Of<O::PowerSave::Monitor>("PowerSave::Monitor", false),
    };
    return rows;
}

using Operation = std::function<void(Composite&, O::Exercise::Abstract const&)>;

// Every exercise operation of the composite.
std::vector<std::pair<char const*, Operation>> const& ForeignExercise() {
    // Each row calls one operation and drops its result, as only the check of the exercise
    // matters. Four interfaces declare `samples`, which makes the plain name ambiguous on
    // Composite; those rows first cast up to the interface they mean, and the virtual call still
    // reaches the feature's override.
    static std::vector<std::pair<char const*, Operation>> const rows = {
        {"Heartrate::Monitor::heartrate", [](Composite& m, auto& e) { m.heartrate(e); }},
        {"Heartrate::Monitor::samples",
         [](Composite& m, auto& e) { static_cast<O::Heartrate::Monitor&>(m).samples(e); }},
        {"Heartrate::Monitor::series", [](Composite& m, auto& e) { m.series(e); }},
        {"Distance::Odometer::distance", [](Composite& m, auto& e) { m.distance(e); }},
        {"Distance::Odometer::samples",
         [](Composite& m, auto& e) { static_cast<O::Distance::Odometer&>(m).samples(e); }},
        {"Consumption::Monitor::consumption", [](Composite& m, auto& e) { m.consumption(e); }},
        {"Consumption::Monitor::fat", [](Composite& m, auto& e) { m.fat(e); }},
        {"Altitude::Altimeter::altitude", [](Composite& m, auto& e) { m.altitude(e); }},
        {"Altitude::Altimeter::samples",
         [](Composite& m, auto& e) { static_cast<O::Altitude::Altimeter&>(m).samples(e); }},
        {"Altitude::Altimeter::ascent", [](Composite& m, auto& e) { m.ascent(e); }},
        {"Altitude::Altimeter::descent", [](Composite& m, auto& e) { m.descent(e); }},
        {"Altitude::Altimeter::incline", [](Composite& m, auto& e) { m.incline(e); }},
        {"Altitude::Altimeter::decline", [](Composite& m, auto& e) { m.decline(e); }},
        {"Circuit::Timer::laps", [](Composite& m, auto& e) { m.laps(e); }},
        {"Circuit::Timer::autolaps", [](Composite& m, auto& e) { m.autolaps(e); }},
        {"Zone::Monitor::zones", [](Composite& m, auto& e) { m.zones(e); }},
        {"Phase::Recorder::phases", [](Composite& m, auto& e) { m.phases(e); }},
        {"RacePace::Recorder::racepace", [](Composite& m, auto& e) { m.racepace(e); }},
        {"Feedback::Recorder::feedback", [](Composite& m, auto& e) { m.feedback(e); }},
        {"Feedback::Recorder::limits", [](Composite& m, auto& e) { m.limits(e); }},
        {"Feedback::Recorder::inzone", [](Composite& m, auto& e) { m.inzone(e); }},
        {"Feedback::Recorder::durations", [](Composite& m, auto& e) { m.durations(e); }},
        {"Cycling::Monitor::riding", [](Composite& m, auto& e) { m.riding(e); }},
        {"Running::Monitor::index", [](Composite& m, auto& e) { m.index(e); }},
        {"Running::Monitor::stride", [](Composite& m, auto& e) { m.stride(e); }},
        {"Met::Monitor::samples",
         [](Composite& m, auto& e) { static_cast<O::Met::Monitor&>(m).samples(e); }},
        {"Met::Monitor::count", [](Composite& m, auto& e) { m.count(e); }},
        {"Activity::Recorder::steps", [](Composite& m, auto& e) { m.steps(e); }},
        {"Strength::Trainer::results", [](Composite& m, auto& e) { m.results(e); }},
        {"Strength::Trainer::date", [](Composite& m, auto& e) { m.date(e); }},
        {"Strength::Trainer::time", [](Composite& m, auto& e) { m.time(e); }},
        {"User::Recorder::birthday", [](Composite& m, auto& e) { m.birthday(e); }},
        {"User::Recorder::gender", [](Composite& m, auto& e) { m.gender(e); }},
        {"User::Recorder::weight", [](Composite& m, auto& e) { m.weight(e); }},
        {"User::Recorder::height", [](Composite& m, auto& e) { m.height(e); }},
        {"User::Recorder::hrmax", [](Composite& m, auto& e) { m.hrmax(e); }},
        {"User::Recorder::hrsit", [](Composite& m, auto& e) { m.hrsit(e); }},
        {"User::Recorder::vo2max", [](Composite& m, auto& e) { m.vo2max(e); }},
        {"Sport::Monitor::sport", [](Composite& m, auto& e) { m.sport(e); }},
        {"Equipment::Monitor::equipment", [](Composite& m, auto& e) { m.equipment(e); }},
    };
    return rows;
}

} // namespace

// The left side is a C string and the right a std::string, so the texts are compared and not the
// pointers.
TEST(Catalogue, NamesAreTheOnesUsersLookFor) {
    for (auto const& row : Catalogue())
        EXPECT_EQ(row.type(), row.name);
}

TEST(Catalogue, CompositeAnswersExactlyItsInterfacesAndReachesItselfThroughEach) {
    Composite composite;
    // This conversion compiles only while the composite has exactly one Monitor::Abstract; a
    // feature that brought in a second one by ordinary inheritance would make it ambiguous.
    O::Monitor::Abstract* const monitor = &composite;
    for (auto const& from : Catalogue()) {
        SCOPED_TRACE(from.name);
        O::Monitor::Abstract* const back = from.through(monitor);
        // Checks both directions: an interface that should be there and is missing, and one that
        // is there although its row says otherwise.
        EXPECT_EQ(back != nullptr, from.implemented);
        // A row without the interface has given its answer, and a null pointer offers nothing to
        // cast from.
        if (!back)
            continue;
        // Every interface shares the one base, so any other is reached from it.
        EXPECT_EQ(back, monitor);
        for (auto const& to : Catalogue())
            EXPECT_EQ(to.through(back) != nullptr, to.implemented) << to.name;
    }
    // Side casts between two interfaces land on the same object.
    auto& heartrate = static_cast<O::Heartrate::Monitor&>(composite);
    // The two interfaces do not derive from each other, so the cast has to look through the
    // complete object, the composite, to get from one to the other.
    auto* const odometer = dynamic_cast<O::Distance::Odometer*>(&heartrate);
    // Stops the test here, since the remaining checks start from this pointer.
    ASSERT_NE(odometer, nullptr);
    EXPECT_EQ(dynamic_cast<Composite*>(odometer), &composite);
    // An interface the composite lacks gives null from a side cast as well, not only from the
    // base.
    EXPECT_EQ(dynamic_cast<O::Speed::Velocimeter*>(odometer), nullptr);
}

TEST(Catalogue, CopyingAnInterfaceCopiesNothing) {
    Composite a, b;
    // Makes the two monitors differ, so that anything carried over from `b` would show in `a`.
    b.touched = 5;
    for (auto const& row : Catalogue()) {
        // Without this condition the reference casts in `assign` would throw std::bad_cast at the
        // first interface the composite lacks.
        if (row.implemented)
            row.assign(a, b);
    }
    // The counter belongs to the part the features share and not to any interface. Had an
    // assignment reached that part, 5 would stand here.
    EXPECT_EQ(a.touched, 0);
}

TEST(Catalogue, AnExerciseOfAnotherMonitorIsRefused) {
    Composite mine, other;
    // Has the same index, 0, as the first exercise of `mine`, so a check by index would let it
    // through. Only its identity tells it apart.
    O::Exercise::Abstract const& foreign = other.exercise(0);
    for (auto const& [name, operation] : ForeignExercise()) {
        SCOPED_TRACE(name);
        // Holds what the operation threw, and compares equal to null when it threw nothing, which
        // is how the last check in this loop uses it.
        auto const thrown = Throws([&] { operation(mine, foreign); });
        auto const* refusal =
            dynamic_cast<O::Exception::Argument<O::Exercise::Abstract&> const*>(thrown.get());
        // A null here means that nothing was thrown or that the exception had another type; the
        // message names what did come.
        ASSERT_NE(refusal, nullptr) << OrvoTest::NameOf(thrown.get());
        // Compares addresses: the exception refers to the very exercise passed in and not to a
        // copy.
        EXPECT_EQ(&refusal->value(), &foreign);
        // Positions count from zero, and the exercise is the first argument of each operation in
        // the table.
        EXPECT_EQ(refusal->position(), 0u);
        // The refusal is raised directly and does not wrap an earlier failure.
        EXPECT_EQ(refusal->cause(), nullptr);
        // The same operation must accept the monitor's own exercise, or one that throws every time
        // would pass the checks above. Exercise 1 is the one with the least recorded, so this also
        // shows that absent data is no error.
        EXPECT_EQ(Throws([&] { operation(mine, mine.exercise(1)); }), nullptr);
    }
    // Only `heartrate` counts its calls, and it checks the exercise first: the foreign call throws
    // with the count at 0, the call with the monitor's own exercise raises it to 1, and no other
    // row changes it.
    EXPECT_EQ(mine.touched, 1);
}

TEST(Catalogue, UnrecordedDataIsOneSharedEmptyValue) {
    Composite a, b;
    // Bound as a reference on purpose, because the next checks compare addresses and a copy would
    // have its own.
    auto const& first = a.series(a.exercise(0));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&first, &a.series(a.exercise(1)));
    // Another monitor gives the same object, so the empty value belongs to the type and not to a
    // monitor.
    EXPECT_EQ(&first, &b.series(b.exercise(0)));
    // Consumption comes as a plain sample without an Optional around it, so nothing recorded reads
    // as zero and not as invalid.
    EXPECT_EQ(a.consumption(a.exercise(0)).joules(), 0u);
    EXPECT_FALSE(a.fat(a.exercise(0)).valid());
    // No slopes recorded, for any exercise.
    for (unsigned int i = 0; i < 2; ++i) {
        EXPECT_FALSE(a.incline(a.exercise(i)).valid());
        EXPECT_FALSE(a.decline(a.exercise(i)).valid());
    }
    // The counterpart to the slopes: the same feature does keep an ascent, so invalid slopes do
    // not come from an altimeter that answers nothing.
    EXPECT_TRUE(a.ascent(a.exercise(0)).valid());
    EXPECT_TRUE(a.zones(a.exercise(1)).empty());
    // User values kept with one exercise only.
    EXPECT_EQ(*a.hrmax(a.exercise(0)), 185u);
    // The same operation that gave 185 for the first exercise: whether a value is there is decided
    // for each exercise, not for each monitor.
    EXPECT_FALSE(a.hrmax(a.exercise(1)).valid());
    // Here both the monitor and the exercise differ, and the shared empty value is still the same
    // object.
    EXPECT_EQ(&a.birthday(a.exercise(0)), &b.birthday(b.exercise(1)));
}

TEST(Catalogue, AnExerciseWithoutLapsHasTwoEmptyCollections) {
    Composite composite;
    // Exercise 0 has its one lap, which shows that the empty results below depend on the exercise.
    EXPECT_EQ(composite.laps(composite.exercise(0)).size(), 1u);
    EXPECT_TRUE(composite.laps(composite.exercise(1)).empty());
    EXPECT_TRUE(composite.autolaps(composite.exercise(1)).empty());
}

TEST(Catalogue, ListedExercisesAreTheOnesTheRecordersTake) {
    Composite composite;
    auto& monitor = static_cast<O::Exercise::Monitor&>(composite);
    auto const& exercises = monitor.exercises();
    // Must hold before the elements 0 and 1 are used below.
    ASSERT_EQ(exercises.size(), 2u);
    EXPECT_EQ(&monitor.exercises(), &exercises) << "the list lives with the monitor";
    // A side cast from the list's interface to a recorder, the way an application that holds one
    // interface finds another.
    auto* const racepace = dynamic_cast<O::RacePace::Recorder*>(&monitor);
    ASSERT_NE(racepace, nullptr);
    EXPECT_EQ(*racepace->racepace(*exercises[0]).value().offset(), -5000);
    EXPECT_FALSE(racepace->racepace(*exercises[1]).valid());
    auto* const feedback = dynamic_cast<O::Feedback::Recorder*>(racepace);
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->feedback(*exercises[0]), 3u);
    // The zone limits come in ascending order, whatever order they were kept in.
    auto const& limits = feedback->limits(*exercises[0]);
    // Guards the `begin()` dereferenced next, which an empty set would not allow.
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits.begin()->bpm(), 120);
    EXPECT_EQ(feedback->inzone(*exercises[0]).size(), limits.size());
}
