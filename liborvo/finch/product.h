// The Finch unit-wide settings: the face mode, the volume, the automatic
// lap with its distance and the unit system. A read refreshes the cache
// from the unit; a write sends what differs from the cache.
#pragma once

#include "liborvo/product/monitor.h"
#include "liborvo/product/settings.h"

namespace Orvo {
namespace Finch {
namespace Feature {

// The sensors of the interface are the monitor's own.
class ORVO_EXPORT ProductSettings : public ::Orvo::Product::Monitor {
public:
    ProductSettings();
    ~ProductSettings() override;
    // Compared with the cache, not with the unit; a failed exchange puts
    // the previous settings back.
    void settings(::Orvo::Product::Settings const& settings) override;
    // A value the Finch does not allow (face mode 6) fails as the
    // connection; the fields stored before it stay.
    ::Orvo::Product::Settings const& settings() override;

private:
    ::Orvo::Product::Settings cache_;
};

} // namespace Feature
} // namespace Finch
} // namespace Orvo
