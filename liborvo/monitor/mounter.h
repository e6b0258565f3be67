// The application's entry to the device service: derive from it, implement
// the nine notifications, construct it (which connects to the service on
// this machine), `startup` the link, pair with or authenticate to units,
// `shutdown`, destroy.
//
// A Mounter cannot be copied.
//
// Rule for every class that implements the notifications: its destructor
// stops the link before anything else, with `close()` (or `shutdown`). The
// notifications run on the link's threads and use the derived object; one
// may be under way when destruction begins, and only stopping the link
// waits for it. The Mounter's own destructor comes too late for that: by
// then the derived members are gone. (It still stops a link left running,
// and from then on no notification reaches the object.)
//
// Links still running when the process exits are shut down before the
// library's static objects go. A Mounter must not be shut down, closed or
// destroyed from inside one of its own notifications: the link would wait
// for the very thread that asks.
#pragma once

#include "liborvo/connection/abstract.h"
#include "liborvo/monitor/notifications.h"
#include "liborvo/net/tcp.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvo {
namespace Monitor {

class ORVO_EXPORT Mounter : public Notifications {
public:
    // Connects to 127.0.0.1 at the port the service publishes: the low 16
    // bits of the QWORD value "Port" under HKEY_LOCAL_MACHINE\SOFTWARE\Orvo
    // Labs\Orvo Daemon\Volatile. A missing key or value, or a value of
    // another registry type, throws Orvo::System::Unsupported; what
    // connecting throws (Orvo::Net::Refused when nobody listens) passes on.
    Mounter();
    // Connects to a service at `service`.
    explicit Mounter(::Orvo::Net::IP::Endpoint const& service);
    Mounter(Mounter const&) = delete;
    Mounter& operator=(Mounter const&) = delete;
    ~Mounter() override;

    // Runs the link; true when both of its threads run. A second startup
    // throws Orvo::Connection::Connected and leaves the running link alone;
    // a service that speaks another protocol version gives
    // Orvo::Connection::Incompatible (caused by Orvo::System::Canceled).
    bool startup();
    // Stops the link, waits for its threads (the application has heard the
    // end of everything it was told about by then) and gives the link's
    // result. Without a link, or when the link had already ended by itself,
    // throws Orvo::Connection::Disconnected.
    int shutdown();
    // Stops the link if one runs, as `shutdown` does but without throwing:
    // the notifications of the link's end still reach this object, and
    // when close returns no notification runs or will. Does nothing
    // without a link. What a derived destructor calls first.
    void close() noexcept;
    // The running link; Orvo::Connection::Disconnected without one.
    ::Orvo::Connection::Abstract& connection() const;

    // Pairs with (a code and an empty password) or authenticates to (an
    // empty code and the kept password) the unit at `address` on channel
    // `session`. True when the service accepts: `password` then holds the
    // text the service returned. False when it refuses (or returns a text
    // that is not UTF-8), with `password` unchanged. Waits, without limit,
    // for the answer or the end of the link. Throws
    // Orvo::Exception::Argument<void> at the position of a refused argument
    // (an empty address, texts longer than the link can carry, an answer
    // about another session or address), Orvo::Connection::Disconnected
    // without a link and the Orvo::Connection exception of the link's
    // failure otherwise.
    bool authenticate(std::uint64_t session, std::vector<unsigned char> const& address,
                      std::u16string const& code, std::u16string& password);

private:
    class Relay;

    ::Orvo::Net::TCP::Client client_;
    // Hands the link's notifications to this object until it is destroyed.
    std::unique_ptr<Relay> relay_;
    // Set while a link runs; the Mounter owns it. Guarded by mutex_, so that
    // an authentication on another thread never reaches a deleted link.
    ::Orvo::Connection::Abstract* connection_;
    mutable std::mutex mutex_;
};

} // namespace Monitor
} // namespace Orvo
