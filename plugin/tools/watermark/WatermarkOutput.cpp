// The watermark dialog's output button. It checks that the hot folder takes new files, builds the
// two job layers (white: a black rectangle with the white watermark shapes in front, clipped to
// the design's bounds; clear: the same shapes inverted to black ink), copies each job's art into a
// new host document fitted to it, saves the three documents as PDF into the hot folder under the
// names the RIP reads the job's position and kind from, and closes them. The hot folder then goes
// to the front of the history of ten.
//
// The files are staged by the host's file job and appear together when the command ends well; a
// failure anywhere closes the documents this button opened and leaves the undo of the command's
// changes to the command, so nothing of a failed run is seen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "AIActionManager.h"
#include "AICommandManager.h"
#include "AIDocument.h"
#include "AIFileFormat.h"
#include "AIGroup.h"
#include "AIUndo.h"
#include "art/ArtConversion.h"
#include "art/ArtSelector.h"
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "ink/OutputFiles.h"
#include "tools/watermark/Watermark.h"

namespace watermark {

namespace {

// The RIP reads names of at most this many bytes, the terminating zero included.
constexpr size_t kNameCapacity = 256;
constexpr int kJobCount = 3;
constexpr ADMInt32 kMirrorItem = 33;
constexpr ADMInt32 kHotFolderItem = 30;
constexpr const char kHistoryKey[] = "WatermarkHotFolderPathHistory";

// The design's bounds: art hidden on its own is left out with everything inside it.
const art::PrintBoundsOptions kVisibleArt{art::HiddenArt::kSkippedWithContents, false};

AIArtHandle GroupOf(AILayerHandle layer)
{
    AIArtHandle group = nullptr;
    Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

AIArtHandle FirstChild(AIArtHandle art)
{
    AIArtHandle child = nullptr;
    Exception(sAIArt->GetArtFirstChild(art, &child));
    return child;
}

AIRealRect DesignBounds()
{
    AIRealRect bounds{};
    Exception(art::GetPrintBounds(State().colorLayer, &bounds, kVisibleArt));
    return bounds;
}

void RunHostCommand(const char* name)
{
    AICommandID id = 0;
    Exception(sAICommandManager->GetCommandIDFromName(name, &id));
    Exception(sAIMenu->InvokeMenuAction(id));
}

// An action parameter block, deleted whatever happens.
class ActionParams {
public:
    ActionParams() { Exception(sAIActionManager->NewActionParamValue(&fParams)); }
    ~ActionParams()
    {
        if (fParams) (void)sAIActionManager->DeleteActionParamValue(fParams);
    }
    ActionParams(const ActionParams&) = delete;
    ActionParams& operator=(const ActionParams&) = delete;
    void String(const char (&key)[5], const char* value)
    {
        Exception(sAIActionManager->SetString(fParams, ActionKey(key), value));
    }
    void Real(const char (&key)[5], AIReal value) { Exception(sAIActionManager->SetReal(fParams, ActionKey(key), value)); }
    void Integer(const char (&key)[5], ai::int32 value)
    {
        Exception(sAIActionManager->SetInteger(fParams, ActionKey(key), value));
    }
    void Play(const char* event) { Exception(sAIActionManager->PlayActionEvent(event, kDialogOff, fParams)); }

private:
    AIActionParamValueRef fParams = nullptr;
};

// A new CMYK document named `name` (its file name) of the given size; it becomes current.
void NewJobDocument(const char* name, const AIRealRect& size)
{
    ActionParams params;
    params.String("name", name);
    params.Real("colr", 2.0);
    params.Real("wdth", size.right > size.left ? size.right - size.left : size.left - size.right);
    params.Real("heit", size.top > size.bottom ? size.top - size.bottom : size.bottom - size.top);
    params.Play("adobe_newDocument");
}

// Writes the current document as PDF to `path`.
void SaveJobDocument(const char* path)
{
    ActionParams params;
    params.String("name", path);
    params.String("frmt", kAIPDFFileFormatName);
    params.Integer("bdoc", 0);
    params.Integer("gprm", 0);
    params.Play("adobe_saveDocumentAs");
}

std::vector<AIDocumentHandle> OpenDocuments()
{
    ai::int32 count = 0;
    Exception(sAIDocumentList->Count(&count));
    std::vector<AIDocumentHandle> documents;
    for (ai::int32 n = 0; n < count; ++n) {
        AIDocumentHandle document = nullptr;
        Exception(sAIDocumentList->GetNthDocument(&document, n));
        documents.push_back(document);
    }
    return documents;
}

bool Contains(const std::vector<AIDocumentHandle>& list, AIDocumentHandle document)
{
    for (AIDocumentHandle d : list)
        if (d == document) return true;
    return false;
}

// The document opened for a job: among those that were not open before, the one whose file
// name is `name`. It is left current. Not found: raised with the name.
AIDocumentHandle FindJobDocument(const char* name, const std::vector<AIDocumentHandle>& notThese)
{
    for (AIDocumentHandle document : OpenDocuments()) {
        if (Contains(notThese, document)) continue;
        Exception(sAIDocumentList->Activate(document, false));
        ai::FilePath file;
        Exception(sAIDocument->GetDocumentFileSpecification(file));
        if (file.GetFileName().as_Platform() == name || file.GetFileNameNoExt().as_Platform() == name)
            return document;
    }
    RaiseWithDetail(kNotFoundErr, name);
    return nullptr;
}

AILayerHandle JobLayer(int k)
{
    const RunState& s = State();
    return k == 1 ? s.clearLayer : k == 2 ? s.whiteLayer : s.colorLayer;
}

void DeleteJobLayers()
{
    RunState& s = State();
    if (s.clearLayer) Exception(sAILayer->DeleteLayer(s.clearLayer));
    s.clearLayer = nullptr;
    if (s.whiteLayer) Exception(sAILayer->DeleteLayer(s.whiteLayer));
    s.whiteLayer = nullptr;
}

void DeletePreviewLayer()
{
    RunState& s = State();
    if (s.previewLayer) Exception(sAILayer->DeleteLayer(s.previewLayer));
    s.previewLayer = nullptr;
}

// The three file names of the output; false when one does not fit.
bool JobFileNames(const char* prefix, bool mirror, char (&names)[kJobCount][kNameCapacity])
{
    for (int k = 1; k <= kJobCount; ++k)
        if (!JobFileName(prefix, k, mirror, names[k - 1], kNameCapacity)) return false;
    return true;
}

// A hot folder that cannot take the files (raised in the caller's frame): the output does not
// start, and the command ends without changes once the alert has been shown.
void RefuseHotFolder()
{
    g->WatermarkHotFolderPath[0] = '\0';
    RunState& s = State();
    if (s.previewLayer) (void)sAILayer->DeleteLayer(s.previewLayer);  // the refusal is what counts
    s.previewLayer = nullptr;
    Exception(kErrHotFolderNotFound);
}

}  // namespace

bool IsAvailablePath(const char* path)
{
    if (!path || !*path) return false;
    const size_t length = std::strlen(path);
    const char* slash = path[length - 1] == '/' ? "" : "/";
    std::random_device entropy;
    std::mt19937 random(entropy());
    // A name nobody else uses; anything that already has it is never touched (mkdir fails with
    // EEXIST). The probe is a folder rather than a file: creating either needs the same right on
    // the hot folder, and a file removed right after it was closed can survive on a FUSE-mounted
    // share as a ".fuse_hidden…" file (the close reaches the share later than the removal).
    for (int attempt = 0; attempt < 8; ++attempt) {
        char probe[4096];
        const int n = std::snprintf(probe, sizeof probe, "%s%s.zv-probe-%ld-%08x", path, slash, (long)getpid(),
                                    (unsigned)random());
        if (n < 0 || (size_t)n >= sizeof probe) return false;
        if (mkdir(probe, 0700) == 0) {
            rmdir(probe);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool GetOutputFilePath(const char* hotFolder, const char* documentStem, int hour, int minute, int second,
                       char* prefix, size_t capacity)
{
    const size_t length = std::strlen(hotFolder);
    const char* slash = length > 0 && hotFolder[length - 1] == '/' ? "" : "/";
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", hour % 100, minute % 100, second % 100);
    const int n = std::snprintf(prefix, capacity, "%s%s%s_ZV_LAYER_%02d_%s_", hotFolder, slash, documentStem, 3, stamp);
    if (n < 0 || (size_t)n >= capacity) {
        if (capacity > 0) prefix[0] = '\0';
        return false;
    }
    return true;
}

bool JobFileName(const char* prefix, int k, bool mirror, char* name, size_t capacity)
{
    // Clear 01/33, white 02/28, colour 03/26; a mirrored job is printed in the opposite order with
    // the next kind code.
    static const int kKind[kJobCount] = {33, 28, 26};
    if (k < 1 || k > kJobCount) return false;
    const int number = mirror ? kJobCount + 1 - k : k;
    const int kind = kKind[k - 1] + (mirror ? 1 : 0);
    const int n = std::snprintf(name, capacity, "%s%02d_%02d.pdf", prefix, number, kind);
    if (n < 0 || (size_t)n >= capacity) {
        if (capacity > 0) name[0] = '\0';
        return false;
    }
    return true;
}

ASErr CopyObjectInGroup(AIArtSet set)
{
    return RunInErrorFrame([&] {
        AIArtHandle target = GroupOf(State().clearLayer);
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            if (!art::IsNeedsArt(art, set)) continue;
            AIArtHandle copy = nullptr;
            Exception(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, target, &copy));
        }
    });
}

ASErr CreateWhiteJobLayer()
{
    RunState& s = State();
    return RunInErrorFrame([&] {
        Exception(art::CreateLayer("ZV_Layer_White", &s.whiteLayer));
        Exception(CopyWatermarkArt(s.whiteLayer));
        AIArtHandle shapes = FirstChild(GroupOf(s.whiteLayer));
        Exception(DisposeInvisibleArtInLayer(s.whiteLayer));
        Exception(DeselectAll());
        Exception(SetDeepAttr(shapes, kArtSelected, 1));
        Exception(OutlineOfText(true));

        const AIRealRect bounds = DesignBounds();
        AIColor black{};
        black.kind = kFourColor;
        black.c.f.black = 1;
        art::BoundsPathOptions blackFill;
        blackFill.fill = &black;
        Exception(art::CreateBoundsPath(s.whiteLayer, bounds, blackFill));
        AIArtHandle backdrop = FirstChild(GroupOf(s.whiteLayer));
        Exception(art::CreateBoundsPath(s.whiteLayer, bounds));
        AIArtHandle clip = FirstChild(GroupOf(s.whiteLayer));

        // Top to bottom: the clipping rectangle, the shapes, the black backdrop.
        AIArtHandle group = nullptr;
        Exception(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, GroupOf(s.whiteLayer), &group));
        Exception(sAIArt->ReorderArt(clip, kPlaceInsideOnBottom, group));
        Exception(sAIArt->ReorderArt(shapes, kPlaceInsideOnBottom, group));
        Exception(sAIArt->ReorderArt(backdrop, kPlaceInsideOnBottom, group));
        Exception(sAIGroup->SetGroupClipped(group, true));
        Exception(sAIArt->SetArtUserAttr(clip, kArtIsClipMask, kArtIsClipMask));
        Exception(sAIArt->SetArtUserAttr(backdrop, kArtIsClipMask, 0));
        Exception(DeselectAll());
    });
}

ASErr CreateClearJobLayer()
{
    RunState& s = State();
    AIArtSet set = nullptr;
    ASErr err = RunInErrorFrame([&] {
        Exception(art::CreateLayer("ZV_Layer_Clear", &s.clearLayer));
        Exception(DeselectAll());
        Exception(sAIArtSet->NewArtSet(&set));
        Exception(sAIArtSet->LayerArtSet(s.whiteLayer, set));
        Exception(CopyObjectInGroup(set));
        Exception(DisposeArtSet(&set));

        // The copied backdrop, last in paint order, prints nothing on the clear job.
        Exception(sAIArtSet->NewArtSet(&set));
        Exception(sAIArtSet->LayerArtSet(s.clearLayer, set));
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        if (count > 0) {
            AIArtHandle backdrop = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, count - 1, &backdrop));
            AIPathStyle style{};
            Exception(sAIPathStyle->GetPathStyle(backdrop, &style));
            style.fillPaint = false;
            style.strokePaint = false;
            Exception(sAIPathStyle->SetPathStyle(backdrop, &style));
        }

        // The white shapes become black: clear ink exactly where the watermark is.
        Exception(DeselectAllLayer());
        Exception(sAILayer->SelectArtOnLayer(s.clearLayer));
        RunHostCommand("Colors6");
        Exception(sAILayer->DeselectArtOnLayer(s.clearLayer));
    });
    DisposeArtSet(&set);
    return err;
}

