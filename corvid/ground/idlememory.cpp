// The memory an idle program hands back after a synchronisation.
#include "corvid/ground/idlememory.h"

#include "liborvo/system/node_pool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseIdleMemory() {
    Orvo::Detail::NodeBlockReserve::Release();
#if defined(__GLIBC__)
    // A run's threads free what they decoded and converted in arenas of
    // their own; the allocator keeps those pages (and the small chunks it
    // has not merged yet) for the next request, which in an idle program
    // does not come. The trim merges the free chunks and returns every
    // whole free page.
    malloc_trim(0);
#endif
}
