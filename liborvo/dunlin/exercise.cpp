// Decoding a Dunlin exercise: its summary record and its sample block.
#include "liborvo/dunlin/exercise.h"

#include "liborvo/curlew/records.h"

#include <cstddef>

namespace Orvo {
namespace Dunlin {

namespace {

constexpr unsigned char DunlinFiller = 255;
constexpr unsigned char DunlinPauseStart = 254;
constexpr unsigned char DunlinPauseEnd = 253;
constexpr std::size_t DunlinMarkerLength = 7;
constexpr unsigned int DunlinSampleStep = 5000;

// The six bytes after a marker: day, month, year less 2000, then BCD
// second, minute, hour.
DateTime DunlinMarked(unsigned char const* six) {
    return DateTime(::Orvo::Curlew::RecordDate(six), ::Orvo::Curlew::BcdTime(six + 3));
}

// Walks `block`, calling `sample` for each heart rate and `marker` for
// each marker with its code and date-time; stops where a marker or filler
// would run past the end.
template <typename OnSample, typename OnMarker>
void DunlinWalk(std::vector<unsigned char> const& block, OnSample const& sample,
                OnMarker const& marker) {
    std::size_t at = 0;
    while (at < block.size()) {
        unsigned char const value = block[at];
        if (value == DunlinFiller) {
            if (block.size() - at < 2)
                return;
            at += 2;
        } else if (value == DunlinPauseStart || value == DunlinPauseEnd) {
            if (block.size() - at < DunlinMarkerLength)
                return;
            marker(value, DunlinMarked(block.data() + at + 1));
            at += DunlinMarkerLength;
        } else {
            sample(value);
            ++at;
        }
    }
}

} // namespace

::Orvo::Heartrate::Collection Heartrates(std::vector<unsigned char> const& block) {
    ::Orvo::Heartrate::Collection samples;
    unsigned int offset = 0;
    DunlinWalk(
        block,
        [&](unsigned char bpm) {
            // The offsets only grow: each sample goes at the end.
            samples.emplace_hint(samples.end(), Duration(offset), ::Orvo::Heartrate::Sample(bpm));
            offset += DunlinSampleStep;
        },
        [](unsigned char, DateTime const&) {});
    return samples;
}

::Orvo::Pause::Collection Pauses(std::vector<unsigned char> const& block) {
    ::Orvo::Pause::Collection pauses;
    unsigned int offset = 0;
    unsigned int count = 0;
    DateTime start, end;
    DunlinWalk(
        block,
        [&](unsigned char) {
            offset += DunlinSampleStep;
            ++count;
        },
        [&](unsigned char code, DateTime const& moment) {
            if (code == DunlinPauseStart) {
                start = moment;
                return;
            }
            end = moment;
            // The offsets never fall, so a pause goes at the end, or is
            // dropped there when its offset is held.
            pauses.emplace_hint(pauses.end(), Duration(offset),
                                ::Orvo::Pause::Sample(count, start, end));
        });
    return pauses;
}

Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record),
      ::Orvo::Curlew::Measured(::Orvo::Curlew::MeasuredFields(record)),
      end_(record.endDate(), record.endTime()), samples_(), results_(), pauses_() {}

Exercise::~Exercise() {}

} // namespace Dunlin
} // namespace Orvo
