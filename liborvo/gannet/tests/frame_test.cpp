// Byte-exact building and reading of every frame header kind.
#include "liborvo/constants/constants.h"
#include "liborvo/gannet/frame.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Orvo::Gannet;
using Peer::Hex;

namespace {

// Fills an identity with consecutive bytes, so Ident(0x10) is 10 11 12 and so on up to 1f. Each
// position holds a different value, so a byte that moves or swaps on the wire shows up in the
// comparison.
Identity Ident(unsigned char first) {
    Identity id;
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<unsigned char>(first + i);
    return id;
}

// The same counting pattern for one half of an identity: HalfOf(0xA0) is a0 to a7. Attach carries
// its identity as two such halves, and different starting values tell them apart.
Half HalfOf(unsigned char first) {
    Half h;
    for (std::size_t i = 0; i < h.size(); ++i)
        h[i] = static_cast<unsigned char>(first + i);
    return h;
}

// One header kind, checked in two directions against the same literal. `read` parses the bytes of
// `wire`, not what `build` returned, so a mistake made alike in writing and reading cannot cancel
// itself out.
struct Case {
    char const* kind;
    std::function<Bytes()> build;                   // header built field by field
    char const* wire;                               // what it must look like
    std::function<void(unsigned char const*)> read; // fields read back from the wire
};

} // namespace

