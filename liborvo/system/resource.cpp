// The anchor of Orvo::System::Resource's type information.
#include "liborvo/system/resource.h"

namespace Orvo {
namespace System {

Resource::~Resource() {}

} // namespace System
} // namespace Orvo
