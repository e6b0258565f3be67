// Loading rate of a full Ibis: 21 exercise files with bodies of the largest
// size (65,516 bytes, a value every 30 seconds with state markers), each
// reply taken over, its body decoded into MET samples and markers and the
// file made an exercise, then one activity record a day built from them:
// in samples (MET values) per second beside the floor, which builds the same
// exercises' collections and records from ready samples and markers, and in
// bytes of file per second beside a plain copy of the same bytes. The link's
// own cost is measured by bench_link.
#include "bench/copy.h"
#include "bench/samples.h"
#include "liborvo/activity/activity.h"
#include "liborvo/ibis/commands.h"
#include "liborvo/ibis/exercise.h"
#include "tools/orvod-sim/ibis.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int IbisBenchFiles = 21;

// Each reply's payload: the header, then the body.
std::vector<std::vector<unsigned char>> const& IbisBenchReplies() {
    static std::vector<std::vector<unsigned char>> const replies = [] {
        std::vector<std::vector<unsigned char>> made;
        for (int i = 0; i < IbisBenchFiles; ++i) {
            orvodsim::ibis::File file;
            file.number = i;
            file.date = {2012, 3, 1 + i};
            file.start = {0, 0, 0};
            std::vector<double> mets;
            std::vector<orvodsim::ibis::Marker> markers;
            // A marker every 500 values; the body fills the largest reply.
            for (std::size_t k = 0; k < orvodsim::ibis::kLargestBody - 1 - k / 500; ++k) {
                mets.push_back(1.0 + (k % 40) * 0.125);
                if (k % 500 == 499)
                    markers.push_back({k, static_cast<std::uint8_t>(k % 1000 == 499 ? 255 : 0)});
            }
            file.body = orvodsim::ibis::packBody(mets, 255, markers);
            file.body.resize(orvodsim::ibis::kLargestBody, 8);
            std::vector<unsigned char> payload = orvodsim::ibis::packHeader(file);
            payload.insert(payload.end(), file.body.begin(), file.body.end());
            made.push_back(payload);
        }
        return made;
    }();
    return replies;
}

std::vector<unsigned char> const& IbisBenchBytes() {
    static std::vector<unsigned char> const all = [] {
        std::vector<unsigned char> bytes;
        for (auto const& reply : IbisBenchReplies())
            bytes.insert(bytes.end(), reply.begin(), reply.end());
        return bytes;
    }();
    return all;
}

void LoadOnce() {
    auto const& replies = IbisBenchReplies();
    {
        std::vector<std::unique_ptr<Orvo::Ibis::Exercise>> exercises;
        std::vector<Orvo::Activity::Record> records;
        records.reserve(replies.size());
        for (auto const& payload : replies) {
            Orvo::Ibis::File::Command command(static_cast<std::uint8_t>(exercises.size()), true);
            Orvo::Ibis::File::Reply reply(command);
            Orvo::Gannet::Bytes message{6, 0};
            message.append(payload.data(), payload.size());
            reply.parse(message);
            auto exercise = std::make_unique<Orvo::Ibis::Exercise>(reply);
            exercise->samples() = reply.decode();
            exercise->states() = reply.states();
            records.emplace_back(
                Orvo::Optional<unsigned int>(static_cast<unsigned int>(records.size())),
                exercise->start().date(), exercise->start().time(), exercise->duration(),
                Orvo::Optional<Orvo::Duration>(), Orvo::Consumption::Sample(),
                Orvo::Optional<unsigned int>(), Orvo::Activity::Record::Shared(),
                exercise->samples(), exercise->states());
            exercises.push_back(std::move(exercise));
        }
        benchmark::DoNotOptimize(records.back().mets().value().size());
    }
}

// What the load made of each file, ready to be put into fresh collections.
struct IbisReady {
    Orvo::Date date;
    Orvo::Time time;
    Orvo::Duration duration;
    std::vector<Orvo::Met::Sample> samples;
    Orvo::Activity::Record::States states;
};

std::vector<IbisReady> const& IbisBenchReady() {
    static std::vector<IbisReady> const ready = [] {
        std::vector<IbisReady> made;
        for (auto const& payload : IbisBenchReplies()) {
            Orvo::Ibis::File::Command command(static_cast<std::uint8_t>(made.size()), true);
            Orvo::Ibis::File::Reply reply(command);
            Orvo::Gannet::Bytes message{6, 0};
            message.append(payload.data(), payload.size());
            reply.parse(message);
            Orvo::Ibis::Exercise const exercise(reply);
            made.push_back({exercise.start().date(), exercise.start().time(), exercise.duration(),
                            reply.decode(), reply.states()});
        }
        return made;
    }();
    return ready;
}

double IbisBenchSamples() {
    double n = 0;
    for (auto const& file : IbisBenchReady())
        n += static_cast<double>(file.samples.size());
    return n;
}

// The load's collections and records from ready samples and markers: the
// exercise's two collections filled, then the same record built from them.
void FloorOnce() {
    auto const& ready = IbisBenchReady();
    std::vector<std::unique_ptr<std::pair<std::vector<Orvo::Met::Sample>,
                                          Orvo::Activity::Record::States>>>
        exercises;
    std::vector<Orvo::Activity::Record> records;
    records.reserve(ready.size());
    for (auto const& file : ready) {
        auto exercise = std::make_unique<
            std::pair<std::vector<Orvo::Met::Sample>, Orvo::Activity::Record::States>>(
            file.samples, file.states);
        records.emplace_back(
            Orvo::Optional<unsigned int>(static_cast<unsigned int>(records.size())), file.date,
            file.time, file.duration, Orvo::Optional<Orvo::Duration>(),
            Orvo::Consumption::Sample(), Orvo::Optional<unsigned int>(),
            Orvo::Activity::Record::Shared(), exercise->first, exercise->second);
        exercises.push_back(std::move(exercise));
    }
    benchmark::DoNotOptimize(records.back().mets().value().size());
}

void Load(benchmark::State& state) {
    for (auto _ : state)
        LoadOnce();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(IbisBenchBytes().size()));
}

void Copy(benchmark::State& state) {
    CopyRate(state, IbisBenchBytes());
}

} // namespace

BENCHMARK(Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return BenchSamples::Main(
        argc, argv, "Ibis, 21 files of the largest body", [] { IbisBenchReplies(); }, LoadOnce,
        FloorOnce, [] { return IbisBenchSamples(); },
        "before the values between markers\nwere read as runs: 12.6 M/s warm, 1.96x the floor "
        "(1.11x to 2.10x from run to run); the ratio\nfollows whether the allocator hands the "
        "freed pages back to the system between loads");
}
