#include "model/ArtMemory.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_ART_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ART_FROM_HEAP 1
#endif
#endif

namespace zvhost {

namespace {
thread_local int tOrderedScopes = 0;
}  // namespace

bool ArtMemoryCarvesInOrder()
{
#ifdef ZV_ART_FROM_HEAP
    return false;
#else
    return true;
#endif
}

OrderedArtScope::OrderedArtScope() { ++tOrderedScopes; }
OrderedArtScope::~OrderedArtScope() { --tOrderedScopes; }

#ifdef ZV_ART_FROM_HEAP

void* AllocateArtMemory(size_t size) { return ::operator new(size); }
void FreeArtMemory(void* memory, size_t) noexcept { ::operator delete(memory); }
void ReleaseKeptArtMemory() noexcept {}

#else

namespace {

constexpr size_t kGrain = 16;             // alignment and size step (malloc's own alignment)
constexpr size_t kLargest = 1024;         // larger objects (none today) come from the heap
constexpr size_t kBlockSize = 256 * 1024;  // below malloc's mmap threshold: blocks come from the heap
constexpr size_t kClasses = kLargest / kGrain;
// The most heap memory freed objects keep for the next objects of their sizes. A command's copies
// are freed together by a revert and made again by the next command (the layered output's next
// ink): kept, they are made without asking the heap and in memory that is resident already.
constexpr size_t kHeapKept = 64 * 1024 * 1024;

struct FreeCell {
    FreeCell* next;
};

// Objects are made and freed on the main thread; a reader may run on another thread in tests.
// The lock is taken once per object from or back to the blocks, uncontended.
class Blocks {
public:
    void* Allocate(size_t size)
    {
        const size_t cls = (size + kGrain - 1) / kGrain;
        Guard guard(fLock);
        if (FreeCell* cell = fFree[cls]) {
            fFree[cls] = cell->next;
            return cell;
        }
        const size_t bytes = cls * kGrain;
        if ((size_t)(fEnd - fNext) < bytes) {
            fStarts.reserve(fStarts.size() + 1);  // before the block: a failure leaks nothing
            char* block = static_cast<char*>(::operator new(kBlockSize));
            fStarts.insert(std::upper_bound(fStarts.begin(), fStarts.end(), block), block);
            fNext = block;
            fEnd = block + kBlockSize;
        }
        void* memory = fNext;
        fNext += bytes;
        return memory;
    }

    // Memory for an object made outside a reader: a cell of its size that a freed object made
    // outside a reader left, else from the heap.
    void* AllocateFromHeap(size_t size)
    {
        const size_t cls = (size + kGrain - 1) / kGrain;
        {
            Guard guard(fLock);
            if (FreeCell* cell = fHeapFree[cls]) {
                fHeapFree[cls] = cell->next;
                fHeapFreeBytes -= cls * kGrain;
                return cell;
            }
        }
        return ::operator new(cls * kGrain);
    }

    // Takes `memory` back: a cell of a block for the next object of its size; memory from the
    // heap (AllocateFromHeap) kept for the next object of its size too, up to kHeapKept bytes in
    // all. False when the heap should have it back.
    bool Free(void* memory, size_t size) noexcept
    {
        const size_t cls = (size + kGrain - 1) / kGrain;
        auto* cell = static_cast<FreeCell*>(memory);
        Guard guard(fLock);
        char* p = static_cast<char*>(memory);
        auto after = std::upper_bound(fStarts.begin(), fStarts.end(), p);
        if (after == fStarts.begin() || p >= *(after - 1) + kBlockSize) {
            if (fHeapFreeBytes + cls * kGrain > kHeapKept) return false;
            fHeapFreeBytes += cls * kGrain;
            cell->next = fHeapFree[cls];
            fHeapFree[cls] = cell;
            return true;
        }
        cell->next = fFree[cls];
        fFree[cls] = cell;
        return true;
    }

    // Gives the heap memory kept for the next copies back to the heap.
    void ReleaseKept() noexcept
    {
        FreeCell* lists[kClasses + 1];
        {
            Guard guard(fLock);
            std::copy(std::begin(fHeapFree), std::end(fHeapFree), lists);
            std::fill(std::begin(fHeapFree), std::end(fHeapFree), nullptr);
            fHeapFreeBytes = 0;
        }
        for (FreeCell* cell : lists)
            while (cell) {
                FreeCell* next = cell->next;
                ::operator delete(cell);
                cell = next;
            }
    }

private:
    class Guard {
    public:
        explicit Guard(std::atomic_flag& lock) : fLock(lock)
        {
            while (fLock.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Guard() { fLock.clear(std::memory_order_release); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::atomic_flag& fLock;
    };

    std::atomic_flag fLock = ATOMIC_FLAG_INIT;
    std::vector<char*> fStarts;  // every block, by address
    char* fNext = nullptr;
    char* fEnd = nullptr;
    FreeCell* fFree[kClasses + 1] = {};       // cells of the blocks
    FreeCell* fHeapFree[kClasses + 1] = {};   // heap memory of objects made outside a reader
    size_t fHeapFreeBytes = 0;
};

// Never destroyed: objects freed by static destructors at exit still find their blocks.
Blocks& TheBlocks()
{
    static Blocks* blocks = new Blocks;
    return *blocks;
}

}  // namespace

void* AllocateArtMemory(size_t size)
{
    if (size == 0 || size > kLargest) return ::operator new(size);
    if (tOrderedScopes == 0) return TheBlocks().AllocateFromHeap(size);
    return TheBlocks().Allocate(size);
}

void FreeArtMemory(void* memory, size_t size) noexcept
{
    if (!memory) return;
    if (size == 0 || size > kLargest || !TheBlocks().Free(memory, size)) ::operator delete(memory);
}

void ReleaseKeptArtMemory() noexcept { TheBlocks().ReleaseKept(); }

#endif

}  // namespace zvhost
