#include "tools/eps/ZelvaneEPS.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
#include "art/PrintBounds.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Memory.h"
#include "core/Preference.h"
#include "core/StringUtils.h"
#include "core/Suites.h"
#include "ink/OutputFiles.h"
#include "ink/SpotColorPlan.h"
#include "ink/SpotLayerBuilder.h"

namespace eps {

namespace {

SpotColorState sEpsState(false);

const char kEpsFormatName[] = "Adobe Illustrator EPSF";
constexpr size_t kPathCapacity = 1024;
constexpr int kLayerFlagCount = 5;  // visible, preview, editable, printed, template

// Every object counts for the bounds of an output file, a locked one too (the revert locks it
// again); a hidden object itself is passed over.
const art::PrintBoundsOptions kMeasureEverything{art::HiddenArt::kPassedOver, true};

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
    ai::int32 savedFrom = 0;  // layers savedFrom..count-1 hold saved flags (saving goes downwards)

    void Save()
    {
        count = 0;
        savedFrom = 0;
        Exception(sAILayer->CountLayers(&count));
        savedFrom = count;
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
            savedFrom = n;
        }
    }

    // Failures are ignored: each layer whose flags were saved gets back what can be given back
    // (when saving stopped half way, the other layers were not changed either).
    void Restore() const
    {
        const auto* bytes = static_cast<const unsigned char*>(block);
        for (ai::int32 n = savedFrom; bytes && n < count; ++n) {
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
    sEpsState.layerCount = 0;
    for (LayerPlanEntry& e : sEpsState.layerType) e = LayerPlanEntry{};
}

}  // namespace

bool LayerFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                   const char* code)
{
    int n = std::snprintf(out, capacity, "%s_ZV_LAYER_%02d_%s_%02d_%s.eps", stem, layerCount, stamp, layerNumber, code);
    return n >= 0 && (size_t)n < capacity;
}

void WriteLayeredOutput(const LayeredOutput& job)
{
    SpotColorState& state = *job.state;
    LayerFlags flags;
    ASErr err = RunInErrorFrame([&] {
        Exception(Initialize(state));
        flags.Save();
        AIRealRect bounds{};
        Exception(art::GetMaxBounds(&bounds, kMeasureEverything));
        if (IsZero(bounds)) Exception(kErrNoData2);
        Exception(OutlineOfText(false));
        std::string defaultName = DefaultFileName();
        ai::int16 h = 0, m = 0, s = 0;
        ink::GetCurrentDateTime(&h, &m, &s);
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", (int)h, (int)m, (int)s);
        Exception(GetColorNums(state, job.selectedCount));

        char chosen[kPathCapacity];
        if (!ink::PutFileDialog(Tag2Msg("<kFileOutMsg>"), defaultName.c_str(), chosen, sizeof chosen)) return;
        ink::RemovePathExtension(chosen);
        // The names carry the time to the second: one that is taken belongs to another output
        // (made in the same second), which is not overwritten. Checked for every file first, so
        // that nothing is written; the host refuses a name taken while the files are written.
        std::vector<std::string> names;
        for (ai::int32 n = 0; n < state.layerCount; ++n) {
            char name[kPathCapacity];
            if (!job.fileName(name, sizeof name, chosen, stamp, n)) Exception(kErrOutputPath);
            ink::RefuseTakenOutputName(name);
            names.push_back(name);
        }
        SelectEpsFormat();
        for (ai::int32 n = 0; n < state.layerCount; ++n) {
            const LayerPlanEntry& entry = state.layerType[n];
            const char* name = names[(size_t)n].c_str();
            AILayerHandle boundsLayer = nullptr;
            Exception(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &boundsLayer));
            Exception(art::CreateBoundsPath(boundsLayer, bounds));
            Exception(job.buildLayer(entry.type));
            WriteEps(name);
            Exception(sAIUndo->UndoChanges());
            flags.Restore();
            Exception(OutlineOfText(false));
            // The revert locked again what measuring unlocked; measure again so those objects
            // count for every layer file, not only the first.
            AIRealRect again{};
            Exception(art::GetMaxBounds(&again, kMeasureEverything));
        }
    });
    ErrorAlertUnlessSilent(err);
    if (sAIUndo) sAIUndo->UndoChanges();
    // The revert does not cover the layer flags; a failure in the middle of the layer loop would
    // otherwise leave the document's layers hidden.
    flags.Restore();
    flags.Release();
}

void WriteLayeredEps()
{
    LayeredOutput job;
    job.state = &sEpsState;
    job.fileName = [](char* out, size_t capacity, const char* stem, const char* stamp, int index) {
        return LayerFileName(out, capacity, stem, sEpsState.layerCount, stamp, index + 1,
                             sEpsState.layerType[index].code);
    };
    job.buildLayer = [](ai::int32 type) { return MakeSpotLayer(sEpsState, type); };
    WriteLayeredOutput(job);
    EmptyPlan();
}

void WriteSingleEps()
{
    ASErr err = RunInErrorFrame([&] {
        AIRealRect bounds{};
        Exception(art::GetMaxBounds(&bounds, kMeasureEverything));
        if (IsZero(bounds)) Exception(kErrNoData2);
        std::string defaultName = DefaultFileName();
        char chosen[kPathCapacity];
        if (!ink::PutFileDialog(Tag2Msg("<kFileOutMsg>"), defaultName.c_str(), chosen, sizeof chosen)) return;
        AILayerHandle boundsLayer = nullptr;
        Exception(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &boundsLayer));
        Exception(art::CreateBoundsPath(boundsLayer, bounds));
        SelectEpsFormat();
        WriteEps(chosen);
    });
    ErrorAlertUnlessSilent(err);
    if (sAIUndo) sAIUndo->UndoChanges();
}

void ZelvaneEPS()
{
    ASErr err = RunInErrorFrame([&] {
        if (g->PrintLayerCheck) {
            if (g->AIMajorVersion < 11.0f) Exception(kErrNotSpecialLayer);
            WriteLayeredEps();
        } else {
            WriteSingleEps();
        }
    });
    if (err) {
        ErrorAlertUnlessSilent(err);
        if (sAIUndo) sAIUndo->UndoChanges();
    }
}

}  // namespace eps
