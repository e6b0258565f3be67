// The mounter of the C interface: a Mounter whose notifications call the
// client's C functions, and the entries that create and delete it.
#include "liborvo/capi/guard.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/net/address.h"

#include <new>

namespace {

// The client's handle is a pointer to this class turned into void*, and OrvoDeleteMonitorMounter
// casts back to exactly this class. Handing out a base pointer instead would break that pair.
class CAPIMounter final : public ::Orvo::Monitor::Mounter {
public:
    // The create entries fill this by position. Several neighbours share a type, so swapping two
    // fields here without swapping them there still compiles and calls the wrong function or
    // passes the wrong user pointer.
    struct Callbacks {
        OrvoMonitorCallback connected;
        OrvoMonitorCallback disconnected;
        OrvoChannelCallback available;
        OrvoChannelCallback unavailable;
        OrvoDescriptionCallback appeared;
        OrvoDescriptionCallback reappeared;
        OrvoDescriptionCallback disappeared;
        // The user pointers are handed back unread, as the last argument of their callback. What
        // they point to must stay alive until the mounter is deleted.
        void* connectedUser;
        void* disconnectedUser;
        void* availableUser;
        void* unavailableUser;
        void* appearedUser;
        void* reappearedUser;
        void* disappearedUser;
    };

    // Neither constructor starts the link; that is left to StartedMounter.
    explicit CAPIMounter(Callbacks const& callbacks) : calls_(callbacks) {}
    CAPIMounter(::Orvo::Net::IP::Endpoint const& service, Callbacks const& callbacks)
        : Mounter(service), calls_(callbacks) {}
    // A notification may be running on a link thread: stop the link while
    // the callbacks are still here.
    ~CAPIMounter() override { close(); }

    // A callback left null is skipped, here and in the notifications below, so a client registers
    // just those it wants.
    void available(::Orvo::Monitor::Channel const* channel) override {
        if (calls_.available)
            calls_.available(channel, calls_.availableUser);
    }
    void unavailable(::Orvo::Monitor::Channel const* channel) override {
        if (calls_.unavailable)
            calls_.unavailable(channel, calls_.unavailableUser);
    }
    void appeared(::Orvo::Monitor::Description const* description) override {
        if (calls_.appeared)
            calls_.appeared(description, calls_.appearedUser);
    }
    void reappeared(::Orvo::Monitor::Description const* description) override {
        if (calls_.reappeared)
            calls_.reappeared(description, calls_.reappearedUser);
    }
    void disappeared(::Orvo::Monitor::Description const* description) override {
        if (calls_.disappeared)
            calls_.disappeared(description, calls_.disappearedUser);
    }
    // The handle is the Abstract the monitor entries cast from.
    void connected(::Orvo::Monitor::Abstract* monitor) override {
        if (calls_.connected)
            calls_.connected(monitor, calls_.connectedUser);
    }
    void disconnected(::Orvo::Monitor::Abstract* monitor) override {
        if (calls_.disconnected)
            calls_.disconnected(monitor, calls_.disconnectedUser);
    }
    // A C client follows a unit by connected and disconnected alone.
    void offline(::Orvo::Monitor::Abstract*) override {}
    void online(::Orvo::Monitor::Abstract*) override {}

private:
    // Held by value because the create entries build theirs on the stack, gone once they return.
    // Being const, it can be read from a link thread without a lock.
    Callbacks const calls_;
};

// Starts a constructed mounter and hands it to the client, or deletes it.
void* StartedMounter(CAPIMounter* mounter) {
    // Starting is kept out of the constructor: a notification arriving during construction would
    // not yet reach the overrides of this class.
    try {
        // A link that did not start would leave the client a handle that
        // never reports anything.
        if (!mounter->startup()) {
            // Delete first, then store the code, so that nothing done while tearing down can
            // replace the error the client reads.
            delete mounter;
            return ::Orvo::CAPI::Fail<void*>(4000, nullptr);
        }
        // The link is already running, so a callback may reach the client before it has stored
        // this handle.
        return mounter;
    } catch (...) {
        // CurrentCode needs the exception still being handled, so it is read before the delete and
        // stored after it.
        std::uint16_t const code =
            ::Orvo::CAPI::CurrentCode(::Orvo::CAPI::WithNet | ::Orvo::CAPI::WithSystem);
        delete mounter;
        return ::Orvo::CAPI::Fail<void*>(code, nullptr);
    }
}

} // namespace

