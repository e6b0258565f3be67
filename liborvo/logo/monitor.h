// Orvo::Logo::Monitor: the capability of a training computer whose start-up
// logo the user can replace, with the device's lock against changing it.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/bitmap.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Logo {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Whether the logo is locked against change; each model that has the
    // lock names its values.
    enum Lock : std::uint32_t {};

    // The models take a Logo::Monochrome of their own size.
    virtual void logo(Bitmap const& logo) = 0;
    // A Logo::Monochrome, refilled on each read.
    virtual Bitmap const& logo() = 0;
    // A model without the lock refuses every value with
    // Exception::Argument<Lock &>; one with it refuses a value outside its
    // choices with the same, caused by Exception::NotFound<Lock>.
    virtual void lock(Lock lock) = 0;
    virtual Enum<Lock> const& lock() = 0;
};

} // namespace Logo

#define ORVO_LOGO_MONITOR_INSTANCES(Extern)                                                        \
    Extern template class Exception::NotFound<Logo::Monitor::Lock>;                                \
    Extern template class Exception::Argument<Logo::Monitor::Lock>;                                \
    Extern template class Exception::Argument<Logo::Monitor::Lock&>;

ORVO_LOGO_MONITOR_INSTANCES(extern)

} // namespace Orvo
