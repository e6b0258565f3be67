// Node allocation for the time-keyed sample collections. A decoder fills a
// collection with a node per sample, by the hundred thousand, and drops them
// all together when the exercise goes; one heap block per node made the
// general allocator the largest cost of decoding. A NodePool gives a
// collection its own arena instead: nodes are cut from blocks of growing
// size, a freed node is kept for the next one, and the blocks go back to the
// heap once the collection holds no node.
//
// Blocks of the largest size are not handed back to the heap at once: up to
// a bound they wait in a reserve for the next collection that grows. The
// heap would return them to the system, and a large exercise decoded again
// would then pay for every page anew.
//
// Each collection owns its arena. A copy of a collection starts an arena of
// its own, a moved or swapped collection takes its arena along (the one left
// behind starts a fresh one when it allocates again), so an arena is only
// ever used through one collection and needs no lock: collections keep the
// thread rules of the standard containers.
#pragma once

#include "liborvo/system/export.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_NODE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_NODE_POOL_POISONS 1
#endif
#endif

#ifdef ORVO_NODE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace Orvo {
namespace Detail {

// The reserve of the process, shared by every arena (behind a lock), of
// blocks of BlockBytes each; Keep gives false when the
// reserve is full and the caller must free the block itself.
struct ORVO_EXPORT NodeBlockReserve {
    static constexpr std::size_t BlockBytes = 64 * 1024 - 64;
    static void* Take() noexcept;
    static bool Keep(void* block) noexcept;
    // Frees every kept block, for a process that goes idle with no large
    // collection to fill soon (a program between two synchronisations);
    // the reserve fills again as collections grow and go.
    static void Release() noexcept;
};

// The arena of one collection: nodes of one size, the size of its first
// request; a request of another size (which a collection never makes) is
// served by the heap. Counted by the allocators that refer to it.
class NodeArena {
public:
    // Nodes are aligned to this; a type that needs more is served by the heap.
    static constexpr std::size_t Alignment = alignof(std::max_align_t);

    static NodeArena* Make() { return new NodeArena(); }

    void hold() noexcept { holders_.fetch_add(1, std::memory_order_relaxed); }
    void drop() noexcept {
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    void* take(std::size_t size) {
        if (size_ == 0)
            size_ = Stride(size);
        else if (Stride(size) != size_)
            return ::operator new(size);
        void* node = free_;
        if (node) {
            Unpoison(node, size_);
            free_ = *static_cast<void**>(node);
        } else {
            if (next_ == end_)
                grow();
            node = next_;
            next_ += size_;
            Unpoison(node, size_);
        }
        ++live_;
        return node;
    }

    void give(void* node, std::size_t size) noexcept {
        if (Stride(size) != size_) {
            // Only what take() got from the heap comes here: a node of the
            // arena has the arena's size, which never changes once set.
            // g++ cannot see that after a call it does not follow and takes
            // a node cut from a block for one freed here
            // (-Wfree-nonheap-object).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
            ::operator delete(node);
#pragma GCC diagnostic pop
            return;
        }
        if (--live_ == 0) {
            // The collection is empty: its blocks go back (to the heap or
            // the reserve), as its nodes would one by one without the arena.
            releaseBlocks();
            return;
        }
        *static_cast<void**>(node) = free_;
        free_ = node;
        Poison(node, size_);
    }

private:
    // A block: the link to the block before it and its own size, then the
    // nodes.
    struct alignas(Alignment) Block {
        Block* previous;
        std::size_t bytes;
    };

    // Small collections stay small; large ones take blocks below the size
    // at which the heap maps memory of its own for each.
    static constexpr std::size_t FirstNodes = 8;
    static constexpr std::size_t LargestBlock = NodeBlockReserve::BlockBytes;

    NodeArena() noexcept = default;
    ~NodeArena() { releaseBlocks(); }

    static std::size_t Stride(std::size_t size) noexcept {
        std::size_t const least = size < sizeof(void*) ? sizeof(void*) : size;
        return (least + Alignment - 1) / Alignment * Alignment;
    }

    void grow() {
        std::size_t const most = (LargestBlock - sizeof(Block)) / size_;
        std::size_t bytes;
        if (most == 0) {
            nodes_ = 1;
            bytes = sizeof(Block) + size_;
        } else if (nodes_ >= most) {
            nodes_ = most;
            bytes = LargestBlock;
        } else {
            bytes = sizeof(Block) + nodes_ * size_;
        }
        // A kept block's link and size were never poisoned; its nodes are.
        void* const kept = bytes == LargestBlock ? NodeBlockReserve::Take() : nullptr;
        auto* const block = static_cast<Block*>(kept ? kept : ::operator new(bytes));
        block->previous = blocks_;
        block->bytes = bytes;
        blocks_ = block;
        next_ = reinterpret_cast<char*>(block + 1);
        end_ = next_ + nodes_ * size_;
        Poison(next_, bytes - sizeof(Block));
        if (nodes_ < most)
            nodes_ = 2 * nodes_ < most ? 2 * nodes_ : most;
    }

    void releaseBlocks() noexcept {
        while (blocks_) {
            Block* const previous = blocks_->previous;
            std::size_t const bytes = blocks_->bytes;
            if (bytes == LargestBlock) {
                Poison(blocks_ + 1, bytes - sizeof(Block));
                if (NodeBlockReserve::Keep(blocks_)) {
                    blocks_ = previous;
                    continue;
                }
            }
            Unpoison(blocks_ + 1, bytes - sizeof(Block));
            ::operator delete(blocks_);
            blocks_ = previous;
        }
        free_ = nullptr;
        next_ = end_ = nullptr;
        nodes_ = FirstNodes;
        live_ = 0;
    }

    static void Poison(void* at, std::size_t bytes) noexcept {
#ifdef ORVO_NODE_POOL_POISONS
        ASAN_POISON_MEMORY_REGION(at, bytes);
#else
        (void)at;
        (void)bytes;
#endif
    }
    static void Unpoison(void* at, std::size_t bytes) noexcept {
#ifdef ORVO_NODE_POOL_POISONS
        ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
        (void)at;
        (void)bytes;
#endif
    }

    std::atomic<long> holders_{1};
    std::size_t size_ = 0;
    std::size_t nodes_ = FirstNodes;
    std::size_t live_ = 0;
    Block* blocks_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    void* free_ = nullptr;
};

// The allocator of a collection, holding its arena (made on the first
// allocation). Single nodes come from the arena, anything else from the heap.
template <typename T>
class NodePool {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    template <typename U>
    struct rebind {
        using other = NodePool<U>;
    };

