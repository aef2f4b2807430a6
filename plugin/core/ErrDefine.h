// Error codes, the tables that turn codes and cautions into message tags, and the alerts that
// show them.
#pragma once
#include "ASTypes.h"

// The plug-in's own error codes.
enum : ASErr {
    kErrUserCanceled = 28673,  // silent: unwinds like any error but is never shown
    kErrUnknown = 28674,
    kErrFileNotFound = 28675,
    kErrLanguageFileNotFound = 28676,
    kErrImpossibleArt = 28677,
    kErrImpossibleArt2 = 28678,
    kErrImpossibleArt3 = 28679,
    kErrImpossibleArt4 = 28680,
    kErrNoData2 = 28681,
    kErrInternetConnect = 28682,
    kErrNotSpecialLayer = 28683,
    kErrNotGradientSpecialLayer = 28684,
    kErrMultipleArtboard = 28686,
    kErrTaperFrameOver = 28687,
    kErrInIsolation = 28688,
    kErrNotEnoughLayer = 28689,
    kErrHotFolderNotFound = 28690,
    kErrFillColorNotWhite = 28691,
    kErrStrokePaintExist = 28692,
    kErrHasEffectsArt = 28693,
    kErrAllSelectArtPrintOff = 28694,
    kErrAllSelectArtOpenPath = 28695,
    kErrOutputPath = 28696,  // the chosen output path is empty or does not fit the path buffers
    kErrOutputExists = 28697,  // an output file's name is taken (raised with the name as detail)
    kErrNoMenuGroup = FourCharCode(">MIT"),  // the host gave no menu group; no table row
};

// Every int is a CautionID (the type is fixed), so an id without a table row is a value the
// caution functions can be given and answer as documented below.
enum CautionID : int {
    CautionPathNotSelect = 0,
    CautionLayerNotSelect = 1,
    CautionTaperFrameRecomOver = 2,
    CautionContainPrintOffArt = 3,
    CautionContainOpenPathArt = 4,
};

struct ErrTblRow {
    ASErr code;
    const char* text;  // a message tag, or plain text
};
struct CautionMsgTblRow {
    CautionID id;
    const char* tag;
};
constexpr int kErrTblCount = 25;
constexpr int kCautionMsgTblCount = 5;
extern const ErrTblRow ErrTbl[kErrTblCount];
extern const CautionMsgTblRow CautionMsgTbl[kCautionMsgTblCount];

// Shows the error's translated text in an error alert; a code without a row is shown as the
// "<kErrorMsg>" text with the number filled in. The detail raised with the code, if any (a file
// name), follows the text on a line of its own.
void ErrorAlert(ASErr code);
// Raises `code` (called in an error frame) with a detail the alert for it shows: which file, say.
// The detail is kept until that code's alert, cut to 1023 bytes.
void RaiseWithDetail(ASErr code, const char* detail);
// kHostStoppedErr (ASTypes.h), which a host operation answers when it stopped and has told the
// user why, is like the silent cancel never shown.
// Whether a raised code ends a command silently: the plug-in's cancel or a stop the host reported.
bool IsSilentStop(ASErr code);
// What a tool's recovery code does with a raised code: shows it unless it is 0 or a silent stop.
void ErrorAlertUnlessSilent(ASErr code);
// Shows a caution in a message alert.
void Message(CautionID id);
// Shows a caution formatted with one number.
void Message2(CautionID id, float value);
// Asks a caution as a yes/no question: true for yes, and true without asking for an id that has
// no row.
bool YesNoMessage(CautionID id);
