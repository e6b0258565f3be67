// The link's two threads against a scripted service on a loopback socket:
// the handshake, frames read and dispatched in order (in pieces, or whole
// from what was read ahead), frames written in the order they were handed
// over (queued, or written by a calling thread while the link is idle), and
// what ends each thread (bad bytes, short frames, caps, the peer's close or
// reset, a calling thread's failed write, a stop).
#include "liborvo/constants/constants.h"
#include "liborvo/gannet/transceiver.h"
#include "liborvo/net/tcp.h"
#include "liborvo/system/error.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace Orvo::Gannet;
namespace Net = Orvo::Net;
namespace System = Orvo::System;
using Peer::Hex;
using Peer::Text;

namespace {

using Side = Net::Transmission;

// The connection's part, played by a recorder: every report becomes one
// line of its side's log; answers are 0 unless a test sets one by the
// report's first word.
class TransceiverLink : public Transceiver {
public:
    explicit TransceiverLink(Net::TCP::Slave& slave) : Transceiver(slave, 16, 16) {}
    // The link's threads call the overrides below and write into the logs, so they are joined
    // here, while those members still exist. By the time the base destructor runs they would be
    // gone.
    ~TransceiverLink() override { stop(); }

    // Stops and joins whatever still runs, before this object goes.
    void stop() {
        for (Side side : {Net::Transmitting, Net::Receiving}) {
            // Each call has its own try, so that a side which refuses to exit because it has
            // already ended is still joined, and trouble with one side does not keep the other
            // from being stopped.
            try {
                exit(side);
            } catch (System::Exception const&) {
            }
            try {
                join(side);
            } catch (System::Exception const&) {
            }
        }
    }

    std::vector<std::string> log(Side side) const {
        std::lock_guard<std::mutex> hold(lock_);
        return side == Net::Receiving ? receiving_ : transmitting_;
    }
    // Waits until the side's log has a line starting with `text`.
    bool until(Side side, std::string const& text) {
        std::unique_lock<std::mutex> hold(lock_);
        // The predicate is checked under the lock before sleeping, so a line logged earlier counts
        // too. After 20 seconds without a match the result is false and the test fails instead of
        // hanging.
        return changed_.wait_for(hold, std::chrono::seconds(20), [&] {
            for (auto const& line : side == Net::Receiving ? receiving_ : transmitting_)
                if (line.compare(0, text.size(), text) == 0)
                    return true;
            return false;
        });
    }

    // The thread that made the last report of the transmitting side.
    std::thread::id transmittingReporter() const {
        std::lock_guard<std::mutex> hold(lock_);
        return reporter_;
    }

    // The threads read this map in note(), so tests fill it before start(). A key may be one word
    // or two: "lag control" is looked up before "lag", which lets a test answer one family
    // differently from the rest.
    std::map<std::string, int> answers;
    // A report whose line starts with this throws instead of answering.
    std::string throws = "-";

