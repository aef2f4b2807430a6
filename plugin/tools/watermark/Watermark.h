// Watermark print jobs. The bottom-most visible layer holds the design in colour; every other
// visible layer holds watermark shapes filled with white. The command checks that layout, shows a
// dialog with a rendered preview of the result, and on output writes three PDF jobs into the RIP's
// hot folder: a clear job and a white job made from the watermark shapes, and a colour job of the
// design. Afterwards the document is as it was before the command.
//
// Files: Watermark.cpp (the command, its checks, restoring the document), WatermarkDialog.cpp
// (the dialog: init, notify and draw procedures), WatermarkPreview.cpp (the two preview
// rasters), WatermarkOutput.cpp (the output button: job layers, the PDF jobs, the hot folder
// history), WatermarkShare.cpp (the hot folder's server share and the preview folder).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ADMDialog.h"
#include "ADMDrawer.h"
#include "ADMItem.h"
#include "ADMNotifier.h"
#include "AIArt.h"
#include "AIArtSet.h"
#include "AILayer.h"
#include "core/platform/NetworkShare.h"

namespace watermark {

// ---- state of one run of the command (shared by the dialog and the output button)

// One visible layer that holds art, bottom-most first.
struct LayerParams {
    AILayerHandle layer;
    char title[100];    // cut to fit
    double opacity;     // the layer group's opacity
    bool isColorLayer;  // the first record only
    bool isWatermarkLayer;
};

struct RunState {
    AILayerHandle colorLayer = nullptr;
    AIArtSet colorArtSet = nullptr;      // all visible art of colorLayer, its group included
    AIArtSet watermarkArtSet = nullptr;  // all visible art of the other visible layers
    AILayerHandle previewLayer = nullptr;  // "ZV_WorkLayer…", holds the two preview rasters
    AILayerHandle whiteLayer = nullptr;
    AILayerHandle clearLayer = nullptr;
    LayerParams* layerParams = nullptr;  // host memory (SetMemory), layerCount records
    ai::int32 layerCount = 0;
};
// The one run in progress; reset at the start of every run.
RunState& State();

// ---- the command (Watermark.cpp)

void WatermarkToolMain();
ASErr GetColorWatermarkArtSet();
ASErr UnlockDocument();
ASErr HasEffectsArt(AIArtSet set);
ASErr IsTextPathFilledWhite(AIArtSet textSet);
ASErr IsFilledWithWhite(AIArtSet set);

// ---- the dialog (WatermarkDialog.cpp)

ASErr WatermarkDlgInitProc(ADMDialogRef dialog);
void WatermarkArtViewNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void WatermarkFolderPathEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void WatermarkBrowseNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void WatermarkLightCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void WatermarkArtViewDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void WatermarkArtViewFrameDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void WatermarkSettingFrameDrawProc(ADMItemRef item, ADMDrawerRef drawer);
// The host's folder chooser; true with `outPath` (UTF-8, at most `capacity` bytes with its zero)
// when a folder was chosen.
bool GetDirectoryDialog(ADMDialogRef dialog, const char* title, const char* initialPath, char* outPath,
                        size_t capacity);

// ---- the preview (WatermarkPreview.cpp)

ASErr InitializeLayerParams();
ASErr CreatePreviewRasterArtHandle();
ASErr CopyWatermarkArt(AILayerHandle layer);
ASErr DisposeInvisibleArtInLayer(AILayerHandle layer);
ASErr ConvertGray2Color(AIArtHandle root, ai::int16 colorKind);
ASErr InvertFillStyleColorsWhite2Black(AIArtSet set, bool toBlack);
ASErr ConvertGradTaggedArtGray2CMYK(AIArtHandle root);
// Selects every visible art under `root`.
ASErr SetDeepSelected(AIArtHandle root);
// Deselects the art of every layer.
ASErr DeselectAllLayer();

// ---- the output (WatermarkOutput.cpp)

void WatermarkOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// True when a file can be created in the folder `path`. Probes by creating and removing a new
// folder of a unique, hidden name; never opens or removes anything else.
bool IsAvailablePath(const char* path);
// The output names' common beginning: hot folder, "/" unless it ends with one, the document's
// file name without extension, "_ZV_LAYER_03_", the time as HHMMSS and "_". False when it does not
// fit `capacity` bytes.
bool GetOutputFilePath(const char* hotFolder, const char* documentStem, int hour, int minute, int second,
                       char* prefix, size_t capacity);
// The file name of job k (1 clear, 2 white, 3 colour) for the prefix; false when it does not fit.
bool JobFileName(const char* prefix, int k, bool mirror, char* name, size_t capacity);
ASErr CreateWhiteJobLayer();
ASErr CreateClearJobLayer();
ASErr OutputPDF(const char* prefix);
// Puts the hot folder first in the history of ten; true when the history changed (and was written).
bool UpdateHotFolderHistory();
// Duplicates every object of the set that art::IsNeedsArt accepts straight into the group of the
// clear job layer, at the bottom, so the copies keep their stacking.
ASErr CopyObjectInGroup(AIArtSet set);

// ---- the share (WatermarkShare.cpp)

// Sets the preview folder (the RIP's common share of the hot folder's server, + "/ZV7/MultiPrint"),
// mounting the share when needed; empty when the hot folder is not on a server share or the share
// cannot be mounted. Failures are silent: the output goes on without a preview folder.
void GetPreviewFolderPath();
// Whether the path `text` is the folder `pattern` or lies below it, compared by whole path
// components ("/mnt/hot2" does not lie below "/mnt/hot"); trailing "/" are not significant.
bool IsStringContain(const std::string& text, const std::string& pattern);
// The source ("//user@server/share") of the mounted share that holds `path`: the one whose mount
// point is the path or the nearest folder above it. False when no mounted share holds it.
bool GetMountedUserName(const std::vector<platform::MountedShare>& shares, const std::string& path,
                        std::string* source);
// The mount point of the share `source` when it is among `shares` (the same port; user, server
// and share names compared without regard to case); false and empty otherwise.
bool GetMountedMountPoint(const std::vector<platform::MountedShare>& shares, const std::string& source,
                          std::string* mountPoint);
// The RIP's common share beside the share `source` on the same server, as the same user:
// "//user@server/HestralCmn". False when `source` is not a share source.
bool GetRipShareSource(const std::string& source, std::string* ripShare);

}  // namespace watermark
