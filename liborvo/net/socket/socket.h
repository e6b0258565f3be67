// Orvo::Net::Socket: the handle of one system socket, shared by copies. The
// socket is closed when the last handle that shares it goes. Handles compare
// by the socket they share.
#pragma once

#include "liborvo/system/export.h"

#include <functional>

namespace Orvo {
namespace Net {

class ORVO_EXPORT Socket {
public:
    class Platform;

    Socket() noexcept : platform_(nullptr) {}
    Socket(Socket const& other) noexcept;
    Socket& operator=(Socket const& other) noexcept;
    virtual ~Socket();

    bool operator==(Socket const& other) const noexcept { return platform_ == other.platform_; }
    bool operator!=(Socket const& other) const noexcept { return platform_ != other.platform_; }
    bool operator<(Socket const& other) const noexcept { return less(platform_, other.platform_); }
    bool operator<=(Socket const& other) const noexcept {
        return !less(other.platform_, platform_);
    }
    bool operator>(Socket const& other) const noexcept { return less(other.platform_, platform_); }
    bool operator>=(Socket const& other) const noexcept {
        return !less(platform_, other.platform_);
    }

protected:
    // Takes over a new platform object; only for a handle that has none.
    void adopt(Platform* platform) noexcept { platform_ = platform; }
    Platform* platform() const noexcept { return platform_; }

private:
    static bool less(Platform const* a, Platform const* b) noexcept {
        return std::less<Platform const*>()(a, b);
    }
    void release() noexcept;

    Platform* platform_;
};

} // namespace Net
} // namespace Orvo