    int match(std::uint32_t v) override { return note(Net::Receiving, "match " + N(v)); }
    int mismatch(std::uint32_t e, std::uint32_t r) override {
        return note(Net::Receiving, "mismatch " + N(e) + " " + N(r));
    }
    int succeed(std::uint32_t v) override { return note(Net::Transmitting, "succeed " + N(v)); }
    int failed(std::uint32_t v) override { return note(Net::Transmitting, "failed " + N(v)); }
    int lag(Side s, Fragment<Family::Hint> const& f) override {
        return note(s, "lag hint " + T(f));
    }
    // Carries the header of the exchange and only those records that arrived whole; R() appends
    // each behind a separator.
    int lag(Side s, Exchange const& h, std::vector<Bytes> const& records) override {
        return note(s, "lag records " + Text(Serialize(h)) + R(records));
    }
    int lag(Side s, Fragment<Family::Authentication> const& f) override {
        return note(s, "lag authentication " + T(f));
    }
    int lag(Side s, Fragment<Family::Control> const& f) override {
        return note(s, "lag control " + T(f));
    }
    int lag(Side s, Fragment<Family::Header> const& f) override {
        return note(s, "lag header " + T(f));
    }
    int lag(Side s, Fragment<Family::Failure> const& f) override {
        return note(s, "lag failure " + T(f));
    }
    int busy(Side s) override { return note(s, "busy"); }
    int reset(Side s) override { return note(s, "reset"); }
    int shutdown(Side s) override { return note(s, "shutdown"); }
    int unhandled(Side s, Net::Exception const& e) override {
        return note(s, std::string("unhandled ") + e.name());
    }
    int terminated(Side s) override { return note(s, "terminated"); }
    int finalized(Side s) override { return note(s, "finalized"); }
    int received(Lock const& h) override { return got("Lock", h); }
    int received(Reserved const& h, Bytes const& p) override { return got("Reserved", h, p); }
    int received(Exchange const& h, std::vector<Bytes> const& records) override {
        return note(Net::Receiving, "Exchange " + Text(Serialize(h)) + R(records));
    }
    int received(Synchronize const& h) override { return got("Synchronize", h); }
    int received(Authenticate const& h, Bytes const& p) override {
        return got("Authenticate", h, p);
    }
    int received(State const& h) override { return got("State", h); }
    int received(Disappear const& h, Bytes const& p) override { return got("Disappear", h, p); }
    int received(Appear const& h, Bytes const& p) override { return got("Appear", h, p); }
    int received(Detach const& h, Bytes const& p) override { return got("Detach", h, p); }
    int received(Attach const& h, Bytes const& p) override { return got("Attach", h, p); }
    int received(Unavailable const& h) override { return got("Unavailable", h); }
    int received(Available const& h, Bytes const& p) override { return got("Available", h, p); }
    int received(Handshake const& h) override { return got("Handshake", h); }

private:
    static std::string N(std::uint32_t v) { return std::to_string(v); }
    template <typename F>
    static std::string T(Fragment<F> const& f) {
        return Text(f.bytes, f.count);
    }
    // Each record adds three characters of separator and two per byte, a figure the test of the
    // largest frames counts on.
    static std::string R(std::vector<Bytes> const& records) {
        std::string out;
        for (auto const& r : records)
            out += " | " + Text(r);
        return out;
    }
    template <typename H>
    int got(char const* kind, H const& h) {
        return note(Net::Receiving, std::string(kind) + " " + Text(Serialize(h)));
    }
    template <typename H>
    int got(char const* kind, H const& h, Bytes const& payload) {
        return note(Net::Receiving,
                    std::string(kind) + " " + Text(Serialize(h)) + " | " + Text(payload));
    }
    // Every report ends up here, on whichever thread makes it. The line is stored and the waiters
    // woken before a throw or an answer, so even a throwing report stays in the log.
    int note(Side side, std::string const& line) {
        std::lock_guard<std::mutex> hold(lock_);
        (side == Net::Receiving ? receiving_ : transmitting_).push_back(line);
        // Remembered for this side only, to tell whether a report came from the link's own thread
        // or from a calling one.
        if (side == Net::Transmitting)
            reporter_ = std::this_thread::get_id();
        changed_.notify_all();
        if (line.compare(0, throws.size(), throws) == 0)
            throw std::runtime_error(line);
        // Cuts the line at its second space: "lag control 0107" gives "lag control", then the loop
        // tries "lag". Without any space the inner find gives npos, adding one wraps to 0, and the
        // whole line is the key.
        std::string const word = line.substr(0, line.find(' ', line.find(' ') + 1));
        for (auto const& key : {word, line.substr(0, line.find(' '))}) {
            auto found = answers.find(key);
            if (found != answers.end())
                return found->second;
        }
        return 0;
    }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> receiving_;
    std::vector<std::string> transmitting_;
    std::thread::id reporter_;
};

using Lines = std::vector<std::string>;

// A side's log after it was asked to stop, without the one "terminated"
// line: the thread may end before the stopping thread reports it.
Lines Stopped(Lines log) {
    auto const at = std::find(log.begin(), log.end(), "terminated");
    // Exactly one such line is required. With none or several, a line that no log contains is
    // returned, so the caller's comparison fails and names the cause.
    if (at == log.end() || std::count(log.begin(), log.end(), "terminated") != 1)
        return {"no single terminated line"};
    log.erase(at);
    return log;
}

// Type 1, code 0, then the version in four bytes, high byte first: 0x16 is the 22 seen in the
// "succeed" and "match" lines.
std::string const OurHandshake = "010000000016";

// A library link connected to a scripted peer.
struct TransceiverWire {
    // Members are destroyed in reverse order, so the link goes first, while the client it was
    // given a reference to still exists.
    Peer::Listener listener;
    std::unique_ptr<Net::TCP::Client> client;
    std::unique_ptr<Peer::Script> peer;
    std::unique_ptr<TransceiverLink> link;

