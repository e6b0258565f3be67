// The device-service simulator: the server thread that accepts one client at
// a time and reads its frames, the per-connection writer that sends queued
// frames at their due time, and the service's answers and bookkeeping.
#include "tools/orvod-sim/simulator.h"

#include "tools/orvod-sim/registry.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace orvodsim {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds the wait for the client's handshake reply; the later frame reads pass no time-out and
// wait as long as the client stays idle.
constexpr int kHandshakeTimeoutMs = 10000;

// Reads errno itself, so it must be called right after the failing system call, before anything
// else can change errno.
[[noreturn]] void simulatorFail(std::string const& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Storing -1 makes a second call on the same variable do nothing, so several clean-up paths may
// close the same descriptor.
void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Makes the read end of a pipe readable to wake a poll. The byte is never read back, so the signal
// stays set: one byte in stopPipe_ ends the read in converse and then also the accept loop in
// serve.
void signal(int fd) {
    char const byte = 1;
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

// Reads exactly n bytes from `fd`; false when the peer closed, an error
// occurred, the time-out passed or one of the wake descriptors became
// readable.
bool readExact(int fd, std::initializer_list<int> wakers, std::uint8_t* buffer, std::size_t n,
               int timeoutMs = -1) {
    // Each round waits for more data and takes what is there: with n = 6 and 4 bytes received, the
    // next round asks for 2. The time-out restarts with each wait, so it limits silence, not the
    // whole read.
    while (n > 0) {
        // There is room for the socket and at most two wakers. Poll ignores slots whose descriptor
        // is -1.
        pollfd fds[3] = {{fd, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
        nfds_t count = 1;
        for (int waker : wakers)
            fds[count++].fd = waker;
        int const ready = ::poll(fds, count, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // Wakers are checked before the socket, so a stop or reset wins even when client data is
        // waiting.
        for (nfds_t i = 1; i < count; ++i)
            if (fds[i].revents)
                return false;
        ssize_t const got = ::recv(fd, buffer, n, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// Blocks until the whole buffer is handed to the kernel; false means the connection can no longer
// be written. MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
// SIGPIPE that would end the process.
bool sendAll(int fd, std::uint8_t const* data, std::size_t size) {
    while (size > 0) {
        ssize_t const sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Tells whether a fault can be expressed in a frame of this kind. A false answer makes takeFault
// leave the fault queued for a later frame. Faults that work on any encoded frame, such as a delay
// or a drop, fall to the default.
bool applies(Fault::Kind fault, Kind kind) {
    switch (fault) {
    case Fault::Kind::WrongSession:
    case Fault::Kind::WrongKey:
        return kind.type == Type::Exchange || kind.type == Type::Authentication;
    case Fault::Kind::WrongCode:
        return kind.type == Type::Authentication;
    case Fault::Kind::RecordCount:
    case Fault::Kind::HeaderCount:
        return kind.type == Type::Exchange;
    case Fault::Kind::OversizedLength:
        return payloadLengthField(kind).width > 0;
    default:
        return true;
    }
}

Kind controlKind(Control code) {
    return Kind{Type::Control, static_cast<std::uint8_t>(code)};
}

std::string describe(Identity const& identity) {
    return hex(Bytes(identity.begin(), identity.end()), 0);
}

// Builds 16 hex digits, four from each of four random values, lowest four bits first: a value
// ending in 0xABCD adds "dcba".
std::string newPassword() {
    static char const digits[] = "0123456789abcdef";
    std::random_device random;
    std::string password;
    for (int i = 0; i < 4; ++i) {
        unsigned value = random();
        for (int j = 0; j < 4; ++j, value >>= 4)
            password += digits[value & 15];
    }
    return password;
}

} // namespace

// One client connection: its socket and the writer thread that sends queued
// frames in order of their due time.
class Simulator::Session {
public:
    // Send leaves the connection usable; after Truncate or Reset the writer sends nothing more.
    enum class Action { Send, Truncate, Reset };

    // Takes over fd, which finish closes. The owner is kept by reference for logging and must
    // outlive the session.
    Session(int fd, Simulator const& owner) : fd_(fd), owner_(owner) {
        if (::pipe2(wake_, O_CLOEXEC) != 0)
            simulatorFail("pipe2");
    }
    // finish comes first because the writer may still signal through wake_ until it has been
    // joined.
    ~Session() {
        finish();
        closeFd(wake_[0]);
        closeFd(wake_[1]);
    }

    int fd() const { return fd_; }
    // The read end that becomes readable when the writer performs a reset; converse polls it
    // beside the socket.
    int waker() const { return wake_[0]; }

    void start() {
        writer_ = std::thread([this] {
            // Named, so that a benchmark can tell the stand-in's time apart.
            pthread_setname_np(pthread_self(), "orvod-sim-out");
            write();
        });
    }

    // May be called from any thread, before start as well: entries then wait for the writer. Once
    // finish has begun, new entries are silently discarded, so a caller holding an old session
    // does no harm.
    void queue(Bytes bytes, Action action, std::size_t keep, std::chrono::milliseconds delay) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closing_)
                return;
            // The key is the due time, then a running number. A frame queued at 0 ms with 50 ms
            // delay is therefore overtaken by one queued at 10 ms without delay, while frames due
            // at the same instant keep their queueing order.
            queue_.emplace(std::make_pair(Clock::now() + delay, sequence_++),
                           Outgoing{std::move(bytes), action, keep});
        }
        ready_.notify_all();
    }

    // Stops the writer and closes the socket, with a reset when one was asked.
    // Frames already due are still sent, so that a script's last reports
    // reach the client; a client that does not read is given a short grace.
    void finish() {
        // A closed descriptor marks a session already finished, so the destructor can call this
        // again after converse did.
        if (fd_ < 0)
            return;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            closing_ = true;
            ready_.notify_all();
            // The wait releases the mutex, which the writer needs to drain its queue and set
            // stopped_. A session that failed the handshake has no writer and skips the wait.
            if (writer_.joinable() &&
                !ready_.wait_for(lock, std::chrono::seconds(2), [this] { return stopped_; }))
                ::shutdown(fd_, SHUT_RDWR); // unblocks a writer stuck in send
        }
        if (writer_.joinable())
            writer_.join();
        if (reset_) {
            // Lingering switched on with zero seconds makes close drop unsent data and send a TCP
            // reset instead of the normal ending. It must be set before the close below, and after
            // the join, when reset_ is final.
            linger const hard{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        closeFd(fd_);
    }

private:
    struct Outgoing {
        Bytes bytes;
        Action action;
        // Used for Truncate alone: the number of bytes to let through, where 0 stands for half the
        // frame.
        std::size_t keep;
    };

    // The writer's loop. It sleeps until the earliest entry is due or a notification announces a
    // new entry or the closing, and then looks at the queue afresh, since an earlier entry may
    // have arrived meanwhile.
    void write() {
        try {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                bool const due = !queue_.empty() && queue_.begin()->first.first <= Clock::now();
                // Closing ends the loop at the first entry not yet due: with one frame due now and
                // one in 500 ms, the first is sent and the second is abandoned.
                if (closing_ && !due)
                    break;
                if (queue_.empty()) {
                    ready_.wait(lock);
                    continue;
                }
                if (!due) {
                    ready_.wait_until(lock, queue_.begin()->first.first);
                    continue;
                }
                Outgoing out = std::move(queue_.begin()->second);
                queue_.erase(queue_.begin());
                // After a failed send, a truncation or a reset, entries are still taken off the
                // queue but not performed, so nothing follows the broken point in the stream.
                if (dead_)
                    continue;
                // Unlocked while sending, because a send may block on a slow client and queue and
                // finish need the mutex meanwhile. The entry was moved out first, so it no longer
                // depends on the queue.
                lock.unlock();
                perform(out);
                lock.lock();
            }
        } catch (std::exception const& e) {
            owner_.say(std::string("writer stopped: ") + e.what());
        } catch (...) {
            owner_.say("writer stopped");
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Reached after an exception too, so finish need not sit out its grace period for a writer
        // that has already ended.
        stopped_ = true;
        ready_.notify_all();
    }

    // Runs on the writer thread only, which alone changes dead_.
    void perform(Outgoing const& out) {
        switch (out.action) {
        case Action::Send:
            if (!sendAll(fd_, out.bytes.data(), out.bytes.size()))
                dead_ = true;
            break;
        case Action::Truncate: {
            // Keeps at least one byte back, so the frame is really cut: of 10 bytes, keep 0 sends
            // 5, keep 4 sends 4, and keep 10 or more sends 9. An empty frame sends nothing.
            std::size_t keep = out.keep ? out.keep : out.bytes.size() / 2;
            if (keep >= out.bytes.size())
                keep = out.bytes.empty() ? 0 : out.bytes.size() - 1;
            sendAll(fd_, out.bytes.data(), keep);
            ::shutdown(fd_, SHUT_WR);
            dead_ = true;
            owner_.say("frame truncated after " + std::to_string(keep) + " bytes; sending stopped");
            break;
        }
        case Action::Reset:
            // The socket is not closed here, since the server thread may be polling it. The signal
            // makes that thread's read fail, and finish then closes with the reset that reset_
            // asks for.
            reset_ = true;
            dead_ = true;
            owner_.say("resetting the connection");
            signal(wake_[1]);
            break;
        }
    }

    int fd_;
    // Pipe from the writer to the server thread: the writer signals the write end, converse polls
    // the read end.
    int wake_[2] = {-1, -1};
    Simulator const& owner_;
    // Guards queue_, sequence_, closing_ and stopped_. It is separate from the simulator's own
    // mutex_.
    std::mutex mutex_;
    // Shared by both directions: it wakes the writer for new entries or closing, and wakes finish
    // when stopped_ is set.
    std::condition_variable ready_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Outgoing> queue_;
    std::uint64_t sequence_ = 0;
    bool closing_ = false;
    bool stopped_ = false;
    bool dead_ = false;
    std::atomic<bool> reset_{false};
    std::thread writer_;
};

Simulator::Simulator(Options options) : options_(std::move(options)) {}

Simulator::~Simulator() {
    stop();
}

// Opens the listener on the loopback address and starts the server thread. The mutex is held
// throughout, so other threads see either a stopped simulator or one whose port and registry root
// are set.
void Simulator::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_)
        throw std::logic_error("simulator already started");
    try {
        if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
            simulatorFail("pipe2");
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0)
            simulatorFail("socket");
        int const yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(options_.port);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            simulatorFail("bind 127.0.0.1:" + std::to_string(options_.port));
        if (::listen(listener_, 8) != 0)
            simulatorFail("listen");
        // Asks for the bound port, because with options_.port 0 the system picks a free one.
        socklen_t length = sizeof address;
        if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            simulatorFail("getsockname");
        port_ = ntohs(address.sin_port);
        root_ = orvodsim::registryRoot(options_.registryRoot);
        // The port is published after listen, so a client that reads it at once can already
        // connect and waits in the backlog until serve accepts it.
        writePort(root_, port_);
        clients_ = 0;
        frames_ = 0;
        running_ = true;
        server_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "orvod-sim");
            serve();
        });
    } catch (...) {
        // Undoes whatever was opened before the failure; descriptors not yet opened are -1 and are
        // skipped. The simulator can then be started again.
        closeFd(listener_);
        closeFd(stopPipe_[0]);
        closeFd(stopPipe_[1]);
        running_ = false;
        throw;
    }
}

// Does nothing when not running, so the destructor may follow an explicit stop.
void Simulator::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_)
            return;
        running_ = false;
    }
    // The mutex must be free by now: the server thread takes it while it ends its connection, and
    // the join below would otherwise wait forever. The descriptors are closed after the join, as
    // that thread polls them until then.
    signal(stopPipe_[1]);
    if (server_.joinable())
        server_.join();
    closeFd(listener_);
    closeFd(stopPipe_[0]);
    closeFd(stopPipe_[1]);
}

