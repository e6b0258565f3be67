// Decoding rate of the Robin's largest exercise file (speed data, 208 laps,
// of which every fourth automatic, four pace targets): the reply taken over
// and the exercise made of it, in samples (laps, the only series the unit
// keeps) per second, beside filling the same lap collections with ready
// laps, and in bytes per second beside a plain copy of the same bytes.
#include "bench/copy.h"
#include "bench/laps.h"
#include "bench/samples.h"
#include "liborvo/robin/exercise.h"
#include "tools/orvod-sim/robinfile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace rf = orvodsim::robin;

constexpr int RobinBenchLaps = 208;

std::vector<unsigned char> const& Largest() {
    static std::vector<unsigned char> const bytes = [] {
        rf::File file;
        file.speed = true;
        file.focusKind = 3;
        file.start = {9, 30, 0};
        file.duration = {3, 28, 0, 0};
        file.average = 150;
        file.highest = 180;
        file.hrmax = 200;
        file.kilocalories = 2600;
        file.distance = 4160;
        file.highestPace = 2400;
        file.averagePace = 3000;
        for (unsigned t = 0; t < 4; ++t)
            file.targets.push_back({rf::paceLimits(2800 + 100 * t, 3200 + 100 * t), {0, 5, 0},
                                    {0, 40, 0}, {0, 5, 0}});
        // The file holds the last lap first.
        for (int k = RobinBenchLaps - 1; k >= 0; --k) {
            int const i = k;
            rf::Lap lap;
            lap.split = {i / 60, i % 60, 0, i % 10};
            lap.automatic = i % 4 == 3;
            lap.heartrate = 140 + i % 30;
            lap.average = 135 + i % 30;
            lap.highest = 160 + i % 20;
            lap.pace = 2900 + 7 * (i % 40);
            lap.distance = 20 * static_cast<unsigned>(i + 1);
            lap.averagePace = 3000;
            file.laps.push_back(lap);
        }
        return rf::pack(file);
    }();
    return bytes;
}

// The reply and the exercise made of it, as the monitor keeps them.
struct Decoded {
    Orvo::Robin::File::Command command{0};
    Orvo::Robin::File::Reply reply{command};
    std::unique_ptr<Orvo::Robin::Exercise> exercise;
};

std::unique_ptr<Decoded> DecodedOnce() {
    auto decoded = std::make_unique<Decoded>();
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(decoded->reply.code() & 0xFF),
                                static_cast<unsigned char>(decoded->reply.code() >> 8)};
    message.append(Largest().data(), Largest().size());
    decoded->reply.parse(message);
    decoded->exercise = std::make_unique<Orvo::Robin::Exercise>(decoded->reply);
    return decoded;
}

void DecodeOnce() {
    benchmark::DoNotOptimize(DecodedOnce()->exercise->laps().size());
}

BenchLaps::Ready const& Laps() {
    static BenchLaps::Ready const ready = [] {
        auto const decoded = DecodedOnce();
        BenchLaps::Ready laps;
        BenchLaps::AddComposed(laps, decoded->exercise->laps());
        BenchLaps::AddComposed(laps, decoded->exercise->autolaps());
        return laps;
    }();
    return ready;
}

void FillOnce() {
    benchmark::DoNotOptimize(Laps().filled().get());
}

void Copy(benchmark::State& state) {
    CopyRate(state, Largest());
}

} // namespace

BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return BenchSamples::Main(
        argc, argv, "Robin's largest file, laps as its samples", [] { Largest(); }, DecodeOnce,
        FillOnce, [] { return static_cast<double>(Laps().size()); },
        "before the laps were built in\nplace: 1.13 M/s warm, 4.09x the floor; each lap converts "
        "its paces, speeds, heart-rate shares\nand start, which the floor copies ready");
}
