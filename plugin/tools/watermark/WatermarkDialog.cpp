// The watermark dialog: the rendered preview (normal or light), the hot folder with its history of
// the last ten folders, the mirror option, and the output button.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ADMDialog.h"
#include "ADMDrawer.h"
#include "ADMEntry.h"
#include "ADMImage.h"
#include "ADMItem.h"
#include "ADMList.h"
#include "ADMNotifier.h"
#include "AIArt.h"
#include "AIDrawArt.h"
#include "AIFilePath.h"
#include "AIRealMath.h"
#include "AIUser.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/TabStrip.h"
#include "tools/watermark/Watermark.h"

namespace watermark {

namespace {

// Runs the watermark dialog through callbacks that share their state in the global `g`.
// Initialisation builds the window and the preview rasters, fills the folder list and then
// attaches the draw and notify handlers. Handlers pass work on by sending change notifications:
// the light box notifies the preview, which redraws, and the browse button notifies the folder
// field, which stores its text. Drawing goes through a temporary image, so the rasters are scaled
// to the item's current size at each repaint.
enum Item : ADMInt32 {
    kOutput = 1,
    kCancel = 2,
    kPreviewTab = 20,
    kPreview = 24,
    kSettingTab = 25,
    kHotFolder = 30,
    kBrowse = 31,
    kMirror = 33,
    kLight = 35,
};
constexpr ai::int32 kHistoryCount = 10;
constexpr ASErr kStopErr = 1398034256;  // 'STOP'

ADMItemRef Item(ADMDialogRef dialog, ADMInt32 id) { return sADMDialog->GetItem(dialog, id); }

// The item's text, cut to the capacity of `out` (1024 bytes for a folder).
void ReadText(ADMItemRef item, char* out, size_t capacity)
{
    // One byte less than the buffer is offered, so the last byte is free for the terminator
    // written next.
    sADMItem->GetText(item, out, static_cast<ADMInt32>(capacity - 1));
    out[capacity - 1] = '\0';
}

// Draws the chosen preview raster into `image` (width × height pixels), centred and scaled to fit
// with a margin of 5 pixels.
void DrawRaster(ADMImageRef image, ai::int32 width, ai::int32 height)
{
    // Bounds come from the normal raster even when the light one is shown, so switching between
    // them neither moves nor rescales the picture. Nothing is drawn unless both the normal and the
    // chosen raster exist.
    auto* normal = static_cast<AIArtHandle>(g->WatermarkPreviewArt[0]);
    auto* shown = static_cast<AIArtHandle>(g->WatermarkPreviewArt[g->WatermarkLight ? 1 : 0]);
    if (!normal || !shown) return;
    AIRealRect bounds{};
    Exception(sAIArt->GetArtBounds(normal, &bounds));
    const AIReal aw = bounds.right - bounds.left, ah = bounds.top - bounds.bottom;
    if (aw <= 0 || ah <= 0) return;
    // The tighter direction decides. Art of 100 × 50 in a 210 × 110 image gives min(200/100,
    // 100/50) = 2.
    const AIReal scale = std::min((width - 10) / aw, (height - 10) / ah);
    // An image 10 pixels or less in either direction leaves no room inside the margins, and the
    // divisions below need a positive scale.
    if (scale <= 0) return;
    AIRealMatrix matrix{};
    // The offset is in units before scaling, hence the division by the scale. In the same example
    // x is 210/2/2 - 50 = 2.5, which the scale of 2 turns into the 5 pixel margin.
    sAIRealMath->AIRealMatrixSetTranslate(&matrix, (width / scale) / 2 - static_cast<float>(aw / 2),
                                          (height / scale) / 2 - static_cast<float>(ah / 2));
    sAIRealMath->AIRealMatrixConcatScale(&matrix, scale, scale);

    AIOffscreenPortHandle port = nullptr;
    Exception(sAIDrawArt->NewOffscreen(width, height, &port));
    // A frame of its own catches a failure here, so the offscreen port is disposed of before the
    // error is raised again for the caller.
    ASErr err = RunInErrorFrame([&] {
        AIDrawArtData data;
        data.origin = {bounds.left, bounds.top};
        data.matrix = matrix;
        data.art = shown;
        data.eraseDestClipRect = true;
        data.greekThreshold = 10;
        data.port = port;
        const AIColorConvertOptions options;
        Exception(sAIDrawArt->BeginDrawArt(&data, options, 1));
        Exception(sAIDrawArt->DrawArt(&data, options));
        Exception(sAIDrawArt->EndDrawArt(&data, options));
        const unsigned char* pixels = nullptr;
        ai::int32 pw = 0, ph = 0, rowBytes = 0;
        Exception(sAIDrawArt->GetPixels(port, &pixels, &pw, &ph, &rowBytes));
        ADMBytePtr base = sADMImage->BeginBaseAddressAccess(image);
        if (!base) return;
        // Only the overlap of the two sizes is copied, in case the offscreen port differs from the
        // requested size.
        for (ai::int32 y = 0; y < std::min(ph, height); ++y) {
            for (ai::int32 x = 0; x < std::min(pw, width); ++x) {
                // Source rows are stepped by the reported row length, which may exceed four bytes
                // times the width.
                const unsigned char* from = pixels + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 4;
                if (from[0] == 0) continue;  // nothing drawn here: the white ground stays
                unsigned char* to = base + (static_cast<size_t>(y) * width + x) * 3;
                to[0] = from[1];
                to[1] = from[2];
                to[2] = from[3];
            }
        }
        sADMImage->EndBaseAddressAccess(image);
    });
    sAIDrawArt->DisposeOffscreen(port);
    Exception(err);
}

ASErr WatermarkDlgInitProcBody(ADMDialogRef dialog)
{
    Exception(MakeDialog(dialog, kWatermarkDialogID));
    g->WatermarkLight = false;
    // Null handles make DrawRaster return early, so old handles from an earlier dialog are not
    // used if creating the rasters fails.
    g->WatermarkPreviewArt[0] = g->WatermarkPreviewArt[1] = nullptr;
    (void)GetBooleanPreference("WatermarkMirror", &g->WatermarkMirror);

    Exception(InitializeLayerParams());
    Exception(CreatePreviewRasterArtHandle());

    ADMItemRef folder = Item(dialog, kHotFolder);
    if (ADMListRef list = sADMItem->GetList(folder)) {
        for (ai::int32 j = 0; j < kHistoryCount; ++j) {
            // With only slots 0 and 2 filled, slot 2 finds one entry in the list and is inserted
            // at position 1.
            if (g->WatermarkHotFolderPathHistory[j][0] == '\0') continue;
            // A gap in the history does not leave a gap in the list.
            const ADMInt32 at = std::min<ADMInt32>(j, sADMList->NumberOfEntries(list));
            if (ADMEntryRef entry = sADMList->InsertEntry(list, at))
                sADMEntry->SetText(entry, g->WatermarkHotFolderPathHistory[j]);
        }
    }
    // Slot 0 is the latest folder and becomes the current one; with no history the field starts
    // empty.
    std::snprintf(g->WatermarkHotFolderPath, sizeof g->WatermarkHotFolderPath, "%s",
                  g->WatermarkHotFolderPathHistory[0]);
    sADMItem->SetText(folder, g->WatermarkHotFolderPath);

    sADMItem->SetDrawProc(Item(dialog, kPreview), WatermarkArtViewDrawProc);
    sADMItem->SetDrawProc(Item(dialog, kPreviewTab), WatermarkArtViewFrameDrawProc);
    sADMItem->SetDrawProc(Item(dialog, kSettingTab), WatermarkSettingFrameDrawProc);
    // The mirror box gets no notify handler: its value is read when the output button is pressed.
    sADMItem->SetBooleanValue(Item(dialog, kMirror), g->WatermarkMirror);
    sADMItem->SetBooleanValue(Item(dialog, kLight), g->WatermarkLight);

    sADMItem->SetNotifyProc(Item(dialog, kOutput), WatermarkOKNotifyProc);
    sADMItem->SetNotifyProc(Item(dialog, kPreview), WatermarkArtViewNotifyProc);
    sADMItem->SetNotifyProc(folder, WatermarkFolderPathEditNotifyProc);
    sADMItem->SetNotifyProc(Item(dialog, kBrowse), WatermarkBrowseNotifyProc);
    sADMItem->SetNotifyProc(Item(dialog, kLight), WatermarkLightCheckNotifyProc);
    return kNoErr;
}

}  // namespace

// Errors raised in the body end here: the user sees the alert and the dialog host gets the code.
ASErr WatermarkDlgInitProc(ADMDialogRef dialog)
{
    return RunInErrorFrame([&] { WatermarkDlgInitProcBody(dialog); }, [](ASErr code) { ErrorAlert(code); });
}

void WatermarkArtViewNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    // The redraw is also how a change of the light box reaches the screen, since its handler sends
    // this notification.
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) sADMItem->Invalidate(item);
}

void WatermarkFolderPathEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier))
        ReadText(item, g->WatermarkHotFolderPath, sizeof g->WatermarkHotFolderPath);
}

void WatermarkBrowseNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    RunInErrorFrame(
        [&] {
            ADMItemRef folder = Item(sADMItem->GetDialog(item), kHotFolder);
            char start[1024] = {};
            // Browsing starts from what the field shows now, and an empty field starts at the home
            // folder, as GetDirectoryDialog expands "~".
            ReadText(folder, start, sizeof start);
            if (start[0] == '\0') std::snprintf(start, sizeof start, "~");
            char chosen[1024] = {};
            if (!GetDirectoryDialog(nullptr, Tag2Msg("<kWatermarkHotFolderMsg>"), start, chosen, sizeof chosen))
                return;
            sADMItem->SetText(folder, chosen);
            // Setting the text does not store the path by itself; this notification runs the
            // field's own handler, which copies it into `g`.
            sADMItem->SendNotify(folder, kADMUserChangedNotifier);
        },
        [](ASErr code) {
            // A cancel or stop is the user's own choice and needs no alert.
            if (code != kErrUserCanceled && code != kStopErr) ErrorAlert(code);
        });
}

void WatermarkLightCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    g->WatermarkLight = sADMItem->GetBooleanValue(item) != 0;
    sADMItem->SendNotify(Item(sADMItem->GetDialog(item), kPreview), kADMUserChangedNotifier);
}

