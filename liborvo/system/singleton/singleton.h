// Orvo::System::Singleton: the machine-wide single instance of a name. It
// exists only while it holds the instance; a second claim from another
// process or another thread fails with Orvo::System::Busy, while the thread
// that holds it may claim it again. Copies share the claim.
#pragma once

#include "liborvo/system/counted.h"
#include "liborvo/system/resource.h"

namespace Orvo {
namespace System {

class ORVO_EXPORT Singleton : public Resource {
public:
    // A name holding a path separator, "..", or a NUL is refused with
    // Orvo::Exception::Argument<std::u16string>.
    explicit Singleton(std::u16string const& name);
    Singleton(Singleton const& other);
    Singleton& operator=(Singleton const& other);
    ~Singleton() override;

    bool exists() const override { return true; }
    std::u16string const& name() const override;

private:
    class Platform;
    Counted<Platform> platform_;
};

} // namespace System
} // namespace Orvo
