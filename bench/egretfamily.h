// The collection floor of an Egret-family exercise file (Egret, Plover,
// Avocet): the record's manual and automatic laps and its seven sample
// collections, and whatever collections the model records besides, filled
// with ready copies as bench/samples.h and bench/laps.h fill them.
#pragma once

#include "bench/laps.h"
#include "bench/samples.h"
#include "liborvo/egret/exercise/record.h"
#include "liborvo/monitor/description.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace BenchEgretFamily {

// A `Sub` made of the header of `file` and then decoded from the whole.
template <typename Sub>
std::unique_ptr<Sub> Decoded(std::vector<unsigned char> const& file,
                             Orvo::Monitor::Info const& unit) {
    auto sub = std::make_unique<Sub>(file, 0);
    sub->parseSport(file, unit);
    return sub;
}

template <typename... Extra>
class Floor {
public:
    using Samples =
        BenchSamples::Ready<Orvo::Heartrate::Collection, Orvo::Heartrate::Series,
                            Orvo::Speed::Collection, Orvo::Cadence::Collection,
                            Orvo::Pace::Collection, Orvo::Distance::Collection,
                            Orvo::Location::Collection, Extra...>;

    // From a decoded record of a file of `input` bytes, and the model's
    // further collections.
    Floor(Orvo::Egret::Exercise::Record const& s, std::size_t input, Extra const&... extra)
        : samples_(std::make_unique<Samples>(*s.heartrateSamples(), *s.heartrateMarks(),
                                             *s.speedSamples(), *s.cadenceSamples(),
                                             *s.paceSamples(), *s.distanceSamples(),
                                             *s.locationSamples(), extra...)),
          count_(static_cast<double>(s.heartrateSamples()->size())) {
        BenchLaps::AddComposed(laps_, *s.laps());
        BenchLaps::AddComposed(laps_, *s.autolaps());
        samples_->input(input);
    }

    // The samples of one decode: the time points of the heart rate, which
    // the files record at every point.
    double count() const { return count_; }

    void fill() const {
        // The laps live until the exercise goes, as the decoder's do.
        std::shared_ptr<void> const held = laps_.filled();
        samples_->fill();
    }

private:
    BenchLaps::Ready laps_;
    std::unique_ptr<Samples> samples_;
    double count_;
};

} // namespace BenchEgretFamily
