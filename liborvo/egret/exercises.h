// The exercise part of the Egret monitor: the list of exercise files read
// from their headers, the whole-file download, and the sample interfaces
// through which a listed exercise is read; and the recorders that answer
// values stored with an exercise through the same list (running index and
// stride, heart-rate zones, the owner's values, the training feedback).
//
// Several interfaces name an operation alike with different results (the
// `samples` of heart rate, speed, pace and the others), so each interface
// is answered by a slot class of its own, and all of them reach the one
// exercise part through part().
#pragma once

#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/pace/counter.h"
#include "liborvo/petrel/message.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

class Sub;
class Monitor;
using Exercised = ::Orvo::Exercise::Abstract;

// The header is read in two chunks of one exchange; a whole file in chunks
// of this length.
constexpr std::uint32_t ChunkLength = 200;

namespace Slots {
// Each slot class answers one interface from the exercise part.
class ORVO_EXPORT Part {
protected:
    virtual ~Part();
    virtual Monitor& part() = 0;
};
class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor, protected virtual Part {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate(Exercised const& exercise) override;
    ::Orvo::Heartrate::Collection const& samples(Exercised const& exercise) override;
    // Empty until the exercise has been decoded.
    ::Orvo::Heartrate::Series const& series(Exercised const& exercise) override;
};
class ORVO_EXPORT Location : public ::Orvo::Location::Recorder, protected virtual Part {
public:
    ::Orvo::Location::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter, protected virtual Part {
public:
    Optional<::Orvo::Speed::Sensor> const& sensor(Exercised const& exercise) override;
    Range<Optional<::Orvo::Speed::Sample>> const& speed(Exercised const& exercise) override;
    ::Orvo::Speed::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Pace : public ::Orvo::Pace::Counter, protected virtual Part {
public:
    Optional<::Orvo::Pace::Sensor> const& sensor(Exercised const& exercise) override;
    Range<Optional<::Orvo::Pace::Sample>> const& pace(Exercised const& exercise) override;
    ::Orvo::Pace::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer, protected virtual Part {
public:
    Optional<::Orvo::Distance::Sample> const& distance(Exercised const& exercise) override;
    ::Orvo::Distance::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Cadence : public ::Orvo::Cadence::Monitor, protected virtual Part {
public:
    Range<Optional<unsigned char>> const& cadence(Exercised const& exercise) override;
    ::Orvo::Cadence::Collection const& samples(Exercised const& exercise) override;
};
class ORVO_EXPORT Sport : public ::Orvo::Sport::Monitor, protected virtual Part {
public:
    ::Orvo::Sport::Result const& sport(Exercised const& exercise) override;
};
class ORVO_EXPORT Consumption : public ::Orvo::Consumption::Monitor, protected virtual Part {
public:
    ::Orvo::Consumption::Sample const& consumption(Exercised const& exercise) override;
    Optional<float> const& fat(Exercised const& exercise) override;
};
// Both lists are empty until the exercise has been decoded.
class ORVO_EXPORT Circuit : public ::Orvo::Circuit::Timer, protected virtual Part {
public:
    ::Orvo::Circuit::Collection const& laps(Exercised const& exercise) override;
    ::Orvo::Circuit::Collection const& autolaps(Exercised const& exercise) override;
};
class ORVO_EXPORT Cycling : public ::Orvo::Cycling::Monitor, protected virtual Part {
public:
    Optional<Duration> const& riding(Exercised const& exercise) override;
};
class ORVO_EXPORT Phase : public ::Orvo::Phase::Recorder, protected virtual Part {
public:
    std::vector<::Orvo::Phase::Result*> const& phases(Exercised const& exercise) override;
};
class ORVO_EXPORT RacePace : public ::Orvo::RacePace::Recorder, protected virtual Part {
public:
    Optional<::Orvo::RacePace::Result> const& racepace(Exercised const& exercise) override;
};
} // namespace Slots

// The exercise part: one entry per file the unit said it holds when it was
// mounted, null until a listing has read that file's header. The list never
// grows or shrinks.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public Slots::Heartrate,
                            public Slots::Location,
                            public Slots::Speed,
                            public Slots::Pace,
                            public Slots::Distance,
                            public Slots::Cadence,
                            public Slots::Sport,
                            public Slots::Consumption,
                            public Slots::Circuit,
                            public Slots::Cycling,
                            public Slots::Phase,
                            public Slots::RacePace {
public:
    // Inside the composite: one null entry per file of the unit.
    explicit Monitor(::Orvo::Petrel::Identification const& identification);
    // As a complete object of its own: no exercises.
    Monitor();
    ~Monitor() override;

    // Reads the header of every file not read yet, one exchange each. A
    // failure leaves that entry null, keeps the exercises already built (a
    // caller may hold them) and passes on; the next listing reads the null
    // entries only.
    std::vector<Exercised*> const& exercises() override;

    // Appends the whole file of `exercise` (its index()) to `bytes`.
    void download(Exercised const& exercise, std::vector<unsigned char>& bytes);

    // The exercise as an Egret exercise of this list; any other is refused
    // with Exception::Argument<Exercise::Abstract &>, judged by its address
    // before its type.
    Sub& member(Exercised const& exercise);
    // The exercise with its file decoded: on first use its file is
    // downloaded and decoded into it.
    Sub& decoded(Exercised const& exercise);

protected:
    Monitor& part() override { return *this; }

private:
    std::vector<Exercised*> exercises_;
};

} // namespace Exercise

namespace Running {
class ORVO_EXPORT Monitor : public virtual Exercise::Monitor, public ::Orvo::Running::Monitor {
public:
    Monitor();
    ~Monitor() override;
    Optional<unsigned int> const& index(Exercise::Exercised const& exercise) override;
    Optional<::Orvo::Length::Sample> const& stride(Exercise::Exercised const& exercise) override;
};
} // namespace Running

namespace Zone {
class ORVO_EXPORT Monitor : public virtual Exercise::Monitor, public ::Orvo::Zone::Monitor {
public:
    Monitor();
    ~Monitor() override;
    std::vector<::Orvo::Zone::Base*> const& zones(Exercise::Exercised const& exercise) override;
};
} // namespace Zone

namespace User {
// The owner's values stored with each exercise of the list.
class ORVO_EXPORT Recorder : public virtual Exercise::Monitor, public ::Orvo::User::Recorder {
public:
    Recorder();
    ~Recorder() override;
    Optional<Date> const& birthday(Exercise::Exercised const& exercise) override;
    Optional<Gender> const& gender(Exercise::Exercised const& exercise) override;
    Optional<::Orvo::Weight::Sample> const& weight(Exercise::Exercised const& exercise) override;
    Optional<::Orvo::Height::Sample> const& height(Exercise::Exercised const& exercise) override;
    Optional<unsigned int> const& hrmax(Exercise::Exercised const& exercise) override;
    Optional<unsigned int> const& hrsit(Exercise::Exercised const& exercise) override;
    Optional<unsigned int> const& vo2max(Exercise::Exercised const& exercise) override;
};
} // namespace User

namespace Feedback {
// The training feedback stored with each exercise of the list.
class ORVO_EXPORT Recorder : public virtual Exercise::Monitor, public ::Orvo::Feedback::Recorder {
public:
    // The feedback codes the Egret knows.
    static constexpr unsigned int Codes = 18;
    Recorder();
    ~Recorder() override;
    unsigned int feedbacks() override;
    unsigned int feedback(Exercise::Exercised const& exercise) override;
    std::set<::Orvo::Heartrate::Sample> const& limits(Exercise::Exercised const& exercise) override;
    std::vector<Duration> const& inzone(Exercise::Exercised const& exercise) override;
    // Always empty on the Egret.
    std::vector<Duration> const& durations(Exercise::Exercised const& exercise) override;
};
} // namespace Feedback

} // namespace Egret
} // namespace Orvo
