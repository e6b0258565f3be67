// The creator registry: how the link builds a model monitor without naming
// any model. Each model registers, while the library loads, a creator
// function under the key the device service reports for its mounted units
// (link type, monitor type); the connection's Attach handler looks the
// creator up by the frame's key and lets it build the monitor.
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvo {
namespace Gannet {

class Connection;
class Monitor;

class ORVO_EXPORT Factory {
public:
    // The link type, then the monitor type; ordered in that order.
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    // Builds the monitor of a unit attached on `connection` with `identity`;
    // `address` is absent when the service sent none, `identification` holds
    // the bytes that follow the address in the Attach frame. Returns none
    // when it cannot build one.
    using Creator = Monitor* (*)(Connection& connection, Identity const& identity,
                                 Optional<std::vector<unsigned char>> address,
                                 Bytes const& identification);

    // A model's static registration: registers the creator under the key
    // for as long as it lives. A key already taken keeps its first creator;
    // the later registration then does nothing, now or when it goes.
    class ORVO_EXPORT Registration {
    public:
        Registration(Key const& key, Creator creator);
        Registration(Registration const&) = delete;
        Registration& operator=(Registration const&) = delete;
        ~Registration();

        Key const& key() const noexcept { return key_; }
        // False when the key was taken already.
        bool registered() const noexcept { return registered_; }

    private:
        Key key_;
        bool registered_;
    };

    // The monitor that the creator registered under `key` builds; none when
    // no creator is registered, when it returns none, or when it throws (what
    // it threw is logged).
    static Monitor* Create(Key const& key, Connection& connection, Identity const& identity,
                           Optional<std::vector<unsigned char>> const& address,
                           Bytes const& identification);
    static bool Registered(Key const& key);
};

} // namespace Gannet
} // namespace Orvo
