// The braille dialog's output button: the save dialog, then each file of the mode prepared from
// the document, written, and reverted.
#include <cstdio>
#include <cstring>
#include <string>

#include "AIUndo.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Suites.h"
#include "ink/LayerFlags.h"
#include "ink/OutputFiles.h"
#include "tools/braille/Braille.h"

namespace braille {

namespace {

constexpr size_t kPathCapacity = 1024;

// The chosen path without its extension: cut at its last "." when that lies in the file name (a
// "." of a folder's name is kept). False on Cancel.
bool ShowSaveFileDialog(char* path, size_t capacity)
{
    if (!ink::PutFileDialog(Tag2Msg("<kFileOutMsg>"), ink::DocumentFileStem().c_str(), path, capacity)) return false;
    char* dot = std::strrchr(path, '.');
    char* slash = std::strrchr(path, '/');
    if (dot && (!slash || dot > slash)) *dot = '\0';
    return true;
}

void Revert(const ink::LayerFlags& flags)
{
    if (sAIUndo) sAIUndo->UndoChanges();
    // The revert does not cover the layers' flags (the clean-up unlocks and hides layers).
    flags.Restore();
}

}  // namespace

bool GetFullPathString(const char* stem, const char* stamp, char* colorPath, char* braillePath, size_t capacity)
{
    const int mode = ModeIndex(g->BrailleMode);
    char base[kPathCapacity];
    int n = std::snprintf(base, sizeof base, "%s_ZV_LAYER_02_%s", stem, stamp);
    if (n < 0 || (size_t)n >= sizeof base) return false;
    const bool colorFirst = g->BrailleCompositeOrder[mode] == 1;
    const int kind = g->BrailleMode == kHighSpeed && g->BrailleCompositeOrder[1] == 2 && g->BrailleWhite ? 51 : 50;
    const int level = g->BrailleLevel[mode];
    n = std::snprintf(colorPath, capacity, "%s_%02d_%02d.eps", base, colorFirst ? 1 : 2, 5);
    if (n < 0 || (size_t)n >= capacity) return false;
    n = std::snprintf(braillePath, capacity, "%s_%02d_%02d%02d%01d%01d%01d.eps", base, colorFirst ? 2 : 1, kind, level,
                      0, 1, level);
    return n >= 0 && (size_t)n < capacity;
}

void BrailleOKNotifyProc(ADMItemRef, ADMNotifierRef)
{
    ink::LayerFlags flags;
    ASErr err = RunInErrorFrame([&] {
        char path[kPathCapacity];
        if (!ShowSaveFileDialog(path, sizeof path)) Exception(kErrUserCanceled);
        flags.Save();
        ink::SelectEpsFormat();
        if (g->BrailleMode == kHighSpeed || g->BrailleMode == kStandard) {
            ai::int16 h = 0, m = 0, s = 0;
            ink::GetCurrentDateTime(&h, &m, &s);
            char stamp[24];
            std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", (int)h, (int)m, (int)s);
            char colorPath[kPathCapacity], braillePath[kPathCapacity];
            if (!GetFullPathString(path, stamp, colorPath, braillePath, kPathCapacity)) Exception(kErrOutputPath);
            // Time-stamped names belong to one output: one that is taken is not overwritten.
            ink::RefuseTakenOutputName(braillePath);
            ink::RefuseTakenOutputName(colorPath);
            PrepareBraillePrintData();
            ink::WriteEps(braillePath);
            Revert(flags);
            PrepareColorPrintData();
            ink::WriteEps(colorPath);
        } else {
            char file[kPathCapacity];
            const int n = std::snprintf(file, sizeof file, "%s.eps", path);
            if (n < 0 || (size_t)n >= sizeof file) Exception(kErrOutputPath);
            PrepareJISADAPrintData();
            ink::WriteEps(file);
        }
        Exception(PutPreferenceBraillParams());
    });
    ErrorAlertUnlessSilent(err);
    Revert(flags);
    flags.Release();
}

}  // namespace braille
