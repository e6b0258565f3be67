// The user figures that every Heron exercise answers as whole numbers.
#include "liborvo/heron/exercise/base.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

// An empty value stays empty instead of turning into 0.
Optional<unsigned int> Widen(Optional<unsigned char> const& value) {
    return value.valid() ? Optional<unsigned int>(*value) : Optional<unsigned int>();
}

Optional<unsigned int> const& None() {
    // Deliberately never deleted, so references to it stay valid even while other statics are
    // being destroyed.
    static Optional<unsigned int> const* const none = new Optional<unsigned int>();
    return *none;
}

} // namespace

Base::~Base() = default;

struct Base::Figures {
    Optional<unsigned int> hrmax, hrsit, vo2max;
};

void Base::figures(Optional<unsigned char> const& hrmax, Optional<unsigned char> const& hrsit,
                   Optional<unsigned char> const& vo2max) {
    // Copies of an exercise share this one immutable set. A reference handed out by the accessors
    // lasts only while some exercise still holds the set.
    figures_ = std::make_shared<Figures const>(Figures{Widen(hrmax), Widen(hrsit), Widen(vo2max)});
}

Optional<unsigned int> const& Base::hrmaxFigure() const noexcept {
    // Before figures() has run the pointer is null and the shared empty value is answered.
    return figures_ ? figures_->hrmax : None();
}

Optional<unsigned int> const& Base::hrsitFigure() const noexcept {
    return figures_ ? figures_->hrsit : None();
}

Optional<unsigned int> const& Base::vo2maxFigure() const noexcept {
    return figures_ ? figures_->vo2max : None();
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
