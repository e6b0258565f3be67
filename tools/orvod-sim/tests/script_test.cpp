// Script files: what each command sends, and the errors a bad script gets.
#include "tools/orvod-sim/script.h"
#include "tools/orvod-sim/tests/raw_client.h"

#include <sstream>

using orvodsim::Script;
using rawclient::Bytes;
using rawclient::frame;
using rawclient::text;

namespace {

// Feeds script text to the parser and compares what a connected raw client receives, or the error
// text, with exact expectations. Parsing and running are separate steps: parse turns a string into
// a Script under the name "test.script", which then heads the messages, and run plays it against
// the fixture's simulator. The run takes a sleep function and a log function, so the tests replace
// real waiting and collect the complaints. The last test needs no simulator, as bad lines are
// refused by the parser before anything is sent.
Script parse(std::string const& text) {
    std::istringstream in(text);
    return Script::parse(in, "test.script");
}

// Stands in for the script's sleep. Returning true lets the script go on at once, while false
// would end it as interrupted, so "wait 5" costs no time here.
bool noSleep(std::chrono::milliseconds) {
    return true;
}

} // namespace

TEST_F(SimulatorTest, AScriptSendsItsReportsInOrder) {
    auto client = connect();
    // The lines mix the accepted spellings on purpose: 0x10 and 16 are the same session, 0a:0b and
    // 0a0b the same address, and quotes keep the space in "Trade mark" and "M 5" within one
    // argument.
    Script const script = parse(R"(# a unit is seen and mounted
available 0x10 "Trade mark" usb0
appear 16 0a:0b model="M 5" identifier=Unit signal=50 minimum=1 maximum=2 time=2024-05-06T07:08:09 unmodified
attach 16 a0a1a2a3a4a5a6a7 1 7 address=0a0b identification=090807 state=5
state 16 a0a1a2a3a4a5a6a7 -1 value=9
lock 16 a0a1a2a3a4a5a6a7 1
synchronize 16 a0a1a2a3a4a5a6a7 -1
detach 16 a0a1a2a3a4a5a6a7
disappear 16 0a0b
unavailable 16
reserved "unit one" res
handshake 21
raw 010200000000000000ff
wait 5
)");
    std::vector<std::string> log;
    EXPECT_EQ(script.run(*sim_, noSleep, [&](auto const& line) { log.push_back(line); }),
              Script::Outcome::Finished);
    EXPECT_TRUE(log.empty());

    orvodsim::Unit unit;
    unit.session = 16;
    unit.address = {0x0A, 0x0B};
    unit.model = "M 5";
    unit.identifier = "Unit";
    unit.signal = 50;
    unit.displayMinimum = 1;
    unit.displayMaximum = 2;
    unit.touched = orvodsim::Timestamp{2024, 5, 6, 7, 8, 9};
    unit.unmodified = true;
    orvodsim::Mount mount;
    mount.session = 16;
    mount.key = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    mount.linkType = 1;
    mount.monitorType = 7;
    mount.address = {0x0A, 0x0B};
    mount.identification = {9, 8, 7};
    mount.state = 5;
    // The reports after the attach name the mount by this identity alone, so it is taken from the
    // same mount that the attach is encoded from.
    orvodsim::Identity const identity = mount.identity();
    // The order follows the script line by line. The last entry is the raw line's ten bytes
    // written as offset, width and value: 1 at 0, 2 at 1 and 0xFF at 9, with zeros between. The
    // wait sends nothing and has no entry.
    std::vector<Bytes> const expected = {
        orvodsim::encodeAvailable({16, "Trade mark", "usb0"}),
        orvodsim::encodeAppear(unit),
        orvodsim::encodeAttach(mount),
        orvodsim::encodeState(identity, -1, 9),
        orvodsim::encodeHint(orvodsim::Hint::Lock, identity, 1),
        orvodsim::encodeHint(orvodsim::Hint::Synchronize, identity, -1),
        orvodsim::encodeDetach(identity),
        orvodsim::encodeDisappear({16, {0x0A, 0x0B}, {}, false}),
        orvodsim::encodeUnavailable(16),
        orvodsim::encodeReserved("unit one", "res"),
        orvodsim::encodeHandshake(21),
        frame(10, {{0, 1, 1}, {1, 1, 2}, {9, 1, 0xFF}}),
    };
    for (Bytes const& frame : expected)
        EXPECT_EQ(client->readFrame(), frame);
}

