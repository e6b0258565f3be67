// Orvo::Cryptography::MD5, the library's message digest.
#pragma once

#include "liborvo/cryptography/hash.h"
#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Cryptography {

// The MD5 message digest: 16 bytes, the four chaining words each in
// little-endian order. digest() works on copies of the running state, so
// the message may go on after it; the digest it computes is kept until
// more bytes are consumed or the digest is reset. A copy carries the whole
// state and continues on its own.
class ORVO_EXPORT MD5 : public Hash {
public:
    MD5();
    MD5(MD5 const& other) = default;
    MD5& operator=(MD5 const& other) = default;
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
};

} // namespace Cryptography
} // namespace Orvo
