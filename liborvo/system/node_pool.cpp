// The reserve of full node blocks that the collections' arenas share.
#include "liborvo/system/node_pool.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_NODE_RESERVE_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_NODE_RESERVE_POISONED 1
#endif
#endif
#ifdef ORVO_NODE_RESERVE_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace Orvo {
namespace Detail {

namespace {

// About what a day-long exercise recorded every second on every channel
// holds; a larger one frees the rest to the heap.
constexpr std::size_t NodeReserveBlocks = 1024;

struct NodeReserveState {
    std::mutex lock;
    void* top = nullptr;
    std::size_t count = 0;
};

// Made on first use and never destroyed: collections may still be freed by
// other threads while static objects go at exit.
NodeReserveState& NodeReserve() {
    static NodeReserveState* const state = new NodeReserveState();
    return *state;
}

} // namespace

void* NodeBlockReserve::Take() noexcept {
    NodeReserveState& reserve = NodeReserve();
    std::lock_guard<std::mutex> const hold(reserve.lock);
    void* const block = reserve.top;
    if (block) {
        reserve.top = *static_cast<void**>(block);
        --reserve.count;
    }
    return block;
}

bool NodeBlockReserve::Keep(void* block) noexcept {
    NodeReserveState& reserve = NodeReserve();
    std::lock_guard<std::mutex> const hold(reserve.lock);
    if (reserve.count == NodeReserveBlocks)
        return false;
    *static_cast<void**>(block) = reserve.top;
    reserve.top = block;
    ++reserve.count;
    return true;
}

void NodeBlockReserve::Release() noexcept {
    NodeReserveState& reserve = NodeReserve();
    void* block;
    {
        std::lock_guard<std::mutex> const hold(reserve.lock);
        block = reserve.top;
        reserve.top = nullptr;
        reserve.count = 0;
    }
    while (block) {
        void* const next = *static_cast<void**>(block);
#ifdef ORVO_NODE_RESERVE_POISONED
        // The arenas poison a kept block's nodes; the heap takes it whole.
        __asan_unpoison_memory_region(block, BlockBytes);
#endif
        ::operator delete(block);
        block = next;
    }
}

} // namespace Detail
} // namespace Orvo
