// Linux side of the file-system resources: the path separator, and the
// look-up of a file name, which reads the name as a pattern of its last
// component ("*" and "?" match as in a directory search) and finds files
// and directories alike.
#include "liborvo/io/file.h"

#include "liborvo/system/platform_linux.h"

#include <glob.h>
#include <sys/stat.h>

namespace Orvo {
namespace IO {

namespace {

// The pattern for glob(3) that matches what a directory search of `path`
// matches: wildcards count in the last component only, and brackets and
// backslashes are plain characters everywhere.
std::string pattern(std::string const& path, std::size_t last) {
    std::string out;
    out.reserve(path.size() * 2);
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        bool wildcard = c == '*' || c == '?';
        if (c == '[' || c == ']' || c == '\\' || (wildcard && i < last))
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

bool File::exists() const {
    std::string path = System::Linux::Utf8(name_);
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    std::size_t slash = path.rfind('/');
    std::size_t last = slash == std::string::npos ? 0 : slash + 1;
    if (path.find_first_of("*?", last) == std::string::npos) {
        struct stat status;
        return ::lstat(path.c_str(), &status) == 0;
    }
    // With GLOB_PERIOD a wildcard also matches names that begin with a full
    // stop, "." and ".." included, so "folder/*" finds something whenever the
    // folder exists, empty or not, as a directory search does.
    glob_t found = {};
    int result = ::glob(pattern(path, last).c_str(), GLOB_PERIOD | GLOB_NOSORT, nullptr, &found);
    ::globfree(&found);
    return result == 0;
}

unsigned short Directory::Separator() noexcept {
    return '/';
}

unsigned short Directory::UnicodeSeparator() noexcept {
    return '/';
}

char Directory::AsciiSeparator() noexcept {
    return '/';
}

} // namespace IO
} // namespace Orvo
