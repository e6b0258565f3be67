// Out-of-line parts of Period, so its type information and virtual table
// live in the library.
#include "liborvo/system/period.h"

namespace Orvo {

Period::Period() : start_(), duration_() {}

Period::Period(DateTime const& start, Cumulative<Duration> const& duration)
    : start_(start), duration_(duration) {}

Period::Period(Period const& other) = default;

Period::~Period() {}

} // namespace Orvo
