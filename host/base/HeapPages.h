// Large pages for the heap. A big document lives in hundreds of megabytes of small heap blocks
// that its walks visit in order; on 4 KiB pages every fresh page costs a fault and the walks miss
// the TLB. The kernel gives a region 2 MiB pages when asked (transparent huge pages in "madvise"
// mode), but the C library's heap grows page by page without asking. This grows the heap's
// address range once, up front, and asks for large pages over it; memory is still taken from the
// system only as it is touched.
#pragma once
#include <cstddef>

namespace zvhost {

// What PreferLargeHeapPages did: the range of the heap now advised for large pages (empty when
// nothing was done: the kernel does not give them on request, the heap could not grow, the build
// replaces the allocator, or it was done before).
struct LargeHeapPages {
    char* begin = nullptr;
    size_t size = 0;
};

// Reserves up to `reach` bytes of address range at the end of the heap (never more than half of
// the machine's memory, nor more than a quarter of an address-space or data limit), advises it for
// large pages, and keeps the heap from returning that range to the system, so it stays advised. Allocations the heap serves from the range get large pages;
// beyond it the heap grows as before. Call early, before other threads start. Does nothing when
// transparent huge pages are "always" (the heap has them already) or "never".
LargeHeapPages PreferLargeHeapPages(size_t reach = size_t(1) << 30);

}  // namespace zvhost
