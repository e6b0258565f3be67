// The MD5 message digest: chaining words, block transform and padding.
#include "liborvo/cryptography/md5.h"

#include <algorithm>
#include <cstring>

namespace Orvo {
namespace Cryptography {

namespace {

// Computes MD5 over a message that arrives in pieces. consume() runs Transform over each full
// 64-byte block and keeps the remainder in `block`, while `count` tells how much of that buffer is
// in use. digest() pads copies of the state and the remainder, so the running message stays as it
// was, and caches the result until consume(), reset() or assignment replaces it. The table here
// holds the chaining words every message starts from.
std::uint32_t const Initial[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Reads a little-endian word byte by byte, so neither the alignment of `p` nor the host's byte
// order matters: 01 02 03 04 gives 0x04030201.
inline std::uint32_t Word(unsigned char const* p) noexcept {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

template <unsigned int N>
inline std::uint32_t Rotate(std::uint32_t x) noexcept {
    // N must lie between 1 and 31, since a shift by 32 is undefined; the steps below use 4 to 23.
    return x << N | x >> (32 - N);
}

// The four round functions; F and G in the forms that need one operation
// less than the textbook ones and give the same bits.
inline std::uint32_t F(std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
    // Picks bit by bit: c where b is 1, d where b is 0.
    return d ^ (b & (c ^ d));
}
inline std::uint32_t G(std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
    // The same choice with d as the selector: b where d is 1, c where d is 0.
    return c ^ (d & (b ^ c));
}
inline std::uint32_t H(std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
    return b ^ c ^ d;
}
inline std::uint32_t I(std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
    return c ^ (b | ~d);
}

// One step: the rotation is a constant of the step, so the compiler emits a
// rotate by an immediate.
#define ORVO_MD5_STEP(f, a, b, c, d, word, sine, shift)                                            \
    a = b + Rotate<shift>(a + f(b, c, d) + (word) + (sine))

// The blocks at `data` (64 bytes each), straight from where they lie.
void Transform(std::uint32_t state[4], unsigned char const* data, std::size_t blocks) noexcept {
    // With no blocks the loop is skipped and the state is written back unchanged, so callers may
    // pass zero.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; blocks > 0; --blocks, data += 64) {
        std::uint32_t x[16];
        for (unsigned int i = 0; i < 16; ++i)
            x[i] = Word(data + 4 * i);
        // Kept for the additions that close the block.
        std::uint32_t const a0 = a, b0 = b, c0 = c, d0 = d;

        // Each step overwrites its first argument, so the names move round by one place per step
        // instead of the values being shuffled. This round takes the words in order.
        ORVO_MD5_STEP(F, a, b, c, d, x[0], 0xd76aa478u, 7);
        ORVO_MD5_STEP(F, d, a, b, c, x[1], 0xe8c7b756u, 12);
        ORVO_MD5_STEP(F, c, d, a, b, x[2], 0x242070dbu, 17);
        ORVO_MD5_STEP(F, b, c, d, a, x[3], 0xc1bdceeeu, 22);
        ORVO_MD5_STEP(F, a, b, c, d, x[4], 0xf57c0fafu, 7);
        ORVO_MD5_STEP(F, d, a, b, c, x[5], 0x4787c62au, 12);
        ORVO_MD5_STEP(F, c, d, a, b, x[6], 0xa8304613u, 17);
        ORVO_MD5_STEP(F, b, c, d, a, x[7], 0xfd469501u, 22);
        ORVO_MD5_STEP(F, a, b, c, d, x[8], 0x698098d8u, 7);
        ORVO_MD5_STEP(F, d, a, b, c, x[9], 0x8b44f7afu, 12);
        ORVO_MD5_STEP(F, c, d, a, b, x[10], 0xffff5bb1u, 17);
        ORVO_MD5_STEP(F, b, c, d, a, x[11], 0x895cd7beu, 22);
        ORVO_MD5_STEP(F, a, b, c, d, x[12], 0x6b901122u, 7);
        ORVO_MD5_STEP(F, d, a, b, c, x[13], 0xfd987193u, 12);
        ORVO_MD5_STEP(F, c, d, a, b, x[14], 0xa679438eu, 17);
        ORVO_MD5_STEP(F, b, c, d, a, x[15], 0x49b40821u, 22);

        // The word index now starts at 1 and goes up by 5 modulo 16: 1, 6, 11, 0.
        ORVO_MD5_STEP(G, a, b, c, d, x[1], 0xf61e2562u, 5);
        ORVO_MD5_STEP(G, d, a, b, c, x[6], 0xc040b340u, 9);
        ORVO_MD5_STEP(G, c, d, a, b, x[11], 0x265e5a51u, 14);
        ORVO_MD5_STEP(G, b, c, d, a, x[0], 0xe9b6c7aau, 20);
        ORVO_MD5_STEP(G, a, b, c, d, x[5], 0xd62f105du, 5);
        ORVO_MD5_STEP(G, d, a, b, c, x[10], 0x02441453u, 9);
        ORVO_MD5_STEP(G, c, d, a, b, x[15], 0xd8a1e681u, 14);
        ORVO_MD5_STEP(G, b, c, d, a, x[4], 0xe7d3fbc8u, 20);
        ORVO_MD5_STEP(G, a, b, c, d, x[9], 0x21e1cde6u, 5);
        ORVO_MD5_STEP(G, d, a, b, c, x[14], 0xc33707d6u, 9);
        ORVO_MD5_STEP(G, c, d, a, b, x[3], 0xf4d50d87u, 14);
        ORVO_MD5_STEP(G, b, c, d, a, x[8], 0x455a14edu, 20);
        ORVO_MD5_STEP(G, a, b, c, d, x[13], 0xa9e3e905u, 5);
        ORVO_MD5_STEP(G, d, a, b, c, x[2], 0xfcefa3f8u, 9);
        ORVO_MD5_STEP(G, c, d, a, b, x[7], 0x676f02d9u, 14);
        ORVO_MD5_STEP(G, b, c, d, a, x[12], 0x8d2a4c8au, 20);

        // Here it starts at 5 and goes up by 3: 5, 8, 11, 14, 1.
        ORVO_MD5_STEP(H, a, b, c, d, x[5], 0xfffa3942u, 4);
        ORVO_MD5_STEP(H, d, a, b, c, x[8], 0x8771f681u, 11);
        ORVO_MD5_STEP(H, c, d, a, b, x[11], 0x6d9d6122u, 16);
        ORVO_MD5_STEP(H, b, c, d, a, x[14], 0xfde5380cu, 23);
        ORVO_MD5_STEP(H, a, b, c, d, x[1], 0xa4beea44u, 4);
        ORVO_MD5_STEP(H, d, a, b, c, x[4], 0x4bdecfa9u, 11);
        ORVO_MD5_STEP(H, c, d, a, b, x[7], 0xf6bb4b60u, 16);
        ORVO_MD5_STEP(H, b, c, d, a, x[10], 0xbebfbc70u, 23);
        ORVO_MD5_STEP(H, a, b, c, d, x[13], 0x289b7ec6u, 4);
        ORVO_MD5_STEP(H, d, a, b, c, x[0], 0xeaa127fau, 11);
        ORVO_MD5_STEP(H, c, d, a, b, x[3], 0xd4ef3085u, 16);
        ORVO_MD5_STEP(H, b, c, d, a, x[6], 0x04881d05u, 23);
        ORVO_MD5_STEP(H, a, b, c, d, x[9], 0xd9d4d039u, 4);
        ORVO_MD5_STEP(H, d, a, b, c, x[12], 0xe6db99e5u, 11);
        ORVO_MD5_STEP(H, c, d, a, b, x[15], 0x1fa27cf8u, 16);
        ORVO_MD5_STEP(H, b, c, d, a, x[2], 0xc4ac5665u, 23);

        // The last round starts at 0 and goes up by 7: 0, 7, 14, 5.
        ORVO_MD5_STEP(I, a, b, c, d, x[0], 0xf4292244u, 6);
        ORVO_MD5_STEP(I, d, a, b, c, x[7], 0x432aff97u, 10);
        ORVO_MD5_STEP(I, c, d, a, b, x[14], 0xab9423a7u, 15);
        ORVO_MD5_STEP(I, b, c, d, a, x[5], 0xfc93a039u, 21);
        ORVO_MD5_STEP(I, a, b, c, d, x[12], 0x655b59c3u, 6);
        ORVO_MD5_STEP(I, d, a, b, c, x[3], 0x8f0ccc92u, 10);
        ORVO_MD5_STEP(I, c, d, a, b, x[10], 0xffeff47du, 15);
        ORVO_MD5_STEP(I, b, c, d, a, x[1], 0x85845dd1u, 21);
        ORVO_MD5_STEP(I, a, b, c, d, x[8], 0x6fa87e4fu, 6);
        ORVO_MD5_STEP(I, d, a, b, c, x[15], 0xfe2ce6e0u, 10);
        ORVO_MD5_STEP(I, c, d, a, b, x[6], 0xa3014314u, 15);
        ORVO_MD5_STEP(I, b, c, d, a, x[13], 0x4e0811a1u, 21);
        ORVO_MD5_STEP(I, a, b, c, d, x[4], 0xf7537e82u, 6);
        ORVO_MD5_STEP(I, d, a, b, c, x[11], 0xbd3af235u, 10);
        ORVO_MD5_STEP(I, c, d, a, b, x[2], 0x2ad7d2bbu, 15);
        ORVO_MD5_STEP(I, b, c, d, a, x[9], 0xeb86d391u, 21);

        // Adds the chaining value from before the block; the sums wrap modulo 2^32, as MD5
        // requires.
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

#undef ORVO_MD5_STEP

} // namespace

// reset() gives the count, state and block their first values.
MD5::MD5() : ready(false) {
    reset();
}

// The mutex is not copied: each object locks its own.
MD5::MD5(MD5 const& other) : Hash(other), ready(false) {
    *this = other;
}

MD5& MD5::operator=(MD5 const& other) {
    if (this == &other)
        return *this;
    // These three need no lock, because digest() only reads them in the other object.
    count = other.count;
    std::memcpy(state, other.state, sizeof state);
    std::memcpy(block, other.block, sizeof block);
    // The other's digest as far as it has one; under its lock, since a
    // reader of the other may be computing it right now.
    std::lock_guard<std::mutex> hold(other.computing);
    result = other.result;
    // Relaxed is enough for the load, as the lock is held; the flag is stored after `result` so
    // that it never announces an old digest.
    ready.store(other.ready.load(std::memory_order_relaxed), std::memory_order_release);
    return *this;
}

MD5::~MD5() {}

void MD5::reset() {
    count = 0;
    ready.store(false, std::memory_order_relaxed);
    result.clear();
    std::memcpy(state, Initial, sizeof state);
    std::memset(block, 0, sizeof block);
}

void MD5::consume(Bytes const& bytes) {
    // Returning before the flag is cleared keeps a cached digest, and references to it, valid when
    // nothing is added.
    if (bytes.empty())
        return;
    // A digest computed before these bytes is no longer the message's.
    ready.store(false, std::memory_order_relaxed);
    result.clear();
    unsigned char const* data = bytes.data();
    std::size_t size = bytes.size();
    // Must be taken before `count` grows: after 70 bytes, 6 are waiting in the block.
    std::size_t const filled = count % 64;
    count += size;
    if (filled != 0) {
        // Tops up the waiting block first. With 60 bytes waiting and 10 new ones, 4 complete the
        // block and 6 are left over.
        std::size_t const part = std::min(size, 64 - filled);
        std::memcpy(block + filled, data, part);
        data += part;
        size -= part;
        if (filled + part < 64)
            return;
        Transform(state, block, 1);
    }
    // Full blocks are hashed where they lie, without a copy: of 130 bytes, two blocks are
    // transformed and 2 bytes remain.
    std::size_t const whole = size / 64;
    Transform(state, data, whole);
    data += whole * 64;
    size -= whole * 64;
    // Fewer than 64 bytes are left here. Older bytes may remain behind them, but digest()
    // overwrites those with padding.
    std::memcpy(block, data, size);
}

MD5::Bytes const& MD5::digest() const {
    // Readers of one digest may call this at the same time: the first one
    // computes the result under the lock, the others find it ready.
    if (ready.load(std::memory_order_acquire))
        return result;
    std::lock_guard<std::mutex> hold(computing);
    // Another reader may have finished while this one waited for the lock; computing again would
    // rewrite `result` while others read it.
    if (ready.load(std::memory_order_relaxed))
        return result;
    std::uint32_t words[4];
    std::memcpy(words, state, sizeof words);
    unsigned char tail[64];
    std::memcpy(tail, block, sizeof tail);
    // The padding: one bit, zeros up to 56 bytes of the last block, then the
    // message's length in bits as a 64-bit little-endian number.
    std::size_t filled = count % 64;
    // At most 63 bytes are waiting, so the marker always fits.
    tail[filled++] = 0x80;
    // The length needs the last 8 bytes. A remainder of 55 bytes makes `filled` 56 and still fits;
    // 56 bytes make it 57, so this block is closed with zeros and the length goes into another.
    if (filled > 56) {
        std::memset(tail + filled, 0, 64 - filled);
        Transform(words, tail, 1);
        filled = 0;
    }
    std::memset(tail + filled, 0, 56 - filled);
    // Wraps modulo 2^64, which is how MD5 defines the length. For 55 bytes it is 440, stored as b8
    // 01 and six zeros.
    std::uint64_t const bits = count * 8;
    for (unsigned int i = 0; i < 8; ++i)
        tail[56 + i] = static_cast<unsigned char>(bits >> (8 * i));
    Transform(words, tail, 1);
    Bytes digest(16, 0);
    // Low byte of each word first: digest[5] is the second byte of words[1].
    for (unsigned int i = 0; i < 16; ++i)
        digest[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    result = digest;
    // The release pairs with the acquire load at the top, so a reader that sees the flag without
    // locking also sees the finished bytes.
    ready.store(true, std::memory_order_release);
    return result;
}

} // namespace Cryptography
} // namespace Orvo