std::uint16_t Simulator::port() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_;
}

std::string Simulator::registryRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

// Needs both the number of clients since start and a connection that is up now: with count 2, it
// waits for the second client and fails if that one has left again and no other comes in time.
bool Simulator::waitForClient(std::chrono::milliseconds timeout, unsigned count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return clients_ >= count && session_; });
}

bool Simulator::connected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return session_ != nullptr;
}

std::uint64_t Simulator::framesReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

// Counts from start, across connections. A frame is counted after it has been handled, so when
// this returns true the answers to those frames have been queued, held or dropped by a fault.
bool Simulator::waitForFrames(std::uint64_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return frames_ >= count; });
}

// Takes effect with the next connection, as converse copies the version before its handshake.
void Simulator::setVersion(std::uint32_t version) {
    std::lock_guard<std::mutex> lock(mutex_);
    version_ = version;
}

// Affects later attaches; devices already mounted stay as they are.
void Simulator::setEmulator(std::uint32_t linkType, std::uint32_t monitorType,
                            DeviceFactory factory) {
    std::lock_guard<std::mutex> lock(mutex_);
    emulators_[{linkType, monitorType}] = std::move(factory);
}

// Faults are used up in the order given, one for each frame; see takeFault.
void Simulator::inject(Fault const& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(fault);
}

