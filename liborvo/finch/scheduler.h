// The training programs of the models after the Finch, which keep them
// alike: up to 35 stored from slot 0 on without gaps, each a header and up
// to five phases on the unit, and each slot's setup cached here. A program
// can be linked to one of the unit's sports; 4 stands for none. Each model
// names its own starting setup, the reads of its maximum heart rate and
// units, and how it takes the monitor's lock.
#pragma once

#include "liborvo/exercise/scheduler.h"
#include "liborvo/exercise/setup.h"
#include "liborvo/gannet/monitor.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Finch {
namespace Program {

// A setup within the family's limits and of no program: 3 to 4 identifier
// bytes (three zero bytes at first), names of 14 Con7 characters, 5 lines of
// 14, dated 2000-01-01, race pace allowed (a race-pace flag without value
// would refuse every race-pace program), up to five phases looping up to 99
// times.
ORVO_EXPORT ::Orvo::Exercise::Setup Prototype();

class ORVO_EXPORT Scheduler : public virtual ::Orvo::Gannet::Monitor,
                              public ::Orvo::Exercise::Scheduler {
public:
    ~Scheduler() override;
    // 35, without a word to the unit.
    unsigned int capacity() override;
    // Also reads the headers and phases of the stored programs whose slots
    // were neither read nor written here yet, and uses nothing of them. An
    // amount the service marks as failed counts as 0.
    unsigned int programs() override;
    std::vector<unsigned int> const& marked() override;
    // Index `programs()` appends a program linked to no sport; a stored
    // program's replacement keeps its sport. Rewrites the unit's heart-rate
    // zone limits from its maximum heart rate. The cache holds the setup
    // from the settings read on, even when the write then fails.
    void program(unsigned int index, ::Orvo::Exercise::Setup const& setup) override;
    // A slot beyond the stored programs gives its cache entry unread.
    ::Orvo::Exercise::Setup const& program(unsigned int index) override;
    // The later programs move down, on the unit and in the cache.
    void erase(unsigned int index) override;
    // The last program first.
    void clear() override;
    // Checked against the sports of the same monitor's sport trainer.
    void link(unsigned int program, unsigned int sport) override;
    // 4 for a program linked to no sport and for a slot holding none.
    unsigned int linked(unsigned int program) override;

protected:
    // `prototype` is what an unread slot holds and must outlive this
    // object. With `pulse` the operations take the monitor's lock and let it
    // go at once before they send, a hint to the service alone; without,
    // they hold it for their whole run.
    Scheduler(::Orvo::Exercise::Setup const& prototype, bool pulse);

    // The unit's maximum heart rate and whether it shows miles, read in one
    // exchange (with whatever else the model reads beside them) under the
    // full guard.
    virtual void limits(std::uint8_t& maximum, bool& imperial) = 0;

private:
    // The stored amount. `refuse` turns an amount (or header) the service
    // marks as failed into a connection exception instead of 0; `headers`
    // also reads the unread slots' headers and phases as programs() does.
    unsigned int stored(bool refuse, bool headers);

    ::Orvo::Exercise::Setup const& prototype_;
    bool pulse_;
    std::vector<::Orvo::Exercise::Setup> programs_;
    std::vector<unsigned int> marked_;
};

} // namespace Program
} // namespace Finch
} // namespace Orvo
