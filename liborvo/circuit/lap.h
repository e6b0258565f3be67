// Orvo::Circuit::Lap: the part every recorded lap shares (its start, its
// duration with the time elapsed since the start of the exercise, and its
// number). Each quantity's lap derives from it virtually, so a model's lap
// that is a heart-rate, a speed and a distance lap at once holds it once.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/system/period.h"

#include <vector>

namespace Orvo {
namespace Circuit {

class ORVO_EXPORT Lap : public Period {
public:
    Lap();
    Lap(unsigned int index, DateTime const& start, Cumulative<Duration> const& duration);
    Lap(Lap const& other);
    Lap& operator=(Lap const& other);
    ~Lap() override;

    unsigned int index() const noexcept { return index_; }

private:
    unsigned int index_;
};

// The laps of an exercise, owned by the exercise; a caller finds each lap's
// kinds by dynamic cast.
using Collection = std::vector<Lap*>;

} // namespace Circuit
} // namespace Orvo