TEST_F(SimulatorTest, AScriptSetsFaultsAndRefusal) {
    auto client = connect();
    Script const script = parse("fault garbage-type type=9\nunavailable 1\nrefuse on\nreset\n");
    EXPECT_EQ(script.run(*sim_, noSleep, {}), Script::Outcome::Finished);
    // The fault changes the type byte at offset 0 to 9. The rest is still the report for session
    // 1, with 2 at offset 1 and the session in the eight bytes from offset 2.
    EXPECT_EQ(client->receive(10), frame(10, {{0, 1, 9}, {1, 1, 2}, {2, 8, 1}}));
    EXPECT_EQ(client->end(), rawclient::End::Reset);
}

TEST_F(SimulatorTest, AScriptStopsWhenInterruptedOrWhenNoClientComes) {
    std::vector<std::string> log;
    auto const record = [&](std::string const& line) { log.push_back(line); };
    // A report that finds no client is logged and skipped, and the script still counts as
    // finished.
    EXPECT_EQ(parse("available 1 a b\n").run(*sim_, noSleep, record), Script::Outcome::Finished);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "test.script:1: available not sent, no client is connected");

    // A wait-client that runs out is different: it ends the script. The available line after it is
    // not reached, so the last log entry is the one about wait-client.
    EXPECT_EQ(parse("wait-client 0\navailable 1 a b\n").run(*sim_, noSleep, record),
              Script::Outcome::Failed);
    EXPECT_EQ(log.back(), "test.script:1: wait-client found no client in time");

    auto const interrupted = [](std::chrono::milliseconds) { return false; };
    // The sleep function returns false at the first wait, so the script ends there, before
    // wait-client can look for a client and fail.
    EXPECT_EQ(parse("wait 10\nwait-client 1000\n").run(*sim_, interrupted, {}),
              Script::Outcome::Interrupted);
}

TEST(Script, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        char const* script;
        char const* message;
    } const cases[] = {
        {"frobnicate", "test.script:1: unknown command 'frobnicate'"},
        {"# comment\n\navailable 1 a", "test.script:3: 'available' needs 3 arguments"},
        {"available x a b", "test.script:1: 'x' is not a number"},
        {"available -1 a b", "test.script:1: '-1' is not a number"},
        {"attach 1 a0a1 1 7", "test.script:1: a key is 8 bytes, not 2"},
        {"appear 1 0g", "test.script:1: '0g' is not hex bytes"},
        {"appear 1 01 colour=red", "test.script:1: unknown argument 'colour=red'"},
        {"appear 1 01 signal=256", "test.script:1: '256' is not a number up to 255"},
        {"appear 1 01 time=2024-05-06", "test.script:1: '2024-05-06' is not YYYY-MM-DDTHH:MM:SS"},
        {"lock 1 a0a1a2a3a4a5a6a7 200", "test.script:1: '200' is not a signed byte"},
        {"reserved \"open", "test.script:1: unterminated quote"},
        {"fault sideways", "test.script:1: unknown fault 'sideways'"},
        {"refuse maybe", "test.script:1: refuse takes on or off"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            // The script is only parsed, never run, so the error has to come from the parser. An
            // exception that is not a runtime_error would escape the catch and fail the test.
            parse(c.script);
            ADD_FAILURE() << "accepted";
        } catch (std::runtime_error const& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
