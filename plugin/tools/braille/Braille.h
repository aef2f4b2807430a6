// Braille print data for raised dots. High speed (mode 1) and standard (mode 2) write two EPS files
// printed on top of each other: a braille file in which only copies of the selected art show,
// filled with the mode's braille spot colour, and a colour file of everything printable in its own
// colours; their names carry the composite order and the level. Compliant (mode 3) writes one file,
// the whole document with the selected art stroked in the JIS or ADA braille colour. The document
// is reverted after each file.
#pragma once
#include <cstddef>

#include "ADMDialog.h"
#include "ADMItem.h"
#include "AIArtSet.h"
#include "AILayer.h"
#include "AIPathStyle.h"

namespace braille {

enum Mode : ai::int32 { kHighSpeed = 1, kStandard = 2, kCompliant = 3 };

// The settings of a mode are kept in two-element fields of the plug-in's record: [0] standard,
// [1] high speed.
inline int ModeIndex(ai::int32 mode) { return mode == kHighSpeed ? 1 : 0; }

// ---- the command and its dialog

// The menu command: the checks, then the dialog (whose output button writes the files).
void BrailleMain();
// No document, isolation mode, nothing selected, selected art only on non-printing layers or only
// open paths: each refused (some after a question). 0 to go on.
ASErr CheckPreconditions();
// The dialog; answers the item that closed it (1 output, 2 Cancel).
ai::int32 ShowBrailleDialog();
// Writes the six braille settings after a successful output; the first failure is raised.
ASErr PutPreferenceBraillParams();

// ---- the output

// The dialog's output button: asks for the path and writes the files of the mode.
void BrailleOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The two file names of modes 1 and 2 for the chosen path cut at its last "." (`stem`), at the
// given time stamp ("HHMMSS"). False when a name does not fit its buffer.
bool GetFullPathString(const char* stem, const char* stamp, char* colorPath, char* braillePath, size_t capacity);

// ---- preparing the document (each raised in the caller's frame)

// The clean-up every file starts from: layers unlocked and art unlocked, layers that are hidden or
// not printed deleted, hidden art deleted, open paths (outside clipping groups) deleted, empty
// layers deleted.
void CleanUpDocument();
void PrepareBraillePrintData();
void PrepareColorPrintData();
void PrepareJISADAPrintData();

// The braille colours' styles, from the host's current path style; each colour is made in the
// document, or brought back to its definition.
ASErr GetStyleHstBrailleClear(AIPathStyle* style);
ASErr GetStyleHstBrailleColor(AIPathStyle* style);
ASErr GetStyleHstBrailleJIS(AIPathStyle* style);
ASErr GetStyleHstBrailleADA(AIPathStyle* style);
// Gives every art of the set the style; the first failure is returned.
ASErr SetSpotColor(AIArtSet set, size_t count, const AIPathStyle& style);

}  // namespace braille
