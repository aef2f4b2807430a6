// A path's anchor points, shared between the copies of a path. The output commands copy every
// path of a document into each ink layer and change only the copies' paint, so a copy shares the
// original's segments until one of them is given new ones: copying a path costs a reference, not
// its points. A list never changes once made; setting other segments makes a new list.
//
// The points live in one block behind a small header (a reference count and the length), so an
// unshared list costs what a vector would; the empty list holds no block.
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

private:
    struct Block {
        std::atomic<uint32_t> references;
        uint32_t count;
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
