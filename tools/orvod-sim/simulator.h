// The device-service simulator: listens on a loopback port, publishes the
// port in the registry store, talks the bridge protocol with one client at a
// time, sends the reports a test or a script asks for, answers exchanges
// through per-model device emulators and answers pairing requests. Faults
// can be injected into what it sends.
//
// Use from a test:
//     orvodsim::Simulator sim({/*port*/ 0, registryFolder});
//     sim.start();                       // port() is now known and published
//     ... the library connects ...
//     sim.waitForClient(std::chrono::seconds(10));
//     sim.available({1, "Trademark", "resource"});
//     sim.appear(unit);
//     sim.attach(mount);                 // exchanges for mount.identity() now echo
//     sim.stop();                        // also done by the destructor
//
// Answers it gives:
// - Exchange: one reply record per request record, from the device emulator
//   of the addressed identity; for an identity not mounted (or when the
//   emulator throws) a failed record (secondary word 1) carrying the command
//   code. The answer is sent after the emulator's latency.
// - Authenticate: echoes id, session, address and code. Refused (result 0,
//   no password) when refusal is on or the unit (session, address) has not
//   been reported by appear(); a non-empty code pairs: a new password is
//   issued, stored for the address and returned; an empty code with the
//   stored password is accepted and the password returned; else refused.
//   While pairings are held (holdPairings), a pairing request that would pair
//   gets no answer until acceptPairing() plays the unit's accept; a held
//   request is forgotten when its client leaves.
// - Synchronize and Lock hints are counted per identity (hints()).
// - A frame the protocol does not define closes the connection.
// Log lines name units by address and monitors by identity, never a code or
// a password.
#pragma once

#include "tools/orvod-sim/codec.h"
#include "tools/orvod-sim/device.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace orvodsim {

// A fault for a frame the simulator sends. Each injected fault waits in a
// queue and is spent on the next frame it applies to; frames it does not
// apply to pass unchanged. Faults never touch the opening handshake (see
// setVersion) or frames sent with raw().
struct Fault {
    enum class Kind {
        WrongSession,    // exchange: identity bytes 0-7 (session + 1);
                         // authentication: session + 1
        WrongKey,        // exchange: identity byte 15 inverted;
                         // authentication: last address byte inverted
        WrongCode,       // authentication: the echoed code gets one byte more ('?')
        RecordCount,     // exchange: one reply record fewer than requested (one empty
                         // record when none was requested); the header agrees
        HeaderCount,     // exchange: header count one above the records sent
        Delay,           // any frame: sent `delay` later; frames due earlier go first
        Drop,            // any frame: not sent
        Truncate,        // any frame: only the first `keep` bytes (0: half the
                         // frame) are sent, then the sending side is shut down
        GarbageType,     // any frame: byte 0 replaced by `type`
        OversizedLength, // frames with a payload: one length field set to its
                         // largest value (see payloadLengthField; for an exchange
                         // with records the first record's message length), the
                         // bytes sent unchanged otherwise
        Reset,           // any frame: the connection is reset (RST) instead
    };
    Kind kind;
    std::chrono::milliseconds delay{0};
    std::size_t keep = 0;
    std::uint8_t type = 5;
};

// Lock and Synchronize hints received for one identity: how many arrived and
// the sum of their deltas.
struct Hints {
    unsigned locks = 0;
    int lockLevel = 0;
    unsigned synchronizations = 0;
    int synchronizeLevel = 0;
};

// What the service currently holds.
struct World {
    std::set<std::uint64_t> channels;                // sessions made available
    std::set<std::pair<std::uint64_t, Bytes>> units; // (session, address) seen
    std::set<Identity> mounted;                      // attached monitors
};

struct Options {
    std::uint16_t port = 0;   // 0: a free port
    std::string registryRoot; // empty: $ORVO_REGISTRY_ROOT, else /var/lib/orvo/registry
    std::function<void(std::string const&)> log; // one line per event; none: silent
};

class Simulator {
public:
    explicit Simulator(Options options = {});
    ~Simulator();
    Simulator(Simulator const&) = delete;
    Simulator& operator=(Simulator const&) = delete;

    // Binds 127.0.0.1, writes the port into the registry and starts serving.
    // Throws std::system_error. stop() ends the client's connection and the
    // server; it is safe to call more than once.
    void start();
    void stop();

    std::uint16_t port() const;
    std::string registryRoot() const;

