// Memory blocks handed to plug-ins: each carries its size, and the heap counts live blocks so
// that leaks show in tests.
#pragma once
#include <cstddef>

#include "ASTypes.h"

namespace zvhost {

ASErr AllocateHostBlock(size_t size, void** block);
ASErr FreeHostBlock(void* block);  // null is accepted
ASErr ReallocateHostBlock(void* block, size_t newSize, void** newBlock);
ASErr HostBlockSize(void* block, size_t* size);
long LiveHostBlocks();

}  // namespace zvhost
