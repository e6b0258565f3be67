// Out-of-line parts of the file-system resources, so their type information
// and virtual tables live in the library.
#include "liborvo/io/file.h"

namespace Orvo {
namespace IO {

File::~File() {}

Entry::~Entry() {}

Directory::~Directory() {}

} // namespace IO
} // namespace Orvo
