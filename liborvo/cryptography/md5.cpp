// The MD5 message digest: chaining words, block transform and padding.
#include "liborvo/cryptography/md5.h"

#include <algorithm>
#include <cstring>

namespace Orvo {
namespace Cryptography {

namespace {

std::uint32_t const Initial[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// The additive constants, floor(abs(sin(i + 1)) * 2^32), and the rotations
// of each step.
std::uint32_t const Sines[64] = {
    0xd76aa478u, 0xe8c7b756u, 0x242070dbu, 0xc1bdceeeu, 0xf57c0fafu, 0x4787c62au, 0xa8304613u,
    0xfd469501u, 0x698098d8u, 0x8b44f7afu, 0xffff5bb1u, 0x895cd7beu, 0x6b901122u, 0xfd987193u,
    0xa679438eu, 0x49b40821u, 0xf61e2562u, 0xc040b340u, 0x265e5a51u, 0xe9b6c7aau, 0xd62f105du,
    0x02441453u, 0xd8a1e681u, 0xe7d3fbc8u, 0x21e1cde6u, 0xc33707d6u, 0xf4d50d87u, 0x455a14edu,
    0xa9e3e905u, 0xfcefa3f8u, 0x676f02d9u, 0x8d2a4c8au, 0xfffa3942u, 0x8771f681u, 0x6d9d6122u,
    0xfde5380cu, 0xa4beea44u, 0x4bdecfa9u, 0xf6bb4b60u, 0xbebfbc70u, 0x289b7ec6u, 0xeaa127fau,
    0xd4ef3085u, 0x04881d05u, 0xd9d4d039u, 0xe6db99e5u, 0x1fa27cf8u, 0xc4ac5665u, 0xf4292244u,
    0x432aff97u, 0xab9423a7u, 0xfc93a039u, 0x655b59c3u, 0x8f0ccc92u, 0xffeff47du, 0x85845dd1u,
    0x6fa87e4fu, 0xfe2ce6e0u, 0xa3014314u, 0x4e0811a1u, 0xf7537e82u, 0xbd3af235u, 0x2ad7d2bbu,
    0xeb86d391u};

unsigned int const Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23},
                                   {6, 10, 15, 21}};

std::uint32_t Rotate(std::uint32_t x, unsigned int n) {
    return x << n | x >> (32 - n);
}

void Transform(std::uint32_t state[4], unsigned char const block[64]) {
    std::uint32_t words[16];
    for (unsigned int i = 0; i < 16; ++i)
        words[i] = std::uint32_t(block[4 * i]) | std::uint32_t(block[4 * i + 1]) << 8 |
                   std::uint32_t(block[4 * i + 2]) << 16 | std::uint32_t(block[4 * i + 3]) << 24;
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (unsigned int i = 0; i < 64; ++i) {
        std::uint32_t f;
        unsigned int g;
        switch (i / 16) {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
            break;
        }
        std::uint32_t const next = b + Rotate(a + f + Sines[i] + words[g], Shifts[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

MD5::MD5() {
    reset();
}

MD5::~MD5() {}

void MD5::reset() {
    count = 0;
    result.clear();
    std::memcpy(state, Initial, sizeof state);
    std::memset(block, 0, sizeof block);
}

void MD5::consume(Bytes const& bytes) {
    if (bytes.empty())
        return;
    // A digest computed before these bytes is no longer the message's.
    result.clear();
    std::size_t filled = count % 64;
    count += bytes.size();
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        std::size_t const part = std::min(bytes.size() - taken, 64 - filled);
        std::memcpy(block + filled, bytes.data() + taken, part);
        taken += part;
        filled += part;
        if (filled == 64) {
            Transform(state, block);
            filled = 0;
        }
    }
}

MD5::Bytes const& MD5::digest() const {
    if (!result.empty())
        return result;
    std::uint32_t words[4];
    std::memcpy(words, state, sizeof words);
    unsigned char tail[64];
    std::memcpy(tail, block, sizeof tail);
    // The padding: one bit, zeros up to 56 bytes of the last block, then the
    // message's length in bits as a 64-bit little-endian number.
    std::size_t filled = count % 64;
    tail[filled++] = 0x80;
    if (filled > 56) {
        std::memset(tail + filled, 0, 64 - filled);
        Transform(words, tail);
        filled = 0;
    }
    std::memset(tail + filled, 0, 56 - filled);
    std::uint64_t const bits = count * 8;
    for (unsigned int i = 0; i < 8; ++i)
        tail[56 + i] = static_cast<unsigned char>(bits >> (8 * i));
    Transform(words, tail);
    Bytes digest(16, 0);
    for (unsigned int i = 0; i < 16; ++i)
        digest[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    result = digest;
    return result;
}

} // namespace Cryptography
} // namespace Orvo
