// Commands turned into bytes, reply messages checked and taken over, the raw
// diagnostic pair, the identification record and the message exceptions.
#include "liborvo/petrel/exception.h"
#include "liborvo/petrel/message.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvo::Petrel;
using Orvo::Gannet::Bytes;

namespace {

// A command with a three-byte payload, as the models write them.
class Payloaded : public Command {
public:
    // The length passed here, the array below and size() must agree, because serializing appends
    // length() bytes from data().
    Payloaded() : Command(0x1234, 3) {}
    // Counts the two code bytes as well as the payload, so it is 5 while length() is 3.
    std::uint32_t size() const override { return 2 + 3; }
    unsigned char const* data() const override { return payload; }
    unsigned char payload[3] = {0xA1, 0xA2, 0xA3};
};

// A command without payload: data() is not overridden and the length is 0, so only the code
// reaches the wire. The primary word can be chosen, to show how the secondary depends on it.
class Bare : public Command {
public:
    explicit Bare(std::uint32_t primary = 0xFFFFFFFFu) : Command(0x0102, 0), primary_(primary) {}
    std::uint32_t primary() const override { return primary_; }

private:
    std::uint32_t primary_;
};

// A reply of four fixed payload bytes.
class Fixed : public Reply {
public:
    explicit Fixed(Command const& c) : Reply(c) {}
    std::uint32_t size() const override { return 2 + 4; }
    // Copies four bytes without looking at length(); this relies on parse having checked the
    // message against minimum() and maximum() first.
    void assign(unsigned char const* p) override { std::copy(p, p + 4, value); }
    unsigned char value[4] = {};
};

// A reply of bounded length that keeps its own minimum.
class Bounded : public Fixed {
public:
    using Fixed::Fixed;
    // Ten lies above the inherited size() of 6, which is the case where no exact maximum can be
    // derived.
    std::uint32_t minimum() const override { return 2 + 8; }
};

// Builds a message by hand, independently of serialize. Wire(0x0102, 4) gives 02 01 10 11 12 13.
Bytes Wire(std::uint16_t code, std::size_t payload) {
    Bytes m;
    m.push_back(code & 0xFF);
    m.push_back(code >> 8);
    // The payload counts up from 0x10, so a misplaced byte shows; from the 241st byte on, the
    // values wrap through 0x00.
    for (std::size_t i = 0; i < payload; ++i)
        m.push_back(static_cast<unsigned char>(0x10 + i));
    return m;
}

} // namespace

TEST(PetrelCommand, SerializesCodeLittleEndianThenPayload) {
    // Starts with a byte already in the buffer, to show that serializing appends and keeps what is
    // there.
    Bytes out = {0xEE};
    Payloaded().serialize(out);
    EXPECT_EQ(out, (Bytes{0xEE, 0x34, 0x12, 0xA1, 0xA2, 0xA3}));
    Bytes bare;
    Bare().serialize(bare);
    EXPECT_EQ(bare, (Bytes{0x02, 0x01}));
}

TEST(PetrelCommand, RecordWordDefaults) {
    Bare bare;
    EXPECT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare.primary(), 0xFFFFFFFFu);
    EXPECT_EQ(bare.secondary(), 0xFFFFFFFFu) << "payload-less follows primary";
    EXPECT_FALSE(bare.flagged()) << "no follow-ups";
    EXPECT_TRUE(bare.followers().empty());
    // Compares addresses, not contents: two separate commands must return the very same list
    // object.
    EXPECT_EQ(&bare.followers(), &Bare(0).followers()) << "one shared empty list";
    EXPECT_EQ(Bare(0).secondary(), 0u);
    // A primary other than 0xFFFFFFFF is not copied through: 7 still gives a secondary of 0.
    EXPECT_EQ(Bare(7).secondary(), 0u);
    Payloaded p;
    EXPECT_EQ(p.primary(), 0xFFFFFFFFu);
    EXPECT_EQ(p.secondary(), 0u) << "a payload gives 0";
}

TEST(PetrelCommand, FollowersMakeTheRequestFlagged) {
    // Overrides followers() but not flagged(), so the inherited flagged() has to find out from the
    // list.
    class Writer : public Bare {
    public:
        std::vector<Orvo::Gannet::Request*> const& followers() const override { return list; }
        Bare readBack;
        // Holds a raw pointer to the sibling member, so a copied Writer would still point at the
        // original's readBack.
        std::vector<Orvo::Gannet::Request*> list{&readBack};
    } writer;
    EXPECT_TRUE(writer.flagged());
}

