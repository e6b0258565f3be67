// Linux single instances behind Orvo::System::Singleton: an flock on a lock
// file named "Orvo - <name>" in the machine-wide lock folder (ORVO_LOCK_ROOT,
// default /run/lock) keeps other processes out; a table of the process's own
// claims lets the claiming thread claim again and turns other threads away,
// as an flock cannot tell the threads of one process apart.
#include "liborvo/system/singleton/singleton.h"

#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/platform_linux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace Orvo {
namespace System {

namespace {

struct Claim {
    std::thread::id owner;
    int file;
    unsigned int count;
};

struct Claims {
    std::mutex lock;
    std::map<std::string, Claim> byPath;
};

// Never destroyed: a singleton may be released while statics are destroyed.
Claims& claims() {
    static Claims* all = new Claims;
    return *all;
}

// The name becomes part of a file name, so nothing in it may lead elsewhere.
bool singletonAcceptable(std::u16string const& name) {
    return name.find_first_of(u"/\\", 0) == std::u16string::npos &&
           name.find(u'\0') == std::u16string::npos && name.find(u"..") == std::u16string::npos;
}

std::string lockPath(std::u16string const& name) {
    char const* root = std::getenv("ORVO_LOCK_ROOT");
    std::string folder = root && *root ? root : "/run/lock";
    return folder + "/Orvo - " + Linux::Utf8(name);
}

} // namespace

class Singleton::Platform {
public:
    explicit Platform(std::u16string const& name) : name(name), path(lockPath(name)) {
        if (!singletonAcceptable(name))
            throw ::Orvo::Exception::Argument<std::u16string>(name);
        Claims& all = claims();
        std::lock_guard<std::mutex> hold(all.lock);
        auto found = all.byPath.find(path);
        if (found != all.byPath.end()) {
            if (found->second.owner != std::this_thread::get_id())
                throw Busy();
            found->second.count++;
            return;
        }
        int file = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0) {
            if (errno == EACCES)
                throw Inaccessible();
            Linux::Fail(errno);
        }
        int result;
        do
            result = ::flock(file, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            int error = errno;
            ::close(file);
            if (error == EWOULDBLOCK)
                throw Busy();
            Linux::Fail(error);
        }
        all.byPath.emplace(path, Claim{std::this_thread::get_id(), file, 1});
    }

    ~Platform() {
        Claims& all = claims();
        std::lock_guard<std::mutex> hold(all.lock);
        auto found = all.byPath.find(path);
        if (found != all.byPath.end() && --found->second.count == 0) {
            // Closing the file ends the lock; the file stays, so that a
            // claim racing with this one always locks the same file.
            ::close(found->second.file);
            all.byPath.erase(found);
        }
    }

    std::atomic<std::int32_t> references{1};
    std::u16string const name;
    std::string const path;
};

Singleton::Singleton(std::u16string const& name) : platform_(new Platform(name)) {}
Singleton::Singleton(Singleton const& other) = default;
Singleton& Singleton::operator=(Singleton const& other) = default;
Singleton::~Singleton() = default;

std::u16string const& Singleton::name() const {
    return platform_->name;
}

} // namespace System
} // namespace Orvo
