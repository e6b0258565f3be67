// Tools::defaultFace: the face that stands for product settings holding
// none, wherever a face value must be read.
#pragma once

namespace Orvo {
namespace Product {
class Face;
}
} // namespace Orvo

namespace Tools {

// Made on first use and kept until the program ends.
const Orvo::Product::Face& defaultFace();

} // namespace Tools
