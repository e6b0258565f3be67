// The out-of-line destructor that anchors the character sets' common face
// in the library.
#include "liborvo/text/encoding.h"

namespace Orvo {
namespace Text {

Encoding::~Encoding() {}

} // namespace Text
} // namespace Orvo
