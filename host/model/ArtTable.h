// The art objects a document owns, in one flat open-addressing table of pointers.
//
// Every handle a plug-in passes in is checked against this table, often several times per suite
// call, so a look-up must be one probe into contiguous memory rather than a walk through a node
// list. A slot holds an owned object, nothing, or a tombstone left by a removal; the table grows
// (or is rebuilt without tombstones) before it is half full.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ArtObject;

namespace zvhost {

class ArtTable {
public:
    ArtTable() = default;
    ~ArtTable();
    ArtTable(const ArtTable&) = delete;
    ArtTable& operator=(const ArtTable&) = delete;

    // Takes ownership of `art` (not already in the table).
    ArtObject* Insert(std::unique_ptr<ArtObject> art);
    bool Contains(const ArtObject* art) const
    {
        if (!art) return false;
        if (art == fRecent[0] || art == fRecent[1]) return true;
        if (fSlots.empty() || fSlots[Find(art)] != art) return false;
        fRecent[1] = fRecent[0];
        fRecent[0] = art;
        return true;
    }
    // Asks for the memory a check of `art` will read, for a handle a plug-in is about to pass in.
    // Reads nothing itself: `art` may be any value.
    void Prefetch(const ArtObject* art) const
    {
        if (!fSlots.empty()) __builtin_prefetch(&fSlots[Hash(art, fSlots.size() - 1)]);
    }
    // Whether the table owns `art`, without changing which objects were found last.
    bool Holds(const ArtObject* art) const
    {
        if (!art) return false;
        if (art == fRecent[0] || art == fRecent[1]) return true;
        return !fSlots.empty() && fSlots[Find(art)] == art;
    }
    // Frees `art` when the table owns it; false otherwise.
    bool Erase(const ArtObject* art);
    size_t Size() const { return fCount; }

private:
    static ArtObject* Tombstone() { return reinterpret_cast<ArtObject*>(uintptr_t{1}); }
    // Objects are at least 16-byte aligned: the low bits carry nothing. The objects of one 4 KiB
    // page of memory get slots in one run of the table, in address order, and a multiplicative
    // hash of the page number spreads the runs over the table. The objects of a drawing lie in
    // memory in the order they were made, which is close to the order walks and plug-ins visit
    // them, so consecutive checks find their slots in the same few cache lines and memory pages
    // of the table rather than one line anywhere in it each.
    static size_t Hash(const ArtObject* art, size_t mask)
    {
        const uint64_t v = (uint64_t)(uintptr_t)art >> 4;
        return (size_t)(((v >> 8) * 0x9E3779B97F4A7C15ULL >> 17) + (v & 0xFF)) & mask;
    }
    // The slot holding `art`, or the empty slot where a search for it ends.
    size_t Find(const ArtObject* art) const;
    void Rebuild(size_t capacity);

    std::vector<ArtObject*> fSlots;  // a power of two in size, or empty
    // The last two objects found. A plug-in asks several things in a row about one object and
    // its parent, and a probe into a table of a large drawing's objects is a miss in the cache;
    // Erase forgets an object here before it is freed.
    mutable const ArtObject* fRecent[2] = {nullptr, nullptr};
    size_t fCount = 0;               // objects held
    size_t fTombstones = 0;
};

}  // namespace zvhost
