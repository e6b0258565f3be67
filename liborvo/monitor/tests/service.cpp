// The shared parts of the Mounter tests.
#include "service.h"

#include "liborvo/connection/exception.h"
#include "liborvo/system/exception_templates.h"

#include <thread>

namespace Service {

namespace {

// Counts across every Listener in the process and outlives each of them, so a test takes the value
// before its Mounter goes and compares afterwards. It is atomic because notifications can arrive
// on the link's thread.
std::atomic<int> late{0};

// Keeps the low byte of each UTF-16 unit, which is exact for ASCII identifiers such as "Unit".
std::string Narrow(std::u16string const& text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c);
    return out;
}

} // namespace

bool Eventually(std::function<bool()> const& condition) {
    auto const until = std::chrono::steady_clock::now() + Patience;
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds returns without
        // sleeping, and one that comes true during the last sleep still counts.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string Outcome(Orvo::Monitor::Mounter& mounter, std::uint64_t session,
                    std::vector<unsigned char> const& address, std::u16string const& code,
                    std::u16string& password) {
    namespace Failure = Orvo::Connection;
    namespace Exception = Orvo::Exception;
    try {
        return mounter.authenticate(session, address, code, password) ? "true" : "false";
    } catch (Failure::Exception const& e) {
        std::string out = e.name();
        // The casts add detail only for the classes that carry it. A cause follows last, as in
        // "class Orvo::Connection::Interrupted by class Orvo::System::Canceled".
        if (auto const* l = dynamic_cast<Failure::Lagging const*>(&e))
            out += " " + std::to_string(static_cast<int>(l->controller()));
        if (auto const* r = dynamic_cast<Failure::Reset const*>(&e))
            out += " " + std::to_string(static_cast<int>(r->controller()));
        if (e.cause())
            out += std::string(" by ") + e.cause()->name();
        return out;
    } catch (Exception::Argument<void> const& e) {
        std::string out = "argument " + std::to_string(e.position());
        // A cast from a null cause gives null, so a refusal without a cause stays "argument N".
        // The template argument must match the thrown type exactly; an address is reported by its
        // length, not its bytes.
        if (auto const* s = dynamic_cast<Exception::NotFound<unsigned long long> const*>(e.cause()))
            out += " session " + std::to_string(s->value());
        if (auto const* a =
                dynamic_cast<Exception::NotFound<std::vector<unsigned char>> const*>(e.cause()))
            out += " address " + std::to_string(a->value().size());
        if (auto const* r = dynamic_cast<Exception::OutOfRange<unsigned int> const*>(e.cause()))
            out += " length " + std::to_string(r->value());
        return out;
    }
}

// The registry store is declared before the simulator, so ORVO_REGISTRY_ROOT is set by the time
// the simulator starts.
Simulated::Simulated() : registry_("ORVO_REGISTRY_ROOT") {
    sim_.start();
}

Simulated::~Simulated() {
    sim_.stop();
}

Listener::~Listener() {
    // The link's end is heard while every member is still there.
    close();
    std::lock_guard<std::mutex> hold(lock_);
    // Set only after close() has returned; set earlier, the closing "disconnected" and
    // "unavailable" notifications would be counted as late instead of recorded.
    gone_ = true;
}

void Listener::note(std::string const& line, void const* object) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (gone_) {
            ++late;
            return;
        }
    }
    // Called without the lock, because the callback may block for long or ask for lines(). It runs
    // before the line is stored, so once until(n) succeeds the callback for line n has finished
    // and its results can be read.
    if (also)
        also(line, object);
    {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back(line);
    }
    changed_.notify_all();
}

void Listener::available(Orvo::Monitor::Channel const* channel) {
    note("available " + std::to_string(channel->session()), channel);
}
void Listener::unavailable(Orvo::Monitor::Channel const* channel) {
    note("unavailable " + std::to_string(channel->session()), channel);
}
void Listener::appeared(Orvo::Monitor::Description const* description) {
    note("appeared " + Narrow(description->identifier()), description);
}
void Listener::reappeared(Orvo::Monitor::Description const* description) {
    note("reappeared " + Narrow(description->identifier()), description);
}
void Listener::disappeared(Orvo::Monitor::Description const* description) {
    note("disappeared " + Narrow(description->identifier()), description);
}
// The monitor travels on as a void pointer, so a callback must cast it back to
// Orvo::Monitor::Abstract first and only then to a derived class.
void Listener::connected(Orvo::Monitor::Abstract* monitor) {
    note("connected " + std::to_string(monitor->session()), monitor);
}
void Listener::disconnected(Orvo::Monitor::Abstract* monitor) {
    note("disconnected " + std::to_string(monitor->session()), monitor);
}
void Listener::offline(Orvo::Monitor::Abstract* monitor) {
    note("offline " + std::to_string(monitor->session()), monitor);
}
void Listener::online(Orvo::Monitor::Abstract* monitor) {
    note("online " + std::to_string(monitor->session()), monitor);
}

Lines Listener::lines() const {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
}

// Asks for at least `count` lines, so it returns at once when they are already there.
bool Listener::until(std::size_t count) const {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, Patience, [&] { return lines_.size() >= count; });
}

int Listener::Late() {
    return late;
}

} // namespace Service
