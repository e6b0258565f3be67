// Orvo::Heron::Exercise::Base: what the Heron's exercises share beyond any
// exercise: the object that the monitor's list holds for them. A multisport
// exercise is listed as its Main; each of its sports answers with that Main,
// while a single-sport exercise answers with itself.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <memory>

namespace Orvo {
namespace Heron {
namespace Exercise {

class ORVO_EXPORT Base : public ::Orvo::Exercise::Abstract {
public:
    Base() noexcept {}
    ~Base() override;

    virtual ::Orvo::Exercise::Abstract* parent() const = 0;

    // The user's maximum and seated heart rates and VO2max as the user
    // recorder answers them: whole numbers, empty until the deriving class
    // has read its values.
    Optional<unsigned int> const& hrmaxFigure() const noexcept;
    Optional<unsigned int> const& hrsitFigure() const noexcept;
    Optional<unsigned int> const& vo2maxFigure() const noexcept;

protected:
    // Called once by a deriving constructor with the values it read.
    void figures(Optional<unsigned char> const& hrmax, Optional<unsigned char> const& hrsit,
                 Optional<unsigned char> const& vo2max);

private:
    struct Figures;
    std::shared_ptr<Figures const> figures_;
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