ASErr OutputPDF(const char* prefix)
{
    AIDocumentHandle source = nullptr;
    std::vector<AIDocumentHandle> before;
    bool listed = false;  // `before` holds every document that was open before the jobs
    AIDocumentHandle jobs[kJobCount] = {};
    char names[kJobCount][kNameCapacity];
    return RunInErrorFrame(
        [&] {
            if (!JobFileNames(prefix, g->WatermarkMirror, names)) Exception(kErrHotFolderNotFound);
            Exception(sAIDocument->GetDocument(&source));
            before = OpenDocuments();
            listed = true;
            for (int k = 1; k <= kJobCount; ++k) {
                Exception(sAIDocumentList->Activate(source, true));
                Exception(DeselectAllLayer());
                Exception(sAILayer->SelectArtOnLayer(JobLayer(k)));
                Exception(sAIDocument->Copy());
                const AIRealRect bounds = DesignBounds();
                char name[16];
                std::snprintf(name, sizeof name, "hstpdf%d", k);
                std::vector<AIDocumentHandle> taken = before;
                taken.insert(taken.end(), jobs, jobs + k - 1);
                NewJobDocument(name, bounds);
                jobs[k - 1] = FindJobDocument(name, taken);
                Exception(sAIDocument->Paste());
                RunHostCommand("Fit Artboard to selected Art");
            }
            Exception(sAIDocumentList->Activate(source, false));
            DeleteJobLayers();
            for (int k = 1; k <= kJobCount; ++k) {
                Exception(sAIDocumentList->Activate(jobs[k - 1], false));
                SaveJobDocument(names[k - 1]);
                Exception(sAIDocument->SetDocumentModified(false));
                Exception(sAIDocumentList->Close(jobs[k - 1]));
                jobs[k - 1] = nullptr;
            }
            Exception(sAIDocumentList->Activate(source, true));
        },
        [&](ASErr) {
            // Every document this output opened is closed again, whatever it holds, and the
            // source is current for the command's undo.
            ai::int32 count = 0;
            if (listed && sAIDocumentList->Count(&count) == kNoErr)
                for (ai::int32 n = count; n-- > 0;) {
                    AIDocumentHandle document = nullptr;
                    if (sAIDocumentList->GetNthDocument(&document, n) != kNoErr || !document) continue;
                    if (listed && document != source && !Contains(before, document)) {
                        if (sAIDocumentList->Activate(document, false) == kNoErr)
                            (void)sAIDocument->SetDocumentModified(false);
                        (void)sAIDocumentList->Close(document);
                    }
                }
            if (source) (void)sAIDocumentList->Activate(source, true);
        });
}

