// Out-of-line parts of the file-system resources and of the file exception,
// so their type information and virtual tables live in the library.
#include "liborvo/io/file.h"

namespace Orvo {
namespace IO {

File::~File() {}

Entry::~Entry() {}

Directory::~Directory() {}

Exception<void>::~Exception() {}

char const* Exception<void>::name() const noexcept {
    return Demangle(typeid(*this));
}

::Orvo::Exception::Abstract* Exception<void>::clone() const {
    return cause() ? new Exception(*cause()) : new Exception();
}

} // namespace IO
} // namespace Orvo
