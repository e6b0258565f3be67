#include "corvid/settings/logo/defaultface.h"

#include "liborvo/product/face.h"

namespace Tools {

const Orvo::Product::Face& defaultFace() {
    // Never destroyed: settings threads may still read it at exit.
    static const Orvo::Product::Face* const face = new Orvo::Product::Face();
    return *face;
}

} // namespace Tools
