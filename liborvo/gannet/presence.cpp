// The connection's handlers of the presence reports: channels that become
// available and unavailable, units that a channel sees appear, reappear
// and disappear, and channels held by another process. Each report becomes
// an event thread that tells the application; nothing here waits for an
// event thread, as these handlers run on the receiving thread that every
// later report needs.
#include "liborvo/gannet/connection.h"

#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/registers.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/text/text.h"

#include <functional>
#include <memory>
#include <set>

namespace Orvo {
namespace Gannet {

namespace {

using ::Orvo::Monitor::Description;

// The UTF-8 text of `length` bytes at `at` of the payload; false when it is
// not there or not valid UTF-8.
bool Decode(Bytes const& payload, std::size_t at, std::size_t length, std::u16string& text) {
    if (at > payload.size() || length > payload.size() - at)
        return false;
    try {
        ::Orvo::Text::Transform(
            std::string(reinterpret_cast<char const*>(payload.data()) + at, length), text);
        return true;
    } catch (::Orvo::Exception::Abstract const&) {
        return false;
    }
}

// The time of a report; false when that time does not exist.
bool Stamped(Timestamp const& stamp, DateTime& time) {
    try {
        time = DateTime(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
        return true;
    } catch (::Orvo::Exception::Abstract const&) {
        return false;
    }
}

// What an Appear frame reports about its unit.
struct Sighting {
    std::vector<unsigned char> address;
    std::u16string model;
    std::u16string identifier;
    std::set<unsigned short> charset;
    std::u16string prefix;
    DateTime time;
};

// False when a text is not valid UTF-8 or the time does not exist.
bool Read(Appear const& header, Bytes const& payload, Sighting& unit) {
    std::size_t at = header.address;
    if (at > payload.size())
        return false;
    unit.address.assign(payload.begin(), payload.begin() + at);
    std::u16string characters;
    if (!Decode(payload, at, header.model, unit.model))
        return false;
    at += header.model;
    if (!Decode(payload, at, header.identifier, unit.identifier))
        return false;
    at += header.identifier;
    if (!Decode(payload, at, header.characters, characters))
        return false;
    at += header.characters;
    if (!Decode(payload, at, header.prefix, unit.prefix))
        return false;
    unit.charset.insert(characters.begin(), characters.end());
    return !header.timed() || Stamped(header.timestamp, unit.time);
}

// Names the maintenances of the monitors mounted through the channel
// `session` while it has not been told to end.
std::function<bool(Maintenance const&)> OfChannel(std::uint64_t session) {
    return [session](Maintenance const& maintenance) {
        Availability const* availability = maintenance.availability();
        return availability && availability->session() == session && !availability->released();
    };
}

} // namespace

int Connection::received(Reserved const& header, Bytes const& payload) {
    // The application is not told; the texts are read only to be checked.
    std::u16string unit, resource;
    if (Decode(payload, 0, header.first, unit))
        Decode(payload, header.first, header.second, resource);
    return 0;
}

int Connection::received(Available const& header, Bytes const& payload) {
    std::uint64_t const session = header.session;
    std::u16string trademark, resource;
    if (!Decode(payload, 0, header.trademark, trademark) ||
        !Decode(payload, header.trademark, header.resource, resource))
        return 0;
    ::Orvo::Monitor::Channel const channel(session, trademark, resource);

    // A channel reported again without having gone ends first, as if it had
    // gone: its availability would otherwise wait for ever, and the new one
    // for it.
    interrupt(OfChannel(session));
    auto monitors = this->monitors().lock();
    auto events = this->events().lock();
    Availability* const previous = Registers::Registered(*events, session);
    if (previous)
        Registers::Retire(*events, *monitors, previous);
    auto fresh = std::make_unique<Availability>(&mounter(), channel, previous);
    events->erase(previous);
    Registers::Admit(*events, fresh.release());
    Reap(*events);
    return 0;
}

int Connection::received(Unavailable const& header) {
    std::uint64_t const session = header.session;
    interrupt(OfChannel(session));
    auto monitors = this->monitors().lock();
    auto events = this->events().lock();
    // A channel released already keeps what it was given.
    if (Availability* availability = Registers::Offered(*events, session))
        Registers::Retire(*events, *monitors, availability);
    Reap(*events);
    return 0;
}

int Connection::received(Appear const& header, Bytes const& payload) {
    Sighting unit;
    if (!Read(header, payload, unit))
        return 0;
    Optional<DateTime> const touched(header.timed() ? &unit.time : nullptr);
    std::uint64_t const session = header.session;
    float strength = header.strength();

    auto events = this->events().lock();
    Reap(*events);
    Availability* const availability = Registers::Offered(*events, session);
    if (!availability)
        return 0;
    Appearance* const known = Registers::Seen(*events, session, unit.address);
    if (known && !known->hidden()) {
        // Reported again while present.
        if (header.signal == 0)
            strength = known->signal();
        Description const refreshed(known->description(), unit.identifier, touched,
                                    static_cast<Description::Modification>(header.modification()),
                                    strength);
        if (touched.valid())
            for (Event* event : *events)
                if (auto* maintenance = dynamic_cast<Maintenance*>(event)) {
                    if (maintenance->appearance() != known)
                        continue;
                    auto mounted = maintenance->monitor();
                    if (*mounted && (*mounted)->present())
                        (*mounted)->state(static_cast<long long>(unit.time));
                }
        Registers::Admit(*events, new Reappearance(&mounter(), known, refreshed));
        return 0;
    }
    // New, or seen again after it disappeared: an earlier appearance still
    // on its way out is ended by the new one before it says `appeared`.
    Description const description(
        static_cast<Description::Schema>(header.schema),
        Optional<std::u16string>(header.model != 0 ? &unit.model : nullptr), unit.address, session,
        unit.identifier, Limit<unsigned int>(header.minimum, header.maximum), unit.charset,
        unit.prefix, touched, strength);
    auto fresh = std::make_unique<Appearance>(&mounter(), description, availability, known);
    if (known)
        events->erase(known);
    Registers::Admit(*events, fresh.release());
    return 0;
}

int Connection::received(Disappear const& header, Bytes const& payload) {
    std::uint64_t const session = header.session;
    std::size_t const length = header.address;
    if (length > payload.size())
        return 0;
    std::vector<unsigned char> const address(payload.begin(), payload.begin() + length);
    DateTime time;
    if (header.timed() && !Stamped(header.timestamp, time))
        return 0;
    Optional<DateTime> const touched(header.timed() ? &time : nullptr);
    fail(address, Status::Gone);

    // The unit's mounted monitors go with it.
    interrupt([session, &address](Maintenance const& maintenance) {
        Appearance const* appearance = maintenance.appearance();
        return appearance && appearance->session() == session && appearance->address() == address &&
               !appearance->hidden();
    });
    auto monitors = this->monitors().lock();
    auto events = this->events().lock();
    Appearance* const appearance = Registers::Seen(*events, session, address);
    if (appearance)
        Registers::Conceal(
            *events, *monitors, appearance,
            Description(appearance->description(), touched,
                        static_cast<Description::Modification>(header.modification())));
    Reap(*events);
    return 0;
}

} // namespace Gannet
} // namespace Orvo