extern "C" {

// Gives a running mounter, or null with the reason in the last error. No callback is required. The
// client owns the handle and ends it with OrvoDeleteMonitorMounter.
void* OrvoCreateMonitorMounter(OrvoMonitorCallback connected, OrvoMonitorCallback disconnected,
                               OrvoChannelCallback available, OrvoChannelCallback unavailable,
                               OrvoDescriptionCallback appeared, OrvoDescriptionCallback reappeared,
                               OrvoDescriptionCallback disappeared, void* connectedUser,
                               void* disconnectedUser, void* availableUser, void* unavailableUser,
                               void* appearedUser, void* reappearedUser, void* disappearedUser) {
    CAPIMounter::Callbacks const calls{connected,     disconnected,     available,
                                       unavailable,   appeared,         reappeared,
                                       disappeared,   connectedUser,    disconnectedUser,
                                       availableUser, unavailableUser,  appearedUser,
                                       reappearedUser, disappearedUser};
    CAPIMounter* mounter = nullptr;
    // This guards construction alone. If the constructor throws, `new` releases the memory itself
    // and there is nothing to delete; StartedMounter handles its own failures.
    try {
        mounter = new CAPIMounter(calls);
    } catch (...) {
        return ::Orvo::CAPI::Fail<void*>(
            ::Orvo::CAPI::CurrentCode(::Orvo::CAPI::WithNet | ::Orvo::CAPI::WithSystem), nullptr);
    }
    return StartedMounter(mounter);
}

// As OrvoCreateMonitorMounter, but for a service at a given IPv4 address and port. Both numbers
// are passed on as received, with no byte swapping here.
void* OrvoCreateMonitorMounterTo(uint32_t address, uint16_t port, OrvoMonitorCallback connected,
                                 OrvoMonitorCallback disconnected, OrvoChannelCallback available,
                                 OrvoChannelCallback unavailable, OrvoDescriptionCallback appeared,
                                 OrvoDescriptionCallback reappeared,
                                 OrvoDescriptionCallback disappeared, void* connectedUser,
                                 void* disconnectedUser, void* availableUser,
                                 void* unavailableUser, void* appearedUser, void* reappearedUser,
                                 void* disappearedUser) {
    CAPIMounter::Callbacks const calls{connected,     disconnected,     available,
                                       unavailable,   appeared,         reappeared,
                                       disappeared,   connectedUser,    disconnectedUser,
                                       availableUser, unavailableUser,  appearedUser,
                                       reappearedUser, disappearedUser};
    CAPIMounter* mounter = nullptr;
    try {
        ::Orvo::Net::IP::V4::Endpoint const service(::Orvo::Net::IP::V4::Address(address), port);
        mounter = new CAPIMounter(service, calls);
    } catch (...) {
        return ::Orvo::CAPI::Fail<void*>(
            ::Orvo::CAPI::CurrentCode(::Orvo::CAPI::WithNet | ::Orvo::CAPI::WithSystem), nullptr);
    }
    return StartedMounter(mounter);
}

// Returns 0 for a clean stop and 1 otherwise. A null handle gives 1 with code 1 stored.
int32_t OrvoDeleteMonitorMounter(void* handle) {
    if (!handle)
        return ::Orvo::CAPI::Fail<int32_t>(::Orvo::CAPI::NullOrRefused, 1);
    auto* const mounter = static_cast<CAPIMounter*>(handle);
    int32_t result = 1;
    try {
        // Any nonzero result of shutdown() is folded into 1, and this path stores no code of its
        // own.
        result = mounter->shutdown() == 0 ? 0 : 1;
    } catch (...) {
        // Network exceptions are not among the families named here, so one would be stored as
        // 65535.
        OrvoSetLastError(::Orvo::CAPI::CurrentCode(::Orvo::CAPI::WithSystem));
        result = 1;
    }
    // Runs after a failed shutdown too, so the handle is dead whatever the result, and a return of
    // 1 must not be answered with a second call.
    delete mounter;
    return result;
}

} // extern "C"
