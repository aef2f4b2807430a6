#include "tools/eps/ZelvaneEPS.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <wx/datetime.h>

#include "AIArtSet.h"
#include "AIBlock.h"
#include "AIDocument.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIRealMath.h"
#include "AIUndo.h"
#include "AIUser.h"
#include "art/ArtConversion.h"
#include "art/ArtSelector.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Memory.h"
#include "core/Preference.h"
#include "ink/SpotColorPlan.h"
#include "ink/SpotLayerBuilder.h"
#include "core/StringUtils.h"
#include "core/Suites.h"

namespace {

SpotColorState sEpsState(false);

const char kEpsFormatName[] = "Adobe Illustrator EPSF";
constexpr size_t kPathCapacity = 1024;
constexpr int kLayerFlagCount = 5;  // visible, preview, editable, printed, template

bool ShownError(ASErr code) { return code != kErrUserCanceled && code != 129; }

// The document's file name without its extension, plus ".eps".
std::string DefaultFileName()
{
    ai::FilePath file;
    Exception(sAIDocument->GetDocumentFileSpecification(file));
    std::string name = file.GetFileNameNoExt().as_Platform();
    if (name.empty()) name = "Untitled";
    return name + ".eps";
}

// Makes the EPS format the document's format, when the host has it.
void SelectEpsFormat()
{
    ai::int32 count = 0;
    Exception(sAIFileFormat->CountFileFormats(&count));
    for (ai::int32 i = 0; i < count; ++i) {
        AIFileFormatHandle format = nullptr;
        Exception(sAIFileFormat->GetNthFileFormat(i, &format));
        const char* name = nullptr;
        Exception(sAIFileFormat->GetFileFormatName(format, &name));
        if (name && std::strcmp(name, kEpsFormatName) == 0) {
            Exception(sAIDocument->SetDocumentFileFormat(format));
            Exception(sAIDocument->SetDocumentFileFormatParameters(nullptr));
            return;
        }
    }
}

void WriteEps(const char* path)
{
    Exception(sAIDocument->WriteDocument(ai::FilePath(std::string(path)), kEpsFormatName, false));
}

bool IsZero(const AIRealRect& r)
{
    return (long)r.left == 0 && (long)r.top == 0 && (long)r.right == 0 && (long)r.bottom == 0;
}

// The five flags of every layer, saved so they can be put back after a revert (the host's undo
// does not cover them).
struct LayerFlags {
    void* block = nullptr;
    ai::int32 count = 0;

    void Save()
    {
        Exception(sAILayer->CountLayers(&count));
        Exception(sAIBlock->AllocateBlock((size_t)count * kLayerFlagCount + 1, &block));
        auto* bytes = static_cast<unsigned char*>(block);
        for (ai::int32 n = count - 1; n >= 0; --n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean v[kLayerFlagCount] = {};
            Exception(sAILayer->GetLayerVisible(layer, &v[0]));
            Exception(sAILayer->GetLayerPreview(layer, &v[1]));
            Exception(sAILayer->GetLayerEditable(layer, &v[2]));
            Exception(sAILayer->GetLayerPrinted(layer, &v[3]));
            Exception(sAILayer->GetLayerIsTemplate(layer, &v[4]));
            std::memcpy(bytes + n * kLayerFlagCount, v, kLayerFlagCount);
        }
    }

    // Failures are ignored: each layer gets back what can be given back.
    void Restore() const
    {
        const auto* bytes = static_cast<const unsigned char*>(block);
        for (ai::int32 n = 0; bytes && n < count; ++n) {
            AILayerHandle layer = nullptr;
            if (sAILayer->GetNthLayer(n, &layer) != kNoErr || !layer) continue;
            const unsigned char* f = bytes + n * kLayerFlagCount;
            sAILayer->SetLayerVisible(layer, f[0]);
            sAILayer->SetLayerPreview(layer, f[1]);
            sAILayer->SetLayerEditable(layer, f[2]);
            sAILayer->SetLayerPrinted(layer, f[3]);
            sAILayer->SetLayerIsTemplate(layer, f[4]);
        }
    }

    void Release()
    {
        if (block) MyDisposePtr(block);
        block = nullptr;
    }
};

void EmptyPlan()
{
    sEpsState.sLayerCount = 0;
    for (LayerPlanEntry& e : sEpsState.sLayerType) e = LayerPlanEntry{};
}

}  // namespace

void RemovePathExtension(char* path)
{
    size_t len = std::strlen(path);
    size_t stop = len > 5 ? len - 5 : 1;
    for (size_t i = len; i-- > stop;) {
        if (path[i] == '.') {
            path[i] = '\0';
            return;
        }
    }
}

bool LayerFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                   const char* code)
{
    int n = std::snprintf(out, capacity, "%s_ZV_LAYER_%02d_%s_%02d_%s.eps", stem, layerCount, stamp, layerNumber, code);
    return n >= 0 && (size_t)n < capacity;
}