    TransceiverWire() {
        client =
            std::make_unique<Net::TCP::Client>(Net::IP::V4::Endpoint(Loopback(), listener.port()));
        // One thread can play both ends because the listener already exists: the connection is
        // completed by the system and only picked up by accept() afterwards.
        client->connect();
        peer = std::make_unique<Peer::Script>(listener.accept());
        link = std::make_unique<TransceiverLink>(*client);
    }
    ~TransceiverWire() { link->stop(); }

    // Both handshakes, then both threads run.
    void open() {
        // Sent before start(), which does not return until the handshake is decided. The other way
        // round this single thread would wait for bytes it had yet to send.
        peer->send(Hex(OurHandshake));
        link->start();
        EXPECT_EQ(Text(peer->receive(6)), OurHandshake);
    }
    // The receiving thread's end and its result.
    int ended() {
        // The result is read after the join, when the thread can no longer change it.
        link->join(Net::Receiving);
        return link->result(Net::Receiving);
    }
};

} // namespace

TEST(GannetLink, HandshakeBytesAndMatch) {
    TransceiverWire w;
    w.open();
    EXPECT_EQ(w.link->log(Net::Transmitting), Lines{"succeed 22"});
    EXPECT_EQ(w.link->log(Net::Receiving), Lines{"match 22"});
    EXPECT_TRUE(w.link->transceiving());
    EXPECT_EQ(w.link->alive(), Net::Transceiving);
    EXPECT_TRUE(w.link->alive(Net::Transceiving));
}

// The peer's version is 0x15, so the report gives ours and then theirs, 22 and 21. The nonzero
// answer to it refuses the start. Our own handshake had already gone out by then, hence "succeed
// 22" on the other side, and start() stops that thread before it throws.
TEST(GannetLink, VersionMismatchRefusesTheStartAndStopsTheTransmitter) {
    TransceiverWire w;
    w.link->answers["mismatch"] = 1;
    w.peer->send(Hex("010000000015"));
    EXPECT_THROW(w.link->start(), System::Canceled);
    EXPECT_EQ(w.link->log(Net::Receiving), Lines{"mismatch 22 21"});
    EXPECT_FALSE(w.link->transmitting());
    EXPECT_FALSE(w.link->receiving());
    EXPECT_TRUE(w.link->deafmute());
    EXPECT_EQ(Stopped(w.link->log(Net::Transmitting)),
              (Lines{"succeed 22", "shutdown", "finalized"}));
}

TEST(GannetLink, MalformedHandshakesRefuseTheStart) {
    // A wrong type, a wrong code, and a handshake one byte short. The last needs finish() below,
    // without which the receiver would keep waiting for the sixth byte.
    for (char const* bytes : {"020000000016", "010100000016", "0100000000"}) {
        SCOPED_TRACE(bytes);
        TransceiverWire w;
        w.peer->send(Hex(bytes));
        w.peer->finish();
        EXPECT_THROW(w.link->start(), System::Canceled);
        EXPECT_TRUE(w.link->log(Net::Receiving).empty()) << "neither match nor mismatch";
        EXPECT_FALSE(w.link->transmitting());
    }
}

// One frame as the peer sends it, and the line it must give: the header,
// then the payload or each record.
struct Frame {
    // Plain pointers: the strings they point into, such as `exchange` in the test below, must
    // outlive the frame.
    char const* kind;
    char const* header;
    std::vector<char const*> parts;

    Bytes wire() const {
        Bytes out = Hex(header);
        for (char const* p : parts)
            out += Hex(p);
        return out;
    }
    // Must match got() and R() character for character. A payload of no bytes still needs one
    // part, since got() writes its separator regardless, while an exchange without records has
    // none.
    std::string line() const {
        std::string out = std::string(kind) + " " + Text(Hex(header));
        for (char const* p : parts)
            out += std::string(" | ") + Text(Hex(p));
        return out;
    }
};

