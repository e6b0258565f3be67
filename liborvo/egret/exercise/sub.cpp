// The Egret-family exercise: the family's record in the Egret's layout, and
// what it decodes on demand.
#include "liborvo/egret/exercise/sub.h"

#include "liborvo/constants/constants.h"
#include "liborvo/petrel/exception.h"

#include <climits>
#include <cmath>

namespace Orvo {
namespace Egret {
namespace Exercise {

namespace {

void EgretShort(std::size_t) {
    throw Petrel::Corrupted(FileCorrupted);
}

std::set<::Orvo::Sport::Speed::Unit> const& EgretUnits() {
    // Kept for good: a refusal refers to it.
    static std::set<::Orvo::Sport::Speed::Unit> const* const units =
        NewSpeedUnits(Constants::Egret::Exercise());
    return *units;
}

} // namespace

Layout const& EgretLayout() {
    // The maximal oxygen uptake at 47 and the seated heart rate at 43; the
    // riding time read for cycling only.
    static Layout const layout{HeaderSize, &EgretShort, 0, 47, 43, false, &EgretUnits};
    return layout;
}

Sub::Sub(std::vector<unsigned char> const& bytes, unsigned int index)
    : Record(Fields(bytes, EgretLayout()), index) {}

Sub::~Sub() {}

double Sub::decimal(double x) {
    // Whole units as the unit's 32-bit integer takes them; a figure beyond
    // that range (or not a number) has no such integer and keeps its own
    // whole part.
    double const whole = x > -2147483649.0 && x < 2147483648.0
                             ? static_cast<double>(static_cast<std::int32_t>(x))
                             : std::trunc(x);
    return whole + (x - whole) * 100 / 60;
}

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
