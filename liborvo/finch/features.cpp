// The Finch capabilities not built yet: every operation refuses.
#include "liborvo/finch/features.h"

#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Finch {

namespace {
[[noreturn]] void Refuse() {
    throw Exception::Unsupported<>();
}
} // namespace

unsigned int Equipment::Monitor::capacity() {
    Refuse();
}

unsigned int Equipment::Monitor::limit() {
    Refuse();
}

unsigned int Equipment::Monitor::profiles() {
    Refuse();
}

void Equipment::Monitor::profile(unsigned int, ::Orvo::Equipment::Profile const&) {
    Refuse();
}

::Orvo::Equipment::Profile const& Equipment::Monitor::profile(unsigned int) {
    Refuse();
}

bool Equipment::Monitor::selectable() {
    Refuse();
}

unsigned int Equipment::Monitor::current() {
    Refuse();
}

void Equipment::Monitor::current(unsigned int) {
    Refuse();
}

Optional<std::u16string> const& Equipment::Monitor::equipment(::Orvo::Exercise::Abstract const&) {
    Refuse();
}

Equipment::Monitor::~Monitor() {}

} // namespace Finch
} // namespace Orvo