TEST(GannetLink, FramesAreDispatchedWholeAndInOrder) {
    char const* const id = "000102030405060708090a0b0c0d0e0f";
    // Type, eight bytes of id, sixteen of identity and a count of two records. Neither record has
    // a length of its own in front; where one ends follows from the lengths in its header.
    std::string const exchange = std::string("03 0000000000000007 ") + id + " 00000002";
    std::string const empty = std::string("03 0000000000000008 ") + id + " 00000000";
    std::string const lock = std::string("04 01 ") + id + " ff";
    std::string const sync = std::string("04 00 ") + id + " 01";
    std::string const state = std::string("01 07 ") + id + " 01 01 0000000000000005";
    std::string const detach = std::string("01 04 ") + id + " 00000002";
    Frame const frames[] = {
        {"Available", "01 01 0102030405060708 0002 0003", {"6162 78797a"}},
        {"Appear",
         "01 05 02 0000000000000009 0001 0001 0000 32 0000 0010 0001 0000 01 000007d9 0c1f173b3a",
         {"aa 4d 5a"}},
        {"Exchange",
         exchange.c_str(),
         {"00 ffffffff 00000000 00000003 00000000 00000000 00000001 021155 00000002 eeee",
          "01 00000000 00000001 00000002 00000000 00000000 00000000 0211"}},
        {"Exchange", empty.c_str(), {}},
        {"Lock", lock.c_str(), {}},
        {"Synchronize", sync.c_str(), {}},
        {"State", state.c_str(), {}},
        {"Unavailable", "01 02 0000000000000009", {}},
        {"Attach",
         "01 03 0000 00000001 0102030405060708 00000007 1112131415161718 00000003"
         " 0000000000000001",
         {"070809"}},
        {"Detach", detach.c_str(), {"abcd"}},
        {"Disappear", "01 06 0000000000000009 0001 02 00000000 0000000000", {"aa"}},
        {"Authenticate", "02 0000000000000001 0000000000000009 0001 0002 0001 01", {"aa 3132 78"}},
        {"Reserved", "00 0000 0001 0002", {"41 4243"}},
        {"Available", "01 01 0000000000000000 0000 0000", {""}},
        {"Handshake", "01 00 00000016", {}},
    };
    // Everything is put into one stream, so a frame read one byte too long or too short would
    // spoil all the frames after it, not just its own line.
    Bytes all;
    Lines expected{"match 22"};
    for (auto const& f : frames) {
        all += f.wire();
        expected.push_back(f.line());
    }
    // The stream ends between two frames, so the lag has no bytes to show and its line stops after
    // the space.
    expected.push_back("lag header ");
    expected.push_back("finalized");
    // Sent in pieces of an odd size, so that headers and records arrive
    // split, and all at once, so that whole frames lie in what the thread
    // read ahead.
    for (std::size_t piece : {std::size_t(7), all.size()}) {
        SCOPED_TRACE(piece);
        TransceiverWire w;
        w.open();
        for (std::size_t at = 0; at < all.size(); at += piece)
            w.peer->send(all.substr(at, piece));
        w.peer->finish();
        EXPECT_EQ(w.ended(), 1);
        EXPECT_EQ(w.link->log(Net::Receiving), expected);
        EXPECT_TRUE(w.link->transmitting()) << "the transmitting side is the connection's to stop";
    }
}

TEST(GannetLink, InvalidTypeOrCodeEndsTheReceiverWithoutDispatch) {
    // The types run from 0 to 4. Code 8 is past the last of type 1 and code 2 past the last of
    // type 4, while type 0 takes nothing but zero in the two bytes after it.
    for (char const* bytes : {"05", "ff", "01 08", "04 02", "00 0001", "00 0100"}) {
        SCOPED_TRACE(bytes);
        TransceiverWire w;
        w.open();
        // A valid frame after the bad bytes must not be read.
        w.peer->send(Hex(bytes) + Hex("01 02 0000000000000009"));
        EXPECT_EQ(w.ended(), 1);
        // No lag line appears, because these frames are not short: the bytes are wrong as they
        // stand, and the receiver ends without asking the link.
        EXPECT_EQ(w.link->log(Net::Receiving), (Lines{"match 22", "finalized"}));
        EXPECT_TRUE(w.link->transmitting());
    }
}

