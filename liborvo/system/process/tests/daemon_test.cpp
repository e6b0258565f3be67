// The service framework end to end, through the sample service started as
// a service manager would start it: with NOTIFY_SOCKET naming a datagram
// socket that the test binds in place of the manager. The states arrive
// there, SIGTERM stops the service, and the value of main() becomes the
// exit status.
#include "child.h"
#include "liborvo/system/tests/locations.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// The sample service, built beside the test program.
std::string const DaemonSample = OrvoTest::ProgramBeside("orvo_daemon_sample");

// The service manager's end of the notify socket, at a path or under an
// abstract name ("@...").
class Manager {
public:
    // The socket is bound before a test starts its program, so states sent early queue here until
    // next() reads them.
    explicit Manager(bool abstract) : socket_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        socklen_t length;
        if (abstract) {
            // Process id and counter keep the name unique, both between test programs running at
            // once and between the managers of one program.
            name_ = "@orvo-notify-" + std::to_string(getpid()) + "-" + std::to_string(++count_);
            std::memcpy(address.sun_path + 1, name_.c_str() + 1, name_.size() - 1);
            // Every byte within the length belongs to an abstract name, so it must end with the
            // last character: a 20-character name counts 20 bytes, the leading zero in place of
            // the "@". With the full structure size, trailing zeros would become part of the name.
            length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name_.size());
        } else {
            // A path ends at its zero byte, so the full structure size does no harm here. The
            // socket's entry disappears with `folder_`.
            name_ = folder_ / "notify";
            std::memcpy(address.sun_path, name_.c_str(), name_.size() + 1);
            length = sizeof address;
        }
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0)
            throw std::runtime_error("no notify socket");
    }
    Manager(Manager const&) = delete;
    ~Manager() { ::close(socket_); }

    std::string const& name() const { return name_; }

    // The next datagram, or "<none>" after a long silence (a guard against
    // a hang, not a measure of speed).
    std::string next() {
        pollfd p = {socket_, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0)
            return "<none>";
        char buffer[4096];
        // One call takes one whole datagram, so two states never run together in one result.
        ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        return n < 0 ? "<none>" : std::string(buffer, static_cast<std::size_t>(n));
    }

    // Whether a datagram waits, without waiting for one.
    bool quiet() {
        // This proves that no state follows only once the program has ended; before that, one
        // could still be on its way.
        pollfd p = {socket_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

private:
    static inline int count_ = 0;
    DeviceFolder folder_;
    int socket_;
    std::string name_;
};

// The states are compared as whole datagrams, so the order of the fields counts, and so does the
// absence of a final newline. The timeout is in microseconds: 10000000 is ten seconds.
std::string const Starting = "STATUS=Starting\nEXTEND_TIMEOUT_USEC=10000000";
std::string const Running = "READY=1\nSTATUS=Running";
std::string const Stopping = "STOPPING=1\nSTATUS=Stopping\nEXTEND_TIMEOUT_USEC=10000000";

// Borrows the strings of `manager` and `devices`, so both must live until the Child is made.
// Naming NOTIFY_SOCKET here also displaces one that the test program may have inherited.
Child::Options service(Manager const& manager, DeviceFolder const& devices,
                       std::vector<std::string> options = {}) {
    Child::Options o;
    o.program = DaemonSample;
    o.arguments = {DaemonSample};
    o.arguments.insert(o.arguments.end(), options.begin(), options.end());
    o.environment["ORVO_DEVICE_FOLDER"] = devices.path().c_str();
    o.environment["NOTIFY_SOCKET"] = manager.name().c_str();
    return o;
}

// Folds the wait status into one number: an exit with 3 gives 3, a death by signal 9 gives -9, so
// a killed program cannot pass for an exit code.
int exitCode(Child& program) {
    int status = program.wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class Service : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(Service, ReportsItsStatesAndStopsOnTerm) {
    Manager manager(GetParam());
    DeviceFolder devices;
    devices.add("hidraw0");
    Child program(service(manager, devices, {"--exit", "3"}));
    // States and output lines travel separately, so the test relies on the order within each, not
    // on one between them.
    EXPECT_EQ(manager.next(), Starting);
    EXPECT_EQ(manager.next(), Running);
    EXPECT_EQ(program.lines(2), (Lines{"present " + devices / "hidraw0",
                                       std::string("main ") + DaemonSample + " --exit 3"}));
    devices.add("hidraw4");
    EXPECT_EQ(program.line(), "arrived " + devices / "hidraw4");

    program.signal(SIGTERM);
    EXPECT_EQ(manager.next(), Stopping);
    // Waiting for "halt" makes sure that the stop has been taken before hidraw9 appears.
    EXPECT_EQ(program.line(), "halt");
    devices.add("hidraw9"); // no longer watched once the stop came
    EXPECT_EQ(program.rest(), (Lines{"released " + devices / "hidraw0",
                                     "released " + devices / "hidraw4", "result 3"}));
    // A value of main() other than zero is named in the last state; zero gives the plain
    // "STATUS=Stopped" of the next test.
    EXPECT_EQ(manager.next(), "STATUS=Stopped with service-specific error 3\nEXIT_STATUS=3");
    EXPECT_EQ(exitCode(program), 3) << "the exit status is main's value";
    EXPECT_TRUE(manager.quiet());
}

// The generator ends the test names in "Path" and "Abstract" instead of an index.
INSTANTIATE_TEST_SUITE_P(NotifySocket, Service, ::testing::Values(false, true),
                         [](auto const& info) { return info.param ? "Abstract" : "Path"; });

TEST(Daemon, AServiceThatEndsWell) {
    Manager manager(false);
    DeviceFolder devices;
    Child program(service(manager, devices, {"--exit", "0", "--linger"}));
    EXPECT_EQ(manager.next(), Starting);
    EXPECT_EQ(manager.next(), Running);
    EXPECT_EQ(program.line(), std::string("main ") + DaemonSample + " --exit 0 --linger");
    program.signal(SIGTERM);
    EXPECT_EQ(manager.next(), Stopping);
    // Once both lines are read, the first stop has been handled and main() is still running, so
    // the second SIGTERM falls within the stopping phase.
    EXPECT_EQ(program.lines(2), (Lines{"halt", "lingering"}));
    program.signal(SIGTERM); // a stop that is no longer accepted changes nothing
    program.closeInput();
    // A second "halt" would show up here, and a second stopping state in the next check. The
    // program gets this far only after its input was closed.
    EXPECT_EQ(program.rest(), Lines{"result 0"});
    EXPECT_EQ(manager.next(), "STATUS=Stopped");
    EXPECT_EQ(exitCode(program), 0);
    EXPECT_TRUE(manager.quiet());
}

TEST(Daemon, FailuresStopTheServiceWithTheirCode) {
    // `output` is what the program prints and `states` what the manager receives. Without its
    // folder the service never reaches Running, so that state is missing from the second case.
    struct Case {
        char const* what;
        bool missingFolder;
        std::vector<std::string> options;
        Lines output;
        Lines states;
    } const cases[] = {
        {"main() throws",
         false,
         {"--fail"},
         {"failing", "failed class Orvo::System::Violation 1"},
         {Starting, Running, "STATUS=Stopped with error 1: Incorrect function"}},
        {"the device folder is missing",
         true,
         {},
         {"failed class Orvo::System::Exception 2"},
         {Starting, "STATUS=Stopped with error 2: The system cannot find the file specified"}},
    };
    for (auto const& c : cases) {
        Manager manager(false);
        DeviceFolder devices;
        Child::Options options = service(manager, devices, c.options);
        std::string missing = devices / "missing";
        if (c.missingFolder)
            options.environment["ORVO_DEVICE_FOLDER"] = missing.c_str();
        Child program(options);
        // The output is read to its end first; the states wait in the manager's socket meanwhile.
        EXPECT_EQ(program.rest(), c.output) << c.what;
        for (auto const& state : c.states)
            EXPECT_EQ(manager.next(), state) << c.what;
        // Both failures exit with 70; the error's own code, 1 or 2, appears just in the output and
        // the last state.
        EXPECT_EQ(exitCode(program), 70) << c.what;
        EXPECT_TRUE(manager.quiet()) << c.what;
    }
}

TEST(Daemon, RefusesToRunOutsideAServiceManager) {
    DeviceFolder devices;
    Manager manager(false);
    Child::Options options = service(manager, devices);
    // A null value removes the variable, even one inherited from the test's own surroundings. The
    // manager is here just to fill in the options.
    options.environment["NOTIFY_SOCKET"] = nullptr;
    Child program(options);
    EXPECT_EQ(program.rest(), Lines{"failed class Orvo::System::Unsupported 50"});
    EXPECT_EQ(exitCode(program), 70);
}
