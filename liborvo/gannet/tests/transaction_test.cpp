// Request records built from command/reply pairs, reply records taken over,
// and the status and timing rules of waiting for an exchange.
#include "liborvo/gannet/authentication.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/error.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace Orvo::Gannet;
using Orvo::Petrel::Command;
using Orvo::Petrel::Reply;
using Peer::Hex;

namespace {

// A command without payload: its message is just the two code bytes, low byte first, so 0x0102
// goes out as 02 01.
class Bare : public Command {
public:
    explicit Bare(std::uint16_t code = 0x0102) : Command(code, 0) {}
};

// A command with N payload bytes counting up from 0xC0, so a lost, doubled or misplaced byte shows
// in the serialized record.
template <std::size_t N>
class Sized : public Command {
public:
    explicit Sized(std::uint16_t code) : Command(code, N) {
        for (std::size_t i = 0; i < N; ++i)
            payload[i] = static_cast<unsigned char>(0xC0 + i);
    }
    // The two code bytes count towards the size: Sized<4> reports 6, the length its request record
    // must carry.
    std::uint32_t size() const override { return 2 + N; }
    unsigned char const* data() const override { return payload; }
    unsigned char payload[N];
};

// A write that reads back what it wrote: two follow-ups of 3 and 5 bytes.
class Write : public Sized<4> {
public:
    Write() : Sized<4>(0x0A0B) {}
    std::vector<Request*> const& followers() const override { return list; }
    // This override is what makes the record of a Write start with 01 and 11223344; Bare, which
    // has none, gives 00 and ffffffff.
    std::uint32_t primary() const override { return 0x11223344; }
    Sized<1> first{0x0001};
    Sized<3> second{0x0002};
    // The list holds the addresses of the two members above, so a memberwise copy would still
    // point into the object it was copied from.
    std::vector<Request*> list{&first, &second};
};

// A reply of exactly four bytes, two of code and two of value. The fixed size serves as both the
// least and the greatest length in the request record.
class Word : public Reply {
public:
    using Reply::Reply;
    std::uint32_t size() const override { return 2 + 2; }
    void assign(unsigned char const* p) override {
        // The pointer starts behind the code, and the low byte comes first: for the message 02 01
        // 34 12, p[0] is 0x34 and p[1] is 0x12, which gives 0x1234.
        value = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    // Stays zero until a reply is taken over, which is how the tests recognise a reply that was
    // left alone.
    std::uint16_t value = 0;
};

// Two different bounds, so that a record with the least and the greatest size swapped would not
// pass; Word gives 4 for both.
class Range : public Reply {
public:
    using Reply::Reply;
    std::uint32_t minimum() const override { return 3; }
    std::uint32_t maximum() const override { return 0x01020304; }
};

// A reply record: header words, then the message, then follow-ups.
Bytes ReplyRecord(unsigned char flags, std::uint32_t primary, std::uint32_t secondary,
                  Bytes const& message, std::vector<Bytes> const& followers = {}) {
    Record r;
    r.flags = flags;
    r.primary = primary;
    r.secondary = secondary;
    // Only the message is counted here. The follow-ups add to their own count and carry their own
    // lengths.
    r.length = static_cast<std::uint32_t>(message.size());
    r.followers = static_cast<std::uint32_t>(followers.size());
    Bytes out = Serialize(r) + message;
    // Each follow-up is preceded by its length in four bytes, high byte first: ff ff becomes 00 00
    // 00 02 ff ff.
    for (auto const& f : followers)
        out += Serialize(BigEndian<std::uint32_t>(static_cast<std::uint32_t>(f.size()))) + f;
    return out;
}

} // namespace

// The header is 25 bytes: one of flags, then six 32-bit words, high byte first, for primary,
// secondary, message length, least and greatest reply size, and number of follow-ups. The message
// behind it keeps its code low byte first.
TEST(GannetRecord, RequestRecordLayouts) {
    Bare bare;
    Word word(bare);
    Bytes plain;
    Transaction::Item(bare, word).serialize(plain);
    EXPECT_EQ(plain, Hex("00 ffffffff ffffffff 00000002 00000004 00000004 00000000 0201"))
        << "27 bytes: header and the code alone";
    EXPECT_EQ(plain.size(), 27u);

    // The message length is 6, two code bytes and four of payload. The follow-ups are not part of
    // it: they come after the message, each behind its own length, 3 and 5.
    Write write;
    Range range(write);
    Bytes full;
    Transaction::Item(write, range).serialize(full);
    EXPECT_EQ(full, Hex("01 11223344 00000000 00000006 00000003 01020304 00000002"
                        " 0b0a c0c1c2c3"
                        " 00000003 0100c0"
                        " 00000005 0200c0c1c2"));
}

// Each answer hangs on its own header field: primary() is false only for the word 0xFFFFFFFF,
// flagged() is the lowest bit of the flags, and failed() is any nonzero secondary word. The rows
// mix the fields, so 0xFE is not flagged although seven bits are set, and 0xFFFFFFFE still counts
// as primary.
TEST(GannetRecord, ReplyRecordSetsFlagsAndIgnoresFollowUps) {
    struct Case {
        unsigned char flags;
        std::uint32_t primary, secondary;
        bool isPrimary, isFlagged, isFailed;
    } const cases[] = {
        {0, 0xFFFFFFFFu, 0, false, false, false},
        {1, 0, 0, true, true, false},
        {0xFE, 0xFFFFFFFEu, 1, true, false, true},
        {3, 0xFFFFFFFFu, 0x80000000u, false, true, true},
    };
    for (auto const& c : cases) {
        Bare bare;
        Word word(bare);
        Transaction::Item(bare, word)
            .parse(ReplyRecord(c.flags, c.primary, c.secondary, Hex("0201 3412"), {Hex("ffff")}));
        EXPECT_EQ(word.primary(), c.isPrimary) << int(c.flags);
        EXPECT_EQ(word.flagged(), c.isFlagged) << int(c.flags);
        EXPECT_EQ(word.failed(), c.isFailed) << int(c.flags);
        EXPECT_EQ(word.value, 0x1234);
    }
}

TEST(GannetRecord, ShortRecordsNeverReadPastTheirEnd) {
    Bare bare;
    Word word(bare);
    Transaction::Item item(bare, word);
    Bytes cut = ReplyRecord(0, 0, 0, Hex("0201 3412"));
    // The header still announces four message bytes while three are left, so the length has to be
    // checked against the record's real end. The next input ends inside the header itself.
    cut.resize(cut.size() - 1);
    EXPECT_THROW(item.parse(cut), Orvo::Petrel::Underflow);
    EXPECT_THROW(item.parse(Hex("00 0000")), Orvo::Petrel::Underflow);
    // A failed parse leaves the reply as it was, because assign() is not reached.
    EXPECT_EQ(word.value, 0);
}

TEST(GannetRecord, OwningItemsShareTheirPairUntilTheLastCopy) {
    // Static because member functions of a local class cannot use an automatic variable of the
    // enclosing function.
    static int alive = 0;
    struct Counted : Bare {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    struct CountedReply : Word {
        using Word::Word;
        ~CountedReply() override { --alive; }
    };
    {
        auto request = std::make_unique<Counted>();
        auto response = std::make_unique<CountedReply>(*request);
        // CountedReply inherits its constructors and so cannot count itself there, yet its
        // destructor does subtract. This line makes up for it and brings the count to 2.
        ++alive;
        Transaction::Item first(std::move(request), std::move(response));
        EXPECT_TRUE(first.owned());
        {
            // The inner scope ends a copy and a transaction holding two more, while the first item
            // lives on. A count of 2 afterwards shows that neither object went with them.
            Transaction::Item copy(first);
            Transaction t(nullptr, {first, copy});
        }
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
    Bare bare;
    Word word(bare);
    EXPECT_FALSE(Transaction::Item(bare, word).owned());
}

TEST(GannetTransaction, PrepareAndComplete) {
    Bare a(0x0001), b(0x0002);
    Word ra(a), rb(b);
    Transaction t(nullptr, {Transaction::Item(a, ra), Transaction::Item(b, rb)});
    EXPECT_EQ(t.elapsed(), 0u) << "never prepared";
    std::vector<Bytes> records = t.prepare(41);
    EXPECT_EQ(t.id(), 41u);
    ASSERT_EQ(records.size(), 2u);
    // Skips the 25 header bytes, leaving the message: code 2 with its low byte first. Records
    // therefore come in the order of the items.
    EXPECT_EQ(records[1].substr(25), Hex("0200"));
    EXPECT_EQ(t.status(), 0u);

    // The third record has no item to go to. Its two bytes would be too short for a Word, so
    // parsing it would make wait() throw.
    t.complete({ReplyRecord(0, 0xFFFFFFFFu, 0, Hex("0100 0500")),
                ReplyRecord(0, 0xFFFFFFFFu, 0, Hex("0200 0600")),
                ReplyRecord(0, 0xFFFFFFFFu, 0, Hex("ffff"))});
    t.wait();
    EXPECT_EQ(ra.value, 5) << "extra records are ignored";
    EXPECT_EQ(rb.value, 6);
    EXPECT_EQ(t.status(), 0u);
}

TEST(GannetTransaction, FewerRecordsThanItemsGiveStatusSeven) {
    Bare a(1), b(2);
    Word ra(a), rb(b);
    // The order of the counts matters, because both rounds share the same replies: with no record
    // first, ra is still 0 when it is checked, and the second round then sets it to 9.
    for (std::size_t given : {0u, 1u}) {
        Transaction t(nullptr, {Transaction::Item(a, ra), Transaction::Item(b, rb)});
        t.prepare(1);
        std::vector<Bytes> records;
        if (given)
            records.push_back(ReplyRecord(0, 0, 0, Hex("0100 0900")));
        t.complete(records);
        EXPECT_THROW(t.wait(), Orvo::System::Canceled) << given;
        EXPECT_EQ(t.status(), 7u);
        EXPECT_EQ(ra.value, given ? 9 : 0) << "items before the gap are taken over";
    }
}

TEST(GannetTransaction, AParseFailureStopsAtItsItem) {
    Bare a(1), b(2), c(3);
    Word ra(a), rb(b), rc(c);
    Transaction t(nullptr,
                  {Transaction::Item(a, ra), Transaction::Item(b, rb), Transaction::Item(c, rc)});
    t.prepare(1);
    // The second message has three bytes where a Word needs four. Items are taken over in order,
    // so the first reply is set, the second throws and the third is not reached, although its own
    // record is good.
    t.complete({ReplyRecord(0, 0, 0, Hex("0100 0100")), ReplyRecord(0, 0, 0, Hex("0200 02")),
                ReplyRecord(0, 0, 0, Hex("0300 0300"))});
    try {
        t.wait();
        FAIL() << "accepted a short reply";
    } catch (Orvo::Petrel::Underflow const& e) {
        EXPECT_EQ(e.minimum(), 4u);
        EXPECT_EQ(e.size(), 3u);
    }
    EXPECT_EQ(ra.value, 1);
    EXPECT_EQ(rc.value, 0);
    // A reply that cannot be parsed is told by the exception alone; the status stays 0 since
    // nobody gave the transaction up.
    EXPECT_EQ(t.status(), 0u);
}

TEST(GannetTransaction, AGivenUpTransactionThrowsBeforeWaiting) {
    Bare a;
    Word ra(a);
    {
        Transaction t(nullptr, a, ra);
        t.prepare(1);
        t.cancel(9);
        EXPECT_THROW(t.wait(), Orvo::System::Canceled);
        // The status is looked at before any waiting, so even a wait of zero throws instead of
        // returning false for a time-out.
        EXPECT_THROW(t.wait(0), Orvo::System::Canceled);
        EXPECT_EQ(t.status(), 9u);
    }
    {
        // Answered, then given up before the caller looked: the status wins
        // and the reply is not taken over.
        Transaction t(nullptr, a, ra);
        t.prepare(1);
        t.complete({ReplyRecord(0, 0, 0, Hex("0201 0700"))});
        t.cancel(6);
        EXPECT_THROW(t.wait(), Orvo::System::Canceled);
        EXPECT_EQ(t.status(), 6u);
        EXPECT_EQ(ra.value, 0);
    }
}

TEST(GannetTransaction, WaiterIsWokenByAnswerOrCancel) {
    Bare a;
    Word ra(a);
    Transaction answered(nullptr, a, ra);
    answered.prepare(1);
    // The answer may come before or after wait() begins, and both orders must end with the reply
    // taken over. The join comes before the locals captured by reference go out of scope.
    std::thread answer([&] { answered.complete({ReplyRecord(0, 0, 0, Hex("0201 0800"))}); });
    answered.wait();
    answer.join();
    EXPECT_EQ(ra.value, 8);

    Transaction dropped(nullptr, a, ra);
    dropped.prepare(2);
    std::thread drop([&] { dropped.cancel(2); });
    EXPECT_THROW(dropped.wait(), Orvo::System::Canceled);
    drop.join();
    EXPECT_EQ(dropped.status(), 2u);
}

TEST(GannetTransaction, TimedWait) {
    Bare a;
    Word ra(a);
    Transaction t(nullptr, a, ra);
    t.prepare(1);
    // Nothing has answered yet, so this returns false and leaves the transaction pending; the
    // later answer is still accepted and a second wait takes it over.
    EXPECT_FALSE(t.wait(1));
    EXPECT_EQ(t.status(), 0u) << "a time-out gives nothing up";
    t.complete({ReplyRecord(0, 0, 0, Hex("0201 0a00"))});
    EXPECT_TRUE(t.wait(1));
    EXPECT_EQ(ra.value, 10);
}

TEST(GannetTransaction, ElapsedGrowsWhilePendingAndIsFixedAfter) {
    Bare a;
    Word ra(a);
    Transaction t(nullptr, a, ra);
    t.prepare(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Read while pending, so it still grows. With 5 ms more of sleep, the time returned by
    // complete() must be at least 5 higher, and rounding down to whole milliseconds cannot break
    // that.
    std::uint32_t const pending = t.elapsed();
    EXPECT_GE(pending, 20u);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::uint32_t const took = t.complete({ReplyRecord(0, 0, 0, Hex("0201 0000"))});
    EXPECT_GE(took, pending + 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The clock stops at complete(): another 10 ms of sleep must not change the value it returned.
    EXPECT_EQ(t.elapsed(), took);

    Transaction given(nullptr, a, ra);
    EXPECT_EQ(given.elapsed(), 0u);
    given.cancel(2);
    EXPECT_EQ(given.elapsed(), 0u) << "never prepared: nothing to time";
}

// The link's thread gives a request up (or answers it) while its owner
// waits; the owner destroys the request the moment its wait ends, as every
// caller does. Repeated, so that the owner also sees the status before the
// link's thread is done: that thread must not touch the request after the
// owner can see the outcome (a sanitizer reports it when it does).
template <typename Request>
void DestroyedAtOnce(std::function<std::unique_ptr<Request>()> const& make,
                     std::function<void(Request&)> const& outcome, bool givenUp) {
    for (int round = 0; round < 100; ++round) {
        std::unique_ptr<Request> request = make();
        // The thread gets the plain pointer, as ownership stays here and ends in reset(), possibly
        // while the thread is still returning from the outcome.
        Request* const raw = request.get();
        std::thread link([raw, &outcome] { outcome(*raw); });
        if (givenUp) {
            // Looks without the event, as a caller that begins late does.
            while (request->status() == 0)
                std::this_thread::yield();
            EXPECT_THROW(request->wait(), Orvo::System::Canceled);
        } else {
            EXPECT_NO_THROW(request->wait());
        }
        // The reset must stay ahead of the join: joining first would let the thread finish with
        // the request and hide the overlap this is about.
        request.reset();
        link.join();
    }
}

TEST(GannetHandOver, AWaiterMayDestroyTheRequestAsSoonAsItSeesTheOutcome) {
    Bare a;
    Word ra(a);
    // The rounds share one command and one reply, which works because each transaction is gone and
    // its thread joined before the next is made.
    auto const transaction = [&] {
        auto t = std::make_unique<Transaction>(nullptr, a, ra);
        t->prepare(1);
        return t;
    };
    auto const authentication = [] {
        auto request = std::make_unique<Authentication>(1, std::vector<unsigned char>{1}, "p", "");
        request->prepare(1);
        return request;
    };
    DestroyedAtOnce<Transaction>(transaction, [](Transaction& t) { t.cancel(3); }, true);
    DestroyedAtOnce<Transaction>(
        transaction, [](Transaction& t) { t.complete({ReplyRecord(0, 0, 0, Hex("0201 0100"))}); },
        false);
    DestroyedAtOnce<Authentication>(authentication, [](Authentication& r) { r.fail(3); }, true);
    DestroyedAtOnce<Authentication>(authentication, [](Authentication& r) { r.succeed("q"); },
                                    false);
}