// A cut frame is told twice: first to the lag report of its family, then, if that answers 0, to
// the one for headers, which decides the end. An exchange cut inside its own header has no family
// report and gives the header line alone.
TEST(GannetLink, AShortFrameIsReportedByFamilyAndEndsTheReceiver) {
    std::string const id = "000102030405060708090a0b0c0d0e0f";
    std::string const exchange = "03 0000000000000007 " + id + " 00000002";
    std::string const record = "00 ffffffff 00000000 00000002 00000000 00000000 00000000 0211";
    struct Case {
        std::string sent; // then the peer closes
        Lines reports;    // after "match 22", before "finalized"
    } const cases[] = {
        {"01 03 00 06", {"lag control 01030006", "lag header 01030006"}},
        {"01", {"lag control 01", "lag header 01"}},
        {"01 01 0000000000000000 0002 0003 61", // payload cut: header put back in front
         {"lag control 010100000000000000000002000361",
          "lag header 010100000000000000000002000361"}},
        {"04 01 " + id.substr(0, 6), {"lag hint 0401000102", "lag header 0401000102"}},
        {"02 00 01", {"lag authentication 020001", "lag header 020001"}},
        {"00", {"lag failure 00", "lag header 00"}},
        {"00 0000 0001", {"lag failure 0000000001", "lag header 0000000001"}},
        {"03 0000", {"lag header 030000"}},
        {exchange + record + " 00 ffff",
         {"lag records " + Text(Hex(exchange)) + " | " + Text(Hex(record)),
          "lag header " + Text(Hex(exchange))}},
        {exchange + record + " 00 ffffffff 00000000 00000009 00000000 00000000 00000000 02",
         {"lag records " + Text(Hex(exchange)) + " | " + Text(Hex(record)),
          "lag header " + Text(Hex(exchange))}},
        {exchange, {"lag records " + Text(Hex(exchange)), "lag header " + Text(Hex(exchange))}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.sent);
        TransceiverWire w;
        w.open();
        w.peer->send(Hex(c.sent));
        w.peer->finish();
        EXPECT_EQ(w.ended(), 1);
        Lines expected{"match 22"};
        expected.insert(expected.end(), c.reports.begin(), c.reports.end());
        expected.push_back("finalized");
        EXPECT_EQ(w.link->log(Net::Receiving), expected);
    }
}

TEST(GannetLink, AFamilyLagThatEndsTheThreadItselfIsNotEscalated) {
    TransceiverWire w;
    // The two-word key limits the answer to the control family. Being nonzero it ends the thread
    // with 3 as the result, and "lag header" is not asked; "finalized" still follows.
    w.link->answers["lag control"] = 3;
    w.open();
    w.peer->send(Hex("01 07 0001"));
    w.peer->finish();
    EXPECT_EQ(w.ended(), 3);
    EXPECT_EQ(w.link->log(Net::Receiving),
              (Lines{"match 22", "lag control 01070001", "finalized"}));
}

// Announced lengths are judged before their bytes are waited for. A 32-bit sum is not enough for
// that: 0xffff and 0xffffffff add up to 0x10000fffe, which would wrap to a harmless looking
// 0xfffe.
TEST(GannetLink, LengthsBeyondTheCapsEndTheReceiverBeforeAllocating) {
    std::string const exchange = "03 0000000000000007 000102030405060708090a0b0c0d0e0f";
    std::string const head = "00 ffffffff 00000000 ";
    std::string const tail = " 00000000 00000000 ";
    // Follow-ups that pass the cap only together: 8 MiB arrive, then 8 MiB
    // more are announced.
    Bytes const growing =
        Hex(exchange + " 00000001 " + head + "00000002" + tail + "00000002 0211") +
        Hex("00800000") + Bytes(0x00800000, 0x5a) + Hex("00800000");
    // A message of exactly 16 MiB within a record is already refused, whereas the next test has a
    // Detach payload of that size read in full.
    Bytes const cases[] = {
        // A Detach announcing 16 MiB and one byte.
        Hex("01 04 000102030405060708090a0b0c0d0e0f 01000001"),
        // An Attach whose two lengths add up to more than 4 GiB.
        Hex("01 03 ffff 00000001 0102030405060708 00000007 1112131415161718 ffffffff"
            " 0000000000000001"),
        Hex(exchange + " 00010000"),                                          // 65536 records
        Hex(exchange + " 00000001 " + head + "01000000" + tail + "00000000"), // 16 MiB message
        Hex(exchange + " 00000001 " + head + "00000002" + tail + "ffffffff 0211 ffffffff"),
        growing,
    };
    for (auto const& sent : cases) {
        // Only the first 40 bytes go into the trace, since one of the cases is longer than 8 MiB.
        SCOPED_TRACE(Text(sent.substr(0, 40)));
        TransceiverWire w;
        w.open();
        w.peer->send(sent);
        // The peer leaves its side open, so a receiver that waited for the announced bytes would
        // hang here instead of ending. The missing lag line shows the same: the frame was refused,
        // not found short.
        EXPECT_EQ(w.ended(), 1);
        EXPECT_EQ(w.link->log(Net::Receiving), (Lines{"match 22", "finalized"}));
    }
}

