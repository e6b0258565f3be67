// The translation of library exceptions into the C interface's codes. The
// thousands follow the families; each family's catch-all is the first number
// of the next thousand.
#include "liborvo/capi/guard.h"

#include "liborvo/connection/exception.h"
#include "liborvo/net/exception.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/error.h"

namespace Orvo {
namespace CAPI {

std::uint16_t SystemCode(::Orvo::System::Exception const& e) noexcept {
    if (dynamic_cast<::Orvo::System::Done const*>(&e))
        return 1001;
    if (dynamic_cast<::Orvo::System::Busy const*>(&e))
        return 1002;
    // The catch-all shares its thousand with the Net codes: 2000 is an unnamed system failure,
    // 2001 a refused connection. Clients cannot sort by the thousands digit alone.
    return 2000;
}

std::uint16_t NetCode(::Orvo::Net::Exception const& e) noexcept {
    if (dynamic_cast<::Orvo::Net::Refused const*>(&e))
        return 2001;
    if (dynamic_cast<::Orvo::Net::Unbound const*>(&e))
        return 2002;
    return 3000;
}

std::uint16_t PetrelCode(::Orvo::Petrel::Exception const& e) noexcept {
    if (dynamic_cast<::Orvo::Petrel::Overflow const*>(&e))
        return 4001;
    if (dynamic_cast<::Orvo::Petrel::Underflow const*>(&e))
        return 4002;
    if (dynamic_cast<::Orvo::Petrel::Corrupted const*>(&e))
        return 4003;
    return 5000;
}

std::uint16_t ConnectionCode(::Orvo::Connection::Exception const& e) noexcept {
    namespace C = ::Orvo::Connection;
    // Denied first: the order decides for a class that derives from two.
    if (dynamic_cast<C::Denied const*>(&e))
        return 3012;
    if (dynamic_cast<C::Incompatible const*>(&e))
        return 3001;
    if (dynamic_cast<C::Timeout const*>(&e))
        return 3002;
    if (dynamic_cast<C::Disconnecting const*>(&e))
        return 3003;
    if (dynamic_cast<C::Disconnected const*>(&e))
        return 3004;
    if (dynamic_cast<C::Interrupted const*>(&e))
        return 3005;
    // Only Session is singled out; another component gone gives 3007. The two tests below split by
    // controller in the same way, with Receiving taking the lower number.
    if (auto const* tainted = dynamic_cast<C::Tainted const*>(&e))
        return tainted->gone() == C::Component::Session ? 3006 : 3007;
    if (auto const* lagging = dynamic_cast<C::Lagging const*>(&e))
        return lagging->controller() == C::Controller::Receiving ? 3008 : 3009;
    if (auto const* reset = dynamic_cast<C::Reset const*>(&e))
        return reset->controller() == C::Controller::Receiving ? 3010 : 3011;
    // The rest say only that the link failed; their cause tells how.
    ::Orvo::Exception::Abstract const* const cause = e.cause();
    // A missing cause is handled without a test, since dynamic_cast of null is null and control
    // falls through to 4000. Just one level of cause is examined: a link failure caused by
    // Net::Refused gives 2001.
    if (auto const* petrel = dynamic_cast<::Orvo::Petrel::Exception const*>(cause))
        return PetrelCode(*petrel);
    if (auto const* system = dynamic_cast<::Orvo::System::Exception const*>(cause))
        return SystemCode(*system);
    if (auto const* net = dynamic_cast<::Orvo::Net::Exception const*>(cause))
        return NetCode(*net);
    return 4000;
}

// Call this only from inside a catch handler: a bare throw with no exception in flight ends the
// process.
std::uint16_t CurrentCode(unsigned families) noexcept {
    try {
        throw;
    } catch (::Orvo::Connection::Exception const& e) {
        // Connection exceptions are translated whatever `families` says, and so are their causes:
        // a caller that left out WithNet can still receive 2001 this way.
        return ConnectionCode(e);
    } catch (::Orvo::Net::Exception const& e) {
        // The flag decides whether a bare Net exception keeps its own code or becomes Unknown. The
        // braces make the compiler reject an Unknown that does not fit 16 bits.
        return (families & WithNet) ? NetCode(e) : std::uint16_t{Unknown};
    } catch (::Orvo::System::Exception const& e) {
        return (families & WithSystem) ? SystemCode(e) : std::uint16_t{Unknown};
    } catch (::Orvo::Petrel::Exception const& e) {
        return (families & WithPetrel) ? PetrelCode(e) : std::uint16_t{Unknown};
    } catch (...) {
        return Unknown;
    }
}

} // namespace CAPI
} // namespace Orvo
