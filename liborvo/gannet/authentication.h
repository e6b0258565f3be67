// One pairing or authentication request to the device service: what it
// sends (the unit's channel session and address, a code the service must
// echo, a password), the caller's wait for the answer, and the outcome (the
// password the service returned, or the status the link failed it with).
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Gannet {

class ORVO_EXPORT Authentication {
public:
    // Texts are UTF-8.
    Authentication(std::uint64_t session, std::vector<unsigned char> const& address,
                   std::string const& password, std::string const& code);
    Authentication(Authentication const&) = delete;
    Authentication& operator=(Authentication const&) = delete;
    virtual ~Authentication();

    // Called by the connection under the lock of its pending
    // authentications: the id the service echoes, and the frame payload
    // (address, code, password). Starts the clock.
    Bytes prepare(std::uint64_t id);
    // Gives the request up with `status`; the waiter sees Canceled.
    void fail(std::uint32_t status);
    // Accepted: the service's text replaces the password.
    void succeed(std::string const& password);

    // Waits without limit for the answer. Throws Orvo::System::Canceled
    // when the request is or gets failed (status() says why).
    void wait();

    std::uint32_t status() const noexcept { return status_; }
    std::uint64_t session() const noexcept { return session_; }
    std::vector<unsigned char> const& address() const noexcept { return address_; }
    std::string const& code() const noexcept { return code_; }
    // The password sent, or after success the one returned. Read after the
    // wait.
    std::string const& password() const noexcept { return password_; }
    std::uint64_t id() const noexcept { return id_; }
    // Milliseconds from prepare to the answer; 0 before.
    long long elapsed() const;

private:
    void stop(); // sets elapsed_ from queued_; mutex_ held

    std::uint64_t session_;
    std::vector<unsigned char> address_;
    std::string password_;
    std::string code_;
    ::Orvo::System::Synced<> mutex_;
    std::atomic<std::uint32_t> status_;
    ::Orvo::System::Event done_;
    Bytes payload_;
    long long queued_;
    long long elapsed_;
    std::uint64_t id_;
};

} // namespace Gannet
} // namespace Orvo
