// The Mounter: finding and connecting to the device service, running and
// stopping its link, pairing requests, and the guards that keep link
// threads from calling a Mounter that is gone or a library that is being
// unloaded.
#include "liborvo/monitor/mounter.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/gannet/authentication.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/system/configuration/configuration.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/text/text.h"

#include <condition_variable>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

namespace Orvo {
namespace Monitor {

namespace {

namespace Status = ::Orvo::Gannet::Status;
namespace Failure = ::Orvo::Connection;
using ::Orvo::Exception::Argument;

// The longest address, code or password an Authenticate frame can carry.
constexpr std::size_t LongestField = 0xFFFF;

unsigned short Port() {
    ::Orvo::System::Configuration const port(::Orvo::System::Configuration::Read,
                                             ::Orvo::System::Configuration::Volatile, u"Orvo Labs",
                                             u"Orvo Daemon", u"Port");
    auto const& value = port.natural();
    if (!value.valid())
        throw ::Orvo::System::Unsupported();
    return static_cast<unsigned short>(*value & 0xFFFF);
}

// A text longer than a frame can say, refused at the argument's position.
void Fits(std::size_t length, unsigned int position) {
    if (length > LongestField)
        throw Argument<void>(
            position, ::Orvo::Exception::OutOfRange<unsigned int>(
                          static_cast<unsigned int>(std::min<std::size_t>(length, 0xFFFFFFFFu)),
                          Limit<unsigned int>(0, LongestField + 1)));
}

std::string Utf8(std::u16string const& text, unsigned int position) {
    std::string narrow;
    try {
        ::Orvo::Text::Transform(text, narrow);
    } catch (::Orvo::Exception::Abstract const& e) {
        throw Argument<void>(position, e);
    }
    Fits(narrow.size(), position);
    return narrow;
}

// The Mounters whose link runs. At process exit their links are shut down
// before static objects are destroyed, since the link threads use them.
// Never destroyed itself, so the exit handler always finds it.
class Running {
public:
    static Running& Links() {
        static Running* const links = new Running;
        return *links;
    }

    void add(Mounter* mounter) {
        std::lock_guard<std::mutex> hold(mutex_);
        mounters_.insert(mounter);
        // Registered after the first startup, so it runs before the
        // destructors of every static object built until then (the
        // library's among them).
        if (!registered_)
            registered_ = std::atexit(&Running::Exit) == 0;
    }

    void remove(Mounter* mounter) {
        std::lock_guard<std::mutex> hold(mutex_);
        mounters_.erase(mounter);
    }

private:
    static void Exit() {
        Running& links = Links();
        for (;;) {
            Mounter* mounter;
            {
                std::lock_guard<std::mutex> hold(links.mutex_);
                if (links.mounters_.empty())
                    return;
                mounter = *links.mounters_.begin();
                links.mounters_.erase(links.mounters_.begin());
            }
            try {
                mounter->shutdown();
            } catch (...) {
                // The link has ended either way.
            }
        }
    }

    std::mutex mutex_;
    std::set<Mounter*> mounters_;
    bool registered_ = false;
};

} // namespace

// What the link notifies: the Mounter, until the Mounter closes the relay on
// its way out. Closing waits for the notifications under way.
class Mounter::Relay : public Notifications {
public:
    explicit Relay(Mounter& mounter) : mounter_(&mounter) {}

    void close() {
        std::unique_lock<std::mutex> hold(mutex_);
        mounter_ = nullptr;
        // A notification on this very thread is the caller's own.
        auto const self = busy_.count(std::this_thread::get_id());
        idle_.wait(hold, [&] { return busy_.size() == self; });
    }

