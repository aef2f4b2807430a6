// A path's anchor points, shared between the copies of a path. The output commands copy every
// path of a document into each ink layer and change only the copies' paint, so a copy shares the
// original's segments until one of them is given new ones: copying a path costs a reference, not
// its points. A list never changes once made; setting other segments makes a new list.
//
// The points live in one block behind a small header (a reference count, the length and where a
// remembered measure is), so an unshared list costs about what a vector would; the empty list
// holds no block.
//
// The remembered measure: the output commands measure every path of a document again and again
// (before each ink layer, and the copies in each layer share their original's list), and the
// answer depends only on the segments and a few numbers of how they are drawn. The list keeps the
// first answer it is given with the key it was given for. A list never changes, so the answer
// needs no invalidation and dies with the list: no stale entry can outlive it, as one in a table
// keyed by the list's address could when the memory is reused.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "AIPath.h"

namespace zvhost {

class SegmentList {
public:
    using value_type = AIPathSegment;
    using const_iterator = const AIPathSegment*;

    SegmentList() = default;
    SegmentList(const std::vector<AIPathSegment>& segments) : fBlock(Make(segments.data(), segments.size())) {}
    SegmentList(const AIPathSegment* segments, size_t count) : fBlock(Make(segments, count)) {}
    SegmentList(const SegmentList& other) : fBlock(other.fBlock) { Retain(fBlock); }
    SegmentList(SegmentList&& other) noexcept : fBlock(other.fBlock) { other.fBlock = nullptr; }
    SegmentList& operator=(const SegmentList& other)
    {
        Retain(other.fBlock);
        Release(fBlock);
        fBlock = other.fBlock;
        return *this;
    }
    SegmentList& operator=(SegmentList&& other) noexcept
    {
        if (this != &other) {
            Release(fBlock);
            fBlock = other.fBlock;
            other.fBlock = nullptr;
        }
        return *this;
    }
    SegmentList& operator=(const std::vector<AIPathSegment>& segments) { return *this = SegmentList(segments); }
    ~SegmentList() { Release(fBlock); }

    size_t size() const { return fBlock ? fBlock->count : 0; }
    bool empty() const { return size() == 0; }
    const AIPathSegment* data() const { return fBlock ? fBlock->Items() : nullptr; }
    const AIPathSegment* begin() const { return data(); }
    const AIPathSegment* end() const { return data() + size(); }
    std::reverse_iterator<const AIPathSegment*> rbegin() const { return std::reverse_iterator<const AIPathSegment*>(end()); }
    std::reverse_iterator<const AIPathSegment*> rend() const { return std::reverse_iterator<const AIPathSegment*>(begin()); }
    const AIPathSegment& operator[](size_t i) const { return fBlock->Items()[i]; }
    const AIPathSegment& front() const { return fBlock->Items()[0]; }
    const AIPathSegment& back() const { return fBlock->Items()[fBlock->count - 1]; }
    // A copy to change; give it back by assignment.
    std::vector<AIPathSegment> ToVector() const { return std::vector<AIPathSegment>(begin(), end()); }
    // Whether both lists are the same block (a copy that was never given other segments).
    bool SharesWith(const SegmentList& other) const { return fBlock && fBlock == other.fBlock; }

    // What a remembered measure depends on besides the segments: two numbers (as their bits, so
    // that every value, not-a-number included, has one key) and some flags.
    struct MeasureKey {
        uint64_t numbers[2] = {0, 0};
        uint16_t flags = 0;
        bool operator==(const MeasureKey& o) const
        {
            return numbers[0] == o.numbers[0] && numbers[1] == o.numbers[1] && flags == o.flags;
        }
    };
    // The four numbers remembered for `key`, if any. The empty list remembers nothing.
    bool Recall(const MeasureKey& key, double value[4]) const;
    // Keeps `value` for `key` unless the list already keeps a measure (the first one stays).
    //
    // Safe from any number of threads at once: the measure is made and filled in first, and then
    // published with a compare-exchange (release) of the block's pointer to it, which only the
    // first one made wins (a later one is freed unseen); Recall reads a measure only through that
    // pointer loaded with acquire. A published measure is never changed, so a reader never sees
    // half of one. (Measuring is done on the thread that owns the document today, but a writer's
    // worker threads read the same documents, and a list is shared by every copy of a path, so
    // the measure does not rely on that.)
    void Remember(const MeasureKey& key, const double value[4]) const;
    // Ask for the header, and once it has come for the remembered measure it points to, to be
    // brought into the cache: hints (PrefetchMeasure reads the header).
    [[gnu::always_inline]] void PrefetchHeader() const
    {
        if (fBlock) __builtin_prefetch(fBlock);
    }
    [[gnu::always_inline]] void PrefetchMeasure() const
    {
        if (!fBlock) return;
        if (const Measure* m = fBlock->measure.load(std::memory_order_relaxed)) __builtin_prefetch(m);
    }

private:
    struct Measure {
        MeasureKey key;
        double value[4];
    };
    struct Block {
        std::atomic<uint32_t> references;
        uint32_t count;
        // Made when a measure is first remembered, apart from the block: the walks that read
        // every path's segments (the writers') stream through no more memory for it. Kept inside
        // the block, the measure made the EPS writer's walks over a large drawing several per
        // cent slower, though they never read it.
        std::atomic<Measure*> measure;
        // The segments follow the header (AIPathSegment is plain data, aligned as its doubles).
        AIPathSegment* Items() { return reinterpret_cast<AIPathSegment*>(this + 1); }
        const AIPathSegment* Items() const { return reinterpret_cast<const AIPathSegment*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(AIPathSegment) == 0, "segments follow the header aligned");

    static Block* Make(const AIPathSegment* segments, size_t count);
    static void Retain(Block* b)
    {
        if (b) b->references.fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(Block* b);

    Block* fBlock = nullptr;
};

}  // namespace zvhost
