// The exercise part of the Heron monitor: the list of exercise files read
// from their headers, the whole-file download, and every sample interface
// through which a downloaded exercise is read; and the user recorder, which
// answers the owner's values of an exercise through the same part.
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
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/petrel/message.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <vector>

namespace Orvo {
namespace Heron {
namespace Exercise {

class Base;
class Sub;
class Monitor;
using Exercised = ::Orvo::Exercise::Abstract;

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
class ORVO_EXPORT Zone : public ::Orvo::Zone::Monitor, protected virtual Part {
public:
    std::vector<::Orvo::Zone::Base*> const& zones(Exercised const& exercise) override;
};
class ORVO_EXPORT Consumption : public ::Orvo::Consumption::Monitor, protected virtual Part {
public:
    ::Orvo::Consumption::Sample const& consumption(Exercised const& exercise) override;
    Optional<float> const& fat(Exercised const& exercise) override;
};
class ORVO_EXPORT Circuit : public ::Orvo::Circuit::Timer, protected virtual Part {
public:
    ::Orvo::Circuit::Collection const& laps(Exercised const& exercise) override;
    ::Orvo::Circuit::Collection const& autolaps(Exercised const& exercise) override;
};
class ORVO_EXPORT Running : public ::Orvo::Running::Monitor, protected virtual Part {
public:
    Optional<unsigned int> const& index(Exercised const& exercise) override;
    Optional<::Orvo::Length::Sample> const& stride(Exercised const& exercise) override;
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

// The exercise part: one entry per file the unit said it holds, null until
// a listing has read that file's header.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public ::Orvo::Multisport::Monitor,
                            public Slots::Heartrate,
                            public Slots::Location,
                            public Slots::Speed,
                            public Slots::Pace,
                            public Slots::Distance,
                            public Slots::Cadence,
                            public Slots::Sport,
                            public Slots::Zone,
                            public Slots::Consumption,
                            public Slots::Circuit,
                            public Slots::Running,
                            public Slots::Cycling,
                            public Slots::Phase,
                            public Slots::RacePace {
public:
    // Inside the composite: one null entry per file of the unit.
    explicit Monitor(::Orvo::Petrel::Identification const& identification);
    // As a complete object of its own: no exercises.
    Monitor();
    ~Monitor() override;

    // How many exercise files the unit said it holds.
    unsigned int count() const noexcept { return static_cast<unsigned int>(exercises_.size()); }

    // Reads the header of every file not read yet, one exchange each. A
    // failure leaves that entry and the later ones null and keeps the
    // exercises already built; the next listing reads the null entries.
    std::vector<Exercised*> const& exercises() override;
    // The sports of a multisport exercise of this list, downloaded and
    // decoded on first use; a single-sport exercise has one shared empty list.
    std::vector<Exercised*> const& sports(Exercised const& exercise) override;

    // Appends the whole file of `exercise` (its index()) to `bytes`.
    static void fetch(Monitor& part, Exercised const& exercise, std::vector<unsigned char>& bytes);

    // The exercise as a Heron exercise whose parent this list holds; any
    // other is refused with Exception::Argument<Exercise::Abstract &>.
    Base const& member(Exercised const& exercise);
    // A single-sport exercise with its samples decoded: on first use its
    // file is downloaded and decoded, a failure of decoding coming back as
    // Orvo::Connection::Exception when the file is corrupt.
    Sub const& decoded(Sub const& sub);

protected:
    Monitor& part() override { return *this; }

private:
    std::vector<Exercised*> exercises_;
};

} // namespace Exercise

namespace User {
// The owner's values in force with each exercise of the list.
class ORVO_EXPORT Recorder : public virtual Exercise::Monitor, public ::Orvo::User::Recorder {
public:
    // Inside the composite the exercise part is built by the composite.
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

} // namespace Heron
} // namespace Orvo
