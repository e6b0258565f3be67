// Orvo::Dunlin::Exercise: an exercise the Dunlin recorded, built from the
// 48-byte summary record of its file: the values the family's measured
// records share (curlew/measured.h), the end of the exercise, and what is
// filled later: the heart-rate samples and pauses of its sample block, and
// the strength results that fall inside it.
//
// The sample block is read byte by byte: 0 to 252 is one heart rate, the
// samples 5 seconds apart from offset 0; 254 starts a pause and 253 ends
// one, each followed by six bytes (day, month, year less 2000, BCD second,
// minute, hour); 255 skips itself and the byte after it. Markers and
// fillers take no time. A marker or filler that runs past the block ends
// the walk there; a marker whose date or time is none throws what the
// calendar throws.
#pragma once

#include "liborvo/curlew/exercise.h"
#include "liborvo/curlew/measured.h"
#include "liborvo/dunlin/messages.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/pause/pause.h"
#include "liborvo/strength/strength.h"

#include <vector>

namespace Orvo {
namespace Dunlin {

// The heart rates of a sample block by offset, without percents.
ORVO_EXPORT ::Orvo::Heartrate::Collection Heartrates(std::vector<unsigned char> const& block);
// The pauses of a sample block, each at the offset of its end marker, with
// the number of samples before it and the date-times of the last start
// marker and of its end marker (a default date-time before any start). A
// pause at an offset already held is dropped.
ORVO_EXPORT ::Orvo::Pause::Collection Pauses(std::vector<unsigned char> const& block);

class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise, public ::Orvo::Curlew::Measured {
public:
    // A field that forms no date, time or duration throws what the calendar
    // throws.
    explicit Exercise(File::Reply const& record);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    DateTime const& end() const noexcept { return end_; }

    // Empty until the monitor fills them.
    ::Orvo::Heartrate::Collection& samples() noexcept { return samples_; }
    ::Orvo::Pause::Collection& pauses() noexcept { return pauses_; }
    std::vector<::Orvo::Strength::Result>& results() noexcept { return results_; }

private:
    DateTime end_;
    ::Orvo::Heartrate::Collection samples_;
    std::vector<::Orvo::Strength::Result> results_;
    ::Orvo::Pause::Collection pauses_;
};

} // namespace Dunlin
} // namespace Orvo