void Simulator::refuseAuthentications(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_ = refuse;
}

void Simulator::holdPairings(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdPairings_ = hold;
}

bool Simulator::waitForPairing(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return !held_.empty(); });
}

// Counts accepted logins with a stored password; pairings are not included.
unsigned Simulator::logins(Bytes const& address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto const found = logins_.find(address);
    return found == logins_.end() ? 0 : found->second;
}

// Pass the value logins gave before the action that should cause a login: with seen 2, this
// returns true once the count reaches 3, even if that happened before the call.
bool Simulator::waitForLogin(Bytes const& address, unsigned seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        auto const found = logins_.find(address);
        return found != logins_.end() && found->second > seen;
    });
}

// Answers the oldest held request, as if its unit had been accepted by hand. The new password is
// stored before the answer is queued, so the client can log in with it as soon as it arrives.
// False means nothing was held or the requesting client is gone.
bool Simulator::acceptPairing() {
    std::shared_ptr<Session> session;
    Authentication answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_.empty())
            return false;
        session = held_.front().session.lock();
        answer = held_.front().request;
        held_.pop_front();
        // Compared with the current session so that a request from an earlier connection is not
        // answered on a later one.
        if (!session || session != session_)
            return false; // its client left; the request went with it
        answer.password = newPassword();
        passwords_[answer.address] = answer.password;
        answer.result = 1;
    }
    say("authentication for unit " + hex(answer.address) + " on channel " +
        std::to_string(answer.session) + ": paired, accepted on the unit");
    sendAuthentication(*session, answer);
    return true;
}

