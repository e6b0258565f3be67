// The shared parts of the connection tests.
#include "link.h"

#include "liborvo/constants/constants.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/system/error.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace Link {

namespace {

// Narrows each UTF-16 unit by itself, so ASCII identifiers come out unchanged; identifiers used in
// the tests should stay within ASCII.
std::string Utf8(std::u16string const& text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c);
    return out;
}

// Atomic, because probes may be built and deleted on other threads than the one that asks Alive().
std::atomic<int> probes{0};

// The new probe is handed over as an owning pointer; whoever asked the factory for it has to
// delete it.
Orvo::Gannet::Monitor* MountProbe(Orvo::Gannet::Connection& connection,
                                  Orvo::Gannet::Identity const& identity,
                                  Orvo::Optional<std::vector<unsigned char>> address,
                                  Orvo::Gannet::Bytes const&) {
    return new Probe(connection, identity, address);
}

// A creator lasts only as long as its registration, so this one is a static object: it serves
// every test in a program that links this code.
Orvo::Gannet::Factory::Registration const registration({ProbeLink, ProbeType}, &MountProbe);

} // namespace

// Runs the hook, records, wakes the waiters and only then throws, so a refused notification still
// has its line.
void Recorder::note(std::string const& line, void const* object,
                    Orvo::Monitor::Description const* description) {
    // Called without the lock, so the hook may wait at a Gate or call lines() without blocking
    // itself or the test thread.
    if (during)
        during(line);
    {
        // Line and object are added under one lock, so the same index serves both. `descriptions_`
        // grows only for units and has its own, shorter numbering.
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back(line);
        objects.push_back(object);
        if (description)
            descriptions_.push_back(*description);
    }
    changed_.notify_all();
    // The match is anchored at the start: "available" refuses "available 5" but not "unavailable
    // 5". The default "-" matches no notification name.
    if (line.compare(0, throws.size(), throws) == 0)
        throw std::runtime_error("refused by the application: " + line);
}

void Recorder::available(Orvo::Monitor::Channel const* channel) {
    note("available " + std::to_string(channel->session()), channel);
}
void Recorder::unavailable(Orvo::Monitor::Channel const* channel) {
    note("unavailable " + std::to_string(channel->session()), channel);
}
void Recorder::seen(std::string const& what, Orvo::Monitor::Description const* description,
                    void const* key) {
    note(what + " " + Utf8(description->identifier()), key, description);
}
void Recorder::appeared(Orvo::Monitor::Description const* description) {
    seen("appeared", description, description);
}
// Records the original instead of the description given, so a test can compare the pointer with
// the one recorded for `appeared`.
void Recorder::reappeared(Orvo::Monitor::Description const* description) {
    seen("reappeared", description, &description->original());
}
void Recorder::disappeared(Orvo::Monitor::Description const* description) {
    seen("disappeared", description, &description->original());
}
void Recorder::connected(Orvo::Monitor::Abstract* monitor) {
    note("connected " + std::to_string(monitor->session()), monitor);
}
void Recorder::disconnected(Orvo::Monitor::Abstract* monitor) {
    note("disconnected " + std::to_string(monitor->session()), monitor);
}
void Recorder::offline(Orvo::Monitor::Abstract* monitor) {
    note("offline " + std::to_string(monitor->session()), monitor);
}
void Recorder::online(Orvo::Monitor::Abstract* monitor) {
    note("online " + std::to_string(monitor->session()), monitor);
}

std::vector<Orvo::Monitor::Description> Recorder::descriptions() const {
    std::lock_guard<std::mutex> hold(lock_);
    return descriptions_;
}

// Gives null when `at` is past the end. The line must be one about a monitor, because the cast
// back from void is not checked.
Orvo::Monitor::Abstract* Recorder::monitor(std::size_t at) const {
    std::lock_guard<std::mutex> hold(lock_);
    // Every notification about a monitor records the monitor itself.
    return at < objects.size()
               ? static_cast<Orvo::Monitor::Abstract*>(const_cast<void*>(objects[at]))
               : nullptr;
}

void Gate::pass() const {
    std::unique_lock<std::mutex> hold(lock_);
    // The condition is tested before sleeping, so a thread that arrives after open() goes straight
    // through.
    opened_.wait(hold, [this] { return open_; });
}

void Gate::open() {
    {
        // Setting the flag under the lock keeps a thread that has just seen the gate closed from
        // missing the wake-up.
        std::lock_guard<std::mutex> hold(lock_);
        open_ = true;
    }
    opened_.notify_all();
}

Lines Recorder::lines() const {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
}

bool Recorder::until(std::size_t count) const {
    std::unique_lock<std::mutex> hold(lock_);
    // Satisfied by `count` lines or more, including those recorded before the call.
    return changed_.wait_for(hold, Wire::Patience, [&] { return lines_.size() >= count; });
}

Probe::Probe(Orvo::Gannet::Connection& connection, Orvo::Gannet::Identity const& identity,
             Orvo::Optional<std::vector<unsigned char>> const& address)
    : connection_(connection), identity_(identity), address_(address),
      info_(u"Probe", u"Probe", u"", 0) {
    ++probes;
}

Probe::~Probe() {
    --probes;
}

std::uint64_t Probe::session() const {
    return Orvo::Gannet::Session(identity_);
}

int Probe::Alive() {
    return probes;
}

Wire::~Wire() {
    // The connection goes while the simulator still runs and before `client_`, which it was built
    // on.
    connection_.reset();
    sim_.stop();
}

void Wire::ended() {
    connection_->join();
}

Orvo::Net::IP::V4::Endpoint Wire::endpoint() const {
    return Orvo::Net::IP::V4::Endpoint(Orvo::Gannet::Loopback(), sim_.port());
}

Orvo::Gannet::Identity Identify(std::uint64_t session, std::uint8_t key) {
    orvodsim::Key k{};
    // Mountable() puts the key number in the same byte, so equal arguments name the same monitor.
    k[7] = key;
    return orvodsim::makeIdentity(session, k);
}

orvodsim::Mount Mountable(std::uint64_t session, std::uint8_t key, orvodsim::Bytes const& address) {
    orvodsim::Mount mount;
    mount.session = session;
    mount.key[7] = key;
    mount.linkType = ProbeLink;
    mount.monitorType = ProbeType;
    mount.address = address;
    return mount;
}

std::size_t At(Lines const& lines, std::string const& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

// Use a session that has not been reported before: At() finds the first match, so an older line
// for it would end the wait too early.
bool Mark(Wire& wire, Recorder& recorder, std::uint64_t session) {
    std::size_t const before = recorder.lines().size();
    if (!wire.sim().available({session, "Marker", "marker"}))
        return false;
    std::string const line = "available " + std::to_string(session);
    // Other notifications may come first, so the count grows by one until the marker is within it.
    // With 2 lines before and one other line in between, count 3 fails and count 4 finds the
    // marker at index 3. Each step has its own time limit.
    for (std::size_t count = before + 1; recorder.until(count); ++count)
        if (At(recorder.lines(), line) < count)
            return true;
    return false;
}

orvodsim::Unit Seen(std::uint64_t session, orvodsim::Bytes const& address,
                    std::string const& identifier) {
    orvodsim::Unit unit;
    unit.session = session;
    unit.address = address;
    unit.identifier = identifier;
    return unit;
}

} // namespace Link
