// orvo-watch: connects to the device service, runs the link and prints every
// notification as it arrives. It pairs with each unit that appears with an
// address (the code and the password the service returns stay inside the
// program), and uses each mounted demo unit once: a Lock, a synchronisation
// and one exchange; of a training computer it prints what it reads through
// the capability interfaces. It ends when the service ends the link, or after the
// time given with --seconds (default 60), and then prints a summary.
#include "tools/orvo-watch/demo.h"
#include "tools/orvo-watch/heron.h"
#include "tools/orvo-watch/report.h"

#include "liborvo/connection/exception.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/system/text/text.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Keeps a link to the device service open for a limited time and logs what happens on it. main
// builds a Watch, starts it, polls the connection until the deadline or the end of the link, shuts
// down, waits for the pairings and prints the counts. Meanwhile the overrides of Watch do the
// work: an appearance may start a pairing thread, and a connection reads or uses the unit. They
// report through say, as main and the pairing threads do, and one mutex guards the output, the
// counts and the thread list.
std::string Utf8(std::u16string const& text) {
    std::string narrow;
    return Orvo::Text::Transform(text, narrow);
}

std::string Hex(std::vector<unsigned char> const& bytes) {
    std::string out;
    // Room for a colon, two digits and the terminator. An empty result marks the first byte, which
    // gets no colon: 0a, 1b and ff become "0a:1b:ff".
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, out.empty() ? "%02x" : ":%02x", b);
        out += digits;
    }
    return out;
}

// Why a library call failed, with its causes.
std::string Reason(Orvo::Exception::Abstract const& e) {
    std::string out = e.name();
    for (auto const* cause = e.cause(); cause; cause = cause->cause())
        out += std::string(" <- ") + cause->name();
    return out;
}

class Watch : public Orvo::Monitor::Mounter {
public:
    // Time stamps count from this moment, and the one code drawn here serves every pairing of this
    // object.
    Watch() : started_(Clock::now()), code_(Code()) {}

    ~Watch() override {
        // First, as the Mounter asks: the link's last notifications still
        // reach this object, and none comes after.
        close();
        // The pairing threads use this object's members, so they are joined before those are
        // destroyed.
        finish();
    }

    void available(Orvo::Monitor::Channel const* channel) override {
        say("available", "transfer unit " + std::to_string(channel->session()) + " \"" +
                             Utf8(channel->trademark()) + "\" at " + Utf8(channel->resource()));
    }
    void unavailable(Orvo::Monitor::Channel const* channel) override {
        say("unavailable", "transfer unit " + std::to_string(channel->session()));
    }
    void appeared(Orvo::Monitor::Description const* description) override {
        say("appeared", Describe(*description));
        // A unit without an address is logged but not paired. A reappearance is logged as well and
        // starts no new pairing.
        if (!description->address().empty())
            pair(description->session(), description->address(), Utf8(description->identifier()));
    }
    void reappeared(Orvo::Monitor::Description const* description) override {
        say("reappeared", Describe(*description));
    }
    void disappeared(Orvo::Monitor::Description const* description) override {
        say("disappeared", "unit " + Utf8(description->identifier()));
    }
    void connected(Orvo::Monitor::Abstract* monitor) override {
        say("connected", Name(*monitor) + ", state " + std::to_string(monitor->state()));
        // A multisport unit first: it is also an exercise monitor.
        if (Demo::Multisport(*monitor)) {
            for (std::string const& line : Demo::ShowMultisport(*monitor))
                say("heron", line);
        } else if (Survey::Reportable(*monitor)) {
            for (std::string const& line : Survey::Report(*monitor))
                say("read", line);
        } else {
            say("used", Demo::Use(*monitor));
        }
    }
    void disconnected(Orvo::Monitor::Abstract* monitor) override {
        say("disconnected", Name(*monitor));
    }
    void offline(Orvo::Monitor::Abstract* monitor) override { say("offline", Name(*monitor)); }
    void online(Orvo::Monitor::Abstract* monitor) override { say("online", Name(*monitor)); }

    // Waits for the pairings still under way.
    void finish() {
        // The threads are moved out under the mutex and joined without it: a pairing thread calls
        // say, which needs the same mutex, so joining while holding it could deadlock. The list is
        // left empty, so a later call, such as the destructor's, joins only threads added since.
        std::vector<std::thread> pairings;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            pairings.swap(pairings_);
        }
        for (auto& pairing : pairings)
            pairing.join();
    }

    void say(std::string const& what, std::string const& detail) {
        // Held from reading the clock to counting, so that lines of different threads do not mix
        // and their stamps do not run backwards.
        std::lock_guard<std::mutex> hold(mutex_);
        auto const ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
        char stamp[32];
        // 61234 ms splits into 61 and 234 and shows as "[  61.234] ".
        std::snprintf(stamp, sizeof stamp, "[%4lld.%03lld] ", static_cast<long long>(ms / 1000),
                      static_cast<long long>(ms % 1000));
        std::cout << stamp << what << ": " << detail << std::endl;
        // A new label starts at zero. Labels used once per line, such as "heron" and "read",
        // therefore count lines and not units.
        ++counts_[what];
    }

    std::map<std::string, int> counts() const {
        // Returns a copy, which the caller can walk without holding the mutex.
        std::lock_guard<std::mutex> hold(mutex_);
        return counts_;
    }

