// A mounted training computer as the application sees it: the common
// virtual base of every capability interface and of the link's monitor.
#pragma once

#include "liborvo/monitor/description.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Connection {
class Abstract;
}

namespace Monitor {

class ORVO_EXPORT Abstract {
public:
    Abstract() noexcept {}
    Abstract(Abstract const&) noexcept {}
    // Copies nothing: a monitor has no state that a copy could share.
    Abstract& operator=(Abstract const&) noexcept { return *this; }
    virtual ~Abstract();

    // The link that serves the monitor.
    virtual ::Orvo::Connection::Abstract& connection() const = 0;
    // The state value the service last reported for the unit.
    virtual long long state() const = 0;
    // The session of the transfer unit through which the unit is mounted.
    virtual std::uint64_t session() const = 0;
    virtual Info const& info() const = 0;
    // Empty for models without an address.
    virtual Optional<std::vector<unsigned char>> const& address() const = 0;
    // Empty while the unit's identifier is unknown.
    virtual Optional<std::u16string> const& identifier() const = 0;

    // Tell the service that a synchronisation of the unit begins and ends;
    // they return at once. An object that is not a mounted monitor throws
    // Orvo::Exception::Unsupported<Abstract const&> and sends nothing.
    void synchronizing() const;
    void synchronized() const;
};

} // namespace Monitor
} // namespace Orvo