TEST(GannetLink, TheLargestFramesWithinTheCapsAreRead) {
    TransceiverWire w;
    w.open();
    // 65535 empty records, and a payload of exactly 16 MiB.
    Bytes records = Hex("03 0000000000000001 000102030405060708090a0b0c0d0e0f 0000ffff");
    Bytes const record = Hex("00 ffffffff 00000000 00000000 00000000 00000000 00000000");
    for (int i = 0; i < 65535; ++i)
        records += record;
    std::thread sender([&] {
        w.peer->send(records);
        w.peer->send(Hex("01 04 000102030405060708090a0b0c0d0e0f 01000000"));
        w.peer->send(Bytes(0x01000000, 0x33));
        w.peer->finish();
    });
    EXPECT_EQ(w.ended(), 1);
    // Joined before the first ASSERT, which returns from the test when it fails: destroying a
    // thread that is still joinable ends the whole program.
    sender.join();
    Lines const log = w.link->log(Net::Receiving);
    ASSERT_EQ(log.size(), 5u);
    // The sizes are compared rather than the text, so a failure prints two numbers and not
    // megabytes. The exchange header is 29 bytes, 58 digits; each record adds a separator of 3 and
    // 50 digits.
    EXPECT_EQ(log[1].size(), std::string("Exchange ").size() + 58 + 65535 * (3 + 50));
    // The header of a Detach is 22 bytes, 44 digits, followed by the separator and two digits for
    // each of the 16 MiB.
    EXPECT_EQ(log[2].size(), std::string("Detach ").size() + 44 + 3 + 2 * 0x01000000);
    EXPECT_EQ(log[3], "lag header ");
}

// An orderly close gives an empty header lag and the usual result 1. A reset has its own report,
// whose answer becomes the result, and no lag goes with it.
TEST(GannetLink, ThePeersCloseAndResetAreTold) {
    {
        TransceiverWire w;
        w.open();
        w.peer->close();
        EXPECT_EQ(w.ended(), 1);
        EXPECT_EQ(w.link->log(Net::Receiving), (Lines{"match 22", "lag header ", "finalized"}))
            << "an orderly close between frames is a lag of the link";
    }
    {
        TransceiverWire w;
        w.link->answers["reset"] = 4; // set before the threads read it
        w.open();
        w.peer->reset();
        EXPECT_EQ(w.ended(), 4);
        EXPECT_EQ(w.link->log(Net::Receiving), (Lines{"match 22", "reset", "finalized"}));
    }
}

TEST(GannetLink, FramesLeaveInQueueOrder) {
    TransceiverWire w;
    Lock lock;
    lock.identity[15] = 9;
    lock.delta = 1;
    // The handshake still goes first although this was queued earlier: open() reads six bytes and
    // finds the handshake there, and the lock is the first frame after it.
    w.link->transmit(lock); // queued before the thread runs
    w.open();
    Exchange exchange;
    exchange.id = 5;
    exchange.count = 2;
    Authenticate authenticate;
    authenticate.address = 1;
    Synchronize sync;
    sync.delta = -1;
    Bytes expected = Serialize(lock);
    // Queued from several threads one after another: order is queue order.
    std::thread([&] { w.link->transmit(exchange, {Hex("0102"), Hex("030405")}); }).join();
    expected += Serialize(exchange) + Hex("0102030405");
    std::thread([&] { w.link->transmit(authenticate, Hex("aa")); }).join();
    expected += Serialize(authenticate) + Hex("aa");
    w.link->transmit(sync);
    expected += Serialize(sync);
    // Once the link runs, a handshake is a frame like the others: it keeps its place in the queue
    // and brings no second "succeed" line.
    Handshake again(CurrentVersion());
    w.link->transmit(again);
    expected += Serialize(again);
    Reserved reserved;
    reserved.first = 1;
    w.link->transmit(reserved, Hex("41"));
    expected += Serialize(reserved) + Hex("41");
    EXPECT_EQ(Text(w.peer->receive(expected.size())), Text(expected));
    EXPECT_EQ(w.link->log(Net::Transmitting), Lines{"succeed 22"});
}

