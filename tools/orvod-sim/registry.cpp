// The "Port" value of the device service in the file-backed registry store.
#include "tools/orvod-sim/registry.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace orvodsim {

namespace {

char const kKey[] = "HKEY_LOCAL_MACHINE/SOFTWARE/Orvo Labs/Orvo Daemon/Volatile";
constexpr std::uint32_t kQword = 11;

// Reads errno at the moment it is called, so a caller that does cleanup first must save errno and
// put it back.
[[noreturn]] void fail(std::string const& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Creates every missing folder of `path`. The store is writable by its owner
// only; the library of another user must still be able to read the port.
void makeFolders(std::string const& path) {
    // Starts at 1 so that the leading slash gives no empty name, and runs to the length itself so
    // that the last folder is made too: "/a/b" yields "/a", then "/a/b".
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string const folder = path.substr(0, at);
        if (::mkdir(folder.c_str(), 0755) == 0) {
            // The umask may trim the mode given to mkdir; chmod sets it exactly. Folders that
            // already exist keep their mode.
            if (::chmod(folder.c_str(), 0755) != 0)
                fail("chmod " + folder);
        } else if (errno != EEXIST) {
            fail("mkdir " + folder);
        }
    }
}

// A write may take only part of the data, so this goes on from where it stopped and retries when a
// signal interrupts it.
void writeAll(int fd, unsigned char const* data, std::size_t size) {
    while (size > 0) {
        ssize_t const n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace

std::string registryRoot(std::string const& root) {
    if (!root.empty())
        return root;
    // A variable that is set but empty counts as unset.
    if (char const* env = std::getenv("ORVO_REGISTRY_ROOT"); env && *env)
        return env;
    return "/var/lib/orvo/registry";
}

std::string portPath(std::string const& root) {
    return root + "/" + kKey + "/Port";
}

void writePort(std::string const& root, std::uint64_t port) {
    std::string const folder = root + "/" + kKey;
    makeFolders(folder);

    // Type first, then the value, low bytes first: port 8080 (0x1F90) becomes 0B 00 00 00 90 1F
    // and six zeros.
    unsigned char data[12];
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<unsigned char>(kQword >> (8 * i));
    for (int i = 0; i < 8; ++i)
        data[4 + i] = static_cast<unsigned char>(port >> (8 * i));

    // Made in the target's own folder because a rename is atomic only within one file system.
    // mkstemp fills in the X's in place, hence the writable, zero-ended copy.
    std::string temporary = folder + "/.Port.XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int const fd = ::mkstemp(name.data());
    if (fd < 0)
        fail("mkstemp in " + folder);
    temporary = name.data();
    try {
        // mkstemp creates the file for its owner alone; other users must be able to read the port.
        if (::fchmod(fd, 0644) != 0)
            fail("fchmod " + temporary);
        writeAll(fd, data, sizeof data);
        // Flushed before the rename, so that a crash cannot leave the final name on unwritten
        // data.
        if (::fsync(fd) != 0)
            fail("fsync " + temporary);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        // unlink may change errno, and fail must report the error of close.
        int const error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        fail("close " + temporary);
    }
    if (::rename(temporary.c_str(), portPath(root).c_str()) != 0) {
        int const error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        fail("rename to " + portPath(root));
    }
}

} // namespace orvodsim
