// Pairing and authentication answers, and that no code or password is logged.
#include "tools/orvod-sim/script.h"
#include "tools/orvod-sim/tests/raw_client.h"

#include <sstream>

using rawclient::big;
using rawclient::Bytes;
using rawclient::frame;
using rawclient::text;

namespace {

constexpr std::uint64_t kSession = 41;
Bytes const kAddress = {0x00, 0x22, 0xD0, 0x01, 0x02, 0x03};
// The upper half is all ones, so an id cut to 32 bits on its way through the simulator would not
// compare equal in the answer.
constexpr std::uint64_t kId = 0xFFFFFFFF80004321;

// Lays the request out as 24 fixed bytes followed by address, code and password, whose lengths
// stand in the two-byte fields at 17, 19 and 21. The six-byte address with the code "735921" and
// no password gives 24 + 6 + 6 = 36 bytes. Byte 23, which parse() reads as the result, gets no
// value here.
Bytes request(std::uint64_t session, Bytes const& address, std::string const& code,
              std::string const& password) {
    return frame(24,
                 {{0, 1, 2},
                  {1, 8, kId},
                  {9, 8, session},
                  {17, 2, address.size()},
                  {19, 2, code.size()},
                  {21, 2, password.size()}},
                 {address, text(code), text(password)});
}

// The answer's fields, read by the layout.
struct Answer {
    std::uint64_t id, session;
    Bytes address;
    std::string code, password;
    std::uint8_t result;
};

// A frame that is too short or of another type fails the test but does not end it: the caller gets
// an Answer with zero numbers and empty texts, which on its own would look like a refusal.
Answer parse(Bytes const& frame) {
    Answer a{};
    if (frame.size() < 24 || frame[0] != 2) {
        ADD_FAILURE() << "not an authentication frame";
        return a;
    }
    a.id = big(frame, 1, 8);
    a.session = big(frame, 9, 8);
    std::size_t const address = big(frame, 17, 2), code = big(frame, 19, 2),
                      password = big(frame, 21, 2);
    a.result = frame[23];
    auto at = frame.begin() + 24;
    a.address.assign(at, at + address);
    a.code.assign(at + address, at + address + code);
    a.password.assign(at + address + code, at + address + code + password);
    EXPECT_EQ(frame.size(), 24 + address + code + password);
    return a;
}

// Starts each test with a connected client and one unit already reported on kSession, because a
// code pairs only for a (session, address) that appear() has named.
class AuthenticationTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        client_ = connect();
        orvodsim::Unit unit;
        unit.session = kSession;
        unit.address = kAddress;
        ASSERT_TRUE(sim_->available({kSession, "T", "R"}));
        ASSERT_TRUE(sim_->appear(unit));
        // Takes the two reports, available and appear, off the stream. Left there, they would be
        // read by the first ask() in place of its answer.
        ASSERT_FALSE(client_->readFrame().empty());
        ASSERT_FALSE(client_->readFrame().empty());
    }
    // One round trip: the next frame to arrive is taken as the answer, so nothing else may be
    // under way. A held pairing gets no answer to read, which is why the tests that hold one send
    // request() themselves and call parse() after the accept.
    Answer ask(std::string const& code, std::string const& password,
               std::uint64_t session = kSession, Bytes const& address = kAddress) {
        client_->send(request(session, address, code, password));
        return parse(client_->readFrame());
    }
    std::unique_ptr<rawclient::Client> client_;
};

} // namespace

TEST_F(AuthenticationTest, PairingIssuesAPasswordThatLaterAuthenticates) {
    Answer const paired = ask("735921", "");
    EXPECT_EQ(paired.id, kId);
    EXPECT_EQ(paired.session, kSession);
    EXPECT_EQ(paired.address, kAddress);
    EXPECT_EQ(paired.code, "735921");
    EXPECT_NE(paired.result, 0);
    // Has to end the test: find() reports an empty text at position 0 of each line, so the log
    // search below would fail for the wrong reason.
    ASSERT_FALSE(paired.password.empty());
    EXPECT_TRUE(sim_->paired(kAddress));

    Answer const accepted = ask("", paired.password);
    EXPECT_NE(accepted.result, 0);
    EXPECT_EQ(accepted.code, "");
    EXPECT_EQ(accepted.password, paired.password);

    // One character more than the stored password, so a comparison of the beginning alone would
    // let it through. The refusal must not give the right password away either.
    Answer const wrong = ask("", paired.password + "x");
    EXPECT_EQ(wrong.result, 0);
    EXPECT_EQ(wrong.password, "");

    // Pairing again replaces the stored password.
    Answer const again = ask("111111", "");
    EXPECT_NE(again.password, paired.password);
    EXPECT_EQ(ask("", paired.password).result, 0);
    EXPECT_NE(ask("", again.password).result, 0);

    // Searched last, so that the lines for both pairings, the logins and the refusals are all
    // covered.
    for (std::string const& line : logLines()) {
        EXPECT_EQ(line.find("735921"), std::string::npos) << line;
        EXPECT_EQ(line.find(paired.password), std::string::npos) << line;
        EXPECT_EQ(line.find(again.password), std::string::npos) << line;
    }
}

