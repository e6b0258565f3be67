// What every entry of the C interface shares: the codes it stores in the
// calling thread's last error, and the translation of a library exception
// into one. Nothing may leave an extern "C" function by exception (it would
// end the process), so each entry ends with a catch-all through these.
#pragma once

#include "liborvo/orvo.h"
#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Exception {
class Abstract;
}
namespace Connection {
class Exception;
}
namespace Net {
class Exception;
}
namespace System {
class Exception;
}
namespace Petrel {
class Exception;
}

namespace CAPI {

enum Code : std::uint16_t {
    NullOrRefused = 1,
    NoTimestamp = 2,
    WrongKind = 3,
    OutOfRange = 4,
    Unknown = 65535,
};

// The families an entry translates beside the link's own exceptions.
enum Families : unsigned {
    ConnectionOnly = 0,
    WithNet = 1,
    WithSystem = 2,
    WithPetrel = 4,
};

ORVO_EXPORT std::uint16_t ConnectionCode(::Orvo::Connection::Exception const& e) noexcept;
ORVO_EXPORT std::uint16_t SystemCode(::Orvo::System::Exception const& e) noexcept;
ORVO_EXPORT std::uint16_t NetCode(::Orvo::Net::Exception const& e) noexcept;
ORVO_EXPORT std::uint16_t PetrelCode(::Orvo::Petrel::Exception const& e) noexcept;

// The code of the exception being handled; call it only inside a catch. Link
// exceptions always translate; network, system and device-message ones only
// when `families` names them; anything else is 65535.
ORVO_EXPORT std::uint16_t CurrentCode(unsigned families) noexcept;

// Stores `code` and gives `failure`, for `return Fail(1, false);`.
template <typename T>
T Fail(std::uint16_t code, T failure) noexcept {
    OrvoSetLastError(code);
    return failure;
}

} // namespace CAPI
} // namespace Orvo
