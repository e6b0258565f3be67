// The MD5 digest's rate over 64 MiB consumed in 1 MiB parts, beside the
// system's md5sum over a file of the same bytes (read from the page cache).
// Both are timed by the CPU time they spend (the digest's thread; md5sum's
// user and system time), read as medians of several runs, so that other
// work on a shared machine does not decide the ratio. The digests of the
// two are compared as well.
#include "bench/checks.h"
#include "bench/samples.h"
#include "liborvo/cryptography/md5.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Bytes = Orvo::Cryptography::Hash::Bytes;

constexpr std::size_t Part = 1 << 20;
constexpr std::size_t Parts = 64;

std::vector<Bytes> const& Message() {
    static std::vector<Bytes> const parts = [] {
        std::mt19937 random(1321);
        std::vector<Bytes> made(Parts, Bytes(Part, 0));
        for (Bytes& part : made)
            for (unsigned char& b : part)
                b = static_cast<unsigned char>(random());
        return made;
    }();
    return parts;
}

std::string Hex(Bytes const& digest) {
    std::string hex;
    char two[3];
    for (unsigned char b : digest) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

std::string OurDigest() {
    Orvo::Cryptography::MD5 md5;
    for (Bytes const& part : Message())
        md5.consume(part);
    return Hex(md5.digest());
}

double librarySeconds = 0;

void Digest(benchmark::State& state) {
    librarySeconds = BenchSamples::Timed(state, [] { benchmark::DoNotOptimize(OurDigest()); });
    state.counters["MB_s"] = Parts * Part / librarySeconds / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Parts * Part));
}

// The message in a temporary file, removed at exit.
std::string const& File() {
    static std::string const path = [] {
        char const* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/orvo-md5-XXXXXX";
        int const fd = ::mkstemp(&name[0]);
        if (fd < 0)
            return std::string();
        for (Bytes const& part : Message())
            if (::write(fd, part.data(), part.size()) != static_cast<ssize_t>(part.size()))
                std::perror("write");
        ::close(fd);
        std::atexit([] { ::unlink(File().c_str()); });
        return name;
    }();
    return path;
}

// Runs md5sum over the file; its CPU seconds, or a negative value when it
// could not run. Its output goes to `out` when given.
double Md5sum(std::string* out) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string file = File();
    char name[] = "md5sum";
    char* argv[] = {name, &file[0], nullptr};
    pid_t child;
    int const spawned = ::posix_spawnp(&child, "md5sum", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while (spawned == 0 && (n = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    if (out)
        *out = text.substr(0, 32);
    auto const seconds = [](timeval const& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double systemSeconds = 0;

void SystemMd5sum(benchmark::State& state) {
    if (File().empty() || Md5sum(nullptr) < 0) {
        BenchChecks::Fail(state, "md5sum could not run");
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        double const spent = Md5sum(nullptr);
        state.SetIterationTime(spent);
        seconds.push_back(spent);
    }
    systemSeconds = BenchSamples::Median(seconds);
    state.counters["MB_s"] = Parts * Part / systemSeconds / 1e6;
}

// The two digest the same bytes to the same digest, or the rates compare
// different work.
bool SameDigest() {
    std::string theirs;
    if (Md5sum(&theirs) < 0) {
        std::fprintf(stderr, "md5sum could not run\n");
        return false;
    }
    if (theirs != OurDigest()) {
        std::fprintf(stderr, "the digests differ: %s (md5sum) and %s\n", theirs.c_str(),
                     OurDigest().c_str());
        return false;
    }
    return true;
}

} // namespace

BENCHMARK(Digest)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(SystemMd5sum)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    if (BenchChecks::Asked(argc, argv))
        return BenchChecks::Outcome(SameDigest());
    benchmark::Initialize(&argc, argv);
    Message();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nMD5 over 64 MiB (CPU time, medians; before the rounds were unrolled: 338 MB/s, 0.78x)\n");
    if (librarySeconds > 0)
        std::printf("  library  %7.0f MB/s\n", Parts * Part / librarySeconds / 1e6);
    if (systemSeconds > 0)
        std::printf("  md5sum   %7.0f MB/s\n", Parts * Part / systemSeconds / 1e6);
    if (librarySeconds > 0 && systemSeconds > 0)
        std::printf("  library over md5sum %5.2fx (goal: at least 0.9x)\n",
                    systemSeconds / librarySeconds);
    return SameDigest() ? BenchChecks::Status() : 1;
}
