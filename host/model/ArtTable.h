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
    // Frees `art` when the table owns it; false otherwise.
    bool Erase(const ArtObject* art);
    size_t Size() const { return fCount; }

private:
    static ArtObject* Tombstone() { return reinterpret_cast<ArtObject*>(uintptr_t{1}); }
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
