// The body of an Egret-family exercise file (Egret, Plover and Avocet
// alike): three chains of fixed-size records found through file offsets in
// the header, and the bit-packed sample stream that is left once the records
// and everything before the stream are cut out. The models differ only in
// where the header keeps the chain heads, the record sizes, the delta widths
// and row interval of the stream, and whether rows carry an altitude.
#pragma once

#include "liborvo/altitude/altitude.h"
#include "liborvo/cadence/cadence.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/location/location.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Orvo {
namespace Egret {
namespace Exercise {

struct ChainLayout {
    std::size_t count;  // header byte: number of records of the first lap chain
    std::size_t first;  // u24 head of the first lap chain
    std::size_t second; // u24 head of the second lap chain, 0 = none
    std::size_t phases; // u24 head of the phase chain, 0 = none
    std::uint64_t lapSize;
    std::uint64_t phaseSize;
};

// File offset of every record, true for a lap record, in ascending order.
// A record outside the file, a chain that comes back to one of its own
// records and records that overlap are refused with Petrel::Corrupted (179).
ORVO_EXPORT std::map<std::uint64_t, bool> FindRecords(std::vector<unsigned char> const& file,
                                                      ChainLayout const& layout);

// Sample fields in stream order.
enum RowField : unsigned int {
    RowHeartrate,
    RowSpeed,
    RowDistance,
    RowCadence,
    RowLongitude,
    RowLatitude,
    RowStatus,
    RowTime,
    RowAltitude,
    RowFields
};

struct RowFormat {
    unsigned int delta[RowFields]; // delta width of every field
    long long interval;            // ms between rows
    bool altitude;                 // GPS rows carry an altitude field
    std::uint64_t start;           // file position where the stream begins
    // A row the stream ends within keeps the quantities it completed
    // (Avocet), or gives no samples at all (Egret, Plover).
    bool partialRows;
};

// Where the rows go; the altitude series is only filled for a format with
// altitude.
struct RowSeries {
    Heartrate::Collection& heartrate;
    Heartrate::Series& marks;
    Speed::Collection& speed;
    Pace::Collection& pace;
    Distance::Collection& distance;
    Cadence::Collection& cadence;
    Location::Collection& location;
    Altitude::Collection* altitude;
};

struct RowHeader {
    unsigned char flags; // recorded quantities
    std::uint16_t factor1, factor2;
    Date start;         // date of the first GPS time of day
    long long duration; // ms; rows end at or past it
};

// Decodes one row a `format.interval` until the stream ends (also within a
// row: what that row appended so far stays) or the exercise duration is
// reached. `records` are those that FindRecords found.
ORVO_EXPORT void DecodeRows(std::vector<unsigned char> const& file,
                            std::map<std::uint64_t, bool> const& records, ChainLayout const& layout,
                            RowFormat const& format, RowHeader const& header, RowSeries const& out);

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
