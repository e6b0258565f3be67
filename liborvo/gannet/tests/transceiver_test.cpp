// The link's two threads against a scripted service on a loopback socket:
// the handshake, frames read and dispatched in order, frames written in
// queue order, and what ends each thread (bad bytes, short frames, caps,
// the peer's close or reset, a stop).
#include "liborvo/gannet/transceiver.h"
#include "liborvo/net/tcp.h"
#include "liborvo/system/error.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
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
class Link : public Transceiver {
public:
    explicit Link(Net::TCP::Slave& slave) : Transceiver(slave, 16, 16) {}
    ~Link() override { stop(); }

    // Stops and joins whatever still runs, before this object goes.
    void stop() {
        for (Side side : {Net::Transmitting, Net::Receiving}) {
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
        return changed_.wait_for(hold, std::chrono::seconds(20), [&] {
            for (auto const& line : side == Net::Receiving ? receiving_ : transmitting_)
                if (line.compare(0, text.size(), text) == 0)
                    return true;
            return false;
        });
    }

    std::map<std::string, int> answers;

    int match(std::uint32_t v) override { return note(Net::Receiving, "match " + N(v)); }
    int mismatch(std::uint32_t e, std::uint32_t r) override {
        return note(Net::Receiving, "mismatch " + N(e) + " " + N(r));
    }
    int succeed(std::uint32_t v) override { return note(Net::Transmitting, "succeed " + N(v)); }
    int failed(std::uint32_t v) override { return note(Net::Transmitting, "failed " + N(v)); }
    int lag(Side s, Fragment<Family::Hint> const& f) override { return note(s, "lag hint " + T(f)); }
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
        return note(Net::Receiving, std::string(kind) + " " + Text(Serialize(h)) + " | " +
                                        Text(payload));
    }
    int note(Side side, std::string const& line) {
        std::lock_guard<std::mutex> hold(lock_);
        (side == Net::Receiving ? receiving_ : transmitting_).push_back(line);
        changed_.notify_all();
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
};

using Lines = std::vector<std::string>;

std::string const OurHandshake = "010000000016";

// A library link connected to a scripted peer.
struct Wire {
    Peer::Listener listener;
    std::unique_ptr<Net::TCP::Client> client;
    std::unique_ptr<Peer::Script> peer;
    std::unique_ptr<Link> link;

    Wire() {
        client = std::make_unique<Net::TCP::Client>(
            Net::IP::V4::Endpoint(Net::IP::V4::Address::Loopback(), listener.port()));
        client->connect();
        peer = std::make_unique<Peer::Script>(listener.accept());
        link = std::make_unique<Link>(*client);
    }
    ~Wire() { link->stop(); }

    // Both handshakes, then both threads run.
    void open() {
        peer->send(Hex(OurHandshake));
        link->start();
        EXPECT_EQ(Text(peer->receive(6)), OurHandshake);
    }
    // The receiving thread's end and its result.
    int ended() {
        link->join(Net::Receiving);
        return link->result(Net::Receiving);
    }
};

} // namespace

TEST(GannetLink, HandshakeBytesAndMatch) {
    Wire w;
    w.open();
    EXPECT_EQ(w.link->log(Net::Transmitting), Lines{"succeed 22"});
    EXPECT_EQ(w.link->log(Net::Receiving), Lines{"match 22"});
    EXPECT_TRUE(w.link->transceiving());
    EXPECT_EQ(w.link->alive(), Net::Transceiving);
    EXPECT_TRUE(w.link->alive(Net::Transceiving));
}

TEST(GannetLink, VersionMismatchRefusesTheStartAndStopsTheTransmitter) {
    Wire w;
    w.link->answers["mismatch"] = 1;
    w.peer->send(Hex("010000000015"));
    EXPECT_THROW(w.link->start(), System::Canceled);
    EXPECT_EQ(w.link->log(Net::Receiving), Lines{"mismatch 22 21"});
    EXPECT_FALSE(w.link->transmitting());
    EXPECT_FALSE(w.link->receiving());
    EXPECT_TRUE(w.link->deafmute());
    EXPECT_EQ(w.link->log(Net::Transmitting),
              (Lines{"succeed 22", "terminated", "shutdown", "finalized"}));
}

TEST(GannetLink, MalformedHandshakesRefuseTheStart) {
    for (char const* bytes : {"020000000016", "010100000016", "0100000000"}) {
        SCOPED_TRACE(bytes);
        Wire w;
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
    char const* kind;
    char const* header;
    std::vector<char const*> parts;

    Bytes wire() const {
        Bytes out = Hex(header);
        for (char const* p : parts)
            out += Hex(p);
        return out;
    }
    std::string line() const {
        std::string out = std::string(kind) + " " + Text(Hex(header));
        for (char const* p : parts)
            out += std::string(" | ") + Text(Hex(p));
        return out;
    }
};

TEST(GannetLink, FramesAreDispatchedWholeAndInOrder) {
    char const* const id = "000102030405060708090a0b0c0d0e0f";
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
    Wire w;
    w.open();
    Bytes all;
    Lines expected{"match 22"};
    for (auto const& f : frames) {
        all += f.wire();
        expected.push_back(f.line());
    }
    // Sent in pieces of an odd size, so that headers and records arrive split.
    for (std::size_t at = 0; at < all.size(); at += 7)
        w.peer->send(all.substr(at, 7));
    w.peer->finish();
    EXPECT_EQ(w.ended(), 1);
    expected.push_back("lag header ");
    expected.push_back("finalized");
    EXPECT_EQ(w.link->log(Net::Receiving), expected);
    EXPECT_TRUE(w.link->transmitting()) << "the transmitting side is the connection's to stop";
}
