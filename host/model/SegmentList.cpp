#include "model/SegmentList.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace zvhost {

SegmentList::Block* SegmentList::Make(const AIPathSegment* segments, size_t count)
{
    if (count == 0) return nullptr;
    if (count > UINT32_MAX) throw std::length_error("a path of more than 4,294,967,295 segments");
    void* memory = ::operator new(sizeof(Block) + count * sizeof(AIPathSegment));
    Block* b = new (memory) Block{{1}, static_cast<uint32_t>(count)};
    std::memcpy(static_cast<void*>(b->Items()), segments, count * sizeof(AIPathSegment));
    return b;
}

void SegmentList::Release(Block* b)
{
    if (b && b->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        b->~Block();
        ::operator delete(b);
    }
}

}  // namespace zvhost