TEST_F(AuthenticationTest, RefusedCasesEchoTheRequestWithoutPassword) {
    // The first two cases have no code and no stored password to match. The next two have a code,
    // but for a pair never reported: the known address under session 42, then an unknown address
    // under session 41. The last would pair if refusal were off.
    struct Case {
        char const* name;
        // Runs just before the request is sent. What it sets stays set for the cases after it, so
        // the one that turns refusal on comes last; placed earlier, it would refuse the others
        // whatever their own reason.
        std::function<void(orvodsim::Simulator&)> prepare;
        std::string code, password;
        std::uint64_t session;
        Bytes address;
    } const cases[] = {
        {"nothing to authenticate with", [](auto&) {}, "", "", kSession, kAddress},
        {"never paired", [](auto&) {}, "", "guess", kSession, kAddress},
        {"unit not seen on that channel", [](auto&) {}, "1234", "", kSession + 1, kAddress},
        {"unit never seen", [](auto&) {}, "1234", "", kSession, {0xEE}},
        {"refusal on demand", [](auto& s) { s.refuseAuthentications(true); }, "1234", "", kSession,
         kAddress},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*sim_);
        Answer const answer = ask(c.code, c.password, c.session, c.address);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.id, kId);
        EXPECT_EQ(answer.session, c.session);
        EXPECT_EQ(answer.address, c.address);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.password, "");
    }
    // Codes were sent for this address, under session 42 and with refusal on, and neither may have
    // stored a password.
    EXPECT_FALSE(sim_->paired(kAddress));
    sim_->refuseAuthentications(false);
    // The same unit and code pair once refusal is off, so the earlier refusal came from the
    // setting alone.
    EXPECT_NE(ask("1234", "").result, 0);
}

TEST_F(AuthenticationTest, AHeldPairingIsAnsweredOnlyWhenTheUnitAccepts) {
    sim_->holdPairings(true);
    EXPECT_FALSE(sim_->acceptPairing()) << "nothing waits yet";
    client_->send(request(kSession, kAddress, "735921", ""));
    // The request is handled on the simulator's own thread, so the test waits until it is queued
    // as held. The 20 seconds are a limit, not a delay.
    ASSERT_TRUE(sim_->waitForPairing(std::chrono::seconds(20)));
    // Answers come in order, so an answer to a later request shows the held
    // one has had none.
    Answer const meanwhile = ask("", "guess");
    EXPECT_EQ(meanwhile.result, 0);
    EXPECT_EQ(meanwhile.code, "");
    EXPECT_FALSE(sim_->paired(kAddress));

    // Only now is the password issued and the answer queued; it still carries the code and address
    // of the request kept since then.
    ASSERT_TRUE(sim_->acceptPairing());
    Answer const paired = parse(client_->readFrame());
    EXPECT_NE(paired.result, 0);
    EXPECT_EQ(paired.code, "735921");
    EXPECT_EQ(paired.session, kSession);
    EXPECT_EQ(paired.address, kAddress);
    ASSERT_FALSE(paired.password.empty());
    EXPECT_TRUE(sim_->paired(kAddress));
    EXPECT_FALSE(sim_->acceptPairing()) << "each request is accepted once";
    // Holding is still on here, but it concerns requests that would pair. An empty code with the
    // stored password is a login and is answered at once.
    EXPECT_NE(ask("", paired.password).result, 0) << "a kept password is never held";

    // Refusals are not held either.
    sim_->refuseAuthentications(true);
    // Refusal is decided before holding: with both on, this code gets its result 0 without any
    // accept.
    EXPECT_EQ(ask("1234", "").result, 0);
    sim_->refuseAuthentications(false);
    for (std::string const& line : logLines()) {
        EXPECT_EQ(line.find("735921"), std::string::npos) << line;
        EXPECT_EQ(line.find(paired.password), std::string::npos) << line;
    }
}

