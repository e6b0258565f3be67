// Orvo::Cryptography::MD5, the library's message digest.
#pragma once

#include "liborvo/cryptography/hash.h"
#include "liborvo/system/export.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Orvo {
namespace Cryptography {

// The MD5 message digest: 16 bytes, the four chaining words each in
// little-endian order. digest() works on copies of the running state, so
// the message may go on after it; the digest it computes is kept until
// more bytes are consumed or the digest is reset. A copy carries the whole
// state and continues on its own.
//
// As for any value, const operations may run on one object from several
// threads at once (digest() computes its result once, under a lock), while
// consume(), reset() and assignment need the object to themselves.
class ORVO_EXPORT MD5 : public Hash {
public:
    MD5();
    MD5(MD5 const& other);
    MD5& operator=(MD5 const& other);
    ~MD5() override;

    void reset() override;
    void consume(Bytes const& bytes) override;
    Bytes const& digest() const override;

private:
    // Bytes consumed since the start of the message.
    std::uint64_t count;
    std::uint32_t state[4];
    // The tail of the message that does not fill a block yet.
    unsigned char block[64];
    // The last digest computed, empty when it must be computed again.
    mutable Bytes result;
    // Set once `result` holds the digest of the message so far.
    mutable std::atomic<bool> ready;
    // Held by the reader that computes `result`.
    mutable std::mutex computing;
};

} // namespace Cryptography
} // namespace Orvo
