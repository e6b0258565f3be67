// Orvo::Cryptography::Hash: the interface of a message digest over byte
// strings, offered to the library's other clients (MD5 implements it).
//
// A digest takes its message in any number of consume() calls of any length;
// digest() gives the digest of everything consumed since construction or the
// last reset() and may be asked again and again while more bytes follow.
#pragma once

#include "liborvo/system/export.h"

#include <string>

namespace Orvo {
namespace Cryptography {

class ORVO_EXPORT Hash {
public:
    using Bytes = std::basic_string<unsigned char>;

    Hash() noexcept = default;
    Hash(Hash const&) noexcept = default;
    virtual ~Hash();

    // Starts a new message.
    virtual void reset() = 0;
    // Adds bytes to the message.
    virtual void consume(Bytes const& bytes) = 0;
    // The digest of the message so far.
    virtual Bytes const& digest() const = 0;

protected:
    Hash& operator=(Hash const&) noexcept = default;
};

} // namespace Cryptography
} // namespace Orvo
