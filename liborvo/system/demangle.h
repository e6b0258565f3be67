// Readable names of types, in the form the library's exceptions report
// ("class Orvo::Exception::Timeout"), produced once per type.
#pragma once

#include <typeinfo>

namespace Orvo {

// Returns the readable name of the type. The text belongs to the library and
// stays valid and unchanged for the life of the process; later calls for the
// same type return the same pointer.
char const* Demangle(std::type_info const& type);

} // namespace Orvo
