// Out-of-line destructors of the shared phase classes, which anchor their
// virtual tables in the library.
#include "liborvo/exercise/phases.h"

namespace Orvo {
namespace Exercise {

HrPhase::~HrPhase() = default;
CadPhase::~CadPhase() = default;
HrCadPhase::~HrCadPhase() = default;
SpeedPhase::~SpeedPhase() = default;
SpeedCadPhase::~SpeedCadPhase() = default;
FullPhase::~FullPhase() = default;
FullCadPhase::~FullCadPhase() = default;

} // namespace Exercise
} // namespace Orvo
