// The Avocet's exercise part: the Plover's list and download (398-byte
// headers) with the Avocet's own records and decoder.
#pragma once

#include "liborvo/avocet/exercise/sub.h"
#include "liborvo/plover/exercises.h"

namespace Orvo {
namespace Avocet {
namespace Exercise {

using Exercised = ::Orvo::Exercise::Abstract;

class ORVO_EXPORT Monitor : public ::Orvo::Plover::Exercise::Files,
                            public ::Orvo::Egret::Exercise::Slots::Heartrate<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Location<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Speed<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Pace<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Distance<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Cadence<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Sport<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Consumption<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Circuit<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Cycling<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::Phase<Monitor>,
                            public ::Orvo::Egret::Exercise::Slots::RacePace<Monitor> {
public:
    static constexpr std::uint16_t HeaderLength = 398;

    // Inside the composite: one empty slot per file the unit had when it
    // was mounted.
    explicit Monitor(::Orvo::Petrel::Identification const& identification);
    // As a complete object of its own: no slots.
    Monitor();
    ~Monitor() override;

    // The exercise as an Avocet record of this list; any other is refused
    // with Exception::Argument<Exercise::Abstract &>.
    Sub& member(Exercised const& exercise);
    // The same with its file decoded (downloaded on first use).
    Sub& decoded(Exercised const& exercise);

protected:
    Monitor& part() override { return *this; }
    Exercised* build(std::vector<unsigned char> const& header, unsigned int file) override;
};

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
