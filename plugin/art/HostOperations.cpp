/*
 * Runs geometry commands of the host on the current selection and puts the selection in order
 * around them. Outlining strokes goes through another plug-in's menu item, the pathfinder
 * operations through the host suite's function table, and offsetting through a played action.
 * Where the selection must survive, it is stored in an art set before the command, and ReselectArt
 * afterwards picks out what still exists. Paths the command should not see are changed or deleted
 * beforehand, so the preparation has to come first.
 */
#include "art/HostOperations.h"

#include <cmath>
#include <cstring>

#include "AIActionManager.h"
#include "AIArtSet.h"
#include "AIBlendStyle.h"
#include "AIMenu.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIUser.h"
#include "art/ArtSelector.h"
#include "art/PathControl.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"

namespace {

constexpr const char* kOutlineStrokeItem = "OffsetPath v22";
constexpr const char* kOffsetEvent = "ai_plugin_offset";
// The offset event is played with this dialog value, unchanged: its meaning is the host's.
constexpr ActionDialogStatus kOffsetDialog = 3;
// The thinnest stroke the outline is asked for: thinner ones would vanish.
constexpr float kThinnestStroke = 0.01f;
// Open or closed paths shorter than this paint nothing worth cutting.
constexpr AIReal kShortestPath = 1.0;
constexpr AIReal kLengthFlatness = 1.0;

// Must be called inside an open frame: the cancel is raised like an error, so the caller's handler
// frees its sets and the steps after the command are skipped.
void RaiseIfCanceled()
{
    if (sAIUser && sAIUser->Cancel()) Exception(kErrUserCanceled);
}

// A host that runs out of memory in an operation answers so like any failure: the command is
// undone and the user told why nothing happened, rather than stopping as if cancelled.
ASErr PathfinderCall(ASErr (*operation)(AIPathfinderData*, AIFilterMessage*), AIPathfinderData* data)
{
    // An empty entry in the suite's table is answered with an error instead of being called.
    if (!operation) return kUnimplementedErr;
    return operation(data, nullptr);
}

// Runs `operation` on the selection, then selects again what was selected before that is still
// in the document, together with what the operation selected.
template <class Operation>
ASErr OnSelectionThenReselect(bool onlyWithSeveral, Operation operation)
{
    AIArtSet before = nullptr;
    return RunInErrorFrame(
        [&] {
            size_t count = 0;
            Exception(GetSelectedArt(&before, &count));
            // The count covers selected objects of every kind, not just paths. When too few are
            // selected the operation is skipped and the call still succeeds with the selection
            // untouched.
            if (!onlyWithSeveral || count > 1) {
                Exception(operation());
                RaiseIfCanceled();
                Exception(RenewalSelectState());
                Exception(ReselectArt(before));
            }
            Exception(DisposeArtSet(&before));
        },
        [&](ASErr) { DisposeArtSet(&before); });
}

ai::int32 JoinValue(const char* joinTag)
{
    if (joinTag && std::strcmp(joinTag, "<kRoundJoinType>") == 0) return 0;
    if (joinTag && std::strcmp(joinTag, "<kMiterJoinType>") == 0) return 2;
    return 1;  // bevel, and any other tag
}

}  // namespace

ASErr OtherPluginCall(const char* itemName, const char* caller, const char* selector)
{
    return RunInErrorFrame([&] {
        ai::int32 count = 0;
        Exception(sAIMenu->CountMenuItems(&count));
        AIMenuItemHandle item = nullptr;
        // The search ends at the first item whose key name matches exactly, including case.
        for (ai::int32 i = 0; i < count && !item; ++i) {
            AIMenuItemHandle candidate = nullptr;
            Exception(sAIMenu->GetNthMenuItem(i, &candidate));
            const char* name = nullptr;
            Exception(sAIMenu->GetMenuItemKeyName(candidate, &name));
            if (name && itemName && std::strcmp(name, itemName) == 0) item = candidate;
        }
        if (!item) Exception(kErrFileNotFound);
        SPPluginRef owner = nullptr;
        Exception(sAIMenu->GetMenuItemPlugin(item, &owner));
        AIMenuMessage message{};
        message.menuItem = item;
        ASErr result = kNoErr;
        // Two codes come back: whether the message was delivered, and the receiver's own answer.
        // The answer starts as kNoErr, so a receiver that leaves it alone counts as successful.
        Exception(sSPInterface->SendMessage(owner, caller, selector, &message, &result));
        Exception(result);
    });
}

