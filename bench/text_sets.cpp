// Rates of the device character sets and of the MD5 digest: codes per
// second through each set's text encoder and decoder (a 32-character name,
// the size of the texts the devices store), bytes per second through
// Ascii85 both ways and through MD5 in blocks of 4 KiB.
#include "bench/checks.h"
#include "liborvo/cryptography/md5.h"
#include "liborvo/text/ascii85.h"
#include "liborvo/text/box5.h"
#include "liborvo/text/box7.h"
#include "liborvo/text/con7.h"
#include "liborvo/text/morvane.h"
#include "liborvo/text/tellik.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A name of mixed case with a digit and punctuation; the sets without small
// letters or punctuation write their substitute for those.
std::u16string const Name = u"Interval 4x 1000m - Tempo (hard)";

template <typename Set>
void Encode(benchmark::State& state) {
    Set const set;
    std::vector<unsigned char> buffer(Name.size() + 1);
    auto const capacity = static_cast<unsigned int>(Name.size());
    unsigned int written = 0;
    for (auto _ : state) {
        written = set.encode(Name, buffer.data(), capacity);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    // Codes written: Box5 stops at its pixel budget.
    state.SetItemsProcessed(state.iterations() * written);
}

template <typename Set>
void Decode(benchmark::State& state) {
    Set const set;
    std::vector<unsigned char> bytes(Name.size() + 1);
    unsigned int const count = set.encode(Name, bytes.data(), Name.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(set.decode(bytes.data(), count));
    state.SetItemsProcessed(state.iterations() * count);
}

std::vector<unsigned char> Record(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + 7);
    return bytes;
}

// Bytes to Ascii85 text.
void Ascii85Decode(benchmark::State& state) {
    Orvo::Text::Ascii85 const ascii85;
    auto const bytes = Record(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ascii85.decode(bytes.data(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Ascii85 text back to bytes.
void Ascii85Encode(benchmark::State& state) {
    Orvo::Text::Ascii85 const ascii85;
    auto const bytes = Record(static_cast<std::size_t>(state.range(0)));
    std::u16string const text = ascii85.decode(bytes.data(), bytes.size());
    std::vector<unsigned char> buffer(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ascii85.encode(text, buffer.data(), buffer.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Md5(benchmark::State& state) {
    auto const record = Record(4096);
    Orvo::Cryptography::Hash::Bytes const block(record.begin(), record.end());
    Orvo::Cryptography::MD5 md5;
    for (auto _ : state)
        md5.consume(block);
    benchmark::DoNotOptimize(md5.digest());
    state.SetBytesProcessed(state.iterations() * block.size());
}

} // namespace

BENCHMARK_TEMPLATE(Encode, Orvo::Text::Con7);
BENCHMARK_TEMPLATE(Decode, Orvo::Text::Con7);
BENCHMARK_TEMPLATE(Encode, Orvo::Text::Con5Plus);
BENCHMARK_TEMPLATE(Decode, Orvo::Text::Con5Plus);
BENCHMARK_TEMPLATE(Encode, Orvo::Text::Box7);
BENCHMARK_TEMPLATE(Decode, Orvo::Text::Box7);
BENCHMARK_TEMPLATE(Encode, Orvo::Text::Box5);
BENCHMARK_TEMPLATE(Decode, Orvo::Text::Box5);
BENCHMARK_TEMPLATE(Encode, Orvo::Text::Tellik);
BENCHMARK_TEMPLATE(Decode, Orvo::Text::Tellik);
BENCHMARK_TEMPLATE(Encode, Orvo::Text::Morvane);
BENCHMARK_TEMPLATE(Decode, Orvo::Text::Morvane);
BENCHMARK(Ascii85Decode)->Arg(16)->Arg(4096);
BENCHMARK(Ascii85Encode)->Arg(16)->Arg(4096);
BENCHMARK(Md5);

namespace {

// The set writes codes of the name and reads a text back from them, so
// that its rates count the conversion they name rather than a refusal.
template <typename Set>
bool SetConverts(char const* name) {
    Set const set;
    std::vector<unsigned char> bytes(Name.size() + 1);
    unsigned int const count = set.encode(Name, bytes.data(), static_cast<unsigned int>(Name.size()));
    if (count > 0 && !set.decode(bytes.data(), count).empty())
        return true;
    std::fprintf(stderr, "%s writes or reads back nothing of the name\n", name);
    return false;
}

// Ascii85's text of each record gives the record's bytes back.
bool Ascii85RoundTrips() {
    Orvo::Text::Ascii85 const ascii85;
    for (std::size_t size : {std::size_t(16), std::size_t(4096)}) {
        auto const bytes = Record(size);
        std::u16string const text = ascii85.decode(bytes.data(), bytes.size());
        std::vector<unsigned char> back(text.size());
        unsigned int const count = ascii85.encode(text, back.data(), back.size());
        back.resize(count);
        if (back != bytes) {
            std::fprintf(stderr, "Ascii85 does not give a record of %zu bytes back\n", size);
            return false;
        }
    }
    return true;
}

// The checks alone: every set, and Ascii85.
bool Converts() {
    bool held = SetConverts<Orvo::Text::Con7>("Con7");
    held = SetConverts<Orvo::Text::Con5Plus>("Con5Plus") && held;
    held = SetConverts<Orvo::Text::Box7>("Box7") && held;
    held = SetConverts<Orvo::Text::Box5>("Box5") && held;
    held = SetConverts<Orvo::Text::Tellik>("Tellik") && held;
    held = SetConverts<Orvo::Text::Morvane>("Morvane") && held;
    return Ascii85RoundTrips() && held;
}

} // namespace

int main(int argc, char** argv) {
    return BenchChecks::Main(argc, argv, Converts);
}
