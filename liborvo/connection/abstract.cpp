// Out-of-line virtual destructor of the link's abstract face.
#include "liborvo/connection/abstract.h"

namespace Orvo {
namespace Connection {

Abstract::~Abstract() {}

} // namespace Connection
} // namespace Orvo
