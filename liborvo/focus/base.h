// Orvo::Focus::Base: the part every focus shares: the time spent above,
// inside and below the focus range, and the periods in which the focus was
// changed. Each quantity's focus derives from it virtually, so a focus that
// limits several quantities holds it once. Nothing here is checked.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/period.h"

#include <vector>

namespace Orvo {
namespace Focus {

class ORVO_EXPORT Base {
public:
    Base();
    Base(Duration const& above, Duration const& inside, Duration const& below);
    Base(Duration const& above, Duration const& inside, Duration const& below,
         std::vector<Period> const& swaps);
    Base(Base const& other);
    Base& operator=(Base const& other);
    virtual ~Base();

    Duration const& above() const noexcept { return above_; }
    Duration const& inside() const noexcept { return inside_; }
    Duration const& below() const noexcept { return below_; }
    std::vector<Period> const& swaps() const noexcept { return swaps_; }
    void above(Duration const& value) { above_ = value; }
    void inside(Duration const& value) { inside_ = value; }
    void below(Duration const& value) { below_ = value; }
    void swaps(std::vector<Period> const& value) { swaps_ = value; }

private:
    Duration above_;
    Duration inside_;
    Duration below_;
    std::vector<Period> swaps_;
};

// The focuses of an exercise, owned by the exercise; each element is a Base
// combined with one or more quantities' focuses, found by dynamic cast.
using Collection = std::vector<Base*>;

} // namespace Focus
} // namespace Orvo