private:
    // What a user would type in from the unit's display.
    static std::u16string Code() {
        // The remainder lies between 0 and 8999, so the code has four digits and no leading zero:
        // 12345 % 9000 = 3345 gives 4345.
        std::random_device random;
        std::u16string code;
        return Orvo::Text::Transform(std::to_string(1000 + random() % 9000), code);
    }

    static std::string Describe(Orvo::Monitor::Description const& d) {
        std::ostringstream out;
        out << "unit " << Utf8(d.identifier());
        if (d.model().valid())
            out << " (" << Utf8(*d.model()) << ")";
        out << " on transfer unit " << d.session();
        if (!d.address().empty())
            out << " at " << Hex(d.address());
        // Adding a half before the cast rounds to the nearest percent: 0.736 gives 74.1 and shows
        // 74.
        out << ", signal " << static_cast<int>(d.signal() * 100 + 0.5f) << "%";
        return out.str();
    }

    static std::string Name(Orvo::Monitor::Abstract& monitor) {
        std::string out = "monitor " + Utf8(monitor.info().name()) + " on transfer unit " +
                          std::to_string(monitor.session());
        if (monitor.address().valid())
            out += " at " + Hex(*monitor.address());
        return out;
    }

    // Pairs off the notification's thread, which must not wait for the
    // service, then authenticates once with what the service returned.
    void pair(std::uint64_t session, std::vector<unsigned char> const& address,
              std::string const& unit) {
        // Guards the list against finish. The new thread may reach say before this call returns
        // and then waits for the mutex.
        std::lock_guard<std::mutex> hold(mutex_);
        // Session, address and unit are captured by value, because the thread can outlive the
        // arguments they came from.
        pairings_.emplace_back([this, session, address, unit] {
            try {
                // One variable serves both calls: the first has it filled by the service, the
                // second presents it.
                std::u16string password;
                if (!authenticate(session, address, code_, password)) {
                    say("pairing", "unit " + unit + " refused");
                    return;
                }
                say("pairing", "unit " + unit + " accepted (password kept)");
                bool const again = authenticate(session, address, u"", password);
                say("authentication", "unit " + unit + (again ? " accepted" : " refused"));
            } catch (Orvo::Exception::Abstract const& e) {
                // The failure has to end here, since an exception leaving the thread's function
                // would terminate the program.
                say("pairing", "unit " + unit + " failed: " + Reason(e));
            }
        });
    }

    Clock::time_point const started_;
    std::u16string const code_;
    mutable std::mutex mutex_;
    std::vector<std::thread> pairings_;
    std::map<std::string, int> counts_;
};

int usage() {
    std::cerr << "usage: orvo-watch [--seconds N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long seconds = 60;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        // The option needs a value after it; when it is given twice, the last value counts.
        if (arg != "--seconds" || i + 1 >= argc)
            return usage();
        char* end = nullptr;
        // end stops at the first character that is not part of the number, so "10x" is refused. An
        // empty argument reads as 0 and fails the test for a positive number.
        seconds = std::strtol(argv[++i], &end, 10);
        if (*end != '\0' || seconds <= 0)
            return usage();
    }

    // Declared outside the try block to last until main returns. Once built, it is destroyed on
    // the early returns too, which closes the link and joins the pairings.
    std::unique_ptr<Watch> watch;
    try {
        watch = std::make_unique<Watch>();
    } catch (Orvo::Exception::Abstract const& e) {
        std::cout << "No device service to watch: " << Reason(e) << std::endl;
        return 1;
    }
    try {
        if (!watch->startup())
            std::cout << "The link started, but one of its sides has ended already." << std::endl;
    } catch (Orvo::Exception::Abstract const& e) {
        std::cout << "The link did not start: " << Reason(e) << std::endl;
        return 1;
    }
    watch->say("started", "watching the device service");

    // Counted from after startup, so the time spent starting is not taken from the seconds asked
    // for.
    auto const deadline = Clock::now() + std::chrono::seconds(seconds);
    bool ended = false;
    while (Clock::now() < deadline) {
        if (!watch->connection().transceiving()) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    try {
        int const result = watch->shutdown();
        watch->say("stopped", "link shut down with result " + std::to_string(result));
    } catch (Orvo::Connection::Disconnected const&) {
        watch->say("stopped", "the service ended the link");
    }
    // Comes before the summary, so that what these pairings still report is counted in it.
    watch->finish();
    if (!ended)
        watch->say("stopped", "time is up");

    std::cout << "Summary:";
    for (auto const& [what, count] : watch->counts())
        std::cout << " " << what << " " << count << ";";
    std::cout << std::endl;
    return 0;
}
