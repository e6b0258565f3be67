// The watch face's component operations and all-or-nothing assignment.
#include "liborvo/product/face.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Product {

// Keeps a mode and a map of on/off items whose keys say which items the face has. Reading,
// switching and assignment look items up through find, which throws for one the face lacks, so
// none of them adds an item.
Face::Face() : mode_(), components_() {}

Face::Face(Enum<Mode> const& mode) : mode_(mode), components_() {}

Face::Face(Enum<Mode> const& mode, Components const& components)
    : mode_(mode), components_(components) {}

Face::Face(Enum<Mode> const& mode, std::set<Component> const& components)
    : mode_(mode), components_() {
    for (Component const component : components)
        components_.emplace(component, false);
}

Face::Face(Face const& other) = default;

Face::~Face() {}

void Face::mode(Mode const& mode) {
    mode_ = mode;
}

Face::Components::iterator Face::find(Component component) {
    auto const found = components_.find(component);
    if (found == components_.end())
        throw Exception::NotFound<Component>(component);
    return found;
}

bool Face::present(Component component) const {
    return components_.count(component) != 0;
}

// find returns a mutable iterator and so isn't const; the cast is used only to read the flag.
bool Face::active(Component component) const {
    return const_cast<Face*>(this)->find(component)->second;
}

void Face::set(Component component, bool active) {
    // operator[] would insert a missing item instead of refusing it.
    find(component)->second = active;
}

bool Face::operator==(Face const& other) const {
    return mode_.value() == other.mode_.value() && components_ == other.components_;
}

bool Face::operator!=(Face const& other) const {
    return !(*this == other);
}

Face& Face::operator=(Face const& other) {
    if (this == &other)
        return *this;
    Enum<Mode> const mode(mode_);
    Detail::AssignOrRestore(
        other,
        [&] {
            mode_ = other.mode_;
            // Checks every key before the map is replaced: a refusal here comes while components_
            // is still untouched, so the mode is all there is to put back.
            for (auto const& component : other.components_)
                find(component.first);
            // An empty map passes the check and leaves the face without items, so a later set of
            // Consumption throws.
            components_ = other.components_;
        },
        [&] { Detail::Restore(mode_, mode); });
    return *this;
}

} // namespace Product

ORVO_PRODUCT_FACE_INSTANCES()

} // namespace Orvo
