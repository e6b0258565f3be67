// The exercise parts of the Plover and the Avocet: the list of exercise
// files, which follows the number of files the unit holds now (asked at
// every listing) and is matched again against the unit's files when the
// monitor's state value has changed, the whole-file download, and the
// sample interfaces of the Egret family (liborvo/egret/slots.h). The Plover
// keeps its exercises as Egret records; the Avocet's part, which differs
// only in its header length and record class, is in liborvo/avocet/.
#pragma once

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/slots.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/petrel/message.h"
#include "liborvo/plover/listing.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Plover {
namespace Exercise {

// A whole file is asked for in chunks of this length; a header, shorter, is
// one request.
constexpr std::uint32_t ChunkLength = 446;

// What the exercise parts of both models share: the listing and the
// download.
class ORVO_EXPORT Files : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Exercise::Monitor {
public:
    Files(Files const&) = delete;
    Files& operator=(Files const&) = delete;
    ~Files() override;

    // Asks the unit how many files it holds; when the state value has
    // changed since the last listing, reads every file's header and drops
    // the records whose file was deleted or replaced; then reads the header
    // of every empty slot, one exchange each. Every exchange's failure
    // leaves as the link guard reports it (a record the header does not
    // make throws as it is); the records built so far stay (a caller may
    // hold them) and the failing slot stays empty. A record that leaves the
    // list lives as long as the monitor, for a caller may still hold it.
    std::vector<Exercised*> const& exercises() override;

    // Appends the whole file of `exercise` (its index()) to `bytes`.
    void download(Exercised const& exercise, std::vector<unsigned char>& bytes);

protected:
    // `slots` empty slots; a header is `header` bytes long.
    Files(std::size_t slots, std::uint16_t header);
    // A new record of the model from the header of `file`.
    virtual Exercised* build(std::vector<unsigned char> const& header, unsigned int file) = 0;

private:
    class Unit;

    Listing listing_;
    std::uint16_t header_;
};

class ORVO_EXPORT Monitor : public Files,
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
    static constexpr std::uint16_t HeaderLength = 388;

    // Inside the composite: one empty slot per file the unit had when it
    // was mounted.
    explicit Monitor(::Orvo::Petrel::Identification const& identification);
    // As a complete object of its own: no slots.
    Monitor();
    ~Monitor() override;

    // The exercise as an Egret record of this list; any other is refused
    // with Exception::Argument<Exercise::Abstract &>.
    ::Orvo::Egret::Exercise::Sub& member(Exercised const& exercise);
    // The same with its file decoded (downloaded on first use).
    ::Orvo::Egret::Exercise::Sub& decoded(Exercised const& exercise);

protected:
    Monitor& part() override { return *this; }
    Exercised* build(std::vector<unsigned char> const& header, unsigned int file) override;
};

} // namespace Exercise
} // namespace Plover
} // namespace Orvo
