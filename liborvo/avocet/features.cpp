// The Avocet's own features: the sport trainer over its sport records and
// the altimeter over its exercise records.
#include "liborvo/avocet/features.h"

#include "liborvo/avocet/commands.h"

namespace Orvo {
namespace Avocet {

// Gives the shared feature templates their device-specific ends: altitude queries go to the
// exercise part through part(), and sport reads get their reply object here. Summary values come
// from member(exercise), while the sample collection goes through decoded(exercise). The remaining
// classes only construct and destroy their bases.
User::Recorder::Recorder() {}
User::Recorder::~Recorder() {}
Sport::Trainer::Trainer() {}
Sport::Trainer::~Trainer() {}

std::unique_ptr<::Orvo::Egret::Sport::Read::Record>
Sport::Trainer::record(::Orvo::Egret::Sport::Read::Command const& command) const {
    // The caller handles the result through the Egret record interface and owns it, so the type
    // made here alone decides how the sport answer is laid out.
    return std::make_unique<Sport::Read::Reply>(command);
}
Equipment::Monitor::Monitor() {}
Equipment::Monitor::~Monitor() {}
Feedback::Recorder::Recorder() {}
Feedback::Recorder::~Recorder() {}
Zone::Monitor::Monitor() {}
Zone::Monitor::~Monitor() {}
Running::Monitor::Monitor() {}
Running::Monitor::~Monitor() {}
Altitude::Altimeter::Altimeter() {}
Altitude::Altimeter::~Altimeter() {}

Range<Optional<::Orvo::Altitude::Sample>> const&
Altitude::Altimeter::altitude(::Orvo::Exercise::Abstract const& exercise) {
    return part().member(exercise).altitude();
}

::Orvo::Altitude::Collection const&
Altitude::Altimeter::samples(::Orvo::Exercise::Abstract const& exercise) {
    // The dereference relies on decoded() having run first; member(), enough for the summary
    // values, would not ensure that the collection exists.
    return *part().decoded(exercise).altitudeSamples();
}

Optional<::Orvo::Altitude::Sample> const&
Altitude::Altimeter::ascent(::Orvo::Exercise::Abstract const& exercise) {
    return part().member(exercise).ascent();
}

Optional<::Orvo::Altitude::Sample> const&
Altitude::Altimeter::descent(::Orvo::Exercise::Abstract const& exercise) {
    return part().member(exercise).descent();
}

Optional<float> const& Altitude::Altimeter::incline(::Orvo::Exercise::Abstract const& exercise) {
    return part().member(exercise).incline();
}

Optional<float> const& Altitude::Altimeter::decline(::Orvo::Exercise::Abstract const& exercise) {
    return part().member(exercise).decline();
}

} // namespace Avocet
} // namespace Orvo