bool Simulator::reserved(std::string const& unit, std::string const& resource) {
    return queueReport(Kind{Type::Failure, 0}, encodeReserved(unit, resource), [] {}, {});
}

// Like the other reports, returns false and leaves the simulated world unchanged when no client is
// connected. True means the report was processed, not that the client received it.
bool Simulator::available(Channel const& channel) {
    return queueReport(
        controlKind(Control::Available), encodeAvailable(channel),
        [&] { channels_.insert(channel.session); },
        "channel " + std::to_string(channel.session) + " available");
}

bool Simulator::unavailable(std::uint64_t session) {
    return queueReport(
        controlKind(Control::Unavailable), encodeUnavailable(session),
        [&] { channels_.erase(session); }, "channel " + std::to_string(session) + " unavailable");
}

bool Simulator::appear(Unit const& unit) {
    return queueReport(
        controlKind(Control::Appear), encodeAppear(unit),
        [&] {
            units_.insert({unit.session, unit.address});
        },
        "unit " + hex(unit.address) + " appeared on channel " + std::to_string(unit.session));
}

bool Simulator::disappear(Departure const& departure) {
    return queueReport(
        controlKind(Control::Disappear), encodeDisappear(departure),
        [&] {
            units_.erase({departure.session, departure.address});
        },
        "unit " + hex(departure.address) + " disappeared from channel " +
            std::to_string(departure.session));
}

