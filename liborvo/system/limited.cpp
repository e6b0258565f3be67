// The assignment refusals of the limited values over the language's and the
// standard library's types, made once here so the program and the library
// share one class for each.
#include "liborvo/system/limited.h"

namespace Orvo {
ORVO_LIMITED_INSTANCES()
} // namespace Orvo
