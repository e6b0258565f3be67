// The zone root.
#include "liborvo/zone/base.h"

namespace Orvo {
namespace Zone {

Base::Base() : inside_() {}
Base::Base(Duration const& inside) : inside_(inside) {}
Base::Base(Base const& other) = default;
Base& Base::operator=(Base const& other) = default;
Base::~Base() {}

} // namespace Zone
} // namespace Orvo
