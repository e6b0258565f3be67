// The orvod-sim program: its announced port, its script run and its stop on
// SIGTERM.
#include "liborvo/system/tests/locations.h"
#include "tools/orvod-sim/registry.h"
#include "tools/orvod-sim/tests/raw_client.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built program as a child process and judges it from outside, by its first output line,
// its port file, its socket and its exit status. Program starts the child and reaps it, while
// ProgramTest supplies a temporary registry root and script files. A test that needs a connection
// first reads the announced port, then connects a rawclient::Client to it, and collects the exit
// status last.
extern char** environ;

using rawclient::frame;
using rawclient::text;

namespace {

// A running orvod-sim with its standard output on a pipe.
class Program {
public:
    // The arguments are taken by value because argv needs writable strings that stay alive and
    // unmoved until posix_spawn returns.
    explicit Program(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), OrvoTest::ProgramBeside("orvod-sim"));
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Applied in the child in the order added: the pipe's write end becomes standard output,
        // then the unused read end is closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Returns an error number instead of setting errno. The path is used as given, without a
        // PATH search.
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent has closed its own write end, so line() can see the end of the stream once
        // the child has gone.
        output_ = out[0];
    }
    ~Program() {
        // After wait() pid_ is -1, and kill would take that as every process it may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
    }

    // The first line of standard output.
    std::string line() {
        std::string text;
        char c;
        // The 10 seconds apply to each byte. On a timeout or the end of the stream, the text so
        // far is returned.
        pollfd p{output_, POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0 && ::read(output_, &c, 1) == 1 && c != '\n')
            text += c;
        return text;
    }

    // Call this before wait(), while pid_ still names the child.
    void signal(int number) { ::kill(pid_, number); }

    // The exit status, or -1 when the program did not exit normally.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // The child is reaped, so the destructor must not signal this number again.
        pid_ = -1;
        // A child killed by an unhandled signal gives -1, so a 0 after SIGTERM shows that the
        // program ended by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array.
        char folder[] = "/tmp/orvod-sim-program.XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root_ = folder;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string write(std::string const& script) {
        std::string const path = root_ + "/test.script";
        // The temporary stream is closed at the end of the statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(path) << script;
        return path;
    }

    // The port the program announced, checked against the registry.
    std::uint16_t announced(Program& program) {
        // Uses up the first output line, so this works once per program.
        std::string const line = program.line();
        std::string const prefix = "listening on 127.0.0.1:";
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        std::uint16_t const port =
            static_cast<std::uint16_t>(std::stoul(line.substr(prefix.size())));
        std::ifstream in(orvodsim::portPath(root_), std::ios::binary);
        rawclient::Bytes const value((std::istreambuf_iterator<char>(in)), {});
        // Twelve bytes: four starting with 11, then the port, low byte first, in eight. Port 40000
        // (0x9C40) gives 0x40, 0x9C and six zeros.
        EXPECT_EQ(value,
                  (rawclient::Bytes{11, 0, 0, 0, static_cast<std::uint8_t>(port),
                                    static_cast<std::uint8_t>(port >> 8), 0, 0, 0, 0, 0, 0}));
        return port;
    }

    std::string root_;
};

} // namespace

TEST_F(ProgramTest, RunsItsScriptAgainstTheClientAndExitsAtItsEnd) {
    // The script waits for the client first, so the report is not sent before there is someone to
    // read it.
    Program program({"--registry-root", root_, "--script",
                     write("wait-client 10000\navailable 5 \"Trade mark\" usb\n")});
    rawclient::Client client(announced(program));
    EXPECT_EQ(client.handshake(), frame(6, {{0, 1, 1}, {2, 4, 22}}));
    EXPECT_EQ(client.readFrame(),
              frame(14, {{0, 1, 1}, {1, 1, 1}, {2, 8, 5}, {10, 2, 10}, {12, 2, 3}},
                    {text("Trade mark"), text("usb")}));
    EXPECT_EQ(client.end(), rawclient::End::Closed);
    EXPECT_EQ(program.wait(), 0);
}

TEST_F(ProgramTest, StopsCleanlyOnSigtermAndSigint) {
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        Program program({"--registry-root", root_});
        rawclient::Client client(announced(program));
        EXPECT_EQ(client.handshake(), frame(6, {{0, 1, 1}, {2, 4, 22}}));
        // A round trip, so that the signal does not meet unread bytes (which
        // would turn the close into a reset).
        rawclient::Bytes const exchange = frame(29, {{0, 1, 3}});
        // An exchange with no records is just its 29-byte header.
        client.send(exchange);
        EXPECT_EQ(client.readFrame(), exchange);
        program.signal(number);
        EXPECT_EQ(client.end(), rawclient::End::Closed);
        EXPECT_EQ(program.wait(), 0);
    }
}

TEST_F(ProgramTest, AWaitInTheScriptEndsOnSigterm) {
    Program program({"--registry-root", root_, "--script", write("wait 600000\n")});
    // Makes sure the program is up before the signal is sent.
    announced(program);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(), 0);
}

TEST_F(ProgramTest, RefusesBadArgumentsAndBadScripts) {
    // Bad arguments exit with 2; the script failures below exit with 1.
    EXPECT_EQ(Program({"--port", "70000"}).wait(), 2);
    EXPECT_EQ(Program({"--colour", "red"}).wait(), 2);
    EXPECT_EQ(Program({"--registry-root", root_, "--script", write("frobnicate\n")}).wait(), 1);
    EXPECT_EQ(Program({"--registry-root", root_, "--script", root_ + "/missing"}).wait(), 1);
    EXPECT_EQ(Program({"--registry-root", root_, "--script", write("wait-client 0\n")}).wait(), 1);
}
