// Injected faults: each produces the intended bytes (or their absence) in
// exchange answers, authentication answers and reports.
#include "tools/orvod-sim/tests/raw_client.h"

using orvodsim::Fault;
using rawclient::Bytes;
using rawclient::concat;
using rawclient::End;
using rawclient::frame;
using rawclient::record;
using rawclient::text;

namespace {

Bytes const kMessage = {0x34, 0x12, 0xAA};

// The primary word 0xFFFFFFFF and the secondary word 0 are those the echo gives back, so the plain
// answer equals the request byte for byte and reply() can reuse it.
Bytes request(std::uint64_t id) {
    return rawclient::exchange(id, kSampleSession, kSampleKey,
                               {record(0, 0xFFFFFFFF, 0, 3, 3, kMessage)});
}

Bytes reply(std::uint64_t id) {
    return request(id);
} // the echo of a plain request

using FaultTest = MountedTest;

} // namespace

TEST_F(FaultTest, ExchangeAnswerFaultsChangeTheIntendedBytes) {
    struct Case {
        char const* name;
        Fault fault;
        // Turns the plain answer into the one expected under the fault.
        std::function<Bytes(Bytes)> change;
    } const cases[] = {
        {"wrong session",
         {Fault::Kind::WrongSession},
         [](Bytes b) {
             b[16] = 0x09; // session + 1, big-endian at 9..16
             return b;
         }},
        {"wrong key",
         {Fault::Kind::WrongKey},
         [](Bytes b) {
             // The key fills bytes 17 to 24, so this is the last byte of the identity.
             b[24] ^= 0xFF;
             return b;
         }},
        {"one record fewer",
         {Fault::Kind::RecordCount},
         [](Bytes b) {
             // 29 bytes are the header alone. The one record is cut off, and the count, whose low
             // byte is at 28, drops to 0 to agree.
             b.resize(29);
             b[28] = 0;
             return b;
         }},
        {"header count above the records",
         {Fault::Kind::HeaderCount},
         [](Bytes b) {
             // The count says 2 while a single record follows.
             b[28] = 2;
             return b;
         }},
        {"garbage type",
         {Fault::Kind::GarbageType, {}, 0, 0x7F},
         [](Bytes b) {
             b[0] = 0x7F;
             return b;
         }},
        {"oversized message length",
         {Fault::Kind::OversizedLength},
         [](Bytes b) {
             // The record starts at 29 and its message length is nine bytes in, which gives bytes
             // 38 to 41. The message itself stays as it was.
             for (int i = 38; i < 42; ++i)
                 b[i] = 0xFF;
             return b;
         }},
    };
    std::uint64_t id = 100;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Injected before the request, since a fault is spent on the next frame it fits.
        sim_->inject(c.fault);
        client_->send(request(++id));
        Bytes const expected = c.change(reply(id));
        // Read by size and not as a frame, because a changed type, count or length would mislead a
        // reader that goes by them.
        EXPECT_EQ(client_->receive(expected.size()), expected);
    }
    // The faults were spent: the next answer is plain again.
    client_->send(request(++id));
    EXPECT_EQ(client_->readFrame(), reply(id));
}

TEST_F(FaultTest, AnExchangeWithoutRecordsGetsAnExtraRecordForACountMismatch) {
    sim_->inject({Fault::Kind::RecordCount});
    Bytes const empty =
        frame(29, {{0, 1, 3}, {1, 8, 5}, {9, 8, kSampleSession}, {17, 8, kSampleKey}});
    client_->send(empty);
    Bytes expected = empty;
    // There is no record to leave out, so the mismatch is made the other way: one empty record is
    // added and the count says 1.
    expected[28] = 1;
    EXPECT_EQ(client_->readFrame(),
              concat({expected, record(0, 0xFFFFFFFF, 0, 0, 0xFFFFFFFF, {})}));
}

TEST_F(FaultTest, DroppedAndDelayedAnswersLeaveOtherAnswersFirst) {
    sim_->inject({Fault::Kind::Drop});
    client_->send(request(1));
    client_->send(request(2));
    // The answer to request 1 never comes, so the first frame to arrive is already that of request
    // 2.
    EXPECT_EQ(client_->readFrame(), reply(2));

    sim_->inject({Fault::Kind::Delay, std::chrono::milliseconds(300)});
    client_->send(request(3));
    client_->send(request(4));
    // Answer 3 is held back for 300 ms, and answer 4, due earlier, overtakes it.
    EXPECT_EQ(client_->readFrame(), reply(4));
    EXPECT_EQ(client_->readFrame(), reply(3));
}

TEST_F(FaultTest, TruncationSendsThePrefixThenEndsTheStream) {
    sim_->inject({Fault::Kind::Truncate, {}, 10});
    client_->send(request(1));
    Bytes const whole = reply(1);
    Bytes const expected(whole.begin(), whole.begin() + 10);
    // Asks for more than can come, so that any byte sent after the tenth would show. The stream
    // then ends in an orderly close, not a reset.
    EXPECT_EQ(client_->receive(100), expected);
    EXPECT_EQ(client_->end(), End::Closed);
}

