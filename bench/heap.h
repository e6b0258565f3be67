// Heap bytes in use by the whole process, for benchmarks that report how much
// memory a piece of work needs. The program that includes this links
// bench/heap.cpp, which takes the place of the C allocator's entry points
// (malloc, free and kin) and counts every block by its usable size, so that
// what C++, Qt and the C library allocate is counted alike.
#pragma once

#include <cstddef>

namespace BenchHeap {

// Bytes in blocks handed out and not yet freed.
std::size_t InUse() noexcept;
// The highest InUse since the last ResetPeak (or since the start).
std::size_t Peak() noexcept;
// Starts a new peak from what is in use now.
void ResetPeak() noexcept;

// The peak above what was in use when it was made, and what is still held
// above that, of the work it wraps.
class Watch {
public:
    Watch() noexcept : base_(InUse()) { ResetPeak(); }
    std::size_t peak() const noexcept { return Above(Peak()); }
    std::size_t held() const noexcept { return Above(InUse()); }

private:
    std::size_t Above(std::size_t bytes) const noexcept { return bytes > base_ ? bytes - base_ : 0; }
    std::size_t base_;
};

} // namespace BenchHeap