void WatermarkArtViewDrawProc(ADMItemRef item, ADMDrawerRef drawer)
{
    // Declared outside the frame so that the image is destroyed after a failure too.
    ADMImageRef image = nullptr;
    ASErr err = RunInErrorFrame([&] {
        sADMItem->Update(item);
        ADMRect rect{};
        sADMItem->GetLocalRect(item, &rect);
        const ai::int32 width = rect.right - rect.left, height = rect.bottom - rect.top;
        if (width <= 0 || height <= 0) return;
        image = sADMImage->Create(width, height);
        if (!image) Exception(kOutOfMemoryErr);
        ADMDrawerRef imageDrawer = sADMImage->BeginADMDrawer(image);
        ADMRect frame{0, 0, width, height};
        if (imageDrawer) {
            sADMDrawer->SetADMColor(imageDrawer, kADMWhiteColor);
            sADMDrawer->FillRect(imageDrawer, &frame);
            sADMDrawer->SetADMColor(imageDrawer, kADMBlackColor);
            sADMDrawer->DrawRect(imageDrawer, &frame);
            // Drawing must be finished before DrawRaster opens the same image for direct pixel
            // access.
            sADMImage->EndADMDrawer(image);
        }
        DrawRaster(image, width, height);
        const ADMPoint origin{0, 0};
        sADMDrawer->DrawADMImage(drawer, image, &origin);
    });
    if (image) sADMImage->Destroy(image);
    if (err) {
        if (err != kErrUserCanceled) ErrorAlert(err);
        // A preview that fails would fail again at each repaint, so the dialog is dismissed as if
        // Cancel had been pressed.
        sADMItem->SendNotify(Item(sADMItem->GetDialog(item), kCancel), kADMUserChangedNotifier);
    }
}

void WatermarkArtViewFrameDrawProc(ADMItemRef, ADMDrawerRef drawer)
{
    DrawTabImage(drawer, Tag2Msg("<kWatermarkPreviewTitle>"));
}

void WatermarkSettingFrameDrawProc(ADMItemRef, ADMDrawerRef drawer)
{
    DrawTabImage(drawer, Tag2Msg("<kWatermarkSettingTitle>"));
}

// Returns false on a cancel, a host error or a path that does not fit, and leaves `outPath`
// untouched in those cases.
bool GetDirectoryDialog(ADMDialogRef, const char* title, const char* initialPath, char* outPath, size_t capacity)
{
    if (!outPath || capacity == 0) return false;
    std::string start = initialPath ? initialPath : "";
    // Only "~" alone or before a slash is expanded: with HOME as /Users/me, "~/jobs" becomes
    // "/Users/me/jobs", while "~jobs" stays as it is.
    if (start == "~" || start.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        start.replace(0, 1, home ? home : "");
    }
    // The same object carries the starting folder in and the chosen folder out.
    ai::FilePath chosen{ai::UnicodeString::FromPlatform(start)};
    if (sAIUser->GetDirectoryDialog(ai::UnicodeString::FromPlatform(title ? title : ""), chosen) != kNoErr)
        return false;
    const std::string path = chosen.GetFullPath().as_Platform();
    // A path that is too long is refused rather than cut, because a cut path would name a
    // different folder. A capacity of 1024 takes at most 1023 bytes plus the terminator.
    if (path.size() >= capacity) return false;
    std::snprintf(outPath, capacity, "%s", path.c_str());
    return true;
}

}  // namespace watermark