// Calling threads that write their own frames while the link is idle, and
// hints queued for the transmitting thread, all at once: every frame
// arrives whole, and each thread's frames in the order it handed them over.
TEST(GannetLink, DispatchedFramesKeepTheOrderTheyWereHandedOverIn) {
    constexpr int Threads = 4;
    constexpr int Rounds = 60;
    // The id encodes who sent the frame and when: thread 2 in round 15 gives 2015, taken apart
    // again below by dividing by 1000. This holds as long as Rounds stays under 1000.
    auto const exchange = [](int thread, int round) {
        Exchange header;
        header.id = static_cast<std::uint64_t>(thread * 1000 + round);
        header.count = 1;
        Bytes frame = Serialize(header);
        frame += Hex("00 ffffffff 00000000 00000003 00000000 00000000 00000000 aabbcc");
        return frame;
    };
    std::size_t const exchangeSize = exchange(0, 0).size();
    TransceiverWire w;
    // Handed over before the thread runs: queued behind our handshake.
    w.link->dispatch(exchange(Threads, 0));
    w.open();
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&w, &exchange, t] {
            for (int round = 1; round <= Rounds; ++round) {
                if (round % 3 == 0) {
                    Synchronize hint;
                    hint.identity[0] = static_cast<unsigned char>(t);
                    // Fits a signed char only while Rounds is at most 127.
                    hint.delta = static_cast<signed char>(round);
                    w.link->transmit(hint);
                }
                w.link->dispatch(exchange(t, round));
            }
        });
    for (auto& thread : threads)
        thread.join();
    // An exchange takes 29 + 25 + 3 = 57 bytes, and there are 1 + 4 * 60 = 241 of them. The 4 * 20
    // = 80 hints are counted by sizeof, which must equal their wire size of 2 + 16 + 1 = 19 bytes;
    // together that makes 15257.
    std::size_t const total = exchangeSize * (1 + Threads * Rounds) +
                              sizeof(Synchronize) * Threads * (Rounds / 3);
    Bytes const sent = w.peer->receive(total);
    ASSERT_EQ(sent.size(), total);
    // The last round seen of each thread. Rounds start at 1, so 0 stands for none yet.
    std::vector<int> last(Threads, 0);
    std::size_t at = 0;
    ASSERT_EQ(Text(sent.substr(0, exchangeSize)), Text(exchange(Threads, 0)));
    for (at = exchangeSize; at < sent.size();) {
        // The first byte tells the frames apart, 4 for a hint and 3 for an exchange. If a frame
        // were torn or mixed with another, the walk would land on the wrong byte and stop at one
        // of the checks.
        if (sent[at] == 4) {
            Synchronize const hint = Deserialize<Synchronize>(&sent[at]);
            int const t = hint.identity[0];
            // Checked with ASSERT because the number is used as an index right after.
            ASSERT_LT(t, Threads);
            // A thread's hint comes right before the exchange of its round.
            EXPECT_EQ(hint.delta, last[t] + 1) << "thread " << t;
            at += sizeof(Synchronize);
            continue;
        }
        ASSERT_EQ(sent[at], 3) << "a frame begins at " << at;
        Exchange const header = Deserialize<Exchange>(&sent[at]);
        int const t = static_cast<int>(header.id / 1000);
        int const round = static_cast<int>(header.id % 1000);
        ASSERT_LT(t, Threads);
        EXPECT_EQ(Text(sent.substr(at, exchangeSize)), Text(exchange(t, round)));
        EXPECT_EQ(round, last[t] + 1) << "thread " << t;
        last[t] = round;
        at += exchangeSize;
    }
    // The order alone would not show frames missing at a thread's end; each must have reached
    // round 60.
    EXPECT_EQ(last, std::vector<int>(Threads, Rounds));
    EXPECT_EQ(w.link->log(Net::Transmitting), Lines{"succeed 22"});
}

// A calling thread whose own write fails leaves the report to the
// transmitting thread, which then ends as after a failure of its own; the
// frames handed over later are queued, never written into the broken
// stream.
TEST(GannetLink, ACallingThreadsFailedWriteIsReportedByTheTransmittingThread) {
    TransceiverWire w;
    w.link->answers["reset"] = 6;
    w.open();
    w.peer->reset();
    // Waits until the receiver has seen the reset. Before that the system could still accept a
    // write, and the dispatch below would not fail.
    ASSERT_TRUE(w.link->until(Net::Receiving, "reset"));
    Exchange header;
    header.id = 1;
    w.link->dispatch(Serialize(header));
    // Nobody has asked this thread to exit, so the join returns only because the failed write of
    // the calling thread makes it end by itself.
    w.link->join(Net::Transmitting);
    EXPECT_EQ(w.link->result(Net::Transmitting), 6);
    EXPECT_EQ(w.link->log(Net::Transmitting), (Lines{"succeed 22", "reset", "finalized"}));
    // Looks at the last report of this side, "finalized", which must come from the link's thread
    // and not from the one that called dispatch().
    EXPECT_NE(w.link->transmittingReporter(), std::this_thread::get_id());
    w.link->dispatch(Serialize(header)); // queued for a thread that has ended
    EXPECT_EQ(w.link->log(Net::Transmitting), (Lines{"succeed 22", "reset", "finalized"}));
}

