// The sample interfaces of an exercise part of the Egret family (the Egret,
// the Plover and the Avocet), answered from the part's exercise records.
//
// Several interfaces name an operation alike with different results (the
// `samples` of heart rate, speed, pace and the others), so each interface
// is answered by a slot class of its own, and all of them reach the one
// exercise part through part(). The part (`Owner`) supplies two operations:
// member(exercise), the exercise as a record of its own list, refusing any
// other; and decoded(exercise), the same record with its file decoded. The
// records of the family answer through the same getters.
#pragma once

#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/monitor/description.h"
#include "liborvo/pace/counter.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/racepace/recorder.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <algorithm>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {
namespace Slots {

using Exercised = ::Orvo::Exercise::Abstract;

// One value of each result type, shared by every monitor: what a record
// answers before its file has been decoded.
template <typename T>
T const& Nothing() {
    static T const* const value = new T();
    return *value;
}

// `exercise` as a `Record` of `list`; judged by its address before its type,
// so that nothing of a foreign exercise is read. Any other is refused with
// Exception::Argument<Exercise::Abstract &> on the caller's exercise.
template <typename Record>
Record& Listed(std::vector<Exercised*> const& list, Exercised const& exercise) {
    auto const found = std::find(list.begin(), list.end(), &exercise);
    Record* const record = found == list.end() ? nullptr : dynamic_cast<Record*>(*found);
    if (!record)
        throw ::Orvo::Exception::Argument<Exercised&>(const_cast<Exercised&>(exercise));
    return *record;
}

// `record` of `owner` with its file decoded: on first use the file is
// downloaded and decoded into it. Decoding makes every sample collection at
// once, or none, so the heart-rate samples tell whether it has been done.
template <typename Owner, typename Record>
Record& Decode(Owner& owner, Record& record) {
    if (record.heartrateSamples())
        return record;
    std::vector<unsigned char> file;
    owner.download(record, file);
    // The file came in the download's replies: a file that does not decode
    // fails them (Gannet::Decoded).
    ::Orvo::Gannet::Decoded(
        [&] { record.parseSport(file, ::Orvo::Monitor::Info(owner.info())); });
    return record;
}

template <typename Owner>
class ORVO_EXPORT Part {
protected:
    virtual ~Part() {}
    virtual Owner& part() = 0;
};

template <typename Owner>
class ORVO_EXPORT Heartrate : public ::Orvo::Heartrate::Monitor, protected virtual Part<Owner> {
public:
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate(Exercised const& exercise) override {
        return this->part().member(exercise).heartrate();
    }
    ::Orvo::Heartrate::Collection const& samples(Exercised const& exercise) override {
        return *this->part().decoded(exercise).heartrateSamples();
    }
    // Empty until the exercise has been decoded.
    ::Orvo::Heartrate::Series const& series(Exercised const& exercise) override {
        auto const* marks = this->part().member(exercise).heartrateMarks();
        return marks ? *marks : Nothing<::Orvo::Heartrate::Series>();
    }
};

template <typename Owner>
class ORVO_EXPORT Location : public ::Orvo::Location::Recorder, protected virtual Part<Owner> {
public:
    ::Orvo::Location::Collection const& samples(Exercised const& exercise) override {
        return *this->part().decoded(exercise).locationSamples();
    }
};

template <typename Owner>
class ORVO_EXPORT Speed : public ::Orvo::Speed::Velocimeter, protected virtual Part<Owner> {
public:
    Optional<::Orvo::Speed::Sensor> const& sensor(Exercised const& exercise) override {
        return this->part().member(exercise).speedSensor();
    }
    Range<Optional<::Orvo::Speed::Sample>> const& speed(Exercised const& exercise) override {
        return this->part().member(exercise).speed();
    }
    ::Orvo::Speed::Collection const& samples(Exercised const& exercise) override {
        return *this->part().decoded(exercise).speedSamples();
    }
};

template <typename Owner>
class ORVO_EXPORT Pace : public ::Orvo::Pace::Counter, protected virtual Part<Owner> {
public:
    Optional<::Orvo::Pace::Sensor> const& sensor(Exercised const& exercise) override {
        return this->part().member(exercise).paceSensor();
    }
    Range<Optional<::Orvo::Pace::Sample>> const& pace(Exercised const& exercise) override {
        return this->part().member(exercise).pace();
    }
    ::Orvo::Pace::Collection const& samples(Exercised const& exercise) override {
        return *this->part().decoded(exercise).paceSamples();
    }
};

template <typename Owner>
class ORVO_EXPORT Distance : public ::Orvo::Distance::Odometer, protected virtual Part<Owner> {
public:
    Optional<::Orvo::Distance::Sample> const& distance(Exercised const& exercise) override {
        return this->part().member(exercise).distance();
    }
    ::Orvo::Distance::Collection const& samples(Exercised const& exercise) override {
        return *this->part().decoded(exercise).distanceSamples();
    }
};

template <typename Owner>
class ORVO_EXPORT Cadence : public ::Orvo::Cadence::Monitor, protected virtual Part<Owner> {
public:
    Range<Optional<unsigned char>> const& cadence(Exercised const& exercise) override {
        return this->part().member(exercise).cadence();
    }
    ::Orvo::Cadence::Collection const& samples(Exercised const& exercise) override {
        return *this->part().decoded(exercise).cadenceSamples();
    }
};

template <typename Owner>
class ORVO_EXPORT Sport : public ::Orvo::Sport::Monitor, protected virtual Part<Owner> {
public:
    ::Orvo::Sport::Result const& sport(Exercised const& exercise) override {
        return this->part().member(exercise).sport();
    }
};

template <typename Owner>
class ORVO_EXPORT Consumption : public ::Orvo::Consumption::Monitor, protected virtual Part<Owner> {
public:
    ::Orvo::Consumption::Sample const& consumption(Exercised const& exercise) override {
        return this->part().member(exercise).consumption();
    }
    Optional<float> const& fat(Exercised const& exercise) override {
        return this->part().member(exercise).fat();
    }
};

// Both lists are empty until the exercise has been decoded.
template <typename Owner>
class ORVO_EXPORT Circuit : public ::Orvo::Circuit::Timer, protected virtual Part<Owner> {
public:
    ::Orvo::Circuit::Collection const& laps(Exercised const& exercise) override {
        auto const* laps = this->part().member(exercise).laps();
        return laps ? *laps : Nothing<::Orvo::Circuit::Collection>();
    }
    ::Orvo::Circuit::Collection const& autolaps(Exercised const& exercise) override {
        auto const* laps = this->part().member(exercise).autolaps();
        return laps ? *laps : Nothing<::Orvo::Circuit::Collection>();
    }
};

template <typename Owner>
class ORVO_EXPORT Cycling : public ::Orvo::Cycling::Monitor, protected virtual Part<Owner> {
public:
    Optional<Duration> const& riding(Exercised const& exercise) override {
        return this->part().member(exercise).ridingTime();
    }
};

template <typename Owner>
class ORVO_EXPORT Phase : public ::Orvo::Phase::Recorder, protected virtual Part<Owner> {
public:
    std::vector<::Orvo::Phase::Result*> const& phases(Exercised const& exercise) override {
        return this->part().decoded(exercise).phases();
    }
};

template <typename Owner>
class ORVO_EXPORT RacePace : public ::Orvo::RacePace::Recorder, protected virtual Part<Owner> {
public:
    Optional<::Orvo::RacePace::Result> const& racepace(Exercised const& exercise) override {
        return this->part().member(exercise).racePace();
    }
};

} // namespace Slots
} // namespace Exercise
} // namespace Egret
} // namespace Orvo
