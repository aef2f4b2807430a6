/*
 * Makes, shares and frees the counted block behind a path's segments; Remember publishes at most
 * one measure per block, which Recall hands back only for an equal key.
 */
#include "model/SegmentList.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace zvhost {

SegmentList::Block* SegmentList::Make(const AIPathSegment* segments, size_t count)
{
    if (count == 0) return nullptr;
    if (count > UINT32_MAX) throw std::length_error("a path of more than 4,294,967,295 segments");
    // Header and segments share one raw allocation, so Release ends the header by hand and frees
    // with the matching ::operator delete. The count starts at 1: the caller holds that reference
    // without calling Retain.
    void* memory = ::operator new(sizeof(Block) + count * sizeof(AIPathSegment));
    Block* b = new (memory) Block{{1}, static_cast<uint32_t>(count), {nullptr}};
    std::memcpy(static_cast<void*>(b->Items()), segments, count * sizeof(AIPathSegment));
    return b;
}

bool SegmentList::Recall(const MeasureKey& key, double value[4]) const
{
    const Measure* m = fBlock ? fBlock->measure.load(std::memory_order_acquire) : nullptr;
    if (!m || !(m->key == key)) return false;
    for (int i = 0; i < 4; ++i) value[i] = m->value[i];
    return true;
}

void SegmentList::Remember(const MeasureKey& key, const double value[4]) const
{
    if (!fBlock || fBlock->measure.load(std::memory_order_relaxed)) return;
    Measure* m = new Measure{key, {value[0], value[1], value[2], value[3]}};
    Measure* expected = nullptr;
    if (!fBlock->measure.compare_exchange_strong(expected, m, std::memory_order_release, std::memory_order_relaxed))
        delete m;
}

void SegmentList::Release(Block* b)
{
    // fetch_sub returns the count before the decrement, so 1 means the last reference just went.
    if (b && b->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete b->measure.load(std::memory_order_relaxed);
        b->~Block();
        ::operator delete(b);
    }
}

}  // namespace zvhost
