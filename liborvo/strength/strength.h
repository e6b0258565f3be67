// Strength training: Orvo::Strength::Exercise (a named exercise with its
// repetitions, sets and load), Orvo::Strength::Workout (named exercises in
// the order performed), Orvo::Strength::Result (what was done of a workout
// exercise during a recorded exercise), and Orvo::Strength::Trainer, the
// capability that reads and writes the device's workouts and reads the
// results. The values check nothing.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/weight/weight.h"

#include <map>
#include <string>
#include <vector>

namespace Orvo {
namespace Strength {

class ORVO_EXPORT Exercise {
public:
    // No name, 0 to 0 repetitions, 0 sets, 0 kilograms.
    Exercise();
    Exercise(std::u16string const& name, Limit<unsigned int> const& repetitions, unsigned int sets,
             Weight::Sample const& weight);
    Exercise(Exercise const& other);
    Exercise& operator=(Exercise const& other);
    virtual ~Exercise();

    std::u16string const& name() const noexcept { return name_; }
    // Per set, minimum and maximum.
    Limit<unsigned int> const& repetitions() const noexcept { return repetitions_; }
    unsigned int sets() const noexcept { return sets_; }
    // The load.
    Weight::Sample const& weight() const noexcept { return weight_; }

    void name(std::u16string const& name) { name_ = name; }
    void repetitions(Limit<unsigned int> const& repetitions) { repetitions_ = repetitions; }
    void sets(unsigned int sets) noexcept { sets_ = sets; }
    // In kilograms; the pounds follow.
    void weight(double kilograms);

private:
    std::u16string name_;
    Limit<unsigned int> repetitions_;
    unsigned int sets_;
    Weight::Sample weight_;
};

class ORVO_EXPORT Workout {
public:
    Workout(std::u16string const& name, std::vector<Exercise> const& exercises);
    Workout(Workout const& other);
    Workout& operator=(Workout const& other);
    virtual ~Workout();

    std::u16string const& name() const noexcept { return name_; }
    // In the order performed.
    std::vector<Exercise> const& exercises() const noexcept { return exercises_; }

    void name(std::u16string const& name) { name_ = name; }

private:
    std::u16string name_;
    std::vector<Exercise> exercises_;
};

class ORVO_EXPORT Result : public Exercise {
public:
    Result();
    Result(Exercise const& exercise, unsigned int wid, unsigned int index, DateTime const& start,
           DateTime const& end);
    Result(Result const& other);
    // The exercise part first, then the rest.
    Result& operator=(Result const& other);
    ~Result() override;

    // The number of the workout the exercise belongs to.
    unsigned int wid() const noexcept { return wid_; }
    // The exercise's position in that workout.
    unsigned int index() const noexcept { return index_; }
    DateTime const& start() const noexcept { return start_; }
    DateTime const& end() const noexcept { return end_; }

private:
    unsigned int wid_;
    unsigned int index_;
    DateTime start_;
    DateTime end_;
};

class ORVO_EXPORT Trainer : public virtual ::Orvo::Monitor::Abstract {
public:
    // Keyed by place number, empty places left out. Read anew on each call;
    // valid until the next one.
    virtual std::map<unsigned int, Workout> const& workouts() = 0;
    // A place the device does not have is refused with
    // Exception::OutOfRange<int> before anything is sent.
    virtual void workout(int place, Workout const& workout) = 0;
    // The rest refuse an exercise that is not one of this monitor's with a
    // strength record with Exception::Argument<Exercise::Abstract &>; what
    // they return is kept for the monitor's lifetime.
    virtual std::vector<Result> const& results(::Orvo::Exercise::Abstract const& exercise) = 0;
    virtual Date const& date(::Orvo::Exercise::Abstract const& exercise) = 0;
    virtual Time const& time(::Orvo::Exercise::Abstract const& exercise) = 0;
};

namespace Detail {

// The place byte of a device with `places` places (0 to places − 1): any
// other place is refused with Exception::OutOfRange<int> over it, limit 0
// to `places`.
ORVO_EXPORT unsigned char Place(int place, int places);

} // namespace Detail
} // namespace Strength

// A workout a device cannot store.
extern template class Exception::Argument<Strength::Workout&>;

} // namespace Orvo