TEST(PetrelReply, DefaultBoundsFollowSize) {
    Bare c;
    Fixed f(c);
    EXPECT_EQ(f.code(), 0x0102);
    EXPECT_EQ(f.length(), 0u);
    EXPECT_EQ(f.minimum(), 6u);
    EXPECT_EQ(f.maximum(), 6u);
    EXPECT_FALSE(f.failed());
    Bounded b(c);
    EXPECT_EQ(b.minimum(), 10u);
    EXPECT_EQ(b.maximum(), 0xFFFFFFFFu) << "a minimum above size() leaves the maximum open";
    Reply plain(c);
    EXPECT_EQ(plain.minimum(), 2u);
    EXPECT_EQ(plain.maximum(), 2u);
}

TEST(PetrelReply, ExactSizeIsTakenOver) {
    Bare c;
    Fixed f(c);
    f.parse(Wire(0x0102, 4));
    // The length is the payload alone: six bytes received less the two of the code.
    EXPECT_EQ(f.length(), 4u);
    EXPECT_EQ(f.value[0], 0x10);
    EXPECT_EQ(f.value[3], 0x13);
}

TEST(PetrelReply, LengthAndCodeChecksLeaveTheReplyUnchanged) {
    struct Case {
        char const* what;
        Bytes message;
        // Both count the code's two bytes, so five payload bytes make a size of 7 against a bound
        // of 6. The code mismatch leaves them at 0.
        std::uint32_t bound, size; // Overflow/Underflow fields
        int kind;                  // 0 overflow, 1 underflow, 2 inconsistency
    } const cases[] = {
        {"one byte too many", Wire(0x0102, 5), 6, 7, 0},
        {"one byte too few", Wire(0x0102, 3), 6, 5, 1},
        {"empty", Bytes(), 6, 0, 1},
        {"other code", Wire(0x0201, 4), 0, 0, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Bare cmd;
        Fixed f(cmd);
        try {
            f.parse(c.message);
            ADD_FAILURE() << "accepted";
        } catch (Overflow const& e) {
            EXPECT_EQ(c.kind, 0);
            EXPECT_EQ(e.maximum(), c.bound);
            EXPECT_EQ(e.size(), c.size);
            EXPECT_EQ(e.cause(), nullptr);
        } catch (Underflow const& e) {
            EXPECT_EQ(c.kind, 1);
            EXPECT_EQ(e.minimum(), c.bound);
            EXPECT_EQ(e.size(), c.size);
        } catch (Inconsistency const& e) {
            EXPECT_EQ(c.kind, 2);
            EXPECT_EQ(e.expected(), 0x0102);
            EXPECT_EQ(e.received(), 0x0201) << "read low byte first";
        }
        // Runs after every refusal. A payload taken over by mistake would show as 0x10 in the
        // first value byte, not 0.
        EXPECT_EQ(f.code(), 0x0102);
        EXPECT_EQ(f.length(), 0u);
        EXPECT_EQ(f.value[0], 0);
    }
}

TEST(PetrelReply, AReplyClaimingNoCodeStillNeverReadsPastTheMessage) {
    class Careless : public Reply {
    public:
        using Reply::Reply;
        // With a claimed minimum of 0, the one-byte message below is not too short by the reply's
        // own bound, yet two bytes are needed to read the code.
        std::uint32_t minimum() const override { return 0; }
    };
    Bare cmd;
    Careless r(cmd);
    EXPECT_THROW(r.parse(Bytes{0x02}), Underflow);
}

TEST(PetrelDebug, RawPairCarriesAnyPayload) {
    Debug::Command raw(0x0305, Bytes{1, 2, 3});
    EXPECT_EQ(raw.size(), 5u);
    EXPECT_EQ(raw.length(), 3u);
    // Flagged although its follower list is empty: the raw command answers this itself and does
    // not derive it from followers.
    EXPECT_TRUE(raw.flagged());
    EXPECT_EQ(raw.primary(), 0xFFFFFFFFu);
    EXPECT_EQ(raw.secondary(), 0u);
    EXPECT_TRUE(raw.followers().empty());
    Bytes out;
    raw.serialize(out);
    EXPECT_EQ(out, (Bytes{0x05, 0x03, 1, 2, 3}));

    // The bounds given are for the payload, while minimum() and maximum() cover the whole message.
    // Adding 2 to 0xFFFFFFFF in 32 bits would wrap to 1 and refuse nearly everything.
    Debug::Reply open(raw, 0, 0xFFFFFFFFu);
    EXPECT_EQ(open.minimum(), 2u);
    EXPECT_EQ(open.maximum(), 0xFFFFFFFFu) << "2 + maximum saturates";
    open.parse(Wire(0x0305, 0));
    EXPECT_TRUE(open.payload().empty());
    open.parse(Wire(0x0305, 300));
    EXPECT_EQ(open.payload(), Wire(0x0305, 300).substr(2));
    EXPECT_THROW(open.parse(Bytes{0x05}), Underflow);

    // A payload of 1 to 2 bytes means a message of 3 to 4, so the two-byte message falls short and
    // the five-byte one exceeds.
    Debug::Reply narrow(raw, 1, 2);
    EXPECT_EQ(narrow.minimum(), 3u);
    EXPECT_EQ(narrow.maximum(), 4u);
    EXPECT_THROW(narrow.parse(Wire(0x0305, 0)), Underflow);
    EXPECT_THROW(narrow.parse(Wire(0x0305, 3)), Overflow);
    // Without saturation 0xFFFFFFFE + 2 would wrap to 0, and the minimum would no longer refuse
    // anything.
    Debug::Reply saturated(raw, 0xFFFFFFFEu, 0xFFFFFFFEu);
    EXPECT_EQ(saturated.minimum(), 0xFFFFFFFFu);
}

TEST(PetrelIdentification, FiftyNineBytesWithBcdRelease) {
    Bytes ten(10, 0xFF);
    ten[2] = 0x01;
    ten[3] = 0x02;
    ten[4] = 0x03;
    ten[5] = 0x04;
    ten[6] = 9;
    Identification short_(ten);
    // Byte 2 holds the lowest two decimal digits and byte 5 the highest: 4 * 1000000 + 3 * 10000 +
    // 2 * 100 + 1.
    EXPECT_EQ(short_.release(), 4030201u);
    EXPECT_EQ(short_.count(), 9);
    EXPECT_EQ(short_.variant(), 0) << "bytes past the data are zero";

    Bytes eighty(80, 0);
    eighty[2] = 0x99;
    eighty[3] = 0x12;
    eighty[4] = 0x00;
    eighty[5] = 0x25;
    eighty[49] = 6;
    // Index 59 is the first one beyond the record, whose last byte is 58; longer input is accepted
    // and cut.
    eighty[59] = 0xEE;
    Identification long_(eighty);
    // Read from byte 5 down to byte 2, the digit pairs are 25, 00, 12 and 99.
    EXPECT_EQ(long_.release(), 25001299u);
    EXPECT_EQ(long_.variant(), 6);
    EXPECT_EQ(sizeof(Identification), 59u);

    Bytes hex(6, 0);
    hex[2] = 0xFF; // not BCD: 15 * 10 + 15
    EXPECT_EQ(Identification(hex).release(), 165u);
    EXPECT_EQ(Identification(Bytes()).release(), 0u);
}

TEST(PetrelException, NamesFieldsAndClones) {
    Inconsistency inner(1, 2);
    Corrupted outer(0x0C01, inner);
    std::unique_ptr<Orvo::Exception::Abstract> copy(Orvo::Exception::Clone(outer));
    EXPECT_STREQ(copy->name(), "class Orvo::Petrel::Corrupted");
    EXPECT_EQ(dynamic_cast<Corrupted&>(*copy).code(), 0x0C01);
    ASSERT_NE(copy->cause(), nullptr);
    // The cause is cloned too, so the copy does not depend on the lifetime of the original or its
    // inner exception.
    EXPECT_NE(copy->cause(), outer.cause());
    EXPECT_STREQ(copy->cause()->name(), "class Orvo::Petrel::Inconsistency");
    // The cast to a reference throws if cloning had reduced the cause to a base type.
    EXPECT_EQ(dynamic_cast<Inconsistency const&>(*copy->cause()).received(), 2);

    // The cloned temporary is gone after this statement, so the checks below read the clone alone.
    std::unique_ptr<Orvo::Exception::Abstract> under(Orvo::Exception::Clone(Underflow(6, 5)));
    EXPECT_STREQ(under->name(), "class Orvo::Petrel::Underflow");
    EXPECT_EQ(under->cause(), nullptr);
    EXPECT_EQ(dynamic_cast<Underflow&>(*under).minimum(), 6u);
    EXPECT_STREQ(Overflow(6, 7).name(), "class Orvo::Petrel::Overflow");
    EXPECT_STREQ(Exception().name(), "class Orvo::Petrel::Exception");
    Overflow o(6, 7);
    Orvo::Petrel::Exception const& base = o;
    EXPECT_NE(dynamic_cast<Overflow const*>(&base), nullptr);
}
