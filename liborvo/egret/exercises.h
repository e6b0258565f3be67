// The exercise part of the Egret monitor: the list of exercise files read
// from their headers, the whole-file download, and the sample interfaces
// through which a listed exercise is read (liborvo/egret/slots.h); and the
// recorders that answer values stored with an exercise through the same list
// (running index and stride, heart-rate zones, the owner's values, the
// training feedback).
#pragma once

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/recorders.h"
#include "liborvo/egret/slots.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/feedback/recorder.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/petrel/message.h"
#include "liborvo/running/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

class Monitor;
using Exercised = ::Orvo::Exercise::Abstract;

// The header is read in two chunks of one exchange; a whole file in chunks
// of this length.
constexpr std::uint32_t ChunkLength = 200;


// The exercise part: one entry per file the unit said it holds when it was
// mounted, null until a listing has read that file's header. The list never
// grows or shrinks.
class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor,
                            public ::Orvo::Exercise::Monitor,
                            public Slots::Heartrate<Monitor>,
                            public Slots::Location<Monitor>,
                            public Slots::Speed<Monitor>,
                            public Slots::Pace<Monitor>,
                            public Slots::Distance<Monitor>,
                            public Slots::Cadence<Monitor>,
                            public Slots::Sport<Monitor>,
                            public Slots::Consumption<Monitor>,
                            public Slots::Circuit<Monitor>,
                            public Slots::Cycling<Monitor>,
                            public Slots::Phase<Monitor>,
                            public Slots::RacePace<Monitor> {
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
class ORVO_EXPORT Monitor : public Recorders::Running<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Running

namespace Zone {
class ORVO_EXPORT Monitor : public Recorders::Zone<Exercise::Monitor> {
public:
    Monitor();
    ~Monitor() override;
};
} // namespace Zone

namespace User {
// The owner's values stored with each exercise of the list.
class ORVO_EXPORT Recorder : public Recorders::User<Exercise::Monitor> {
public:
    Recorder();
    ~Recorder() override;
};
} // namespace User

namespace Feedback {
// The training feedback stored with each exercise of the list.
class ORVO_EXPORT Recorder : public Recorders::Feedback<Exercise::Monitor> {
public:
    // The feedback codes the Egret knows.
    static constexpr unsigned int Codes = Recorders::FeedbackCodes;
    Recorder();
    ~Recorder() override;
};
} // namespace Feedback

} // namespace Egret
} // namespace Orvo