TEST(GannetFrame, EveryKindIsBuiltAndReadByteExactly) {
    Case const cases[] = {
        {"Reserved",
         [] {
             // `code` is not set here, so the zeros before 01 02 also check its default. The
             // payload is the sum of both lengths: 258 + 772 = 1030.
             Reserved h;
             h.first = 0x0102;
             h.second = 0x0304;
             return Serialize(h);
         },
         "00 00 00 01 02 03 04",
         [](unsigned char const* w) {
             auto h = Deserialize<Reserved>(w);
             EXPECT_EQ(h.code, 0);
             EXPECT_EQ(h.payload(), 0x0102u + 0x0304u);
         }},
        {"Handshake", [] { return Serialize(Handshake(CurrentVersion())); }, "01 00 00 00 00 16",
         [](unsigned char const* w) { EXPECT_EQ(Deserialize<Handshake>(w).version, 22u); }},
        {"Available",
         [] {
             // Two lengths of two bytes follow the session, trademark first. With 3 and 256 the
             // payload is 259, and reading either length in the wrong byte order would give
             // another sum.
             Available h;
             h.session = 0x1122334455667788ull;
             h.trademark = 3;
             h.resource = 0x0100;
             return Serialize(h);
         },
         "01 01 11 22 33 44 55 66 77 88 00 03 01 00",
         [](unsigned char const* w) {
             auto h = Deserialize<Available>(w);
             EXPECT_EQ(h.session, 0x1122334455667788ull);
             EXPECT_EQ(h.payload(), 3u + 256u);
         }},
        {"Unavailable",
         [] {
             Unavailable h;
             h.session = 0xFEDCBA9876543210ull;
             return Serialize(h);
         },
         "01 02 fe dc ba 98 76 54 32 10",
         [](unsigned char const* w) {
             EXPECT_EQ(Deserialize<Unavailable>(w).session, 0xFEDCBA9876543210ull);
         }},
        {"Attach",
         [] {
             // The two identity halves do not stand together on the wire: `link` comes before the
             // channel half, and `monitor` comes between it and the key half. The payload counts
             // the address and the identification, 6 + 59 = 65; `state` belongs to the header and
             // adds nothing.
             Attach h;
             h.address = 6;
             h.link = 1;
             h.channel = HalfOf(0xA0);
             h.monitor = 7;
             h.key = HalfOf(0xB0);
             h.identification = 59;
             h.state = 0x0102030405060708ull;
             return Serialize(h);
         },
         "01 03 00 06 00 00 00 01 a0 a1 a2 a3 a4 a5 a6 a7 00 00 00 07 "
         "b0 b1 b2 b3 b4 b5 b6 b7 00 00 00 3b 01 02 03 04 05 06 07 08",
         [](unsigned char const* w) {
             auto h = Deserialize<Attach>(w);
             EXPECT_EQ(h.link, 1u);
             EXPECT_EQ(h.monitor, 7u);
             EXPECT_EQ(h.payload(), 65u);
             // Join() puts the channel half first, which is why Session() can read the channel's
             // session from the leading eight bytes of the identity, a0 being the most
             // significant.
             EXPECT_EQ(h.identity(), Join(HalfOf(0xA0), HalfOf(0xB0)));
             EXPECT_EQ(Session(h.identity()), 0xA0A1A2A3A4A5A6A7ull);
             EXPECT_EQ(h.state, 0x0102030405060708ull);
         }},
        {"Detach",
         [] {
             // The identity is a single run of bytes here, unlike in Attach, and the payload is
             // exactly the four-byte `length`.
             Detach h;
             h.identity = Ident(0x10);
             h.length = 0x01020304;
             return Serialize(h);
         },
         "01 04 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 01 02 03 04",
         [](unsigned char const* w) {
             auto h = Deserialize<Detach>(w);
             EXPECT_EQ(h.identity, Ident(0x10));
             EXPECT_EQ(h.payload(), 0x01020304u);
         }},
        {"Appear",
         [] {
             // The payload adds up the five variable parts: address 6, model 5, identifier 4,
             // characters 16 and prefix 1, which makes 32. `minimum` and `maximum` stand among
             // these lengths on the wire but are values, so they must stay out of the sum.
             Appear h;
             h.schema = 2;
             h.session = 0x0807060504030201ull;
             h.address = 6;
             h.model = 5;
             h.identifier = 4;
             h.signal = 50;
             h.minimum = 0x0102;
             h.maximum = 0x0304;
             h.characters = 0x0010;
             h.prefix = 1;
             h.flags = TimestampValid;
             // The year takes four bytes (2009 is 00 00 07 d9) and each of the other timestamp
             // parts one byte, down to the second, 58 or 3a.
             h.timestamp.year = 2009;
             h.timestamp.month = 12;
             h.timestamp.day = 31;
             h.timestamp.hour = 23;
             h.timestamp.minute = 59;
             h.timestamp.second = 58;
             return Serialize(h);
         },
         "01 05 02 08 07 06 05 04 03 02 01 00 06 00 05 00 04 32 01 02 03 04 00 10 00 01 01 "
         "00 00 07 d9 0c 1f 17 3b 3a",
         [](unsigned char const* w) {
             auto h = Deserialize<Appear>(w);
             EXPECT_EQ(h.payload(), 6u + 5 + 4 + 16 + 1);
             EXPECT_TRUE(h.timed());
             EXPECT_EQ(h.modification(), 1) << "bit 1 clear reads as modified";
             EXPECT_EQ(h.timestamp.year, 2009);
             EXPECT_EQ(h.timestamp.second, 58);
             EXPECT_FLOAT_EQ(h.strength(), 0.5f);
         }},
        {"Disappear",
         [] {
             // The timestamp is written even when the flags do not mark it valid: the flag byte is
             // 02, timed() is false, and the year still travels. A year of -1 becomes ff ff ff ff
             // and must come back negative, while the parts left unset go out as zeros.
             Disappear h;
             h.session = 1;
             h.address = 6;
             h.flags = Unmodified;
             h.timestamp.year = -1;
             return Serialize(h);
         },
         "01 06 00 00 00 00 00 00 00 01 00 06 02 ff ff ff ff 00 00 00 00 00",
         [](unsigned char const* w) {
             auto h = Deserialize<Disappear>(w);
             EXPECT_EQ(h.payload(), 6u);
             EXPECT_FALSE(h.timed());
             EXPECT_EQ(h.modification(), 0) << "bit 1 set reads as unmodified";
             EXPECT_EQ(h.timestamp.year, -1);
         }},
        {"State",
         [] {
             // `indication` is one signed byte: -1 is sent as ff and must not come back as 255.
             // The flag byte after it decides stated(), and the eight bytes of `state` are present
             // in the header either way.
             State h;
             h.identity = Ident(0x20);
             h.indication = -1;
             h.flags = 1;
             h.state = 0x1000;
             return Serialize(h);
         },
         "01 07 20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f ff 01 "
         "00 00 00 00 00 00 10 00",
         [](unsigned char const* w) {
             auto h = Deserialize<State>(w);
             EXPECT_EQ(h.indication, -1);
             EXPECT_TRUE(h.stated());
             EXPECT_EQ(h.state, 0x1000u);
         }},
        {"Authenticate",
         [] {
             // The payload is 6 + 4 + 515 = 525, from three lengths of two bytes. `result` is a
             // single byte after them and is not counted.
             Authenticate h;
             h.id = 0x0102030405060708ull;
             h.session = 0x1112131415161718ull;
             h.address = 6;
             h.code = 4;
             h.password = 0x0203;
             h.result = 1;
             return Serialize(h);
         },
         "02 01 02 03 04 05 06 07 08 11 12 13 14 15 16 17 18 00 06 00 04 02 03 01",
         [](unsigned char const* w) {
             auto h = Deserialize<Authenticate>(w);
             EXPECT_EQ(h.id, 0x0102030405060708ull);
             EXPECT_EQ(h.payload(), 6u + 4 + 0x0203);
             EXPECT_EQ(h.result, 1);
         }},
        {"Exchange",
         [] {
             // The upper half of this id is all ones, so an id cut to 32 bits anywhere would not
             // compare equal. The count does the same for its own width: 0x00010002 would read as
             // 2 if only 16 bits were kept.
             Exchange h;
             h.id = 0xFFFFFFFF80000000ull;
             h.identity = Ident(0x30);
             h.count = 0x00010002;
             return Serialize(h);
         },
         "03 ff ff ff ff 80 00 00 00 30 31 32 33 34 35 36 37 38 39 3a 3b 3c 3d 3e 3f "
         "00 01 00 02",
         [](unsigned char const* w) {
             auto h = Deserialize<Exchange>(w);
             EXPECT_EQ(h.id, 0xFFFFFFFF80000000ull);
             EXPECT_EQ(h.identity, Ident(0x30));
             EXPECT_EQ(h.count, 0x00010002u);
         }},
        {"Synchronize",
         [] {
             // Synchronize and Lock share the first byte 04 and have the same layout; only the
             // second byte, 00 here and 01 for Lock, tells them apart.
             Synchronize h;
             h.identity = Ident(0x40);
             h.delta = 1;
             return Serialize(h);
         },
         "04 00 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 01",
         [](unsigned char const* w) { EXPECT_EQ(Deserialize<Synchronize>(w).delta, 1); }},
        {"Lock",
         [] {
             Lock h;
             h.identity = Ident(0x50);
             // The delta is signed, so giving a lock back travels as ff and has to be read as -1.
             h.delta = -1;
             return Serialize(h);
         },
         "04 01 50 51 52 53 54 55 56 57 58 59 5a 5b 5c 5d 5e 5f ff",
         [](unsigned char const* w) {
             auto h = Deserialize<Lock>(w);
             EXPECT_EQ(h.delta, -1);
             EXPECT_EQ(h.identity, Ident(0x50));
         }},
    };
    for (auto const& c : cases) {
        // The checks inside the lambdas are shared code with no case name of their own; the trace
        // adds the kind to each failure.
        SCOPED_TRACE(c.kind);
        Bytes const wire = Hex(c.wire);
        Bytes const built = c.build();
        // Compared as text, so that a mismatch prints both headers as readable bytes.
        EXPECT_EQ(Peer::Text(built), Peer::Text(wire));
        // `read` gets a bare pointer without a length, so the literal of a new case must hold the
        // complete header.
        c.read(wire.data());
    }
}