    void available(Channel const* channel) override { pass(&Notifications::available, channel); }
    void unavailable(Channel const* channel) override {
        pass(&Notifications::unavailable, channel);
    }
    void appeared(Description const* description) override {
        pass(&Notifications::appeared, description);
    }
    void reappeared(Description const* description) override {
        pass(&Notifications::reappeared, description);
    }
    void disappeared(Description const* description) override {
        pass(&Notifications::disappeared, description);
    }
    void connected(Abstract* monitor) override { pass(&Notifications::connected, monitor); }
    void disconnected(Abstract* monitor) override { pass(&Notifications::disconnected, monitor); }
    void offline(Abstract* monitor) override { pass(&Notifications::offline, monitor); }
    void online(Abstract* monitor) override { pass(&Notifications::online, monitor); }

private:
    template <typename Argument>
    void pass(void (Notifications::*notification)(Argument*), Argument* argument) {
        Mounter* mounter;
        std::multiset<std::thread::id>::iterator mine;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            mounter = mounter_;
            if (!mounter)
                return;
            mine = busy_.insert(std::this_thread::get_id());
        }
        struct Done {
            Relay& relay;
            std::multiset<std::thread::id>::iterator mine;
            ~Done() {
                std::lock_guard<std::mutex> hold(relay.mutex_);
                relay.busy_.erase(mine);
                relay.idle_.notify_all();
            }
        } const done{*this, mine};
        (mounter->*notification)(argument);
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    Mounter* mounter_;
    std::multiset<std::thread::id> busy_;
};

Mounter::Mounter() : Mounter(::Orvo::Net::IP::V4::Endpoint(::Orvo::Gannet::Loopback(), Port())) {}

Mounter::Mounter(::Orvo::Net::IP::Endpoint const& service)
    : client_(service), relay_(std::make_unique<Relay>(*this)), connection_(nullptr) {
    client_.connect();
}

Mounter::~Mounter() {
    // A derived class that kept the rule has closed already; for one that
    // did not, its part is gone and must not be called any more.
    relay_->close();
    close();
}

void Mounter::close() noexcept {
    try {
        shutdown();
    } catch (...) {
        // No link, or one that had ended by itself: nothing runs any more.
    }
}

bool Mounter::startup() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (connection_)
        throw Failure::Connected();
    auto link = std::make_unique<::Orvo::Gannet::Connection>(*relay_, client_);
    try {
        link->start();
    } catch (::Orvo::System::Canceled const& e) {
        throw Failure::Incompatible(e);
    }
    connection_ = link.release();
    Running::Links().add(this);
    return connection_->transceiving();
}

int Mounter::shutdown() {
    std::unique_ptr<::Orvo::Gannet::Connection> link;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!connection_)
            throw Failure::Disconnected();
        auto* const gannet = dynamic_cast<::Orvo::Gannet::Connection*>(connection_);
        if (!gannet)
            return 1;
        connection_ = nullptr;
        link.reset(gannet);
    }
    Running::Links().remove(this);
    // The receiving side goes first: its end fails what is pending as shut
    // down and then stops the transmitting side itself. Stopping the
    // transmitting side first would let the service see our end and close
    // the link under the receiving thread, which then reports a lag instead.
    // Either side may thus have ended by the time it is asked: that is this
    // shutdown's own doing when both ran at its start, and only otherwise
    // the link's end before the shutdown.
    bool const running = link->transceiving();
    try {
        for (auto side : {::Orvo::Net::Receiving, ::Orvo::Net::Transmitting}) {
            try {
                link->exit(side);
            } catch (::Orvo::System::Done const&) {
                if (!running)
                    throw;
            }
        }
        link->join();
        return link->result();
    } catch (::Orvo::System::Done const& e) {
        throw Failure::Disconnected(e);
    }
}

::Orvo::Connection::Abstract& Mounter::connection() const {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!connection_)
        throw Failure::Disconnected();
    return *connection_;
}

bool Mounter::authenticate(std::uint64_t session, std::vector<unsigned char> const& address,
                           std::u16string const& code, std::u16string& password) {
    if (address.empty())
        throw Argument<void>(
            1, ::Orvo::Exception::OutOfRange<unsigned int>(0, Limit<unsigned int>(1, 0xFFFFFFFFu)));
    Fits(address.size(), 1);
    std::string const code8 = Utf8(code, 2);
    std::string const password8 = Utf8(password, 3);

    ::Orvo::Gannet::Authentication authentication(session, address, password8, code8);
    std::u16string returned;
    try {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            auto* const link = dynamic_cast<::Orvo::Gannet::Connection*>(connection_);
            if (!link)
                throw Failure::Disconnected();
            // Registered (or failed) before the link can be shut down, so
            // the end of the link answers it.
            link->authenticate(authentication);
        }
        authentication.wait();
        try {
            ::Orvo::Text::Transform(authentication.password(), returned);
        } catch (Argument<std::string> const&) {
            return false;
        }
    } catch (::Orvo::System::Canceled const& e) {
        switch (std::uint32_t const status = authentication.status()) {
        case Status::Session:
            throw Argument<void>(0, ::Orvo::Exception::NotFound<unsigned long long>(session, e));
        case Status::Key:
            throw Argument<void>(
                1, ::Orvo::Exception::NotFound<std::vector<unsigned char>>(address, e));
        case Status::Unechoed:
            throw Failure::Denied(e);
        case Status::Refused:
            return false;
        case Status::Unhandled:
        case Status::Closed:
        case Status::Gone:
        case Status::Locked:
        case Status::ReceiveLag:
        case Status::TransmitLag:
        case Status::ReceiveReset:
        case Status::TransmitReset:
            Failure::Raise(status, e);
        default:
            // Never queued, or a status no authentication is given.
            throw Failure::Exception(e);
        }
    } catch (::Orvo::System::Exception const& e) {
        throw Failure::Exception(e);
    }
    password = returned;
    return true;
}

} // namespace Monitor
} // namespace Orvo
