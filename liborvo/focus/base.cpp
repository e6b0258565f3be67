// The shared focus part.
#include "liborvo/focus/base.h"

namespace Orvo {
namespace Focus {

// No swaps are recorded, and each duration takes its own default.
Base::Base() : above_(), inside_(), below_(), swaps_() {}

Base::Base(Duration const& above, Duration const& inside, Duration const& below)
    : above_(above), inside_(inside), below_(below), swaps_() {}

Base::Base(Duration const& above, Duration const& inside, Duration const& below,
           std::vector<Period> const& swaps)
    : above_(above), inside_(inside), below_(below), swaps_(swaps) {}

// Declaring the copy operations and the destructor keeps the compiler from adding moves, so moving
// a Base copies its swaps.
Base::Base(Base const& other) = default;
Base& Base::operator=(Base const& other) = default;
Base::~Base() {}

} // namespace Focus
} // namespace Orvo
