/*
 * Stores entries in a growable host block, and allocates and frees host blocks, all through
 * sAIBlock. SetMemory and MyDisposePtr run in error frames of their own, so their failures come
 * back as codes. The two path construction callbacks open no frame: a failed allocation answers
 * null and a failed disposal is ignored.
 */
#include "core/Memory.h"

#include <cstring>

#include "core/ExceptionFrame.h"
#include "core/Suites.h"

ASErr SetMemory(const void* src, void** block, size_t len, ai::int32 index)
{
    return RunInErrorFrame([&] {
        if (!sAIBlock) Exception(kSuiteNotFoundErr);
        if (index < 0 || len == 0) Exception(kBadParameterErr);
        size_t size = 0;
        if (*block) Exception(sAIBlock->GetBlockSize(*block, &size));
        size_t needed = ((size_t)index + 1) * len;
        // An entry that would exactly fill the block also makes it grow. With 640-byte entries,
        // index 0 allocates 3200 bytes; index 4 needs 3200, so a block of that size grows to 6400.
        if (size <= needed) {
            // Five more entries; more only when a caller skips ahead, so the copy always fits.
            size_t newSize = size + 5 * len;
            while (newSize < needed) newSize += 5 * len;
            void* grown = nullptr;
            if (*block)
                Exception(sAIBlock->ReallocateBlock(*block, newSize, &grown));
            else
                Exception(sAIBlock->AllocateBlock(newSize, &grown));
            if (!grown) Exception(kOutOfMemoryErr);
            *block = grown;
        }
        std::memcpy(static_cast<char*>(*block) + (size_t)index * len, src, len);
    });
}

ASErr MyDisposePtr(void* block)
{
    return RunInErrorFrame([&] {
        if (!block) return;
        if (!sAIBlock) Exception(kSuiteNotFoundErr);
        Exception(sAIBlock->DisposeBlock(block));
    });
}

void* AllocateForPathConst(ai::int32 size)
{
    void* block = nullptr;
    if (!sAIBlock || size < 0 || sAIBlock->AllocateBlock((size_t)size, &block) != kNoErr) return nullptr;
    return block;
}

void DisposeForPathConst(void* block)
{
    if (block && sAIBlock) sAIBlock->DisposeBlock(block);
}