    // Waits until the count-th client (counted since start) has passed the
    // handshake and is connected. False when the time-out passed first.
    bool waitForClient(std::chrono::milliseconds timeout, unsigned count = 1);
    bool connected() const;
    // Frames handled from clients since start; a frame counts once it has been
    // acted upon (hint counted, answer queued).
    std::uint64_t framesReceived() const;
    bool waitForFrames(std::uint64_t count, std::chrono::milliseconds timeout);

    // Settings; they hold for what happens after the call.
    void setVersion(std::uint32_t version); // sent in the opening handshake (22)
    // The factory runs inside attach() while the simulator's lock is held, so
    // it must not call the simulator.
    void setEmulator(std::uint32_t linkType, std::uint32_t monitorType, DeviceFactory factory);
    void inject(Fault const& fault);
    void refuseAuthentications(bool refuse);
    void holdPairings(bool hold);

    // Held pairing requests: waits until at least one waits for an accept (false
    // when the time-out passed first), or answers the oldest as paired. False
    // when none waits.
    bool waitForPairing(std::chrono::milliseconds timeout);
    bool acceptPairing();
    // Logins: how often the unit of that address has proved its pairing with
    // its password (an accepted authentication without code), and a wait
    // until that count passes `seen` (false when the time-out passed first).
    unsigned logins(Bytes const& address) const;
    bool waitForLogin(Bytes const& address, unsigned seen, std::chrono::milliseconds timeout);

    // Reports to the connected client. Each returns false, and changes
    // nothing, when no client is connected; otherwise the frame is queued
    // (subject to an injected fault) and what the service holds is updated,
    // also when a fault keeps the frame from arriving. Texts longer than
    // their length field throw std::length_error before anything happens.
    bool reserved(std::string const& unit, std::string const& resource);
    bool available(Channel const& channel);
    bool unavailable(std::uint64_t session);
    bool appear(Unit const& unit);
    bool disappear(Departure const& departure);
    // Mounts the monitor with the emulator registered for its (link type,
    // monitor type), or an EchoDevice.
    bool attach(Mount const& mount);
    bool detach(Identity const& identity, Bytes const& payload = {});
    bool state(Identity const& identity, std::int8_t indication,
               std::optional<std::uint64_t> value = {});
    bool lock(Identity const& identity, std::int8_t delta);
    bool synchronize(Identity const& identity, std::int8_t delta);
    bool handshake(std::uint32_t version);
    // Sends the bytes as they are, without faults.
    bool raw(Bytes const& bytes);
    // Resets the connection (RST) after the frames already due.
    bool reset();

    Hints hints(Identity const& identity) const;
    bool paired(Bytes const& address) const;
    World world() const;

private:
    class Session;

    void serve();
    void converse(int fd);
    void handle(Session& session, Frame const& frame);
    void answerExchange(Session& session, Exchange const& request);
    void answerAuthentication(Session& session, Authentication const& request);
    // Applies a pending fault to the answer and queues it.
    void sendAuthentication(Session& session, Authentication answer);
    void countHint(Frame const& frame);
    std::optional<Fault> takeFault(Kind kind);
    // Queues a frame for the session with the fault's byte changes and timing,
    // held back by `latency` besides.
    void deliver(Session& session, Kind kind, Bytes bytes, std::optional<Fault> const& fault,
                 std::chrono::milliseconds latency = std::chrono::milliseconds(0));
    // Queues a report when a client is connected; `update` changes what the
    // service holds (under mutex_), `line` is logged when not empty.
    bool queueReport(Kind kind, Bytes bytes, std::function<void()> const& update, std::string const& line);
    std::shared_ptr<Session> current() const;
    void say(std::string const& line) const;

    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    mutable std::mutex logMutex_;

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::string root_;
    std::thread server_;
    bool running_ = false;

    std::shared_ptr<Session> session_;
    unsigned clients_ = 0;
    std::uint64_t frames_ = 0;

    std::uint32_t version_ = kProtocolVersion;
    bool refuse_ = false;
    bool holdPairings_ = false;
    struct HeldPairing {
        std::weak_ptr<Session> session;
        Authentication request;
    };
    std::deque<HeldPairing> held_;
    std::map<Bytes, unsigned> logins_;
    std::deque<Fault> faults_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, DeviceFactory> emulators_;
    std::set<std::uint64_t> channels_;
    std::set<std::pair<std::uint64_t, Bytes>> units_;
    std::map<Identity, std::shared_ptr<Device>> mounted_;
    std::map<Bytes, std::string> passwords_;
    std::map<Identity, Hints> hints_;
};

} // namespace orvodsim
