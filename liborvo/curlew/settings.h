// The user settings the Curlew family's heart-rate monitors hold, as every
// model holds them (user/held.h).
#pragma once

#include "liborvo/user/held.h"

namespace Orvo {
namespace Curlew {

using ::Orvo::User::Assign;
using ::Orvo::User::AssignPerson;
using ::Orvo::User::HeldSettings;
using ::Orvo::User::ReadSettings;

} // namespace Curlew
} // namespace Orvo
