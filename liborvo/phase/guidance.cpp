// The assignment refusal of a guidance over plain numbers, made once here so
// the program and the library share one class.
#include "liborvo/phase/guidance.h"

namespace Orvo {
template class Exception::Argument<Phase::Guidance<unsigned int>&>;
} // namespace Orvo
