// The Finch reminder: the reminder results of an exercise, which the Finch
// never records, and the unit's one reminder target of a duration, an
// energy or a distance, with a short name and an on flag.
#pragma once

#include "liborvo/reminder/monitor.h"
#include "liborvo/reminder/target.h"

#include <set>

namespace Orvo {
namespace Finch {
namespace Feature {

class ORVO_EXPORT Reminder : public ::Orvo::Reminder::Monitor {
public:
    Reminder();
    ~Reminder() override;
    // The characters a reminder name may hold: only those the unit stores
    // as they are.
    static std::set<char16_t> const& Names();

    // Always empty, but only once the exercise's file has been decoded.
    ::Orvo::Reminder::Collection const& results(::Orvo::Exercise::Abstract const& exercise) override;
    // One.
    unsigned int reminders() override;
    // A target without a type is refused before anything is sent; the
    // unit's clock stamps the change. A failed exchange puts the previous
    // target back.
    void reminder(unsigned int index, ::Orvo::Reminder::Target const& target) override;
    // A target the unit holds none of leaves the cache as it was. A reply
    // that the target refuses (a name outside the set) passes as it is.
    ::Orvo::Reminder::Target reminder(unsigned int index) override;

private:
    ::Orvo::Reminder::Target cache_;
};

} // namespace Feature
} // namespace Finch
} // namespace Orvo
