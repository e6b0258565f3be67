// The Heron logo.
#include "liborvo/heron/logo.h"

#include "liborvo/finch/common.h"
#include "liborvo/heron/features.h"
#include "liborvo/petrel/exception.h"

#include <vector>

namespace Orvo {
namespace Heron {
namespace Logo {

Monitor::Monitor() : logo_(), lock_(), refused_() {}
Monitor::~Monitor() {}

void Monitor::logo(Bitmap const& logo) {
    ::Orvo::Finch::Common::SendLogo(*this, logo, ::Orvo::Finch::Common::Monochrome(logo));
    // Reached only once SendLogo has returned, so a send that throws leaves the earlier picture
    // cached.
    logo_.reset();
}

Bitmap const& Monitor::logo() {
    return ::Orvo::Finch::Common::ReadLogo(*this, logo_);
}

void Monitor::lock(Lock lock) {
    // The exception holds a reference, so the value moves into a member: the by-value parameter is
    // gone once the throw leaves.
    refused_ = lock;
    throw Exception::Argument<Lock&>(refused_, 0);
}

Enum<::Orvo::Logo::Monitor::Lock> const& Monitor::lock() {
    return lock_;
}

} // namespace Logo
} // namespace Heron
} // namespace Orvo
