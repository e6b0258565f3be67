// Varnel zone training: the target set on a training computer (a length, an
// energy target and heart-rate zones with their planned times), the result
// of a training under way or finished, the program that holds the target,
// the training under way and the log, and Orvo::Varnel::Trainer, the
// capability that writes and reads it. The values check nothing.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"

#include <cstddef>
#include <vector>

namespace Orvo {
namespace Varnel {

// A heart-rate zone with the time planned (in a target) or spent (in a
// result) inside it.
class ORVO_EXPORT Zone : public Heartrate::Zone {
public:
    Zone();
    Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit);
    Zone(Zone const& other);
    Zone& operator=(Zone const& other);
    ~Zone() override;
};

class ORVO_EXPORT Target {
public:
    Target();
    Target(unsigned int tag, Consumption::Sample const& consumption, Duration const& duration,
           std::vector<Zone> const& zones);
    Target(Target const& other);
    Target& operator=(Target const& other);
    ~Target();

    // Chosen by whoever sets the target.
    unsigned int tag() const noexcept { return tag_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Duration const& duration() const noexcept { return duration_; }
    // In the device's order.
    std::vector<Zone> const& zones() const noexcept { return zones_; }

    void tag(unsigned int tag) noexcept { tag_ = tag; }
    void consumption(Consumption::Sample const& consumption) { consumption_ = consumption; }
    void duration(Duration const& duration) { duration_ = duration; }
    void zones(std::vector<Zone> const& zones) { zones_ = zones; }

private:
    unsigned int tag_;
    Consumption::Sample consumption_;
    Duration duration_;
    std::vector<Zone> zones_;
};

class ORVO_EXPORT Result {
public:
    Result();
    Result(unsigned int tag, Date const& start, Date const& end,
           Consumption::Sample const& consumption, Duration const& duration,
           std::vector<Zone> const& zones);
    Result(Result const& other);
    Result& operator=(Result const& other);
    ~Result();

    unsigned int tag() const noexcept { return tag_; }
    Date const& start() const noexcept { return start_; }
    Date const& end() const noexcept { return end_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Duration const& duration() const noexcept { return duration_; }
    // The time achieved in each zone.
    std::vector<Zone> const& zones() const noexcept { return zones_; }

    void tag(unsigned int tag) noexcept { tag_ = tag; }
    void start(Date const& start) { start_ = start; }
    void end(Date const& end) { end_ = end; }
    void consumption(Consumption::Sample const& consumption) { consumption_ = consumption; }
    void duration(Duration const& duration) { duration_ = duration; }
    void zones(std::vector<Zone> const& zones) { zones_ = zones; }

private:
    unsigned int tag_;
    Date start_;
    Date end_;
    Consumption::Sample consumption_;
    Duration duration_;
    std::vector<Zone> zones_;
};

class ORVO_EXPORT Program {
public:
    // No target, no training under way, an empty log.
    Program();
    explicit Program(Target const& target);
    Program(Target const& target, Result const& ongoing);
    Program(Target const& target, Result const& ongoing, std::vector<Result> const& log);
    Program(Program const& other);
    // Member by member; an optional that is empty here cannot take a value
    // (Exception::Argument<Optional<T> &>).
    Program& operator=(Program const& other);
    ~Program();

    // Empty when no target is set.
    Optional<Target> const& target() const noexcept { return target_; }
    Optional<Result> const& ongoing() const noexcept { return ongoing_; }
    // Finished trainings, in the device's order.
    std::vector<Result> const& log() const noexcept { return log_; }

    // By the optional's assignment.
    void target(Optional<Target> const& target);
    void ongoing(Optional<Result> const& ongoing);
    void log(std::vector<Result> const& log) { log_ = log; }
    // Unlike the two above, these give the program a target or a training
    // under way whether it had one or not; a failed copy changes nothing.
    void present(Target const& target);
    void present(Result const& ongoing);

private:
    Optional<Target> target_;
    Optional<Result> ongoing_;
    std::vector<Result> log_;
};

class ORVO_EXPORT Trainer : public virtual ::Orvo::Monitor::Abstract {
public:
    // Writes the program's target (not the training under way or the log);
    // a program without a target clears the device's.
    virtual void program(Program const& program) = 0;
    // Read from the device on each call; valid until the next one. Without
    // a target on the device the program is empty.
    virtual Program const& program() = 0;
};

namespace Detail {

// The zones a device that stores `count` zones per target is sent: the
// first `count` of the target. A target with fewer is refused with
// Exception::OutOfRange<unsigned int> over the number it has (limit
// `count` and up), before anything is sent.
ORVO_EXPORT std::vector<Zone> Sent(Target const& target, std::size_t count);

} // namespace Detail
} // namespace Varnel

#define ORVO_VARNEL_INSTANCES(Extern)                                                              \
    Extern template class Optional<Varnel::Target>;                                                \
    Extern template class Optional<Varnel::Result>;                                                \
    Extern template class Exception::Argument<Varnel::Target&>;                                    \
    Extern template class Exception::Argument<Varnel::Result&>;                                    \
    Extern template class Exception::Argument<Optional<Varnel::Target>&>;                          \
    Extern template class Exception::Argument<Optional<Varnel::Result>&>;

ORVO_VARNEL_INSTANCES(extern)

} // namespace Orvo