bool Simulator::attach(Mount const& mount) {
    // Runs inside queueReport with mutex_ held, so a factory must not call simulator methods that
    // take that mutex. A missing factory, an empty one or one that returns null leads to an
    // EchoDevice.
    auto const mountDevice = [&] {
        std::unique_ptr<Device> device;
        auto const emulator = emulators_.find({mount.linkType, mount.monitorType});
        if (emulator != emulators_.end() && emulator->second)
            device = emulator->second(mount);
        if (!device)
            device = std::make_unique<EchoDevice>();
        device->setReporter([this, unit = describe(mount.identity())](std::string const& line) {
            say("monitor " + unit + ": " + line);
        });
        // Attaching an identity that is already mounted replaces its device.
        mounted_[mount.identity()] = std::move(device);
    };
    return queueReport(controlKind(Control::Attach), encodeAttach(mount), mountDevice,
                "monitor " + describe(mount.identity()) + " attached (" +
                    std::to_string(mount.linkType) + ", " + std::to_string(mount.monitorType) +
                    ")");
}

bool Simulator::detach(Identity const& identity, Bytes const& payload) {
    return queueReport(
        controlKind(Control::Detach), encodeDetach(identity, payload),
        [&] { mounted_.erase(identity); }, "monitor " + describe(identity) + " detached");
}

bool Simulator::state(Identity const& identity, std::int8_t indication,
                      std::optional<std::uint64_t> value) {
    return queueReport(controlKind(Control::State), encodeState(identity, indication, value), [] {}, {});
}

bool Simulator::lock(Identity const& identity, std::int8_t delta) {
    return queueReport(Kind{Type::Hint, static_cast<std::uint8_t>(Hint::Lock)},
                encodeHint(Hint::Lock, identity, delta), [] {}, {});
}

bool Simulator::synchronize(Identity const& identity, std::int8_t delta) {
    return queueReport(Kind{Type::Hint, static_cast<std::uint8_t>(Hint::Synchronize)},
                encodeHint(Hint::Synchronize, identity, delta), [] {}, {});
}

bool Simulator::handshake(std::uint32_t version) {
    return queueReport(controlKind(Control::Handshake), encodeHandshake(version), [] {}, {});
}

// Sends the bytes as they are, past the fault queue, so a test can craft frames the encoders would
// not produce.
bool Simulator::raw(Bytes const& bytes) {
    std::shared_ptr<Session> const session = current();
    if (session)
        session->queue(bytes, Session::Action::Send, 0, {});
    return session != nullptr;
}

// Queued like a frame, so entries due earlier are still sent before the connection is reset.
bool Simulator::reset() {
    std::shared_ptr<Session> const session = current();
    if (session)
        session->queue({}, Session::Action::Reset, 0, {});
    return session != nullptr;
}

// Returns a shared pointer, so the session stays alive for the caller even if converse drops it
// right after.
std::shared_ptr<Simulator::Session> Simulator::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return session_;
}

Hints Simulator::hints(Identity const& identity) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto const found = hints_.find(identity);
    return found == hints_.end() ? Hints{} : found->second;
}

bool Simulator::paired(Bytes const& address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return passwords_.count(address) != 0;
}

// Copies the three sets under one lock, so they belong to the same moment. They show what the
// simulator holds, which differs from what the client knows when a fault swallowed a report.
World Simulator::world() const {
    std::lock_guard<std::mutex> lock(mutex_);
    World world{channels_, units_, {}};
    for (auto const& mounted : mounted_)
        world.mounted.insert(mounted.first);
    return world;
}

