/*
 * Gives out zero-filled memory blocks, each behind a header with its size and a marker; callers
 * see only the address just past the header. Freeing, resizing and size queries step back to that
 * header and refuse the block if the marker does not match. A shared counter follows allocations
 * and frees, and resizing a live block leaves it unchanged.
 */
#include "suites/BlockHeap.h"

#include <cstdlib>
#include <cstring>

namespace zvhost {

namespace {
const ai::uint32 kBlockMagic = 0x5A56424B;  // "ZVBK"
// The alignment makes the header's size a multiple of 16, so the block after it stays as aligned
// as the header.
struct alignas(16) BlockHeader {
    size_t size;
    ai::uint32 magic;
};
long gLiveBlocks = 0;

BlockHeader* HeaderOf(void* block)
{
    if (!block) return nullptr;
    auto* h = reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - sizeof(BlockHeader));
    return h->magic == kBlockMagic ? h : nullptr;
}
}  // namespace

ASErr AllocateHostBlock(size_t size, void** block)
{
    if (!block) return kBadParameterErr;
    *block = nullptr;
    auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (!h) return kOutOfMemoryErr;
    h->size = size;
    h->magic = kBlockMagic;
    *block = h + 1;
    ++gLiveBlocks;
    return kNoErr;
}

ASErr FreeHostBlock(void* block)
{
    if (!block) return kNoErr;
    BlockHeader* h = HeaderOf(block);
    if (!h) return kBadParameterErr;
    h->magic = 0;
    std::free(h);
    --gLiveBlocks;
    return kNoErr;
}

ASErr ReallocateHostBlock(void* block, size_t newSize, void** newBlock)
{
    if (!newBlock) return kBadParameterErr;
    if (!block) return AllocateHostBlock(newSize, newBlock);
    BlockHeader* h = HeaderOf(block);
    if (!h) return kBadParameterErr;
    size_t old = h->size;
    auto* n = static_cast<BlockHeader*>(std::realloc(h, sizeof(BlockHeader) + newSize));
    // A failed realloc leaves the old block valid and still owned by the caller.
    if (!n) return kOutOfMemoryErr;
    // Only growth needs clearing: from 10 to 25 bytes, bytes 10 to 24 are zeroed.
    if (newSize > old) std::memset(reinterpret_cast<char*>(n + 1) + old, 0, newSize - old);
    n->size = newSize;
    *newBlock = n + 1;
    return kNoErr;
}

ASErr HostBlockSize(void* block, size_t* size)
{
    BlockHeader* h = HeaderOf(block);
    if (!h || !size) return kBadParameterErr;
    *size = h->size;
    return kNoErr;
}

long LiveHostBlocks() { return gLiveBlocks; }

}  // namespace zvhost
