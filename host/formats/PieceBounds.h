// The bounds of a long output walk measured a piece at a time on helper threads while the walk
// that finds where the pieces start is still going on: a piece is measured as soon as its start is
// known, so that little is left when that walk ends. The pieces' boxes are united in piece order,
// which gives the one walk's box (Result says when it does not, and what is done then).
#pragma once
#include <memory>
#include <mutex>

#include "formats/PaintWalk.h"

namespace zvhost {

// The boxes of consecutive parts of the output walk over a document (PaintDocument with
// printedOnly), united in walk order. A box grows only by strict comparisons, so each coordinate
// is the first extreme met in walk order, however the walk is cut: the union is the one walk's
// box, down to the sign of a zero. Not a number is the exception: it enters a box only as the
// first thing measured and then stays, so a part that starts with it differs from the one walk,
// in which it comes after what the parts before measured. When a part met one, Result measures
// the whole again in one walk.
class WalkOrderBounds {
public:
    void Add(const Box& part);
    Box Result(const Document& doc) const;

private:
    Box fUnited;
    bool fNotANumber = false;
};

class PieceBounds {
public:
    // Pieces of `pieceShapes` shapes of the output walk over `doc` (PaintDocument with
    // printedOnly), measured on up to `helpers` threads besides the caller's.
    PieceBounds(const Document& doc, size_t pieceShapes, unsigned helpers);
    // Waits for the helpers (pieces not yet measured are left).
    ~PieceBounds();
    PieceBounds(const PieceBounds&) = delete;
    PieceBounds& operator=(const PieceBounds&) = delete;

    // The next piece starts at `start` (null for the first): a place the walk was told of, which
    // stays where it is, unchanged, until Result returns. The walk must not be changing anything
    // a piece reads.
    void Add(const PaintPlace* start);

    // The bounds of the whole walk: the calling thread measures what the helpers have not taken
    // and unites the boxes in order (WalkOrderBounds).
    Box Result();

private:
    struct Shared;
    void Help();
    // Takes the next piece, measures it with the lock let go, and records its box.
    void MeasureNext(std::unique_lock<std::mutex>& held);
    const Document& fDoc;
    size_t fPieceShapes;
    std::unique_ptr<Shared> fShared;
};

}  // namespace zvhost