// The server thread's loop. converse returns when its client is done, so a further client waits in
// the listen backlog until then. The exception handlers keep an error from leaving the thread,
// which would end the process.
void Simulator::serve() {
    try {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                simulatorFail("poll");
            }
            if (fds[1].revents)
                return;
            int const fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue; // the client gave up before we took it
            // Frames that get no answer must leave at once, not wait for
            // the client's delayed acknowledgement.
            int const yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            converse(fd);
        }
    } catch (std::exception const& e) {
        say(std::string("server stopped: ") + e.what());
    } catch (...) {
        say("server stopped");
    }
}

// Handles one client from handshake to close. The hello is sent directly, and the writer starts
// after the handshake, so no queued frame can mix with it. The session owns fd, so the early
// returns close it.
void Simulator::converse(int fd) {
    auto session = std::make_shared<Session>(fd, *this);
    std::uint32_t version;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied once, so the hello and the check of the reply use the same number even if
        // setVersion is called in between.
        version = version_;
    }
    Bytes const hello = encodeHandshake(version);
    std::uint8_t reply[6];
    if (!sendAll(fd, hello.data(), hello.size()) ||
        !readExact(fd, {stopPipe_[0]}, reply, sizeof reply, kHandshakeTimeoutMs)) {
        say("client left before the handshake");
        return;
    }
    std::uint32_t const theirs = static_cast<std::uint32_t>(getBig(reply + 2, 4));
    // The reply is 6 bytes: 1, 0 and a four-byte version that must equal the one sent.
    if (reply[0] != 1 || reply[1] != 0 || theirs != version) {
        say("handshake refused: version " + std::to_string(theirs) + ", expected " +
            std::to_string(version));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // From here on reports are accepted and waitForClient can succeed; a client refused in the
        // handshake never counts.
        session_ = session;
        ++clients_;
    }
    changed_.notify_all();
    say("client connected");
    session->start();

    ReadExact const read = [&](std::uint8_t* buffer, std::size_t n) {
        return readExact(fd, {stopPipe_[0], session->waker()}, buffer, n);
    };
    for (;;) {
        Frame frame;
        std::string error;
        ReadResult const result = readFrame(read, frame, error);
        if (result == ReadResult::Closed) {
            say("client gone");
            break;
        }
        if (result == ReadResult::Invalid) {
            say("invalid frame from the client (" + error + "); closing the connection");
            break;
        }
        handle(*session, frame);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++frames_;
        }
        changed_.notify_all();
    }
    {
        // The session is withdrawn before finish, so new reports return false while the writer
        // drains. Held pairings go with the client, but channels, units, mounted devices and
        // passwords remain for the next one.
        std::lock_guard<std::mutex> lock(mutex_);
        session_.reset();
        held_.clear();
    }
    changed_.notify_all();
    session->finish();
}

void Simulator::handle(Session& session, Frame const& frame) {
    switch (frame.kind.type) {
    case Type::Exchange:
        answerExchange(session, frame.exchange);
        break;
    case Type::Authentication:
        answerAuthentication(session, frame.authentication);
        break;
    case Type::Hint:
        countHint(frame);
        break;
    default:
        say("ignored a frame of type " + std::to_string(static_cast<int>(frame.kind.type)) +
            " code " + std::to_string(frame.kind.code));
        break;
    }
}

