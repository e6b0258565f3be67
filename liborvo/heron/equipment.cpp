// The Heron bikes: the three cached profiles over the family's bike records,
// and the bike of a downloaded exercise.
#include "liborvo/heron/equipment.h"

#include "liborvo/heron/exercise/base.h"
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/sub.h"

#include <algorithm>

namespace Orvo {
namespace Heron {
namespace Equipment {

namespace {
constexpr unsigned int HeronBikes = 3;
} // namespace

// The virtual base Exercise::Monitor gets this empty identification only when this class is the
// most derived one; otherwise the deriving class initialises it.
Monitor::Monitor()
    : Exercise::Monitor(::Orvo::Petrel::Identification(::Orvo::Gannet::Bytes())),
      profiles_(::Orvo::Finch::BikeRecord::Defaults(HeronBikes)) {}

Monitor::~Monitor() {}

unsigned int Monitor::capacity() {
    return static_cast<unsigned int>(profiles_.size());
}

unsigned int Monitor::limit() {
    return static_cast<unsigned int>(profiles_.size());
}

unsigned int Monitor::profiles() {
    // The number of profiles in the cache bounds how many bikes are counted.
    return ::Orvo::Finch::BikeRecord::Count(*this, capacity());
}

::Orvo::Equipment::Profile const& Monitor::profile(unsigned int index) {
    return ::Orvo::Finch::BikeRecord::Load(*this, profiles_, index);
}

void Monitor::profile(unsigned int index, ::Orvo::Equipment::Profile const& given) {
    ::Orvo::Finch::BikeRecord::Store(*this, profiles_, index, given);
}

bool Monitor::selectable() {
    return false;
}

unsigned int Monitor::current() {
    // Matches selectable(), which answers false, so callers should ask that first.
    throw Exception::Unsupported<>();
}

void Monitor::current(unsigned int) {
    throw Exception::Unsupported<>();
}

Optional<std::u16string> const& Monitor::equipment(Exercised const& exercise) {
    // Always throws, so the code after a refusal never goes on with a null pointer or an unlisted
    // exercise.
    auto const refuse = [&] {
        throw Exception::Argument<Exercised&>(const_cast<Exercised&>(exercise), 0);
    };
    auto const* heron = dynamic_cast<Exercise::Base const*>(&exercise);
    if (!heron)
        refuse();
    // A sport of a multisport exercise is listed as its main exercise.
    ::Orvo::Exercise::Abstract const* const listed = heron->parent();
    // The comparison is by address: the exercise, or the Main of a sport, must be an object this
    // monitor currently lists. An equal copy held elsewhere is refused.
    std::vector<Exercised*> const& list = exercises();
    if (std::find(list.begin(), list.end(), listed) == list.end())
        refuse();
    if (auto const* sport = dynamic_cast<Exercise::Sub const*>(heron))
        return sport->equipmentName();
    if (!dynamic_cast<Exercise::Main const*>(heron))
        refuse();
    // The method returns a reference, so the empty answer for a Main needs static storage to
    // outlive the call.
    static Optional<std::u16string> const none;
    return none;
}

} // namespace Equipment
} // namespace Heron
} // namespace Orvo
