#include "base/HeapPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_ALLOCATOR_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZV_ALLOCATOR_REPLACED 1
#endif
#endif

#if defined(__GLIBC__) && defined(__linux__) && !defined(ZV_ALLOCATOR_REPLACED)
#define ZV_HEAP_PAGES 1
#endif

namespace zvhost {

#ifdef ZV_HEAP_PAGES
namespace {

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

// True when the kernel's transparent huge pages are given to regions that ask ("[madvise]" is the
// selected word of the setting).
bool LargePagesOnRequest()
{
    int fd = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[128] = {};
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 && std::strstr(text, "[madvise]") != nullptr;
}

}  // namespace
#endif

LargeHeapPages PreferLargeHeapPages(size_t reach)
{
    LargeHeapPages done;
#ifdef ZV_HEAP_PAGES
    static bool tried = false;
    if (tried || !LargePagesOnRequest()) return done;
    tried = true;
    long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) reach = std::min(reach, size_t(pages) * size_t(pageSize) / 2);
    reach = std::min(reach, size_t(INT32_MAX) - (size_t(64) << 20)) & ~(kLargePage - 1);

    // An address-space or data limit is left most of its room.
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit {};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            reach = std::min(reach, size_t(limit.rlim_cur / 4) & ~(kLargePage - 1));
    }
    if (reach < 4 * kLargePage) return done;

    // While the pad is `reach`, the heap's next growth takes that much room above what it needs.
    // One block larger than the heap's free room makes it grow now; freeing it gives the block's
    // part back and keeps the pad. Then the heap grows by small steps again, but gives back room
    // at its end only when well over the pad is free there, so the advised range stays part of it.
    // Blocks up to 32 MiB (the most glibc lets this be) come from the heap too, rather than from
    // mappings of their own that each fault afresh on small pages.
    constexpr int kLargestHeapBlock = 32 << 20;
    constexpr int kUsualPad = 128 << 10;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, int(std::min(reach + (size_t(64) << 20), size_t(INT32_MAX))));
    mallopt(M_TOP_PAD, int(reach));
    char* before = static_cast<char*>(::sbrk(0));
    void* volatile block = std::malloc(kLargestHeapBlock / 2);
    std::free(block);
    char* after = static_cast<char*>(::sbrk(0));
    mallopt(M_TOP_PAD, kUsualPad);
    if (before == reinterpret_cast<char*>(-1) || after == reinterpret_cast<char*>(-1)) return done;
    auto first = (reinterpret_cast<uintptr_t>(before) + kLargePage - 1) & ~(kLargePage - 1);
    auto end = reinterpret_cast<uintptr_t>(after) & ~(kLargePage - 1);
    if (end <= first) return done;
    if (::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) != 0) return done;
    done.begin = reinterpret_cast<char*>(first);
    done.size = end - first;
#else
    (void)reach;
#endif
    return done;
}

}  // namespace zvhost