// Answers each request record with one reply record, in the same order. Faults that alter the
// meaning of the reply are applied here, before encoding; those that work on bytes or timing are
// left to deliver.
void Simulator::answerExchange(Session& session, Exchange const& request) {
    std::shared_ptr<Device> device;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto const found = mounted_.find(request.identity);
        // The copied pointer keeps the device alive through a detach, and the device then answers
        // without mutex_ held, so a slow one does not block the other methods.
        if (found != mounted_.end())
            device = found->second;
    }
    Exchange reply;
    reply.id = request.id;
    reply.identity = request.identity;
    for (Record const& record : request.records) {
        Record answer;
        bool answered = false;
        if (device) {
            try {
                answer = device->answer(record);
                answered = true;
            } catch (std::exception const& e) {
                say(std::string("device emulator failed: ") + e.what());
            }
        }
        if (!answered) {
            // A failed reply that still carries the command code.
            answer.secondary = 1;
            // Copies at most two bytes: a 5-byte message gives 2, a 1-byte message gives 1, an
            // empty one gives none.
            answer.message.assign(record.message.begin(),
                                  record.message.begin() +
                                      std::min<std::size_t>(2, record.message.size()));
        }
        reply.records.push_back(std::move(answer));
    }
    say("exchange with " + std::to_string(request.records.size()) + " records for monitor " +
        describe(request.identity) + (device ? "" : " (not mounted: failed)"));

    Kind const kind{Type::Exchange, 0};
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fault = takeFault(kind);
    }
    std::optional<std::uint32_t> count;
    if (fault) {
        switch (fault->kind) {
        case Fault::Kind::WrongSession: {
            Key key;
            std::copy(reply.identity.begin() + 8, reply.identity.end(), key.begin());
            // Raises the session by one and keeps the key, which is the last 8 bytes of the
            // identity.
            reply.identity = makeIdentity(sessionOf(reply.identity) + 1, key);
            break;
        }
        case Fault::Kind::WrongKey:
            reply.identity[15] ^= 0xFF;
            break;
        case Fault::Kind::RecordCount:
            // Makes the number of records differ from the request: 3 become 2, and none becomes 1.
            if (reply.records.empty())
                reply.records.emplace_back();
            else
                reply.records.pop_back();
            break;
        case Fault::Kind::HeaderCount:
            // Leaves the records alone and announces one too many: 3 records go out with a count
            // of 4.
            count = static_cast<std::uint32_t>(reply.records.size() + 1);
            break;
        default:
            break;
        }
    }
    deliver(session, kind, encodeExchange(reply, count), fault,
            device ? device->latency() : std::chrono::milliseconds(0));
}

// Decides in a fixed order: refusal on demand, unit not on the channel, pairing by code, login by
// password. A code therefore takes precedence over a password. The answer starts as a refusal with
// an empty password and is changed by the successful branches.
void Simulator::answerAuthentication(Session& session, Authentication const& request) {
    Authentication answer = request;
    answer.result = 0;
    answer.password.clear();
    char const* outcome;
    bool held = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto const stored = passwords_.find(request.address);
        if (refuse_) {
            outcome = "refused on demand";
        } else if (!units_.count({request.session, request.address})) {
            outcome = "refused, the unit is not seen on that channel";
        } else if (!request.code.empty() && holdPairings_) {
            // The session being handled is the current one.
            held_.push_back(HeldPairing{session_, request});
            held = true;
            outcome = "waiting for the accept on the unit";
        } else if (!request.code.empty()) {
            // Pairing again replaces the stored password, so the earlier one stops working.
            answer.password = newPassword();
            passwords_[request.address] = answer.password;
            answer.result = 1;
            outcome = "paired";
        } else if (!request.password.empty() && stored != passwords_.end() &&
                   stored->second == request.password) {
            answer.password = request.password;
            answer.result = 1;
            ++logins_[request.address];
            outcome = "accepted";
        } else {
            outcome = "refused, not paired with that password";
        }
    }
    say("authentication for unit " + hex(request.address) + " on channel " +
        std::to_string(request.session) + ": " + outcome);
    changed_.notify_all();
    // No answer goes out now; acceptPairing sends it later, or the request is discarded when the
    // client leaves.
    if (held)
        return;
    sendAuthentication(session, answer);
}

// Used for immediate answers and for accepted pairings. The answer is a copy, so a fault changes
// what the client sees but not the stored password.
void Simulator::sendAuthentication(Session& session, Authentication answer) {
    Kind const kind{Type::Authentication, 0};
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fault = takeFault(kind);
    }
    if (fault) {
        switch (fault->kind) {
        case Fault::Kind::WrongSession:
            answer.session += 1;
            break;
        case Fault::Kind::WrongKey:
            if (answer.address.empty())
                answer.address.push_back(0);
            else
                answer.address.back() ^= 0xFF;
            break;
        case Fault::Kind::WrongCode:
            answer.code += '?';
            break;
        default:
            break;
        }
    }
    deliver(session, kind, encodeAuthenticate(answer), fault);
}

