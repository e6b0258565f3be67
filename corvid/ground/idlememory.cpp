// The memory an idle program hands back after a synchronisation.
#include "corvid/ground/idlememory.h"

#include "liborvo/system/node_pool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QByteArray>
#include <QtGlobal>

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

void useOneHeapArena() {
#if defined(__GLIBC__)
    // By default every thread that allocates while another holds the heap's
    // lock gets an arena of its own, and an arena keeps the pages of the
    // blocks freed in it by other threads (the X events the reader thread
    // makes and the window thread frees, the exercises the sync thread
    // decodes and the window shows) for its own thread's next request. A
    // window program whose one busy thread is the sync's gains nothing from
    // that and keeps more memory at its peak and when idle; its threads
    // share the main arena instead. A choice made in the environment is
    // kept.
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX") ||
        qgetenv("GLIBC_TUNABLES").contains("arena_max"))
        return;
    mallopt(M_ARENA_MAX, 1);
#endif
}
