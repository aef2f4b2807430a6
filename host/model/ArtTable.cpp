#include "model/ArtTable.h"

#include "model/Art.h"

namespace zvhost {

ArtTable::~ArtTable()
{
    for (ArtObject* art : fSlots)
        if (art && art != Tombstone()) delete art;
}

size_t ArtTable::Find(const ArtObject* art) const
{
    const size_t mask = fSlots.size() - 1;
    size_t i = Hash(art, mask);
    while (fSlots[i] != art && fSlots[i]) i = (i + 1) & mask;
    return i;
}

void ArtTable::Rebuild(size_t capacity)
{
    std::vector<ArtObject*> old(capacity, nullptr);
    old.swap(fSlots);
    fTombstones = 0;
    for (ArtObject* art : old)
        if (art && art != Tombstone()) fSlots[Find(art)] = art;
}

ArtObject* ArtTable::Insert(std::unique_ptr<ArtObject> art)
{
    // At most half full, tombstones counted, so that a search always meets an empty slot soon.
    // Rebuilt at most 5/12 full: the next rebuild is still at least a twelfth of the table's
    // size in inserts away, and the table is half the size a quarter would give for many counts,
    // so more of its slots stay in the cache.
    if ((fCount + fTombstones + 1) * 2 > fSlots.size()) {
        size_t capacity = fSlots.empty() ? 64 : fSlots.size();
        while ((fCount + 1) * 12 > capacity * 5) capacity *= 2;
        Rebuild(capacity);
    }
    ArtObject* raw = art.release();
    // The first tombstone on the way to the empty slot can be reused.
    const size_t mask = fSlots.size() - 1;
    size_t i = Hash(raw, mask), reuse = fSlots.size();
    while (fSlots[i]) {
        if (fSlots[i] == Tombstone() && reuse == fSlots.size()) reuse = i;
        i = (i + 1) & mask;
    }
    if (reuse != fSlots.size()) {
        i = reuse;
        --fTombstones;
    }
    fSlots[i] = raw;
    ++fCount;
    return raw;
}

bool ArtTable::Erase(const ArtObject* art)
{
    if (!Contains(art)) return false;
    size_t i = Find(art);
    for (const ArtObject*& recent : fRecent)
        if (recent == art) recent = nullptr;
    delete fSlots[i];
    fSlots[i] = Tombstone();
    --fCount;
    ++fTombstones;
    return true;
}

}  // namespace zvhost
