// The Avocet's own feature classes: the family's recorders and bikes over
// the Avocet's exercise part, the sport trainer, and the altimeter.
#pragma once

#include "liborvo/avocet/exercises.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/egret/recorders.h"
#include "liborvo/plover/features.h"

namespace Orvo {
namespace Avocet {

namespace User {
class ORVO_EXPORT Recorder : public ::Orvo::Egret::Recorders::User<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace User

namespace Sport {
// The Plover's sport trainer over the Avocet's 272-byte sport records.
class ORVO_EXPORT Trainer : public ::Orvo::Plover::Sport::Presets {
public:
    Trainer();
    ~Trainer() override;

protected:
    std::unique_ptr<::Orvo::Egret::Sport::Read::Record>
    record(::Orvo::Egret::Sport::Read::Command const& command) const override;
};
using ::Orvo::Plover::Sport::loadPrograms;
} // namespace Sport

namespace Equipment {
class ORVO_EXPORT Monitor : public ::Orvo::Finch::BikeRecord::Feature<Exercise::Monitor, &Exercise::Sub::equipment> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Equipment

namespace Feedback {
class ORVO_EXPORT Recorder
    : public ::Orvo::Egret::Recorders::Feedback<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace Feedback

namespace Zone {
class ORVO_EXPORT Monitor : public ::Orvo::Egret::Recorders::Zone<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Zone

namespace Running {
class ORVO_EXPORT Monitor : public ::Orvo::Egret::Recorders::Running<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Running

namespace Altitude {
// The altitude values of the Avocet's records. Its `samples` has the
// signature of the exercise part's sample slots, so it sits beside them as
// a slot of its own and reaches the part through part(); like them, it
// decodes the exercise's file on first use, so that the collection it
// hands out always exists.
class ORVO_EXPORT Altimeter : public ::Orvo::Altitude::Altimeter,
                              protected virtual ::Orvo::Egret::Exercise::Slots::Part<Exercise::Monitor> {
public:
    Altimeter();
    ~Altimeter() override;
    Range<Optional<::Orvo::Altitude::Sample>> const&
    altitude(::Orvo::Exercise::Abstract const& exercise) override;
    ::Orvo::Altitude::Collection const& samples(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Altitude::Sample> const& ascent(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<::Orvo::Altitude::Sample> const& descent(::Orvo::Exercise::Abstract const& exercise) override;
    // Empty for every Avocet exercise.
    Optional<float> const& incline(::Orvo::Exercise::Abstract const& exercise) override;
    Optional<float> const& decline(::Orvo::Exercise::Abstract const& exercise) override;
};
} // namespace Altitude

} // namespace Avocet
} // namespace Orvo