void GetCurrentDateTime(ai::int16* hour, ai::int16* minute, ai::int16* second)
{
    wxDateTime now = wxDateTime::Now();
    *hour = (ai::int16)now.GetHour();
    *minute = (ai::int16)now.GetMinute();
    *second = (ai::int16)now.GetSecond();
}

bool PutFileDialog(const char* title, const char* defaultName, char* out, size_t capacity)
{
    ai::FilePath location{std::string(g->ZVEpsFilePath)};
    ai::FilePath chosen;
    if (sAIUser->PutFileDialog(ai::UnicodeString(title), ai::UnicodeString("EPS"), ai::UnicodeString(defaultName),
                               location, chosen) != kNoErr)
        return false;
    std::string path = chosen.GetFullPath().as_Platform();
    if (path.empty() || path.size() >= capacity) return false;  // a path the buffers cannot hold is not used
    std::memcpy(out, path.c_str(), path.size() + 1);
    PutStringPreference("ZVEpsFilePath", out);  // a failure to remember it is not shown
    return true;
}

ASErr GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect)
{
    return RunInErrorFrame([&] {
        *found = false;
        AIArtHandle child = nullptr;
        Exception(sAIArt->GetArtFirstChild(group, &child));
        for (; child; Exception(sAIArt->GetArtSibling(child, &child))) {
            ai::int16 type = 0;
            Exception(sAIArt->GetArtType(child, &type));
            if (type != kPathArt && type != kCompoundPathArt) continue;
            AIBoolean isClip = false;
            Exception(sAIPath->GetPathIsClip(child, &isClip));
            if (!isClip) continue;
            AIRealRect b{};
            Exception(sAIArt->GetArtBounds(child, &b));
            if (*found) sAIRealMath->AIRealRectUnion(rect, &b, rect);
            else *rect = b;
            *found = true;
        }
    });
}

ASErr GetPrintBounds(AILayerHandle layer, AIRealRect* rect)
{
    return RunInErrorFrame([&] {
        *rect = AIRealRect{0, 0, 0, 0};
        bool any = false;
        auto add = [&](const AIRealRect& b) {
            if (any) sAIRealMath->AIRealRectUnion(rect, &b, rect);
            else *rect = b;
            any = true;
        };
        AIArtHandle root = nullptr;
        Exception(sAIArt->GetFirstArtOfLayer(layer, &root));
        AIArtHandle art = root;
        bool checkHidden = true;
        while (art) {
            if (checkHidden) {
                ai::int32 hidden = 0;
                Exception(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
                if (hidden) {
                    // Not measured; the next object in the walk is measured without this test.
                    checkHidden = false;
                    Exception(NextArtInGroup(root, art, &art));
                    continue;
                }
            }
            checkHidden = true;
            ai::int32 locked = 0;
            Exception(sAIArt->GetArtUserAttr(art, kArtLocked, &locked));
            if (locked) Exception(sAIArt->SetArtUserAttr(art, kArtLocked, 0));
            ai::int16 type = 0;
            Exception(sAIArt->GetArtType(art, &type));
            if (type == kGroupArt) {
                AIBoolean clipped = false;
                Exception(sAIGroup->GetGroupClipped(art, &clipped));
                bool found = false;
                AIRealRect clip{};
                if (clipped) Exception(GetClipPathBounds(art, &found, &clip));
                if (clipped && found) {
                    add(clip);
                    // Skip the group's contents: its next sibling, or that of the nearest
                    // ancestor that has one.
                    AIArtHandle next = nullptr;
                    for (AIArtHandle a = art; a && a != root && !next; Exception(sAIArt->GetArtParent(a, &a)))
                        Exception(sAIArt->GetArtSibling(a, &next));
                    art = next;
                    continue;
                }
            } else {
                AIRealRect b{};
                Exception(sAIArt->GetArtBounds(art, &b));
                add(b);
            }
            Exception(NextArtInGroup(root, art, &art));
        }
    });
}

ASErr GetMaxBounds(AIRealRect* rect)
{
    return RunInErrorFrame([&] {
        *rect = AIRealRect{0, 0, 0, 0};
        ai::int32 count = 0;
        Exception(sAILayer->CountLayers(&count));
        bool first = true;
        for (ai::int32 n = 0; n < count; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean visible = false;
            Exception(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) continue;
            AIRealRect b{};
            Exception(GetPrintBounds(layer, &b));
            if (first) {
                *rect = b;
                first = false;
            } else {
                if (b.left < rect->left) rect->left = b.left;
                if (b.bottom < rect->bottom) rect->bottom = b.bottom;
                if (b.right > rect->right) rect->right = b.right;
                if (b.top > rect->top) rect->top = b.top;
            }
        }
    });
}

ASErr CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect)
{
    return RunInErrorFrame([&] {
        AIArtHandle group = nullptr, path = nullptr;
        Exception(sAIArt->GetFirstArtOfLayer(layer, &group));
        Exception(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path));
        AIRealPoint corners[4] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top},
                                  {rect.right, rect.bottom}};
        AIPathSegment segments[4];
        for (int i = 0; i < 4; ++i) segments[i] = AIPathSegment{corners[i], corners[i], corners[i], true};
        Exception(sAIPath->SetPathSegments(path, 0, 4, segments));
        Exception(sAIPath->SetPathClosed(path, true));
        AIPathStyle style{};
        Exception(sAIPathStyle->GetPathStyle(path, &style));
        style.fillPaint = false;
        style.strokePaint = false;
        Exception(sAIPathStyle->SetPathStyle(path, &style));
    });
}

