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
    Block* b = new (memory) Block{{1}, static_cast<uint32_t>(count), {kMeasureEmpty}, 0, {0, 0}, {0, 0, 0, 0}};
    std::memcpy(static_cast<void*>(b->Items()), segments, count * sizeof(AIPathSegment));
    return b;
}

bool SegmentList::Recall(const MeasureKey& key, double value[4]) const
{
    if (!fBlock || fBlock->measureState.load(std::memory_order_acquire) != kMeasureKept) return false;
    const Block& b = *fBlock;
    if (!(MeasureKey{{b.measureNumbers[0], b.measureNumbers[1]}, b.measureFlags} == key)) return false;
    for (int i = 0; i < 4; ++i) value[i] = b.measure[i];
    return true;
}

void SegmentList::Remember(const MeasureKey& key, const double value[4]) const
{
    if (!fBlock) return;
    uint8_t expected = kMeasureEmpty;
    if (fBlock->measureState.load(std::memory_order_relaxed) != kMeasureEmpty ||
        !fBlock->measureState.compare_exchange_strong(expected, kMeasureWriting, std::memory_order_relaxed))
        return;
    Block& b = *fBlock;
    b.measureNumbers[0] = key.numbers[0];
    b.measureNumbers[1] = key.numbers[1];
    b.measureFlags = key.flags;
    for (int i = 0; i < 4; ++i) b.measure[i] = value[i];
    b.measureState.store(kMeasureKept, std::memory_order_release);
}

void SegmentList::Release(Block* b)
{
    if (b && b->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        b->~Block();
        ::operator delete(b);
    }
}

}  // namespace zvhost