ASErr PathOutline()
{
    // Two sets are needed: `kept` remembers the whole selection, of any type, for selecting it
    // again, while `paths` is used twice, for the paths before the command and for those selected
    // after it.
    AIArtSet kept = nullptr, paths = nullptr;
    return RunInErrorFrame(
        [&] {
            size_t count = 0;
            Exception(GetSelectedArt(&kept, &count));
            size_t pathCount = 0;
            Exception(GetSelectedPath(&paths, &pathCount));
            for (size_t i = 0; i < pathCount; ++i) {
                AIArtHandle path = nullptr;
                Exception(sAIArtSet->IndexArtSet(paths, i, &path));
                AIPathStyle style{};
                Exception(sAIPathStyle->GetPathStyle(path, &style));
                // Only painted strokes are widened: a width of 0.004 becomes 0.01, while 0.25
                // stays and the style is not written back.
                if (style.strokePaint && style.stroke.width < kThinnestStroke) {
                    style.stroke.width = kThinnestStroke;
                    Exception(sAIPathStyle->SetPathStyle(path, &style));
                }
                AIReal length = 0;
                Exception(sAIPath->GetPathLength(path, &length, kLengthFlatness));
                // A path of length 0.6 is deleted, one of exactly 1.0 stays, whether it has a
                // stroke or not. Its handle remains in `kept`, which does no harm because
                // ReselectArt passes over art that is no longer valid.
                if (length < kShortestPath) Exception(sAIArt->DisposeArt(path));
            }
            Exception(DisposeArtSet(&paths));
            Exception(OtherPluginCall(kOutlineStrokeItem, kCallerAIMenu, kSelectorAIGoMenuItem));
            RaiseIfCanceled();
            Exception(RenewalSelectState());
            Exception(ReselectArt(kept));
            Exception(DisposeArtSet(&kept));
            // Collected afresh, because the command may have replaced the paths listed earlier;
            // each path now selected gets the normal blending mode.
            Exception(GetSelectedPath(&paths, &pathCount));
            for (size_t i = 0; i < pathCount; ++i) {
                AIArtHandle path = nullptr;
                Exception(sAIArtSet->IndexArtSet(paths, i, &path));
                Exception(sAIBlendStyle->SetBlendingMode(path, kAINormalBlendingMode));
            }
            Exception(DisposeArtSet(&paths));
        },
        [&](ASErr) {
            DisposeArtSet(&paths);
            DisposeArtSet(&kept);
        });
}

AIPathfinderData DefaultPathfinderData()
{
    AIPathfinderData data{};
    data.options = AIPathfinderOptions{10.0, 1, 1, 0.5, 1, 0.0, 1.0, 0.4, 1.0, 0.05, 0};
    // With no art listed, the operation works on the selection.
    data.art = nullptr;
    data.artCount = 0;
    return data;
}

ASErr PlayPathfinder(PathfinderType type)
{
    AIPathfinderData data = DefaultPathfinderData();
    return PlayPathfinderWithParams(type, &data);
}

ASErr PlayPathfinderWithParams(PathfinderType type, AIPathfinderData* data)
{
    return RunInErrorFrame([&] {
        // A type outside the table is ignored and reported as success. Types inside it that have
        // no name in the enumeration, such as 5, are still passed on.
        if (type < 0 || type > kPathfinderLast) return;
        // The suite's functions by their position: the record is a table of function pointers.
        using Operation = ASErr (*)(AIPathfinderData*, AIFilterMessage*);
        // The type is used directly as an index into the copied table, so type 8 calls the ninth
        // function. The size check stops the build if the suite no longer has exactly one pointer
        // per operation, when the copy or the index would be wrong.
        static_assert(sizeof(AIPathfinderSuite) == (kPathfinderLast + 1) * sizeof(Operation),
                      "the pathfinder suite has one entry per operation");
        Operation operations[kPathfinderLast + 1];
        std::memcpy(operations, sAIPathfinder, sizeof operations);
        Exception(PathfinderCall(operations[type], data));
    });
}

ASErr PathUnite()
{
    return OnSelectionThenReselect(true, [] { return PlayPathfinder(kPathfinderUnite); });
}

ASErr PathBackMinusFront()
{
    return OnSelectionThenReselect(false, [] { return PlayPathfinder(kPathfinderBackMinusFront); });
}

ASErr PathMerge()
{
    return OnSelectionThenReselect(false, [] { return PlayPathfinder(kPathfinderMerge); });
}

ASErr PathOffsetAction(float offset, const char* joinTag, float miterLimit)
{
    AIArtSet paths = nullptr;
    AIActionParamValueRef params = nullptr;
    return RunInErrorFrame(
        [&] {
            // Has to come before the loop, which tells from a path's direction whether the offset
            // makes it grow or shrink.
            Exception(InsideOutsideTurnControl(false));
            AIReal d = offset == 0 ? 0.001 : offset;
            size_t count = 0;
            Exception(GetSelectedPath(&paths, &count));
            for (size_t i = 0; i < count; ++i) {
                AIArtHandle path = nullptr;
                Exception(sAIArtSet->IndexArtSet(paths, i, &path));
                AIRealRect r{};
                Exception(sAIArt->GetArtBounds(path, &r));
                bool clockwise = IsClockwisePath(path);
                // A positive offset enlarges clockwise contours and narrows counter-clockwise
                // ones, which are the holes after orienting; a negative offset does the reverse.
                bool shrinks = (!clockwise && d > 0) || (clockwise && d < 0);
                // Both sides must be no longer than the offset. With d = 5 a hole of 4 by 3 is
                // deleted, but one of 4 by 8 stays, since 5 is less than its height.
                if (shrinks && std::fabs(d) >= r.right - r.left && std::fabs(d) >= r.top - r.bottom)
                    Exception(sAIArt->DisposeArt(path));
            }
            Exception(DisposeArtSet(&paths));
            Exception(sAIActionManager->NewActionParamValue(&params));
            Exception(sAIActionManager->SetReal(params, ActionKey("ofst"), d));
            Exception(sAIActionManager->SetReal(params, ActionKey("mitr"), miterLimit));
            Exception(sAIActionManager->SetEnumerated(params, ActionKey("jntp"), "", JoinValue(joinTag)));
            Exception(sAIActionManager->PlayActionEvent(kOffsetEvent, kOffsetDialog, params));
            // The code is stored and the reference cleared before anything is raised, so that the
            // handler does not delete the parameters a second time.
            ASErr deleted = sAIActionManager->DeleteActionParamValue(params);
            params = nullptr;
            Exception(deleted);
        },
        [&](ASErr) {
            DisposeArtSet(&paths);
            if (params) sAIActionManager->DeleteActionParamValue(params);
        });
}
