// The assignment refusals of the enumerated values over the language's and
// the standard library's types, made once here so the program and the
// library share one class for each.
#include "liborvo/system/enum.h"

namespace Orvo {
ORVO_ENUM_INSTANCES()
} // namespace Orvo