// The identity is header bytes 2 to 17 and the change is byte 18, read as signed: 0xFF means -1.
// Hints of +2 and -1 give a count of 2 and a level of 1.
void Simulator::countHint(Frame const& frame) {
    Identity identity;
    std::copy(frame.header.begin() + 2, frame.header.begin() + 18, identity.begin());
    auto const delta = static_cast<std::int8_t>(frame.header[18]);
    bool const lock = frame.kind.code == static_cast<std::uint8_t>(Hint::Lock);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        Hints& hints = hints_[identity];
        if (lock) {
            ++hints.locks;
            hints.lockLevel += delta;
        } else {
            ++hints.synchronizations;
            hints.synchronizeLevel += delta;
        }
    }
    say(std::string(lock ? "lock" : "synchronize") + " hint " + std::to_string(delta) +
        " for monitor " + describe(identity));
}

// The caller must hold mutex_. Looks at the front fault alone, so one that does not fit holds back
// those behind it: with WrongCode then Drop queued, an exchange goes out untouched, the next
// authentication gets WrongCode, and the frame after that is dropped.
std::optional<Fault> Simulator::takeFault(Kind kind) {
    if (faults_.empty() || !applies(faults_.front().kind, kind))
        return std::nullopt;
    Fault const fault = faults_.front();
    faults_.pop_front();
    return fault;
}

// Last step for answers and reports: applies faults on the encoded bytes or the timing, then
// queues the frame. Faults already applied by the caller fall to the default.
void Simulator::deliver(Session& session, Kind kind, Bytes bytes,
                        std::optional<Fault> const& fault, std::chrono::milliseconds latency) {
    Session::Action action = Session::Action::Send;
    std::chrono::milliseconds delay = latency;
    std::size_t keep = 0;
    if (fault) {
        switch (fault->kind) {
        case Fault::Kind::GarbageType:
            bytes[0] = fault->type;
            break;
        case Fault::Kind::OversizedLength: {
            LengthField field = payloadLengthField(kind);
            // An exchange with data after its header gets a four-byte field 9 bytes into that data
            // overwritten, instead of the one payloadLengthField names.
            if (kind.type == Type::Exchange && bytes.size() > headerSize(kind))
                field = {headerSize(kind) + 9, 4};
            putBig(bytes, field.offset, ~std::uint64_t{0}, field.width);
            break;
        }
        case Fault::Kind::Delay:
            // Added to the device's latency: 20 ms and a 100 ms fault make 120 ms. Other frames
            // without a longer delay may overtake this one.
            delay += fault->delay;
            break;
        case Fault::Kind::Drop:
            say("frame dropped");
            return;
        case Fault::Kind::Truncate:
            action = Session::Action::Truncate;
            keep = fault->keep;
            break;
        case Fault::Kind::Reset:
            action = Session::Action::Reset;
            break;
        default:
            break;
        }
    }
    session.queue(std::move(bytes), action, keep, delay);
}

// Common path of the reports. The update and the choice of fault happen under one lock, with a
// client known to be connected; logging and queueing follow after unlocking. A dropped report
// still updates the world and returns true.
bool Simulator::queueReport(Kind kind, Bytes bytes, std::function<void()> const& update,
                     std::string const& line) {
    std::shared_ptr<Session> session;
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!session_)
            return false;
        session = session_;
        update();
        fault = takeFault(kind);
    }
    if (!line.empty())
        say(line);
    deliver(*session, kind, std::move(bytes), fault);
    return true;
}

// Called from the server thread, the writer and the callers' threads; logMutex_ keeps their lines
// apart. The log callback must not cause another line itself, for example by calling available, as
// it would wait for the mutex it already holds.
void Simulator::say(std::string const& line) const {
    if (!options_.log)
        return;
    std::lock_guard<std::mutex> lock(logMutex_);
    options_.log(line);
}

} // namespace orvodsim
