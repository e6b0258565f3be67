// Orvo::Heron::Exercise::Base: what the Heron's exercises share beyond any
// exercise: the object that the monitor's list holds for them. A multisport
// exercise is listed as its Main; each of its sports answers with that Main,
// while a single-sport exercise answers with itself.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

class ORVO_EXPORT Base : public ::Orvo::Exercise::Abstract {
public:
    Base() noexcept {}
    ~Base() override;

    virtual ::Orvo::Exercise::Abstract* parent() const = 0;
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
