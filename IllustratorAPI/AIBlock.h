// Sized memory blocks from the host.
#pragma once
#include "SPBasic.h"

#define kAIBlockSuite "AI Block Suite"
#define kAIBlockSuiteVersion 1004
struct AIBlockSuite {
    ASErr (*AllocateBlock)(size_t size, void** block);
    ASErr (*DisposeBlock)(void* block);
    // The resulting address comes back through `newBlock`, apart from the error code, so callers
    // carry on with that pointer, not `block`.
    ASErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
    ASErr (*GetBlockSize)(void* block, size_t* size);
};