TEST(GannetLink, StopOrderAndResults) {
    TransceiverWire w;
    w.open();
    // Without a direction, exit() and join() deal with both sides. The first join waits for them;
    // the second finds nothing left to wait for and says so with false.
    w.link->exit();
    w.link->join();
    EXPECT_FALSE(w.link->join()) << "already ended";
    EXPECT_TRUE(w.link->deafmute());
    EXPECT_EQ(w.link->alive(), Net::Deafmute);
    // The "terminated" line is left out of the comparison because its place varies, while
    // "shutdown" before "finalized" is fixed.
    EXPECT_EQ(Stopped(w.link->log(Net::Transmitting)),
              (Lines{"succeed 22", "shutdown", "finalized"}));
    EXPECT_EQ(Stopped(w.link->log(Net::Receiving)), (Lines{"match 22", "shutdown", "finalized"}));
    // A stop that was asked for gives 0, unlike the 1 with which a receiver ends after bad or
    // short input.
    EXPECT_EQ(w.link->result(), 0);
    // Asking again once both sides have ended is refused, so callers that may come late have to
    // catch it, as stop() in the recorder does.
    EXPECT_THROW(w.link->exit(), System::Done);
}

TEST(GannetLink, DirectionsOutsideTheFourDoNothing) {
    TransceiverWire w;
    w.open();
    // A value that names neither side, both nor none. Asking for its result gives 1, whereas
    // Deafmute, being one of the four, gives 0.
    auto const other = static_cast<Net::Transmission>(5);
    EXPECT_FALSE(w.link->alive(other));
    EXPECT_EQ(w.link->result(other), 1);
    EXPECT_FALSE(w.link->join(other));
    EXPECT_FALSE(w.link->join(Net::Deafmute));
    EXPECT_EQ(w.link->result(Net::Deafmute), 0);
    // These two must neither throw nor touch the running threads, which the next line confirms.
    w.link->exit(other);
    w.link->start(other);
    EXPECT_TRUE(w.link->transceiving());
    // With both sides running, Deafmute is not the current state, so asking for it gives false.
    EXPECT_FALSE(w.link->alive(Net::Deafmute));
    // Stopping one side leaves the other alone, and alive() then names the one that is left.
    w.link->exit(Net::Receiving);
    w.link->join(Net::Receiving);
    EXPECT_EQ(w.link->alive(), Net::Transmitting);
    EXPECT_TRUE(w.link->alive(Net::Transmitting));
}

TEST(GannetLink, NothingThrownByAReportLeavesTheThreads) {
    {
        TransceiverWire w;
        w.link->throws = "succeed";
        // Sends the handshake by hand instead of calling open(), which expects start() to succeed.
        // Here the throwing report makes the start fail as a refusal would.
        w.peer->send(Hex(OurHandshake));
        EXPECT_THROW(w.link->start(), System::Canceled);
    }
    {
        TransceiverWire w;
        w.link->throws = "Unavailable";
        w.open();
        // Two equal frames, of which only the first is logged: the throw ends the receiver with 1
        // before the second is dispatched, and "finalized" is still reported.
        w.peer->send(Hex("01 02 0000000000000009 01 02 0000000000000009"));
        EXPECT_EQ(w.ended(), 1);
        EXPECT_EQ(w.link->log(Net::Receiving),
                  (Lines{"match 22", "Unavailable 01020000000000000009", "finalized"}));
    }
    {
        TransceiverWire w;
        // Even the last report of a thread may throw without changing its result, here the 1 from
        // the invalid type.
        w.link->throws = "finalized";
        w.open();
        w.peer->send(Hex("ff"));
        EXPECT_EQ(w.ended(), 1);
        // Set after the receiver has been joined. "terminated" comes from the stopping thread, so
        // this throw would surface in the exit() below, which has to swallow it and still let the
        // side end in the usual order.
        w.link->throws = "terminated";
        w.link->exit(Net::Transmitting);
        w.link->join(Net::Transmitting);
        EXPECT_EQ(Stopped(w.link->log(Net::Transmitting)),
                  (Lines{"succeed 22", "shutdown", "finalized"}));
    }
}
