// The Avocet exercise: the Egret family's record in the Avocet's layout,
// with the altitude summary that the Avocet's header holds besides.
#include "liborvo/avocet/exercise/sub.h"

#include "liborvo/constants/constants.h"
#include "liborvo/petrel/exception.h"

namespace Orvo {
namespace Avocet {
namespace Exercise {

namespace {

void AvocetShort(std::size_t have) {
    throw Petrel::Underflow(static_cast<std::uint32_t>(HeaderSize),
                            static_cast<std::uint32_t>(have));
}

std::set<::Orvo::Sport::Speed::Unit> const& AvocetUnits() {
    // Kept for good: a refusal refers to it.
    static std::set<::Orvo::Sport::Speed::Unit> const* const units =
        Egret::Exercise::NewSpeedUnits(Constants::Avocet::Exercise());
    return *units;
}

// The Egret's header with the ten bytes of the altitude summary at 240:
// the maximal oxygen uptake at 43 and the seated heart rate at 47, and the
// riding time read for every sport.
Egret::Exercise::Layout const& AvocetLayout() {
    static Egret::Exercise::Layout const layout{HeaderSize, &AvocetShort, 10, 43, 47, true,
                                                &AvocetUnits};
    return layout;
}

// The altitude summary, at 240 to 249 of a header found whole.
bool AvocetGps(std::vector<unsigned char> const& b) {
    return (b[353] & 0x10) != 0;
}

Altitude::Sample AvocetAltitude(std::vector<unsigned char> const& b, std::size_t at) {
    double const meters = static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
    return Altitude::Sample(meters, meters / 0.3048 + 0.5);
}

// Whole metres to fives, feet to twenties, each from the metres stored.
Optional<Altitude::Sample> AvocetClimb(std::vector<unsigned char> const& b, std::size_t at) {
    if (!AvocetGps(b))
        return Optional<Altitude::Sample>();
    std::uint32_t const m = static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
    auto const feet = static_cast<std::uint32_t>(m / 0.3048 + 0.5);
    return Altitude::Sample(5.0 * (m / 5), 20.0 * (feet / 20));
}

Range<Optional<Altitude::Sample>> AvocetAltitudes(std::vector<unsigned char> const& b) {
    if (!AvocetGps(b))
        return Range<Optional<Altitude::Sample>>();
    return Range<Optional<Altitude::Sample>>(AvocetAltitude(b, 244), AvocetAltitude(b, 242),
                                             AvocetAltitude(b, 240));
}

} // namespace

Sub::Sub(std::vector<unsigned char> const& bytes, unsigned int index)
    : Record(Egret::Exercise::Fields(bytes, AvocetLayout()), index), feedbackConsumption_(),
      altitude_(AvocetAltitudes(bytes)), ascent_(AvocetClimb(bytes, 246)),
      descent_(AvocetClimb(bytes, 248)), incline_(), decline_() {}

Sub::~Sub() {}

void Sub::releaseDetail() noexcept {
    releaseDecoded();
    altitudeSamples_.reset();
}

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
