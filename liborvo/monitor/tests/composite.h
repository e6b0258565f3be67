// A stand-in for a model's composite monitor in the tests of the capability
// interfaces: a shared monitor part with its own downloaded exercises, and
// one feature class per interface, each joined over that part by virtual
// inheritance the way a model mounts its features. Every exercise operation
// refuses an exercise that is not one of this monitor's own; data the
// stand-in does not record is the one shared empty value of its type.
#pragma once

#include "liborvo/activity/activity.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/met/met.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/tests/standin.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/strength/strength.h"
#include "liborvo/system/exception.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <memory>
#include <set>
#include <vector>

namespace OrvoTest {

namespace O = Orvo;

// The part every feature shares. `touched` counts what the features did, so
// a test can see that copying an interface did nothing.
class Shared : public virtual Unmounted {
public:
    // Composite constructs this virtual base once, before any feature, so a feature's constructor
    // may already ask for the exercises. Each exercise gets its position in the vector as its
    // index, which the features use to tell the first from the second.
    Shared() {
        for (unsigned int i = 0; i < 2; ++i)
            exercises_.push_back(std::make_unique<Exercise>(i));
    }

    // Indices 0 and 1 exist; any other makes `at` throw std::out_of_range.
    Exercise const& exercise(unsigned int index) const { return *exercises_.at(index); }
    int touched = 0;

protected:
    // The model's own exercise, or the refusal.
    Exercise const& own(O::Exercise::Abstract const& exercise) {
        // Compares addresses, not indices. Exercise 0 of another composite also has index 0, but
        // it is a different object and falls through to the refusal.
        for (auto const& mine : exercises_)
            if (mine.get() == &exercise)
                return *mine;
        // Must leave by throwing, since nothing follows that could be returned. Each feature
        // relies on this: code after `own` runs only for an exercise of this monitor.
        O::Exercise::Foreign(exercise);
    }

private:
    // Owns the exercises. Each is allocated separately, so its address stays fixed while the
    // vector grows, and the addresses are what `own` compares and RecordFeature lists. The unique
    // pointers also keep the class from being copied.
    std::vector<std::unique_ptr<Exercise>> exercises_;
};

// Shared has to be a virtual base here and in the other features. Otherwise each feature would
// bring its own exercises and counter, and an exercise taken from one would be foreign to the
// next.
class HeartrateFeature : public virtual Shared, public O::Heartrate::Monitor {
public:
    O::Range<O::Optional<O::Heartrate::Sample>> const&
    heartrate(O::Exercise::Abstract const& exercise) override {
        // Comes before the count, so a refused call leaves `touched` as it was.
        own(exercise);
        // The one place in the features that counts. A test runs the exercise operations in turn
        // and expects a total of exactly 1, so counting elsewhere changes that result.
        ++touched;
        return range_;
    }
    O::Heartrate::Collection const& samples(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // The same collection for both exercises; the index is not consulted.
        return samples_;
    }
    // Not recorded by this stand-in.
    O::Heartrate::Series const& series(O::Exercise::Abstract const& exercise) override {
        // The exercise has no bearing on the result, yet the check stays: without it a foreign
        // exercise would get an empty answer where it must be refused.
        own(exercise);
        return O::Exercise::Empty<O::Heartrate::Series>();
    }

private:
    O::Range<O::Optional<O::Heartrate::Sample>> range_;
    // A single entry, pairing a duration of 1000 with a sample of 120.
    O::Heartrate::Collection samples_ = {{O::Duration(1000u), O::Heartrate::Sample(120)}};
};

class DistanceFeature : public virtual Shared, public O::Distance::Odometer {
public:
    O::Optional<O::Distance::Sample> const&
    distance(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // Recorded for both exercises, although `samples` below has nothing for either: a total
        // can exist without its series.
        return distance_;
    }
    O::Distance::Collection const& samples(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Distance::Collection>();
    }

private:
    O::Optional<O::Distance::Sample> distance_ = O::Distance::Sample(5.0);
};

class ConsumptionFeature : public virtual Shared, public O::Consumption::Monitor {
public:
    O::Consumption::Sample const& consumption(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // The return type has no Optional to mark absence, so the caller receives a default
        // sample. `fat` below can say invalid instead.
        return O::Exercise::Empty<O::Consumption::Sample>();
    }
    O::Optional<float> const& fat(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<float>>();
    }
};

// Records no slopes.
class AltitudeFeature : public virtual Shared, public O::Altitude::Altimeter {
public:
    O::Range<O::Optional<O::Altitude::Sample>> const&
    altitude(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // The empty value is that of the whole Range type, not a range assembled here from two
        // empty samples.
        return O::Exercise::Empty<O::Range<O::Optional<O::Altitude::Sample>>>();
    }
    O::Altitude::Collection const& samples(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Altitude::Collection>();
    }
    O::Optional<O::Altitude::Sample> const& ascent(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // The one altitude value that is kept, and it is given for both exercises.
        return ascent_;
    }
    O::Optional<O::Altitude::Sample> const&
    descent(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<O::Altitude::Sample>>();
    }
    O::Optional<float> const& incline(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // The empty value goes by type, so `incline`, `decline` and the `fat` of
        // ConsumptionFeature all return the same object. Equal addresses therefore do not mean the
        // same operation.
        return O::Exercise::Empty<O::Optional<float>>();
    }
    O::Optional<float> const& decline(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<float>>();
    }

private:
    O::Optional<O::Altitude::Sample> ascent_ = O::Altitude::Sample(120.0, 393.7);
};

// The first exercise has laps, the second none.
class CircuitFeature : public virtual Shared, public O::Circuit::Timer {
public:
    // The collection stores the address of the member `lap_`, so its entry is good exactly as long
    // as this object lives.
    CircuitFeature() : lap_(0, O::DateTime(), O::Cumulative<O::Duration>()), laps_{&lap_} {}
    // A copied collection would still point at the lap of the object it was copied from.
    CircuitFeature(CircuitFeature const&) = delete;
    O::Circuit::Collection const& laps(O::Exercise::Abstract const& exercise) override {
        // Both arms are lvalues of one type apart from const, so the conditional yields a
        // reference to one of the two objects. If either arm were a temporary, the returned
        // reference would dangle. The other features that choose by index depend on the same
        // thing.
        return own(exercise).index() == 0 ? laps_ : O::Exercise::Empty<O::Circuit::Collection>();
    }
    O::Circuit::Collection const& autolaps(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // Empty for the first exercise too, so an exercise can have laps and no automatic ones.
        return O::Exercise::Empty<O::Circuit::Collection>();
    }

private:
    // Stays ahead of `laps_`: members are constructed in the order of declaration, and the
    // collection is built from this one.
    O::Circuit::Lap lap_;
    O::Circuit::Collection laps_;
};

class ZoneFeature : public virtual Shared, public O::Zone::Monitor {
public:
    std::vector<O::Zone::Base*> const& zones(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<std::vector<O::Zone::Base*>>();
    }
};

// Lists the two exercises; the first has a race-pace result and feedback,
// neither has phases.
class RecordFeature : public virtual Shared,
                      public O::Exercise::Monitor,
                      public O::Phase::Recorder,
                      public O::RacePace::Recorder,
                      public O::Feedback::Recorder {
public:
    // Can call `exercise` already, because the virtual base Shared is complete before this
    // constructor runs. The const_casts are there because `exercise` returns const while the
    // interface lists non-const pointers; the objects themselves were not created const.
    RecordFeature()
        : list_{const_cast<Exercise*>(&exercise(0)), const_cast<Exercise*>(&exercise(1))} {}
    std::vector<O::Exercise::Abstract*> const& exercises() override { return list_; }
    std::vector<O::Phase::Result*> const& phases(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<std::vector<O::Phase::Result*>>();
    }
    O::Optional<O::RacePace::Result> const&
    racepace(O::Exercise::Abstract const& exercise) override {
        // For exercise 0 the kept result, for exercise 1 an invalid Optional.
        return own(exercise).index() == 0 ? racepace_
                                          : O::Exercise::Empty<O::Optional<O::RacePace::Result>>();
    }
    unsigned int feedbacks() override { return 8; }
    unsigned int feedback(O::Exercise::Abstract const& exercise) override {
        // A plain number with no way to say "none", so the second exercise reports 0.
        return own(exercise).index() == 0 ? 3 : 0;
    }
    std::set<O::Heartrate::Sample> const& limits(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // Does not look at the index, so the second exercise gets the same limits, and the same
        // `inzone` durations, even though its feedback is 0.
        return limits_;
    }
    std::vector<O::Duration> const& inzone(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return inzone_;
    }
    std::vector<O::Duration> const& durations(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<std::vector<O::Duration>>();
    }

private:
    // Borrowed pointers: Shared owns the exercises. They must be its own objects, or the recorders
    // would refuse what this list offers.
    std::vector<O::Exercise::Abstract*> list_;
    O::Optional<O::RacePace::Result> racepace_ =
        O::RacePace::Result(O::Duration(1500000LL), O::Distance::Sample(5.0), -5000LL);
    // Written with the larger value first on purpose: the set orders them, so iteration starts at
    // 120.
    std::set<O::Heartrate::Sample> limits_ = {O::Heartrate::Sample(150), O::Heartrate::Sample(120)};
    // As many entries as `limits_`, which a test compares; change the two together.
    std::vector<O::Duration> inzone_ = {O::Duration(60000LL), O::Duration(30000LL)};
};

// One equipment slot, and no choice of the equipment in use.
class EquipmentFeature : public virtual Shared, public O::Equipment::Monitor {
public:
    unsigned int capacity() override { return 1; }
    unsigned int limit() override { return 1; }
    unsigned int profiles() override { return 1; }
    void profile(unsigned int index, O::Equipment::Profile const& profile) override {
        // `slot` throws before the assignment when the index is out of range, so a refused call
        // leaves the kept profile unchanged.
        slot(index) = profile;
    }
    O::Equipment::Profile const& profile(unsigned int index) override { return slot(index); }
    bool selectable() override { return false; }
    // Fits `selectable` returning false: both reading and setting the current equipment throw, and
    // no made-up index is returned.
    unsigned int current() override { throw O::Exception::Unsupported<>(); }
    void current(unsigned int) override { throw O::Exception::Unsupported<>(); }
    O::Optional<std::u16string> const& equipment(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<std::u16string>>();
    }

private:
    // The common range check for reading and writing a profile, so that both refuse the same
    // indices.
    O::Equipment::Profile& slot(unsigned int index) {
        // With one profile, index 0 passes and index 1 throws, carrying the index and the limits 0
        // and 1. A larger `profiles()` would need more storage as well, since each accepted index
        // leads to the one `profile_`.
        if (index >= profiles())
            throw O::Exception::OutOfRange<unsigned int>(index,
                                                         O::Limit<unsigned int>(0, profiles()));
        return profile_;
    }

