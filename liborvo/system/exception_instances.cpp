// The exception template instances and optional values over the language's
// and the standard library's types, made once here so that the program and
// the library share one class for each.
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Exception {
ORVO_EXCEPTION_INSTANCES()
} // namespace Exception

ORVO_OPTIONAL_INSTANCES()
} // namespace Orvo
