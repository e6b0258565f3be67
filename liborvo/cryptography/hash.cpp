// The out-of-line destructor that anchors the digest interface in the
// library.
#include "liborvo/cryptography/hash.h"

namespace Orvo {
namespace Cryptography {

Hash::~Hash() {}

} // namespace Cryptography
} // namespace Orvo
