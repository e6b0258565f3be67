// The recorders of the Egret family (the Egret, the Plover and the Avocet):
// the running index and stride, the heart-rate zones, the owner's values and
// the training feedback stored with each exercise. Each sits on a model's
// exercise part (`Part`) and answers from the exercise as a record of that
// part's own list (its member(exercise)), so that an exercise of another
// list, or of another model, is refused with
// Exception::Argument<Exercise::Abstract &> before anything of it is read.
// The records of the family answer through the same getters.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/running/monitor.h"
#include "liborvo/system/export.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <set>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Recorders {

using Exercised = ::Orvo::Exercise::Abstract;

// The feedback codes the family's units know.
constexpr unsigned int FeedbackCodes = 18;

template <typename Part>
class ORVO_EXPORT Running : public virtual Part, public ::Orvo::Running::Monitor {
public:
    Optional<unsigned int> const& index(Exercised const& exercise) override {
        return this->member(exercise).runningFigure();
    }
    Optional<::Orvo::Length::Sample> const& stride(Exercised const& exercise) override {
        return this->member(exercise).stride();
    }
};

template <typename Part>
class ORVO_EXPORT Zone : public virtual Part, public ::Orvo::Zone::Monitor {
public:
    std::vector<::Orvo::Zone::Base*> const& zones(Exercised const& exercise) override {
        return this->member(exercise).zones();
    }
};

template <typename Part>
class ORVO_EXPORT User : public virtual Part, public ::Orvo::User::Recorder {
public:
    Optional<Date> const& birthday(Exercised const& exercise) override {
        return this->member(exercise).birthday();
    }
    Optional<Gender> const& gender(Exercised const& exercise) override {
        return this->member(exercise).gender();
    }
    Optional<::Orvo::Weight::Sample> const& weight(Exercised const& exercise) override {
        return this->member(exercise).weight();
    }
    Optional<::Orvo::Height::Sample> const& height(Exercised const& exercise) override {
        return this->member(exercise).height();
    }
    Optional<unsigned int> const& hrmax(Exercised const& exercise) override {
        return this->member(exercise).hrmaxFigure();
    }
    Optional<unsigned int> const& hrsit(Exercised const& exercise) override {
        return this->member(exercise).hrsitFigure();
    }
    Optional<unsigned int> const& vo2max(Exercised const& exercise) override {
        return this->member(exercise).vo2maxFigure();
    }
};

template <typename Part>
class ORVO_EXPORT Feedback : public virtual Part, public ::Orvo::Feedback::Recorder {
public:
    // A constant: nothing is listed or sent.
    unsigned int feedbacks() override { return FeedbackCodes; }
    // A copy, valid after the exercise has gone.
    unsigned int feedback(Exercised const& exercise) override {
        return this->member(exercise).feedback();
    }
    std::set<::Orvo::Heartrate::Sample> const& limits(Exercised const& exercise) override {
        return this->member(exercise).zoneLimits();
    }
    std::vector<Duration> const& inzone(Exercised const& exercise) override {
        return this->member(exercise).zoneTimes();
    }
    // No record of the family fills it: always empty.
    std::vector<Duration> const& durations(Exercised const& exercise) override {
        return this->member(exercise).extraZoneTimes();
    }
};

} // namespace Recorders
} // namespace Egret
} // namespace Orvo