bool UpdateHotFolderHistory()
{
    const char* path = g->WatermarkHotFolderPath;
    auto& history = g->WatermarkHotFolderPathHistory;
    if (!*path || std::strcmp(path, history[0]) == 0) return false;
    int m = 9;
    for (int j = 1; j <= 9; ++j)
        if (std::strcmp(path, history[j]) == 0) {
            m = j;
            break;
        }
    for (int j = m; j > 0; --j) std::memcpy(history[j], history[j - 1], sizeof history[j]);
    std::snprintf(history[0], sizeof history[0], "%s", path);
    for (int j = 0; j < 10; ++j) {
        char key[64];
        std::snprintf(key, sizeof key, "%s%d", kHistoryKey, j);
        (void)PutStringPreference(key, history[j]);  // a history that is not kept is no failure
    }
    return true;
}

void WatermarkOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    ASErr err = RunInErrorFrame([&] {
        g->WatermarkMirror = sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kMirrorItem)) != 0;
        char path[sizeof g->WatermarkHotFolderPath] = {};
        sADMItem->GetText(sADMDialog->GetItem(dialog, kHotFolderItem), path, sizeof path - 1);
        path[sizeof path - 1] = '\0';
        std::memcpy(g->WatermarkHotFolderPath, path, sizeof path);
        if (!IsAvailablePath(g->WatermarkHotFolderPath)) RefuseHotFolder();

        if (sAIUndo) Exception(sAIUndo->SetSilent(true));
        GetPreviewFolderPath();
        ai::int16 hour = 0, minute = 0, second = 0;
        ink::GetCurrentDateTime(&hour, &minute, &second);
        char prefix[kNameCapacity];
        char names[kJobCount][kNameCapacity];
        // A hot folder whose names do not fit is refused before anything is built.
        if (!GetOutputFilePath(g->WatermarkHotFolderPath, ink::DocumentFileStem().c_str(), hour, minute, second,
                               prefix, sizeof prefix) ||
            !JobFileNames(prefix, g->WatermarkMirror, names))
            RefuseHotFolder();

        DeletePreviewLayer();
        Exception(CreateWhiteJobLayer());
        Exception(CreateClearJobLayer());
        Exception(OutputPDF(prefix));
        Exception(DeselectAllLayer());
        (void)PutBooleanPreference("WatermarkMirror", g->WatermarkMirror);
        UpdateHotFolderHistory();
    });
    if (err) {
        ErrorAlertUnlessSilent(err);
        // No output: the command undoes its changes and ends without another word.
        g->WatermarkHotFolderPath[0] = '\0';
    }
}

}  // namespace watermark
