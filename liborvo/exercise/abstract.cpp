// The exercise base's out-of-line parts and its refusal class.
#include "liborvo/exercise/abstract.h"

namespace Orvo {
namespace Exercise {

Abstract::~Abstract() {}

void Foreign(Abstract const& exercise) {
    throw Exception::Argument<Abstract&>(const_cast<Abstract&>(exercise), 0);
}

} // namespace Exercise

template class Exception::Argument<Exercise::Abstract&>;
template class Exception::Argument<std::vector<Exercise::Abstract*>&>;

} // namespace Orvo
