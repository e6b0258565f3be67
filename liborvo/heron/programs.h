// Orvo::Heron::Exercise::Scheduler: the Heron's training programs, kept as
// the family keeps them; the program records are the family's too.
#pragma once

#include "liborvo/finch/programs.h"
#include "liborvo/finch/scheduler.h"

namespace Orvo {
namespace Heron {

namespace Program = ::Orvo::Finch::Program;

namespace Exercise {

// Holds the monitor's lock through each operation.
class ORVO_EXPORT Scheduler : public ::Orvo::Finch::Program::Scheduler {
public:
    Scheduler();
    ~Scheduler() override;

    // The setup an unread slot holds: the Heron's limits, no program.
    static ::Orvo::Exercise::Setup const& Default();

protected:
    // For a model that keeps its programs as the Heron does; with `pulse`
    // each operation only signals the monitor's lock before it sends
    // (liborvo/finch/scheduler.h).
    explicit Scheduler(bool pulse);

    // The maximum heart rate (53) and the units (47), with the record of
    // sport 0 beside them.
    void limits(std::uint8_t& maximum, bool& imperial) override;

    // The same read, with `sport` the model's own reply to `sportRead`, the
    // read of sport 0: the reply is sent for and nothing of it is used.
    void readLimits(std::uint8_t& maximum, bool& imperial, ::Orvo::Petrel::Command& sportRead,
                    ::Orvo::Petrel::Reply& sport);
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
