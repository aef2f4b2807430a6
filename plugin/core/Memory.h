// Host memory helpers: a growable array of fixed-size entries in one host block, freeing, and
// the allocation callbacks handed to the path construction suite.
#pragma once
#include <cstddef>

#include "ASTypes.h"

// Copies `len` bytes from src into entry `index` of the block *block (entries of `len` bytes).
// The block is allocated, or grown, five entries at a time when the entry does not fit.
ASErr SetMemory(const void* src, void** block, size_t len, ai::int32 index);
// Frees a host block; null is accepted.
ASErr MyDisposePtr(void* block);
void* AllocateForPathConst(ai::int32 size);
void DisposeForPathConst(void* block);
