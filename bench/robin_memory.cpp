// A 64 KB read of the Robin's RAM over the loopback link from the simulator's
// Robin emulator: 65,534 bytes, 1,192 chunks, each one transaction sent and
// awaited in turn. Beside it one beep, the exchange without payload, so that
// "chunk_us" (the time per chunk) can be read against "echo_us" (one bare
// exchange): the difference is what a chunk's 55 bytes and its command cost.
#include "bench/checks.h"
#include "liborvo/memory/memory.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/robin/monitor.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::chrono::seconds RobinBenchPatience{30};
constexpr std::size_t RobinBenchBytes = 65534;
constexpr std::size_t RobinBenchChunks = (RobinBenchBytes + 54) / 55;

// One simulator with a Robin attached and a mounter holding its monitor,
// made on first use and kept for the whole run.
class RobinBench {
public:
    RobinBench() {
        sim_.setEmulator(0, 4, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit_);
        });
        sim_.start();
        mounter_ = std::make_unique<MountTest::Connected>(RobinBenchPatience);
        if (!mounter_->startup() || !sim_.waitForClient(RobinBenchPatience) ||
            !sim_.available({0x0102, "Transfer", "usb:0"}))
            throw std::runtime_error("the link did not come up");
        orvodsim::Mount mount;
        mount.session = 0x0102;
        mount.key[7] = 1;
        mount.linkType = 0;
        mount.monitorType = 4;
        mount.identification = orvodsim::CurlewDevice::identification({1, 1, 1, 0}, 0);
        if (!sim_.attach(mount))
            throw std::runtime_error("no attach");
        robin_ = dynamic_cast<Orvo::Robin::Monitor*>(mounter_->monitor(1));
        if (!robin_)
            throw std::runtime_error("no Robin mounted");
    }
    ~RobinBench() { mounter_.reset(); }

    Orvo::Robin::Monitor& robin() { return *robin_; }
    orvodsim::RobinDevice& unit() { return *unit_; }

private:
    Scratch registry_{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<orvodsim::RobinDevice> unit_ = std::make_shared<orvodsim::RobinDevice>();
    orvodsim::Simulator sim_;
    std::unique_ptr<MountTest::Connected> mounter_;
    Orvo::Robin::Monitor* robin_ = nullptr;
};

double RobinMicroseconds(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
        .count();
}

RobinBench& Bench() {
    static RobinBench bench;
    return bench;
}

void BM_RobinRamRead64K(benchmark::State& state) {
    Orvo::Robin::Monitor& robin = Bench().robin();
    Orvo::Memory::Ram& ram = robin;
    std::vector<unsigned char> bytes(RobinBenchBytes);
    auto const began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Orvo::Monitor::Lock const lock(robin);
        ram.read(0, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["chunk_us"] =
        RobinMicroseconds(began) / static_cast<double>(state.iterations() * RobinBenchChunks);
    state.counters["chunks"] = static_cast<double>(RobinBenchChunks);
}
BENCHMARK(BM_RobinRamRead64K)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RobinEcho(benchmark::State& state) {
    Orvo::Robin::Monitor& robin = Bench().robin();
    auto const began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Orvo::Monitor::Lock const lock(robin);
        robin.beep(0);
    }
    state.counters["echo_us"] = RobinMicroseconds(began) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RobinEcho)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The read gives the whole RAM the unit holds, so that its chunks are those
// a real read takes, and the beep is answered.
bool RobinReadsWhole() {
    orvodsim::Bytes pattern(RobinBenchBytes);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<unsigned char>(i * 7 + i / 251);
    Bench().unit().setMemory(1, 0, pattern);
    Orvo::Robin::Monitor& robin = Bench().robin();
    Orvo::Memory::Ram& ram = robin;
    std::vector<unsigned char> bytes(RobinBenchBytes);
    Orvo::Monitor::Lock const lock(robin);
    ram.read(0, bytes);
    robin.beep(0);
    if (bytes == pattern)
        return true;
    std::fprintf(stderr, "the read did not give the RAM the unit holds\n");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    return BenchChecks::Main(argc, argv, RobinReadsWhole);
}
