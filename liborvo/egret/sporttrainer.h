// The sport trainer of the Egret family's units, whose sport profiles are
// all the unit's own (the Egret's four, the Plover's and the Avocet's five):
// none can be added or removed. It loads the profiles' names, types and
// icons once, completes a profile from the unit when it is read, writes a
// profile field by field against what the unit holds and ends with the
// finalizing command, and lists the training programs of each sport. What
// the models do their own way is the length of their sport record and how
// they take its GPS choice.
#pragma once

#include "liborvo/egret/commands.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/sport/trainer.h"
#include "liborvo/system/export.h"

#include <memory>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Sport {

class ORVO_EXPORT Fixed : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Sport::Trainer {
public:
    ~Fixed() override;
    // The profiles' count; loads those the cache lacks in one exchange
    // without the monitor's lock. A profile that fails to decode fails the
    // call as a connection exception, and the ones before it stay.
    unsigned int capacity() override;
    // The count each, without a message.
    unsigned int profiles() override;
    unsigned int presets() override;
    // Keeps the given profile, even when the exchanges fail, then sends the
    // fields that differ from what the unit holds, the chosen sensors
    // always, and ends with the finalizing command.
    void profile(unsigned int index, ::Orvo::Sport::Profile const& profile) override;
    // Completes the kept profile from the unit; the reference stays valid
    // while the trainer lives.
    ::Orvo::Sport::Profile const& profile(unsigned int index) override;
    // Always refused with the limit from the count to the profiles kept.
    void erase(unsigned int index) override;
    // Nothing to remove.
    void clear() override;
    ::Orvo::Sport::Icon const& icon(unsigned int index) override;

    // The training programs linked to the sport, in the unit's order, read
    // afresh; an index at or past the count is refused before any traffic.
    std::vector<unsigned int> const& programs(unsigned int index);

protected:
    explicit Fixed(unsigned int count);

    // A reply of the model's length to `command`.
    virtual std::unique_ptr<Read::Record> record(Read::Command const& command) const = 0;
    // The GPS choice a profile starts with, with the choices it allows.
    virtual Enum<::Orvo::Sport::Sensor::State> gps() const = 0;
    // The GPS choice of sport `sport` as the record gives it.
    virtual ::Orvo::Sport::Sensor::State gps(::Orvo::Sport::Sensor::State read,
                                             unsigned int sport) const = 0;

private:
    unsigned int count_;
    std::vector<::Orvo::Sport::Profile> profiles_;
    std::vector<std::vector<unsigned int>> programs_;
};

} // namespace Sport
} // namespace Egret
} // namespace Orvo