void ZelvaneEPSv13()
{
    LayerFlags flags;
    ASErr err = RunInErrorFrame([&] {
        Exception(Initialize(sEpsState));
        flags.Save();
        AIRealRect bounds{};
        Exception(GetMaxBounds(&bounds));
        if (IsZero(bounds)) Exception(kErrNoData2);
        Exception(OutlineOfText(false));
        std::string defaultName = DefaultFileName();
        ai::int16 h = 0, m = 0, s = 0;
        GetCurrentDateTime(&h, &m, &s);
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", (int)h, (int)m, (int)s);
        Exception(GetColorNums(sEpsState));

        char chosen[kPathCapacity];
        if (!PutFileDialog(Tag2Msg("<kFileOutMsg>"), defaultName.c_str(), chosen, sizeof chosen)) return;
        RemovePathExtension(chosen);
        SelectEpsFormat();
        for (ai::int32 n = 0; n < sEpsState.sLayerCount; ++n) {
            const LayerPlanEntry& entry = sEpsState.sLayerType[n];
            char name[kPathCapacity];
            if (!LayerFileName(name, sizeof name, chosen, sEpsState.sLayerCount, stamp, n + 1, entry.code))
                Exception(kBadParameterErr);
            AILayerHandle boundsLayer = nullptr;
            Exception(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &boundsLayer));
            Exception(CreateBoundsPath(boundsLayer, bounds));
            Exception(MakeSpotLayer(sEpsState, entry.type));
            WriteEps(name);
            Exception(sAIUndo->UndoChanges());
            flags.Restore();
            Exception(OutlineOfText(false));
            // The revert locked again what measuring unlocked; measure again so those objects
            // count for every layer file, not only the first.
            AIRealRect again{};
            Exception(GetMaxBounds(&again));
        }
    });
    if (ShownError(err) && err) ErrorAlert(err);
    EmptyPlan();
    if (sAIUndo) sAIUndo->UndoChanges();
    // The revert does not cover the layer flags; a failure in the middle of the layer loop would
    // otherwise leave the document's layers hidden.
    flags.Restore();
    flags.Release();
}

void ZelvaneEPSv12()
{
    ASErr err = RunInErrorFrame([&] {
        AIRealRect bounds{};
        Exception(GetMaxBounds(&bounds));
        if (IsZero(bounds)) Exception(kErrNoData2);
        std::string defaultName = DefaultFileName();
        char chosen[kPathCapacity];
        if (!PutFileDialog(Tag2Msg("<kFileOutMsg>"), defaultName.c_str(), chosen, sizeof chosen)) return;
        AILayerHandle boundsLayer = nullptr;
        Exception(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &boundsLayer));
        Exception(CreateBoundsPath(boundsLayer, bounds));
        SelectEpsFormat();
        WriteEps(chosen);
    });
    if (ShownError(err) && err) ErrorAlert(err);
    if (sAIUndo) sAIUndo->UndoChanges();
}

void ZelvaneEPS()
{
    ASErr err = RunInErrorFrame([&] {
        if (g->PrintLayerCheck) {
            if (g->AIMajorVersion < 11.0f) Exception(kErrNotSpecialLayer);
            ZelvaneEPSv13();
        } else {
            ZelvaneEPSv12();
        }
    });
    if (err) {
        ErrorAlertUnlessCancel(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

bool PutFileDialogZVEPS(const char* title, const char* defaultName, char* out, size_t capacity)
{
    return PutFileDialog(title, defaultName, out, capacity);
}
void GetCurrentDateTimeZVEPS(ai::int16* hour, ai::int16* minute, ai::int16* second)
{
    GetCurrentDateTime(hour, minute, second);
}
ASErr GetMaxBoundsZVEPS(AIRealRect* rect) { return GetMaxBounds(rect); }
ASErr CreateBoundsPathZVEPS(AILayerHandle layer, const AIRealRect& rect) { return CreateBoundsPath(layer, rect); }
