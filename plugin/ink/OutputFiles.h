// Choosing and naming the files an output command writes: the host's save dialog starting at the
// remembered output location, the time stamp in file names, and the stem a file name is built on.
#pragma once
#include <cstddef>
#include <string>

#include "ASTypes.h"
#include "art/PrintBounds.h"

namespace ink {

// How the outputs measure the document for the rectangle every file of a job shares: a locked
// object counts (it is unlocked, and the revert locks it again); a hidden object itself is passed
// over.
inline const art::PrintBoundsOptions kMeasureForOutput{art::HiddenArt::kPassedOver, true};

// The document's file name without its extension ("Untitled" for one never saved).
std::string DocumentFileStem();
// Makes the host's EPS format the document's format, without options, when the host has it.
void SelectEpsFormat();
// Writes the document as EPS to `path`; a failure is raised.
void WriteEps(const char* path);

// The host's save dialog starting at the location remembered under "ZVEpsFilePath"; on OK the
// full path goes to `out` (capacity bytes), exactly as chosen, and is remembered. False on Cancel.
// An empty path or one that does not fit `out` raises kErrOutputPath (called in an error frame).
bool PutFileDialog(const char* title, const char* defaultName, char* out, size_t capacity);
// Refuses a name that is already taken: a time-stamped output file name must not replace a file
// of another output. Raises kErrOutputExists with the name (called in an error frame).
void RefuseTakenOutputName(const char* path);
// The local time of day.
void GetCurrentDateTime(ai::int16* hour, ai::int16* minute, ai::int16* second);
// The path without its extension: a "." among the last five characters (never the first
// character) ends the stem.
void RemovePathExtension(char* path);

}  // namespace ink