// The single flag byte comes first, so the six 32-bit fields start at offsets 1, 5, 9, 13, 17 and
// 21, none of them aligned. The header is 25 bytes long with no padding.
TEST(GannetFrame, RecordHeaderIsBigEndianAtOddOffsets) {
    Record r;
    r.flags = 1;
    r.primary = 0xFFFFFFFFu;
    r.secondary = 0;
    r.length = 2;
    r.minimum = 0x0A0B0C0D;
    r.maximum = 0x01020304;
    r.followers = 3;
    EXPECT_EQ(Peer::Text(Serialize(r)),
              Peer::Text(Hex("01 ff ff ff ff 00 00 00 00 00 00 00 02 0a 0b 0c 0d "
                             "01 02 03 04 00 00 00 03")));
}

// The signal is a percentage: 50 gives 0.5, and a value above 100, such as 200, is held at 1.0.
TEST(GannetFrame, AppearSignalAndModificationFlag) {
    struct {
        unsigned char signal;
        float strength;
    } const signals[] = {{0, 0.0f}, {1, 0.01f}, {50, 0.5f}, {99, 0.99f}, {100, 1.0f}, {200, 1.0f}};
    for (auto const& s : signals) {
        Appear a;
        a.signal = s.signal;
        EXPECT_FLOAT_EQ(a.strength(), s.strength) << int(s.signal);
    }
    // Bit 0 means timed and bit 1 means unmodified, so modification() is the inverse of bit 1. The
    // value 0xFC sets the other six bits and must read the same as 0.
    struct {
        unsigned char flags;
        bool timed;
        unsigned char modification;
    } const flags[] = {{0, false, 1}, {1, true, 1}, {2, false, 0}, {3, true, 0}, {0xFC, false, 1}};
    // Both headers carry the same flag byte and must agree on its meaning.
    for (auto const& f : flags) {
        Appear a;
        a.flags = f.flags;
        Disappear d;
        d.flags = f.flags;
        EXPECT_EQ(a.timed(), f.timed) << int(f.flags);
        EXPECT_EQ(a.modification(), f.modification) << int(f.flags);
        EXPECT_EQ(d.timed(), f.timed) << int(f.flags);
        EXPECT_EQ(d.modification(), f.modification) << int(f.flags);
    }
}

// The sums need more than the width of their fields. 65535 + 4294967295 is 4295032830, which 32
// bits cannot hold, and five times 65535 is 327675, which 16 bits cannot hold. The expected values
// are computed in 64 bits for the same reason.
TEST(GannetFrame, PayloadLengthsDoNotWrap) {
    Attach a;
    a.address = 0xFFFF;
    a.identification = 0xFFFFFFFFu;
    EXPECT_EQ(a.payload(), 0xFFFFull + 0xFFFFFFFFull);
    Appear p;
    p.address = p.model = p.identifier = p.characters = p.prefix = 0xFFFF;
    EXPECT_EQ(p.payload(), 5ull * 0xFFFF);
}