TEST_F(AuthenticationTest, AHeldPairingGoesWithItsClient) {
    sim_->holdPairings(true);
    client_->send(request(kSession, kAddress, "735921", ""));
    ASSERT_TRUE(sim_->waitForPairing(std::chrono::seconds(20)));
    client_.reset();
    // Clients are served one at a time, so once this one is connected the session of the first is
    // over and its held request forgotten.
    auto next = connect();
    EXPECT_FALSE(sim_->acceptPairing());
    EXPECT_FALSE(sim_->paired(kAddress));
    // A time-out of zero looks at the queue without waiting.
    EXPECT_FALSE(sim_->waitForPairing(std::chrono::milliseconds(0)));
}

TEST_F(AuthenticationTest, AScriptHoldsAndAcceptsAPairing) {
    // The name given to parse() is what the messages below start with, followed by the line within
    // that script.
    auto const script = [](std::string const& text) {
        std::istringstream in(text);
        return orvodsim::Script::parse(in, "pairing.script");
    };
    auto const noPause = [](std::chrono::milliseconds) { return true; };
    std::vector<std::string> log;
    auto const record = [&](std::string const& line) { log.push_back(line); };

    // An accept with nothing to accept is logged and the script still finishes, whereas a wait
    // that runs out, as in the next script, makes it fail.
    EXPECT_EQ(script("hold-pairing on\naccept-pairing\n").run(*sim_, noPause, record),
              orvodsim::Script::Outcome::Finished);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "pairing.script:2: accept-pairing found no pairing request waiting");
    EXPECT_EQ(script("wait-pairing 0\n").run(*sim_, noPause, record),
              orvodsim::Script::Outcome::Failed);
    EXPECT_EQ(log.back(), "pairing.script:1: wait-pairing found no pairing request in time");

    // This request is held because the setting lives in the simulator: the "hold-pairing on" of
    // the first script outlasts that script.
    client_->send(request(kSession, kAddress, "4711", ""));
    log.clear();
    EXPECT_EQ(script("wait-pairing 20000\naccept-pairing\nhold-pairing off\n")
                  .run(*sim_, noPause, record),
              orvodsim::Script::Outcome::Finished);
    EXPECT_TRUE(log.empty());
    Answer const paired = parse(client_->readFrame());
    EXPECT_NE(paired.result, 0);
    EXPECT_EQ(paired.code, "4711");
    // Released: the next pairing is answered at once.
    Answer const again = ask("4712", "");
    EXPECT_NE(again.result, 0);
    EXPECT_NE(again.password, paired.password);

    try {
        // The argument is checked while parsing. Nothing is run here, so the exception comes
        // before any step could act on the simulator.
        script("hold-pairing maybe");
        ADD_FAILURE() << "accepted";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "pairing.script:1: hold-pairing takes on or off");
    }
}

// wait-login counts the unit's logins: a pairing and a refused password are
// none.
TEST_F(AuthenticationTest, AScriptWaitsForTheUnitsLogins) {
    auto const script = [](std::string const& text) {
        std::istringstream in(text);
        return orvodsim::Script::parse(in, "login.script");
    };
    auto const noPause = [](std::chrono::milliseconds) { return true; };
    std::vector<std::string> log;
    auto const record = [&](std::string const& line) { log.push_back(line); };

    Answer const paired = ask("735921", "");
    ASSERT_NE(paired.result, 0);
    EXPECT_EQ(ask("", paired.password + "x").result, 0);
    EXPECT_EQ(sim_->logins(kAddress), 0u);
    // A count of 1 with no time to wait fails, as neither the pairing nor the refused password
    // before it was counted.
    EXPECT_EQ(script("wait-login 0022d0010203 1 0\n").run(*sim_, noPause, record),
              orvodsim::Script::Outcome::Failed);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "login.script:1: wait-login found no login of the unit in time");

    // The login, sent before or while the step waits.
    client_->send(request(kSession, kAddress, "", paired.password));
    // The address may be written with or without colons. The second step asks for 0 logins and no
    // waiting time, so it is met at once.
    EXPECT_EQ(script("wait-login 00:22:d0:01:02:03 1 20000\nwait-login 0022d0010203 0 0\n")
                  .run(*sim_, noPause, record),
              orvodsim::Script::Outcome::Finished);
    EXPECT_EQ(parse(client_->readFrame()).result, 1);
    EXPECT_EQ(sim_->logins(kAddress), 1u);
    // Still the one line of the failed script, so the second run logged nothing.
    EXPECT_EQ(log.size(), 1u);
}
