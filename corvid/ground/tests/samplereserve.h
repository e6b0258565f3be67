// The device library's reserve of sample blocks, as the tests of what lets
// it go at idle see it.
#pragma once

#include "liborvo/system/node_pool.h"

#include <new>

namespace SampleReserve {

// A large sample collection made and dropped, as a decoder's: its blocks
// wait in the library's reserve.
inline void fill() {
    Orvo::Detail::PooledMap<long long, long long> samples;
    for (long long k = 0; k < 20000; ++k)
        samples.emplace_hint(samples.end(), k, k);
}

// Whether the reserve keeps a block (taken out to see, then put back).
inline bool holdsABlock() {
    void* const block = Orvo::Detail::NodeBlockReserve::Take();
    if (!block)
        return false;
    if (!Orvo::Detail::NodeBlockReserve::Keep(block))
        ::operator delete(block);
    return true;
}

} // namespace SampleReserve
