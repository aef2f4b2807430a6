// Memory for the art objects a reader makes: carved in the order they are made from large blocks.
//
// A drawing's objects are made one after another by an import and then walked again and again in
// tree order (art sets, print bounds, the layer builder, the writers). From malloc each object
// lands wherever a freed block of its size happens to be, and an import frees many temporaries of
// similar sizes, so consecutive objects of the tree lie far apart and a walk waits on memory for
// every object it reaches. Carved in order, the objects of an import lie next to one another in
// the order they were made (the tree's order backwards, as the importers place each new object in
// front), which the processor's prefetcher follows.
//
// Only objects made while an OrderedArtScope is open on the thread (a document being read) come
// from the blocks. The copies a command makes and reverts come from the heap, where they reuse
// the memory the reader's own temporaries left free: taken from the blocks, they would add their
// size to the peak. A block cell freed is kept for the next object read of its size; blocks are
// not given back while the process runs. A copy's heap memory freed is kept likewise (up to a
// bound) for the next copy of its size: a revert frees a command's copies together and the next
// command (the next ink of a layered output) makes as many again, which then takes neither a
// trip through malloc nor fresh pages from the system.
//
// Under AddressSanitizer every object comes from the heap, so that a freed object that is still
// followed is reported.
#pragma once
#include <cstddef>

namespace zvhost {

// Memory for an object of `size` bytes; throws std::bad_alloc when there is none.
void* AllocateArtMemory(size_t size);
// Gives back what AllocateArtMemory(size) returned.
void FreeArtMemory(void* memory, size_t size) noexcept;
// Gives the heap memory that freed copies left for the next copies back to the heap (when a
// document closes: what a large drawing's copies kept is not held while others are edited).
void ReleaseKeptArtMemory() noexcept;
// False in a build where every object comes from the heap (under AddressSanitizer).
bool ArtMemoryCarvesInOrder();

// While one is open on a thread, the art objects it makes are carved in order.
class OrderedArtScope {
public:
    OrderedArtScope();
    ~OrderedArtScope();
    OrderedArtScope(const OrderedArtScope&) = delete;
    OrderedArtScope& operator=(const OrderedArtScope&) = delete;
};

}  // namespace zvhost
