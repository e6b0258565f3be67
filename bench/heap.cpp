// The C allocator's entry points, counting: each forwards to the C library's
// own allocator (its __libc_* names) and adds or takes off the block's
// usable size. They are declared noexcept, as the C library's header
// declares them for C++. Every entry that hands out or takes back a block is here, so
// that no block is counted by one and freed by another unseen; a program
// defining them is asked for them by the shared libraries it loads too.
#include "bench/heap.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVO_BENCH_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVO_BENCH_HEAP_SANITIZED 1
#endif
#endif

#ifdef ORVO_BENCH_HEAP_SANITIZED

// Under a sanitizer its own allocator takes the C library's place and counts
// its blocks: entry points of this file beside its would split the blocks
// between two allocators. What is in use is the sanitizer's count; the
// peak is only the most that was in use when asked. Such a build runs the
// benchmarks' checks (bench/checks.h), which read no heap figure; the
// figures come from the release build.
#include <sanitizer/allocator_interface.h>

#include <atomic>

namespace {

std::atomic<std::size_t> heapPeak{0};

std::size_t HeapSeen() noexcept {
    std::size_t const now = __sanitizer_get_current_allocated_bytes();
    std::size_t seen = heapPeak.load(std::memory_order_relaxed);
    while (now > seen && !heapPeak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return now;
}

} // namespace

namespace BenchHeap {

std::size_t InUse() noexcept {
    return HeapSeen();
}

std::size_t Peak() noexcept {
    HeapSeen();
    return heapPeak.load(std::memory_order_relaxed);
}

void ResetPeak() noexcept {
    heapPeak.store(__sanitizer_get_current_allocated_bytes(), std::memory_order_relaxed);
}

} // namespace BenchHeap

#else

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* HeapAdded(void* block) noexcept {
    if (!block)
        return block;
    std::size_t const size = malloc_usable_size(block);
    std::size_t const now = heapInUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t seen = heapPeak.load(std::memory_order_relaxed);
    while (now > seen && !heapPeak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block;
}

void HeapTaken(void* block) noexcept {
    if (block)
        heapInUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

void* HeapAligned(std::size_t alignment, std::size_t size) noexcept {
    return HeapAdded(__libc_memalign(alignment, size));
}

} // namespace

namespace BenchHeap {

std::size_t InUse() noexcept {
    return heapInUse.load(std::memory_order_relaxed);
}

std::size_t Peak() noexcept {
    return heapPeak.load(std::memory_order_relaxed);
}

void ResetPeak() noexcept {
    heapPeak.store(heapInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace BenchHeap

extern "C" {

void* malloc(std::size_t size) noexcept {
    return HeapAdded(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    return HeapAdded(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) noexcept {
    // The block is given up either way unless the call fails with a size.
    std::size_t const before = block ? malloc_usable_size(block) : 0;
    void* const moved = __libc_realloc(block, size);
    if (!moved && size != 0)
        return nullptr;
    heapInUse.fetch_sub(before, std::memory_order_relaxed);
    return HeapAdded(moved);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, count * size);
}

void free(void* block) noexcept {
    HeapTaken(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return HeapAligned(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return HeapAligned(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* const aligned = HeapAligned(alignment, size);
    if (!aligned && size != 0)
        return ENOMEM;
    *block = aligned;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return HeapAligned(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size) noexcept {
    std::size_t const page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return HeapAligned(page, (size + page - 1) / page * page);
}

} // extern "C"

#endif
