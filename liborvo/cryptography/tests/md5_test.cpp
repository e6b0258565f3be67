// The MD5 digest against the RFC 1321 test suite and block-boundary
// lengths: in one call, split at random points, continued by a copy, and
// asked for between the parts; one digest read by several threads at once.
#include "liborvo/cryptography/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

using Orvo::Cryptography::Hash;
using Orvo::Cryptography::MD5;
using Bytes = Hash::Bytes;

namespace {

Bytes Of(std::string const& text) {
    return Bytes(text.begin(), text.end());
}

std::string Hex(Bytes const& digest) {
    std::string hex;
    char two[3];
    for (unsigned char b : digest) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// The bytes 0, 1, 2, ... modulo 251, `length` of them.
Bytes Counting(std::size_t length) {
    Bytes bytes(length, 0);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

struct Vector {
    Bytes message;
    char const* digest;
};

std::vector<Vector> const& Suite() {
    static std::vector<Vector> const suite = {
        // RFC 1321, appendix A.5.
        {Of(""), "d41d8cd98f00b204e9800998ecf8427e"},
        {Of("a"), "0cc175b9c0f1b6a831c399e269772661"},
        {Of("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {Of("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
        {Of("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b"},
        {Of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {Of("1234567890123456789012345678901234567890123456789012345678901234567890123456"
            "7890"),
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Around the block and padding boundaries.
        {Counting(55), "6912ee65fff2d9f9ce2508cddf8bcda0"},
        {Counting(56), "51fdd1acda72405dfdfa03fcb85896d7"},
        {Counting(57), "5320ef4c17ef34a0cf2db763338d25eb"},
        {Counting(63), "48a6295221902e8e0938f773a7185e72"},
        {Counting(64), "b2d3f56bc197fd985d5965079b5e7148"},
        {Counting(65), "8bd7053801c768420faf816fadba971c"},
        {Counting(127), "8402b21e7bc7906493bae0dac017f1f9"},
        {Counting(128), "37eff01866ba3f538421b30b7cbefcac"},
        {Bytes(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    return suite;
}

} // namespace

TEST(MD5, SuiteInOneCall) {
    for (Vector const& v : Suite()) {
        MD5 md5;
        md5.consume(v.message);
        EXPECT_EQ(Hex(md5.digest()), v.digest) << v.message.size() << " bytes";
    }
    EXPECT_EQ(Hex(MD5().digest()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, SuiteSplitAtRandomPoints) {
    std::mt19937 random(1321);
    for (Vector const& v : Suite()) {
        for (int round = 0; round < 20; ++round) {
            MD5 md5;
            Hash& hash = md5;
            std::size_t at = 0;
            while (at < v.message.size()) {
                // Mostly short parts, sometimes empty ones, sometimes the rest.
                std::size_t const left = v.message.size() - at;
                std::size_t part = std::uniform_int_distribution<std::size_t>(0, 130)(random);
                if (round % 5 == 4)
                    part *= 997;
                part = std::min(part, left);
                hash.consume(v.message.substr(at, part));
                at += part;
            }
            ASSERT_EQ(Hex(hash.digest()), v.digest) << v.message.size() << " bytes";
        }
    }
}

TEST(MD5, CopyContinuesOnItsOwn) {
    std::string const text = "The quick brown fox jumps over the lazy dog";
    MD5 original;
    original.consume(Of(text.substr(0, 10)));
    MD5 copy = original;
    original.consume(Of(text.substr(10)));
    copy.consume(Of(text.substr(10, 5)));
    EXPECT_EQ(Hex(original.digest()), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Hex(copy.digest()), Hex([&] {
                  MD5 alone;
                  alone.consume(Of(text.substr(0, 15)));
                  return alone.digest();
              }()));
    // The copied digest stays with the copy until it consumes more.
    MD5 later = original;
    EXPECT_EQ(Hex(later.digest()), "9e107d9d372bb6826bd81d3542a419d6");
    copy = original;
    EXPECT_EQ(Hex(copy.digest()), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(MD5, DigestBetweenParts) {
    MD5 md5;
    md5.consume(Of("message "));
    Bytes const first = md5.digest();
    EXPECT_EQ(&md5.digest(), &md5.digest());
    EXPECT_EQ(md5.digest(), first);
    md5.consume(Bytes());
    EXPECT_EQ(md5.digest(), first); // nothing consumed, nothing changed
    // The digest does not disturb the running message, and more bytes give
    // the digest of the longer message.
    md5.consume(Of("digest"));
    EXPECT_EQ(Hex(md5.digest()), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_NE(md5.digest(), first);
    md5.reset();
    EXPECT_EQ(Hex(md5.digest()), "d41d8cd98f00b204e9800998ecf8427e");
    md5.consume(Of("abc"));
    EXPECT_EQ(Hex(md5.digest()), "900150983cd24fb0d6963f7d28e17f72");
}

// Reading is const: threads that share one digest (and copy it) at the same
// time all see the same bytes, and the run under the thread checker sees no
// race on the result that the first reader computes.
TEST(MD5, ReadersShareOneDigest) {
    for (int round = 0; round < 20; ++round) {
        MD5 shared;
        shared.consume(Of("message digest"));
        std::vector<std::string> seen(4);
        std::vector<std::string> copied(4);
        std::vector<std::thread> readers;
        for (std::size_t i = 0; i < seen.size(); ++i)
            readers.emplace_back([&shared, &seen, &copied, i] {
                Hash const& hash = shared;
                if (i % 2 == 0) {
                    seen[i] = Hex(hash.digest());
                    copied[i] = Hex(MD5(shared).digest());
                } else {
                    copied[i] = Hex(MD5(shared).digest());
                    seen[i] = Hex(hash.digest());
                }
            });
        for (std::thread& reader : readers)
            reader.join();
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i], "f96b697d7cb7938d525a2f31aaf161d0") << i;
            EXPECT_EQ(copied[i], "f96b697d7cb7938d525a2f31aaf161d0") << i;
        }
        EXPECT_EQ(&shared.digest(), &shared.digest());
    }
}
