// Making a long output in pieces on several threads while it is written in order: each piece is
// made into its own buffer by whichever thread is free, and the calling thread hands the pieces
// to their destination strictly one after another, writing piece i while later ones are still
// being made. The result does not depend on which thread made what or when.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "base/HostError.h"

namespace zvhost {

// The cores this process may run on: the smaller of std::thread::hardware_concurrency() and the
// process's CPU affinity (a program started under taskset gets what it was given); at least 1.
unsigned AvailableCores();

// Makes pieces 0 .. count-1 with `make` (on up to `threads` threads, the calling thread among
// them) and hands each to `use` on the calling thread, in order. At most `window` made pieces wait
// to be used, which bounds the memory held. `make` is given an empty string to fill, often one
// that held an earlier piece (its memory is used again). The first failure in piece order, of `make` or of
// `use`, stops the work (pieces after it are not used) and is returned. `make` must be safe to
// call on several threads at once.
using PieceMaker = std::function<HostError(size_t piece, std::string& text)>;
using PieceUser = std::function<HostError(size_t piece, std::string& text)>;
HostError MakeInOrder(size_t count, unsigned threads, size_t window, const PieceMaker& make,
                      const PieceUser& use);

}  // namespace zvhost
