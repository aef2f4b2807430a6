/*
 * Writes the open document through the host as EPS, either one file per planned ink or one file
 * for everything, and leaves it reverted. Both ways measure the artwork, ask for a path, add a
 * layer with the bounds rectangle, write and undo. The layered way is driven by a LayeredOutput
 * job whose callbacks name the files and build the artwork, so the analysis must have filled the
 * job's state before they run. For the plain EPS command that state is sEpsState, which outlives
 * the command and is emptied after it.
 */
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
#include "ink/LayerFlags.h"
#include "ink/OutputFiles.h"
#include "ink/SpotColorPlan.h"
#include "ink/SpotLayerBuilder.h"

namespace eps {

namespace {

SpotColorState sEpsState(false);

constexpr size_t kPathCapacity = 1024;

bool IsZero(const AIRealRect& r)
{
    // The casts drop the fraction, so a rectangle with all four edges strictly between -1 and 1
    // counts as empty: 0.4 and -0.9 both become 0. One edge at 12.0 is enough to make it count as
    // artwork.
    return (long)r.left == 0 && (long)r.top == 0 && (long)r.right == 0 && (long)r.bottom == 0;
}

void EmptyPlan()
{
    // The state is static and would carry one document's plan into the next command, so the count
    // and the entries are cleared together.
    sEpsState.layerCount = 0;
    for (LayerPlanEntry& e : sEpsState.layerType) e = LayerPlanEntry{};
}

}  // namespace

bool LayerFileName(char* out, size_t capacity, const char* stem, int layerCount, const char* stamp, int layerNumber,
                   const char* code)
{
    // Stem "/a/job", 4 layers, stamp "093005", number 1 and code "X" give
    // "/a/job_ZV_LAYER_04_093005_01_X.eps". snprintf returns the length the whole name needs, so a
    // result equal to the capacity already means a cut name.
    int n = std::snprintf(out, capacity, "%s_ZV_LAYER_%02d_%s_%02d_%s.eps", stem, layerCount, stamp, layerNumber, code);
    return n >= 0 && (size_t)n < capacity;
}

void WriteLayeredOutput(const LayeredOutput& job)
{
    SpotColorState& state = *job.state;
    // Declared outside the frame because the flags are put back after it on every outcome.
    ink::LayerFlags flags;
    ASErr err = RunInErrorFrame([&] {
        Exception(Initialize(state));
        flags.Save();
        AIRealRect bounds{};
        Exception(art::GetMaxBounds(&bounds, ink::kMeasureForOutput));
        if (IsZero(bounds)) Exception(kErrNoData2);
        // Part of what UndoChanges takes back, which is why the loop repeats it after each revert.
        Exception(OutlineOfText(false));
        std::string defaultName = ink::DocumentFileStem() + ".eps";
        ai::int16 h = 0, m = 0, s = 0;
        ink::GetCurrentDateTime(&h, &m, &s);
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", (int)h, (int)m, (int)s);
        Exception(GetColorNums(state, job.selectedCount));

        char chosen[kPathCapacity];
        // Cancel leaves the frame without an error; the clean-up below still runs and takes back
        // the changes made so far.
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
        ink::SelectEpsFormat();
        for (ai::int32 n = 0; n < state.layerCount; ++n) {
            const LayerPlanEntry& entry = state.layerType[n];
            const char* name = names[(size_t)n].c_str();
            // The revert at the end of each pass removes this layer, so every file needs a new
            // one. The rectangle stays the one measured at the start, which keeps the files in
            // register.
            AILayerHandle boundsLayer = nullptr;
            Exception(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &boundsLayer));
            Exception(art::CreateBoundsPath(boundsLayer, bounds));
            Exception(job.buildLayer(entry.type));
            ink::WriteEps(name);
            // The next ink must start from the unchanged artwork: the undo drops the bounds layer
            // and the built layer, and the flags are put back separately.
            Exception(sAIUndo->UndoChanges());
            flags.Restore();
            Exception(OutlineOfText(false));
            // The revert locked again what measuring unlocked; measure again so those objects
            // count for every layer file, not only the first.
            AIRealRect again{};
            // Only the side effect is wanted; the result in `again` is not used.
            Exception(art::GetMaxBounds(&again, ink::kMeasureForOutput));
        }
    });
    ErrorAlertUnlessSilent(err);
    // Takes back the last pass's repeated text step or, after a failure, whatever the broken pass
    // had built.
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
    // The count and the code are read when a name is asked for, after the analysis has filled
    // them. The 0-based index becomes a number from 1, so entry 0 of the plan is file 01.
    job.fileName = [](char* out, size_t capacity, const char* stem, const char* stamp, int index) {
        return LayerFileName(out, capacity, stem, sEpsState.layerCount, stamp, index + 1,
                             sEpsState.layerType[index].code);
    };
    job.buildLayer = [](ai::int32 type) { return MakeSpotLayer(sEpsState, type); };
    WriteLayeredOutput(job);
    // Reached after a cancel or a failure too, since WriteLayeredOutput keeps errors inside its
    // own frame.
    EmptyPlan();
}

void WriteSingleEps()
{
    ASErr err = RunInErrorFrame([&] {
        AIRealRect bounds{};
        Exception(art::GetMaxBounds(&bounds, ink::kMeasureForOutput));
        if (IsZero(bounds)) Exception(kErrNoData2);
        std::string defaultName = ink::DocumentFileStem() + ".eps";
        char chosen[kPathCapacity];
        if (!ink::PutFileDialog(Tag2Msg("<kFileOutMsg>"), defaultName.c_str(), chosen, sizeof chosen)) return;
        AILayerHandle boundsLayer = nullptr;
        Exception(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &boundsLayer));
        Exception(art::CreateBoundsPath(boundsLayer, bounds));
        ink::SelectEpsFormat();
        // The path is used as the dialog returned it; the proposed name already ends in ".eps".
        ink::WriteEps(chosen);
    });
    ErrorAlertUnlessSilent(err);
    if (sAIUndo) sAIUndo->UndoChanges();
}

void ZelvaneEPS()
{
    ASErr err = RunInErrorFrame([&] {
        if (g->PrintLayerCheck) {
            // Layered output needs host version 11 or later; an older host is refused before
            // anything is measured or changed.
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
