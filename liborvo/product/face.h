// Orvo::Product::Face: the watch face of a training computer: what it shows
// besides the time, and the optional items it has, each switched on or off.
// Which items a face has is the model's; assignment keeps to them.
#pragma once

#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <map>
#include <set>

namespace Orvo {
namespace Product {

class ORVO_EXPORT Face {
public:
    // The device's own face byte. 1 and 2 have no name here; a model that
    // stores them passes them through.
    enum Mode : std::uint32_t { ShowDate = 0, ShowLogo = 3, ShowLabel = 4, ShowUserName = 5 };
    enum Component : std::uint32_t { Consumption = 0 };

    using Components = std::map<Component, bool>;

    // Mode 0 with no modes allowed, no components.
    Face();
    explicit Face(Enum<Mode> const& mode);
    Face(Enum<Mode> const& mode, Components const& components);
    // Every component of the set, switched off.
    Face(Enum<Mode> const& mode, std::set<Component> const& components);
    Face(Face const& other);
    ~Face();

    Enum<Mode> const& mode() const noexcept { return mode_; }
    Components const& components() const noexcept { return components_; }
    // Exception::Argument<Mode &> caused by Exception::NotFound<Mode>.
    void mode(Mode const& mode);

    bool present(Component component) const;
    // A component the face lacks is refused with
    // Exception::NotFound<Component>; `set` then adds nothing.
    bool active(Component component) const;
    void set(Component component, bool active);

    // The mode values and the components with their flags; the allowed
    // modes play no part.
    bool operator==(Face const& other) const;
    bool operator!=(Face const& other) const;

    // All or nothing: the mode, within this face's own modes; then, as
    // every component of `other` must be one this face has
    // (Exception::NotFound<Component> for the first it lacks), the
    // components become a copy of the other's (any only this face had are
    // dropped). A refusal puts both back and is thrown as
    // Exception::Argument<Face &> over `other`.
    Face& operator=(Face const& other);

private:
    Components::iterator find(Component component);

    Enum<Mode> mode_;
    Components components_;
};

} // namespace Product

#define ORVO_PRODUCT_FACE_INSTANCES(Extern)                                                        \
    Extern template class Optional<Product::Face>;                                                 \
    Extern template class Exception::NotFound<Product::Face::Mode>;                                \
    Extern template class Exception::NotFound<Product::Face::Component>;                           \
    Extern template class Exception::Argument<Product::Face::Mode&>;                               \
    Extern template class Exception::Argument<Enum<Product::Face::Mode>&>;                         \
    Extern template class Exception::Argument<Product::Face&>;                                     \
    Extern template class Exception::Argument<Optional<Product::Face>&>;

ORVO_PRODUCT_FACE_INSTANCES(extern)

} // namespace Orvo