TEST_F(FaultTest, ATruncatedFrameWithoutAGivenLengthIsCutInHalf) {
    sim_->inject({Fault::Kind::Truncate});
    ASSERT_TRUE(sim_->unavailable(3));
    // The frame has 10 bytes, so 5 are sent. The session number 3 is in the last byte and falls
    // into the missing half.
    EXPECT_EQ(client_->receive(100), frame(5, {{0, 1, 1}, {1, 1, 2}}));
}

TEST_F(FaultTest, AResetReplacesTheAnswer) {
    sim_->inject({Fault::Kind::Reset});
    client_->send(request(1));
    EXPECT_EQ(client_->end(), End::Reset);
    // A client did pass the handshake earlier, but the wait also requires one to be connected now.
    EXPECT_FALSE(sim_->waitForClient(std::chrono::milliseconds(0)));
}

TEST_F(FaultTest, AuthenticationAnswerFaultsNameAnotherSessionAddressOrCode) {
    orvodsim::Unit unit;
    unit.session = 41;
    unit.address = {0x0A, 0x0B};
    ASSERT_TRUE(sim_->appear(unit));
    ASSERT_FALSE(client_->readFrame().empty());
    // 24 fixed bytes, 2 of address and 4 of code; the password length is not given, as there is
    // none.
    Bytes const ask = frame(24, {{0, 1, 2}, {1, 8, 9}, {9, 8, 41}, {17, 2, 2}, {19, 2, 4}},
                            {{0x0A, 0x0B}, text("1234")});
    // The code length is taken from the code passed in, so for "1234?" the field says 5 and the
    // frame stays consistent in itself.
    auto answer = [](std::uint64_t session, Bytes const& address, std::string const& code) {
        return frame(24, {{0, 1, 2}, {1, 8, 9}, {9, 8, session}, {17, 2, 2}, {19, 2, code.size()}},
                     {address, text(code)});
    };
    struct Case {
        char const* name;
        // The session goes from 41 to 42, and the last address byte 0x0B inverted is 0xF4. The
        // other fields stay as asked.
        Fault::Kind kind;
        Bytes expected;
    } const cases[] = {
        {"wrong session", Fault::Kind::WrongSession, answer(42, {0x0A, 0x0B}, "1234")},
        {"wrong address", Fault::Kind::WrongKey, answer(41, {0x0A, 0xF4}, "1234")},
        {"code not echoed", Fault::Kind::WrongCode, answer(41, {0x0A, 0x0B}, "1234?")},
    };
    sim_->refuseAuthentications(true); // keeps the answers free of a random password
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->inject({c.kind});
        client_->send(ask);
        EXPECT_EQ(client_->readFrame(), c.expected);
    }
}

TEST_F(FaultTest, ReportFaultsApplyToTheNextReportTheyFit) {
    // An answer-only fault waits while a report passes unchanged.
    sim_->inject({Fault::Kind::WrongKey});
    ASSERT_TRUE(sim_->unavailable(3));
    EXPECT_EQ(client_->readFrame(), frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 3}}));
    client_->send(request(1));
    Bytes expected = reply(1);
    // The fault injected before the report was still waiting and is spent on this answer.
    expected[24] ^= 0xFF;
    EXPECT_EQ(client_->readFrame(), expected);

    // Length faults skip frames without a payload.
    sim_->inject({Fault::Kind::OversizedLength});
    ASSERT_TRUE(sim_->unavailable(3));
    EXPECT_EQ(client_->readFrame(), frame(10, {{0, 1, 1}, {1, 1, 2}, {2, 8, 3}}));
    ASSERT_TRUE(sim_->available({3, "ab", "c"}));
    // 14 header bytes and the 3 characters of "ab" and "c". Only the first length field is raised
    // to 0xFFFF; the second keeps its 1 and the texts follow unchanged.
    EXPECT_EQ(client_->receive(17),
              frame(14, {{0, 1, 1}, {1, 1, 1}, {2, 8, 3}, {10, 2, 0xFFFF}, {12, 2, 1}},
                    {text("ab"), text("c")}));

    orvodsim::Mount const mount = sampleMount();
    sim_->inject({Fault::Kind::OversizedLength});
    ASSERT_TRUE(sim_->attach(mount));
    // 40 header bytes and 9 of address and identification. The length raised here is the four-byte
    // one at 28, and the payload behind it must be intact.
    Bytes const attach = client_->receive(40 + 9);
    EXPECT_EQ(rawclient::big(attach, 28, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Bytes(attach.begin() + 40, attach.end()),
              concat({mount.address, mount.identification}));

    // Hints can be spoiled as well: their type byte 4 becomes 0xEE, while code, identity and delta
    // stay.
    sim_->inject({Fault::Kind::GarbageType, {}, 0, 0xEE});
    ASSERT_TRUE(sim_->lock(mount.identity(), 1));
    EXPECT_EQ(
        client_->receive(19),
        frame(19,
              {{0, 1, 0xEE}, {1, 1, 1}, {2, 8, kSampleSession}, {10, 8, kSampleKey}, {18, 1, 1}}));
}