    // Default-constructed, so reading before the first write gives an empty profile and no error.
    O::Equipment::Profile profile_;
};

// The per-exercise values of cycling, running, METs, steps and strength
// records: the first exercise has a riding time, a stride and strength
// results; nothing else is recorded.
class TrainingFeature : public virtual Shared,
                        public O::Cycling::Monitor,
                        public O::Running::Monitor,
                        public O::Met::Monitor,
                        public O::Activity::Recorder,
                        public O::Strength::Trainer {
public:
    O::Optional<O::Duration> const& riding(O::Exercise::Abstract const& exercise) override {
        return own(exercise).index() == 0 ? riding_ : O::Exercise::Empty<O::Optional<O::Duration>>();
    }
    // An operation of the running interface that takes an exercise; not to be confused with the
    // `index()` of an exercise, which the conditionals around it call.
    O::Optional<unsigned int> const& index(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<unsigned int>>();
    }
    O::Optional<O::Length::Sample> const& stride(O::Exercise::Abstract const& exercise) override {
        return own(exercise).index() == 0 ? stride_
                                          : O::Exercise::Empty<O::Optional<O::Length::Sample>>();
    }
    // Implements the `samples` of Met::Monitor only. Other features have a `samples` with the same
    // parameter, so a caller holding a Composite must first choose the interface.
    std::vector<O::Met::Sample> const& samples(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<std::vector<O::Met::Sample>>();
    }
    unsigned int count(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // Agrees with the empty `samples` above; recording some there means changing this as well.
        return 0;
    }
    std::vector<O::Activity::Record> const& records() override {
        // Takes no exercise, so there is none to check. `workouts` below is the same.
        return O::Exercise::Empty<std::vector<O::Activity::Record>>();
    }
    unsigned int steps(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return 0;
    }
    void reset(unsigned char) override {}
    std::map<unsigned int, O::Strength::Workout> const& workouts() override {
        return O::Exercise::Empty<std::map<unsigned int, O::Strength::Workout>>();
    }
    void workout(int place, O::Strength::Workout const&) override {
        // The place is all that is looked at. The workout itself is dropped, so `workouts` stays
        // empty after this call.
        O::Strength::Detail::Place(place, 3);
    }
    std::vector<O::Strength::Result> const& results(O::Exercise::Abstract const& exercise) override {
        return own(exercise).index() == 0 ? results_
                                          : O::Exercise::Empty<std::vector<O::Strength::Result>>();
    }
    O::Date const& date(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // The date and time are plain types without an Optional, so both exercises get the
        // default-constructed members.
        return date_;
    }
    O::Time const& time(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return time_;
    }

private:
    O::Optional<O::Duration> riding_ = O::Duration(3600000LL);
    O::Optional<O::Length::Sample> stride_ = O::Length::Sample(110.0);
    // One default-constructed result: enough to tell the first exercise, with one entry, from the
    // second, with none.
    std::vector<O::Strength::Result> results_ = {O::Strength::Result()};
    O::Date date_;
    O::Time time_;
};

// Keeps the owner's weight and maximum heart rate with the first exercise
// only.
class UserFeature : public virtual Shared, public O::User::Recorder {
public:
    O::Optional<O::Date> const& birthday(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<O::Date>>();
    }
    O::Optional<O::Gender> const& gender(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<O::Gender>>();
    }
    O::Optional<O::Weight::Sample> const& weight(O::Exercise::Abstract const& exercise) override {
        // Weight and `hrmax` choose by index; the remaining operations here return the empty value
        // for both exercises.
        return own(exercise).index() == 0 ? weight_
                                          : O::Exercise::Empty<O::Optional<O::Weight::Sample>>();
    }
    O::Optional<O::Height::Sample> const& height(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<O::Height::Sample>>();
    }
    O::Optional<unsigned int> const& hrmax(O::Exercise::Abstract const& exercise) override {
        // For the second exercise this is the same empty object that `hrsit` and `vo2max` return,
        // since all three have the same type.
        return own(exercise).index() == 0 ? hrmax_
                                          : O::Exercise::Empty<O::Optional<unsigned int>>();
    }
    O::Optional<unsigned int> const& hrsit(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<unsigned int>>();
    }
    O::Optional<unsigned int> const& vo2max(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        return O::Exercise::Empty<O::Optional<unsigned int>>();
    }

private:
    O::Optional<O::Weight::Sample> weight_ = O::Weight::Sample(160.0);
    O::Optional<unsigned int> hrmax_ = 185u;
};

class SportFeature : public virtual Shared, public O::Sport::Monitor {
public:
    O::Sport::Result const& sport(O::Exercise::Abstract const& exercise) override {
        own(exercise);
        // A plain reference with no empty case: both exercises report this one sport.
        return result_;
    }

private:
    O::Sport::Result result_{true, u"RUNNING", O::Sport::Running, O::Sport::Speed::AsPace};
};

// Shared is constructed first and once, then the features in the order listed. The class can be
// instantiated only while the features override each pure virtual function of their interfaces. A
// feature added here or taken away needs its flag changed in the catalogue of the tests, and its
// operations in the table of foreign exercises. It cannot be copied, as both Shared and
// CircuitFeature forbid it.
class Composite : public HeartrateFeature,
                  public DistanceFeature,
                  public ConsumptionFeature,
                  public AltitudeFeature,
                  public CircuitFeature,
                  public ZoneFeature,
                  public RecordFeature,
                  public EquipmentFeature,
                  public TrainingFeature,
                  public UserFeature,
                  public SportFeature {};

} // namespace OrvoTest
