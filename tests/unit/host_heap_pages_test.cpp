// The heap's large pages: the advised range is part of the heap, the kernel marks it, and the heap
// serves blocks from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/HeapPages.h"

using namespace zvhost;

namespace {

bool KernelGivesLargePagesOnRequest()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("[madvise]") != std::string::npos;
}

// The VmFlags of the mapping that holds `address`, from /proc/self/smaps ("" when none holds it).
std::string FlagsOfMappingAt(const void* address)
{
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const auto at = reinterpret_cast<uintptr_t>(address);
    while (std::getline(in, line)) {
        unsigned long begin = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return "";
}

}  // namespace

TEST(HeapPages, AdvisesARangeOfTheHeapThatServesBlocks)
{
#if defined(__SANITIZE_ADDRESS__)
#define ZV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_TEST_ASAN 1
#endif
#endif
#ifdef ZV_TEST_ASAN
    // The sanitizer's allocator is not the C library's heap: nothing is done.
    EXPECT_EQ(PreferLargeHeapPages().size, 0u);
    return;
#endif
    if (!KernelGivesLargePagesOnRequest()) GTEST_SKIP() << "transparent huge pages are not in madvise mode here";
    LargeHeapPages pages = PreferLargeHeapPages(size_t(64) << 20);
    ASSERT_GT(pages.size, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pages.begin) % (uintptr_t(2) << 20), 0u);
    // The pad asked for, and the part of the block that made the heap grow.
    EXPECT_GE(pages.size, size_t(62) << 20);
    EXPECT_LE(pages.size, size_t(64 + 16) << 20);
    // The range lies below the heap's end, and the kernel holds it as advised ("hg").
    EXPECT_LE(pages.begin + pages.size, static_cast<char*>(sbrk(0)));
    EXPECT_NE(FlagsOfMappingAt(pages.begin).find(" hg"), std::string::npos) << FlagsOfMappingAt(pages.begin);
    EXPECT_NE(FlagsOfMappingAt(pages.begin + pages.size - 1).find(" hg"), std::string::npos);

    // A block of several megabytes now comes from the heap's top, which is the advised range (the
    // range starts at the first large page boundary, so the block may begin a little below it), not
    // from a mapping of its own.
    const size_t n = size_t(8) << 20;
    char* block = static_cast<char*>(std::malloc(n));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, n);
    EXPECT_GE(block + n, pages.begin + n / 2);
    EXPECT_LE(block + n, pages.begin + pages.size);
    std::free(block);

    // Once is enough: a second call changes nothing.
    EXPECT_EQ(PreferLargeHeapPages().size, 0u);
}
