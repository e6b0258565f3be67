// The Avocet's records in the Plover's exercise list.
#include "liborvo/avocet/exercises.h"

#include "liborvo/avocet/exercise/sub.h"

namespace Orvo {
namespace Avocet {
namespace Exercise {

Monitor::Monitor(::Orvo::Petrel::Identification const& identification)
    : Files(identification.count(), HeaderLength) {}

Monitor::Monitor() : Files(0, HeaderLength) {}

Monitor::~Monitor() {}

// Sub decodes the header in its constructor, so a short header or one with an impossible time
// throws from here and no record is made.
Exercised* Monitor::build(std::vector<unsigned char> const& header, unsigned int file) {
    return new Sub(header, file);
}

Sub& Monitor::member(Exercised const& exercise) {
    return ::Orvo::Egret::Exercise::Slots::Listed<Sub>(exercises(), exercise);
}

// Membership is checked first, so an exercise from another list is refused before any decoding
// begins.
Sub& Monitor::decoded(Exercised const& exercise) {
    return ::Orvo::Egret::Exercise::Slots::Decode(*this, member(exercise));
}

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