    NodePool() noexcept = default;
    NodePool(NodePool const& other) noexcept : arena_(other.arena_) {
        if (arena_)
            arena_->hold();
    }
    template <typename U>
    NodePool(NodePool<U> const& other) noexcept : arena_(other.arena_) {
        if (arena_)
            arena_->hold();
    }
    // The arena goes with the nodes; the allocator left behind starts
    // another one if it is used again.
    NodePool(NodePool&& other) noexcept : arena_(other.arena_) { other.arena_ = nullptr; }
    NodePool& operator=(NodePool const& other) noexcept {
        NodePool copy(other);
        swap(*this, copy);
        return *this;
    }
    NodePool& operator=(NodePool&& other) noexcept {
        NodePool moved(static_cast<NodePool&&>(other));
        swap(*this, moved);
        return *this;
    }
    ~NodePool() {
        if (arena_)
            arena_->drop();
    }

    // A copied collection builds its nodes in an arena of its own.
    NodePool select_on_container_copy_construction() const noexcept { return NodePool(); }

    T* allocate(std::size_t n) {
        if (n != 1 || alignof(T) > NodeArena::Alignment)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        if (!arena_)
            arena_ = NodeArena::Make();
        return static_cast<T*>(arena_->take(sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept {
        // A node is given back to an allocator equal to the one it came
        // from, which holds its arena; one without an arena never handed
        // out a node. g++ cannot see that after a call it does not follow
        // and takes a node of the arena for one freed here
        // (-Wfree-nonheap-object).
        if (n != 1 || alignof(T) > NodeArena::Alignment || !arena_) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
            ::operator delete(p);
#pragma GCC diagnostic pop
        } else {
            arena_->give(p, sizeof(T));
        }
    }

    friend void swap(NodePool& a, NodePool& b) noexcept {
        NodeArena* const arena = a.arena_;
        a.arena_ = b.arena_;
        b.arena_ = arena;
    }

    template <typename U>
    bool operator==(NodePool<U> const& other) const noexcept {
        return arena_ == other.arena_;
    }
    template <typename U>
    bool operator!=(NodePool<U> const& other) const noexcept {
        return arena_ != other.arena_;
    }

private:
    template <typename U>
    friend class NodePool;

    NodeArena* arena_ = nullptr;
};

// An ordered map whose nodes live in the map's own arena.
template <typename Key, typename T>
using PooledMap = std::map<Key, T, std::less<Key>, NodePool<std::pair<Key const, T>>>;

} // namespace Detail
} // namespace Orvo

#undef ORVO_NODE_POOL_POISONS
