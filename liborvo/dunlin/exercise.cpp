// Decoding a Dunlin exercise: its summary record and its sample block.
#include "liborvo/dunlin/exercise.h"

#include "liborvo/curlew/records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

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

// The first byte at or after `at` that is a marker or a filler, or `size`:
// every byte before it is a heart rate. A block is almost all heart rates,
// so eight bytes are tested at a time: a byte is 253 or more exactly when
// its high bit is set and its low seven bits plus three carry into it (which
// never carries on into the next byte).
std::size_t DunlinRunEnd(unsigned char const* bytes, std::size_t at, std::size_t size) noexcept {
    constexpr std::uint64_t Low = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t Three = 0x0303030303030303ULL;
    constexpr std::uint64_t High = 0x8080808080808080ULL;
    static_assert(DunlinPauseEnd == 253 && DunlinPauseStart == 254 && DunlinFiller == 255,
                  "the word test finds the three highest byte values");
    while (size - at >= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        if (((word & Low) + Three) & word & High)
            break;
        at += sizeof word;
    }
    while (at < size && bytes[at] < DunlinPauseEnd)
        ++at;
    return at;
}

// Walks `block`, calling `rates` for each run of heart rates (its first
// byte and its length) and `marker` for each marker with its code and
// date-time; stops where a marker or filler would run past the end.
template <typename OnRates, typename OnMarker>
void DunlinWalk(std::vector<unsigned char> const& block, OnRates const& rates,
                OnMarker const& marker) {
    unsigned char const* const bytes = block.data();
    std::size_t const size = block.size();
    std::size_t at = 0;
    while (at < size) {
        std::size_t const end = DunlinRunEnd(bytes, at, size);
        if (end != at)
            rates(bytes + at, end - at);
        at = end;
        if (at == size)
            return;
        unsigned char const value = bytes[at];
        if (value == DunlinFiller) {
            if (size - at < 2)
                return;
            at += 2;
        } else {
            if (size - at < DunlinMarkerLength)
                return;
            marker(value, DunlinMarked(bytes + at + 1));
            at += DunlinMarkerLength;
        }
    }
}

} // namespace

::Orvo::Heartrate::Collection Heartrates(std::vector<unsigned char> const& block) {
    ::Orvo::Heartrate::Collection samples;
    unsigned int offset = 0;
    DunlinWalk(
        block,
        [&](unsigned char const* run, std::size_t length) {
            // The offsets only grow: each sample is built in its node at the
            // end, from its bpm alone.
            for (std::size_t i = 0; i < length; ++i) {
                samples.emplace_hint(samples.end(), std::piecewise_construct,
                                     std::forward_as_tuple(offset), std::forward_as_tuple(run[i]));
                offset += DunlinSampleStep;
            }
        },
        [](unsigned char, DateTime const&) {});
    return samples;
}

::Orvo::Pause::Collection Pauses(std::vector<unsigned char> const& block) {
    ::Orvo::Pause::Collection pauses;
    // Both count in 32 bits, as a sample at a time would.
    unsigned int offset = 0;
    unsigned int count = 0;
    DateTime start, end;
    DunlinWalk(
        block,
        [&](unsigned char const*, std::size_t length) {
            offset += static_cast<unsigned int>(length) * DunlinSampleStep;
            count += static_cast<unsigned int>(length);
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
