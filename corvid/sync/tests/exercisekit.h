// A downloaded exercise and fake exercise monitors whose recorded values a
// test fills in: locations, speed samples, phase results, feedback, the
// sport of the exercise and the sport profiles of the device.
#pragma once

#include "corvid/ground/tests/fakemonitor.h"

#include "liborvo/exercise/monitor.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/location/recorder.h"
#include "liborvo/phase/recorder.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/sport/trainer.h"

#include <memory>
#include <set>
#include <vector>

namespace SyncTest {

class KitExercise : public Orvo::Exercise::Abstract {
public:
    explicit KitExercise(const Orvo::DateTime& start = Orvo::DateTime()) : m_start(start) {}
    unsigned int index() const override { return 0; }
    const std::vector<unsigned char>& identifier() const override { return m_identifier; }
    const Orvo::Optional<std::u16string>& name() const override { return m_name; }
    const Orvo::DateTime& start() const override { return m_start; }
    const Orvo::Duration& duration() const override { return m_duration; }
    // Counts the times a caller let go of the decoded data.
    void releaseDecodedData() noexcept override { ++released; }

    int released = 0;

private:
    std::vector<unsigned char> m_identifier;
    Orvo::Optional<std::u16string> m_name;
    Orvo::DateTime m_start;
    Orvo::Duration m_duration;
};

// The location recorder and the velocimeter both name their list
// `samples`: each is implemented by a part of its own.
class KitLocations : public virtual Orvo::Location::Recorder {
public:
    Orvo::Location::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return locations;
    }

    Orvo::Location::Collection locations;
};

class KitSpeeds : public virtual Orvo::Speed::Velocimeter {
public:
    Orvo::Optional<Orvo::Speed::Sensor> const& sensor(Orvo::Exercise::Abstract const&) override {
        return m_sensor;
    }
    Orvo::Range<Orvo::Optional<Orvo::Speed::Sample>> const&
    speed(Orvo::Exercise::Abstract const&) override {
        return m_speed;
    }
    Orvo::Speed::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return speeds;
    }

    Orvo::Speed::Collection speeds;

private:
    Orvo::Optional<Orvo::Speed::Sensor> m_sensor;
    Orvo::Range<Orvo::Optional<Orvo::Speed::Sample>> m_speed;
};

// Records what a test puts in its public members, for any exercise.
class KitExerciseMonitor : public CorvidTest::FakeMonitor,
                           public Orvo::Exercise::Monitor,
                           public KitLocations,
                           public KitSpeeds,
                           public Orvo::Phase::Recorder,
                           public Orvo::Feedback::Recorder {
public:
    KitExerciseMonitor() : CorvidTest::FakeMonitor(u"Heron") {}

    std::vector<Orvo::Exercise::Abstract*> const& exercises() override { return m_exercises; }
    std::vector<Orvo::Phase::Result*> const& phases(Orvo::Exercise::Abstract const&) override {
        m_phaseView.clear();
        for (const auto& phase : phaseResults)
            m_phaseView.push_back(phase.get());
        return m_phaseView;
    }
    unsigned int feedbacks() override { return 20; }
    unsigned int feedback(Orvo::Exercise::Abstract const&) override { return feedbackIndex; }
    std::set<Orvo::Heartrate::Sample> const& limits(Orvo::Exercise::Abstract const&) override {
        return zoneLimits;
    }
    std::vector<Orvo::Duration> const& inzone(Orvo::Exercise::Abstract const&) override {
        return zoneTimes;
    }
    std::vector<Orvo::Duration> const& durations(Orvo::Exercise::Abstract const&) override {
        return otherTimes;
    }

    std::vector<std::unique_ptr<Orvo::Phase::Result>> phaseResults;
    unsigned int feedbackIndex = 0;
    std::set<Orvo::Heartrate::Sample> zoneLimits;
    std::vector<Orvo::Duration> zoneTimes;
    std::vector<Orvo::Duration> otherTimes;

private:
    std::vector<Orvo::Exercise::Abstract*> m_exercises;
    std::vector<Orvo::Phase::Result*> m_phaseView;
};

// A monitor without locations or speeds.
class KitPlainMonitor : public CorvidTest::FakeMonitor, public Orvo::Exercise::Monitor {
public:
    std::vector<Orvo::Exercise::Abstract*> const& exercises() override { return m_exercises; }

private:
    std::vector<Orvo::Exercise::Abstract*> m_exercises;
};

// The same, on a model that records the sport of each exercise.
class KitSportExerciseMonitor : public KitExerciseMonitor, public Orvo::Sport::Monitor {
public:
    Orvo::Sport::Result const& sport(Orvo::Exercise::Abstract const&) override { return result; }

    Orvo::Sport::Result result;
};

// A device with a list of sport profiles.
class KitTrainer : public CorvidTest::FakeMonitor, public Orvo::Sport::Trainer {
public:
    unsigned int capacity() override { return static_cast<unsigned int>(profileList.size()); }
    unsigned int profiles() override { return static_cast<unsigned int>(profileList.size()); }
    unsigned int presets() override { return 0; }
    void profile(unsigned int, Orvo::Sport::Profile const&) override {}
    Orvo::Sport::Profile const& profile(unsigned int index) override {
        return profileList.at(index);
    }
    void erase(unsigned int) override {}
    void clear() override {}
    Orvo::Sport::Icon const& icon(unsigned int index) override {
        return profileList.at(index).icon();
    }

    std::vector<Orvo::Sport::Profile> profileList;
};

} // namespace SyncTest
