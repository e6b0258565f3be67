// Orvo::Cardio::Program: the cardio program of a heart-rate monitor (a
// fitness program with a goal, a planned length and number of exercises,
// an energy target and heart-rate zones with their time and energy), and
// Orvo::Cardio::Trainer, the capability that starts, stops and reads it.
// The values check nothing.
#pragma once

#include "liborvo/cardio/zone.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Cardio {

// The program's goal. A model accepts a prefix of the values when it
// starts a program.
enum Goal : std::int32_t {
    First = 0,
    Second = 1,
    Third = 2,
};

class ORVO_EXPORT Program {
public:
    // Not running, goal First, no zones, no exercises.
    Program();
    // A running program: how the models build what they read.
    Program(std::vector<Zone> const& zones, Duration const& duration, Goal goal,
            unsigned int exercises, Consumption::Sample const& target);
    Program(Program const& other);
    Program& operator=(Program const& other);
    ~Program();

    bool active() const noexcept { return active_; }
    Goal goal() const noexcept { return goal_; }
    std::vector<Zone> const& zones() const noexcept { return zones_; }
    // Planned training time.
    Duration const& duration() const noexcept { return duration_; }
    // Planned number of exercises.
    unsigned int exercises() const noexcept { return exercises_; }
    // Energy target.
    Consumption::Sample const& target() const noexcept { return target_; }

    void active(bool active) noexcept { active_ = active; }
    void goal(Goal goal) noexcept { goal_ = goal; }
    void zones(std::vector<Zone> const& zones) { zones_ = zones; }
    void duration(Duration const& duration) { duration_ = duration; }
    void exercises(unsigned int exercises) noexcept { exercises_ = exercises; }
    void target(Consumption::Sample const& target) { target_ = target; }

private:
    bool active_;
    Goal goal_;
    std::vector<Zone> zones_;
    Duration duration_;
    unsigned int exercises_;
    Consumption::Sample target_;
};

class ORVO_EXPORT Trainer : public virtual ::Orvo::Monitor::Abstract {
public:
    // Starts or stops the program: the active flag, a second flag (one byte,
    // 1 or 0, whose meaning is the device's) and the goal. Starting with a
    // goal the model does not accept is refused with
    // Exception::Argument<Goal> (position 2) before anything is sent; a stop
    // sends the goal unchecked.
    virtual void program(bool active, bool flag, Goal goal) = 0;
    // Read from the device on each call; valid until the next one. A device
    // that runs no program gives a default (inactive) one.
    virtual Program const& program() = 0;
};

namespace Detail {

// What every model does before it sends a start or stop: a start with a
// goal beyond the first `accepted` values is refused with
// Exception::Argument<Goal> over it, at position 2.
ORVO_EXPORT void Check(bool active, Goal goal, unsigned int accepted);

} // namespace Detail
} // namespace Cardio

extern template class Exception::Argument<Cardio::Goal>;

} // namespace Orvo
