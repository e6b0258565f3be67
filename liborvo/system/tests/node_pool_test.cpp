// Maps whose nodes live in the map's own arena: they hold what a plain map
// holds through filling, erasing, clearing, copying, moving and swapping,
// past the size of the largest block and through the reserve of kept
// blocks, and maps of several threads do not meet in an arena.
#include "liborvo/system/node_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Pooled = Orvo::Detail::PooledMap<long long, std::string>;
using Plain = std::map<long long, std::string>;

// Values long enough to live on the heap, so that a node freed twice or
// read after its map went is caught by the sanitizers.
std::string NodePoolValue(long long key) {
    return "value of the sample at offset " + std::to_string(key);
}

void NodePoolFill(Pooled& pooled, Plain& plain, long long from, long long to, long long step) {
    for (long long k = from; k < to; k += step) {
        pooled.emplace_hint(pooled.end(), k, NodePoolValue(k));
        plain.emplace_hint(plain.end(), k, NodePoolValue(k));
    }
}

void NodePoolExpectSame(Pooled const& pooled, Plain const& plain) {
    ASSERT_EQ(pooled.size(), plain.size());
    auto p = plain.begin();
    for (auto const& [key, value] : pooled) {
        EXPECT_EQ(key, p->first);
        EXPECT_EQ(value, p->second);
        ++p;
    }
}

// Sizes below the first block, across the growing blocks, and past several
// blocks of the largest size.
TEST(NodePool, HoldsWhatAPlainMapHoldsThroughEditsAndRefills) {
    for (long long const count : {1LL, 7LL, 9LL, 300LL, 5000LL}) {
        SCOPED_TRACE(count);
        Pooled pooled;
        Plain plain;
        NodePoolFill(pooled, plain, 0, count, 1);
        NodePoolExpectSame(pooled, plain);
        // Every third node freed, then put back in the middle: the freed
        // nodes serve the new ones.
        for (long long k = 0; k < count; k += 3) {
            pooled.erase(k);
            plain.erase(k);
        }
        NodePoolExpectSame(pooled, plain);
        for (long long k = 0; k < count; k += 3) {
            pooled.emplace(k, NodePoolValue(k + 1));
            plain.emplace(k, NodePoolValue(k + 1));
        }
        NodePoolExpectSame(pooled, plain);
        // Emptied and filled again: the arena starts over.
        pooled.clear();
        plain.clear();
        NodePoolExpectSame(pooled, plain);
        NodePoolFill(pooled, plain, 0, 2 * count, 2);
        NodePoolExpectSame(pooled, plain);
    }
}

TEST(NodePool, CopiesMovesAndSwapsKeepEachMapsNodesWithIt) {
    Plain plain;
    auto original = std::make_unique<Pooled>();
    NodePoolFill(*original, plain, 0, 2000, 1);

    // A copy stands alone: it outlives the original and takes edits of its
    // own.
    Pooled copy(*original);
    Pooled assigned;
    assigned.emplace(-1, NodePoolValue(-1));
    assigned = *original;
    original->erase(original->begin(), original->find(1000));
    original.reset();
    NodePoolExpectSame(copy, plain);
    NodePoolExpectSame(assigned, plain);

    // Moved: the nodes go along; the map left behind takes new ones.
    Pooled moved(std::move(copy));
    NodePoolExpectSame(moved, plain);
    copy.emplace(5, NodePoolValue(5));
    Pooled target;
    target.emplace(-2, NodePoolValue(-2));
    target = std::move(assigned);
    assigned.emplace(6, NodePoolValue(6));
    NodePoolExpectSame(target, plain);

    // Swapped, then each side edited and dropped on its own.
    Pooled small;
    Plain smallPlain;
    NodePoolFill(small, smallPlain, 0, 3, 1);
    std::swap(moved, small);
    NodePoolExpectSame(moved, smallPlain);
    NodePoolExpectSame(small, plain);
    moved.clear();
    small.erase(0);
    plain.erase(0);
    NodePoolExpectSame(small, plain);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(assigned.size(), 1u);
}

// Large maps made and dropped by several threads at once take their blocks
// from the shared reserve and give them back.
TEST(NodePool, ThreadsFillAndDropLargeMapsThroughTheReserve) {
    std::vector<std::thread> threads;
    std::vector<int> same(4, 0);
    for (std::size_t t = 0; t < same.size(); ++t) {
        threads.emplace_back([t, &same] {
            bool ok = true;
            for (int round = 0; round < 3; ++round) {
                Orvo::Detail::PooledMap<long long, long long> samples;
                for (long long k = 0; k < 20000; ++k)
                    samples.emplace_hint(samples.end(), k, k * 7 + static_cast<long long>(t));
                long long k = 0;
                for (auto const& [key, value] : samples) {
                    ok = ok && key == k && value == k * 7 + static_cast<long long>(t);
                    ++k;
                }
                ok = ok && k == 20000;
            }
            same[t] = ok ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < same.size(); ++t)
        EXPECT_EQ(same[t], 1) << "thread " << t;
}

// A process going idle frees the kept blocks; the reserve fills again when
// large maps come and go after that.
TEST(NodePool, ReleasedReserveIsEmptyAndFillsAgain) {
    using Reserve = Orvo::Detail::NodeBlockReserve;
    auto fillAndDrop = [] {
        Orvo::Detail::PooledMap<long long, long long> samples;
        for (long long k = 0; k < 20000; ++k)
            samples.emplace_hint(samples.end(), k, k);
    };
    // Takes one kept block out and puts it back: whether there was one.
    auto holdsABlock = [] {
        void* const block = Reserve::Take();
        if (!block)
            return false;
        if (!Reserve::Keep(block))
            ::operator delete(block);
        return true;
    };
    fillAndDrop();
    ASSERT_TRUE(holdsABlock());
    Reserve::Release();
    EXPECT_FALSE(holdsABlock());
    Reserve::Release();
    EXPECT_FALSE(holdsABlock());
    fillAndDrop();
    EXPECT_TRUE(holdsABlock());
    // A map filled after the release takes its blocks and gives them back
    // as before.
    Pooled pooled;
    Plain plain;
    NodePoolFill(pooled, plain, 0, 5000, 1);
    Reserve::Release();
    NodePoolExpectSame(pooled, plain);
}

} // namespace
