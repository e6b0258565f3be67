// Orvo::Heron::Sport::Trainer: the Heron's fifteen sport slots. Slots 0 to
// 4 hold the unit's presets, which always exist; user sports follow them
// without gaps, and settings byte 247 counts the sports stored. The trainer
// keeps the profile of every slot it read or wrote, and the training
// programs that name each sport.
#pragma once

#include "liborvo/gannet/monitor.h"
#include "liborvo/sport/trainer.h"

#include <memory>
#include <vector>

namespace Orvo {
namespace Heron {
namespace Sport {

class ORVO_EXPORT Trainer : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Sport::Trainer {
public:
    static constexpr unsigned int Slots = 15;
    static constexpr unsigned int Presets = 5;

    Trainer();
    ~Trainer() override;

    // 15; the first call also loads the five presets in one exchange, and
    // so does any later call while a preset slot holds a profile that is
    // not the unit's preset. A unit that reports fewer than five sports
    // fails the call with Connection::Exception and nothing is kept.
    unsigned int capacity() override;
    // The sport count, read from the unit each time.
    unsigned int profiles() override;
    unsigned int presets() override;
    // Writes the slot, or adds a sport when the slot is the sport count (a
    // slot beyond it is refused with the limit 0 to the count). The
    // profile is kept even when the exchange fails. An icon that is not a
    // Logo::Monochrome is refused with Exception::Argument<Bitmap &> before
    // anything is sent.
    void profile(unsigned int slot, ::Orvo::Sport::Profile const& profile) override;
    // Refreshes the kept profile from the unit; a slot beyond the sports
    // stored gets the views a new sport would have.
    ::Orvo::Sport::Profile const& profile(unsigned int slot) override;
    // Deletes a user sport (slot 5 to 14); later sports move down. A slot
    // the unit does not hold is left alone.
    void erase(unsigned int slot) override;
    // Deletes every user sport in one exchange, the last one first.
    void clear() override;
    // The icon of the kept profile, read with it on first use.
    ::Orvo::Sport::Icon const& icon(unsigned int slot) override;

    // The training programs whose header names the sport, in increasing
    // order, read afresh from the unit.
    std::vector<unsigned int> const& programs(unsigned int slot);

    // What a slot holds before anything was read: the Heron's limits and
    // defaults.
    static ::Orvo::Sport::Profile const& Default();

private:
    ::Orvo::Sport::Profile& entry(unsigned int slot);
    // Whether the preset slots hold the unit's presets.
    bool loaded() const;
    void links();

    std::vector<std::unique_ptr<::Orvo::Sport::Profile>> profiles_;
    std::vector<std::vector<unsigned int>> links_;
};

} // namespace Sport
} // namespace Heron
} // namespace Orvo
