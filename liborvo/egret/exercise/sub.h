// Orvo::Egret::Exercise::Sub: one exercise of an Egret or a Plover, built
// from the 388-byte header of its file (a user block, then the exercise
// record) and the file number: the family's record (liborvo/egret/exercise/
// record.h) in the Egret's layout. What follows the header (laps, phase
// results, samples, route) is decoded on demand into the record's
// collections.
#pragma once

#include "liborvo/egret/exercise/record.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

// The length of the header, and the corruption code of a file that the
// unit's file read brought.
constexpr std::size_t HeaderSize = 388;
constexpr std::uint16_t FileCorrupted = 179;

// The Egret's and the Plover's layout of the header.
ORVO_EXPORT Layout const& EgretLayout();

class ORVO_EXPORT Sub : public Record {
public:
    // `bytes` is the file or at least its header; only the first 388 bytes
    // are read, and a shorter string is refused with Petrel::Corrupted before
    // anything is read. A start, duration or zone time that is no time, a
    // date that is no date, throws as the value types do; a speed unit other
    // than 0 or 1 throws Exception::NotFound<Sport::Speed::Unit>.
    Sub(std::vector<unsigned char> const& bytes, unsigned int index);
    ~Sub() override;

    // Decodes what follows the header of `bytes`, the whole file: the lap
    // and phase records that the three record chains find, and the sample
    // stream left once they and the header are cut out, with the widths and
    // the interval of the model that `info` names ("Egret" or "Plover").
    // Every call starts from fresh, empty collections. A file that does not
    // decode whole (chains that leave the file, overlap or come back to
    // themselves, a record time that is no time, a zone number that names no
    // zone, another model) is refused with Petrel::Corrupted, with the
    // library exception that stopped it as cause; the laps, phase results
    // and samples are then deleted again, so that they read as not decoded.
    void parseSport(std::vector<unsigned char> const& bytes, ::Orvo::Monitor::Info const& info);

    // A figure of whole units and a two-digit fraction of sixtieths (1.30 for
    // one hour thirty) as a decimal one (1.5); the whole units are taken
    // toward zero, so -2.15 gives -2.25.
    static double decimal(double x);

private:
    struct Body;
};

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
