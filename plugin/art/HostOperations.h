// Geometry the plug-in has the host compute: another plug-in's menu command run by its item's
// name, outlining strokes, the pathfinder operations and the offset-path action. Each works on the
// current selection, opens its own error frame and returns the code; after a host command a
// cancel by the user is kErrUserCanceled, and what the command left behind is selected again.
#pragma once
#include "AIPathfinder.h"

// The pathfinder operations by their position in the host's suite.
enum PathfinderType : ai::int32 {
    kPathfinderUnite = 0,
    kPathfinderIntersect = 1,
    kPathfinderExclude = 2,
    kPathfinderBackMinusFront = 3,
    kPathfinderFrontMinusBack = 4,
    kPathfinderMerge = 8,
    kPathfinderLast = 12,
};

// Sends (caller, selector) with the item's menu message to the plug-in that owns the host menu
// item named `itemName`; kErrFileNotFound when no item has that name. The plug-in's own result is
// returned when the sending itself worked.
ASErr OtherPluginCall(const char* itemName, const char* caller, const char* selector);
// Outlines the strokes of the selected paths with the host's "OffsetPath v22" command. Hairlines
// first get a width of 0.01 pt; paths shorter than 1 pt are deleted first.
ASErr PathOutline();
// The options every operation is given.
AIPathfinderData DefaultPathfinderData();
// One operation (type 0 ... 12) on the selection; other types do nothing.
ASErr PlayPathfinder(PathfinderType type);
ASErr PlayPathfinderWithParams(PathfinderType type, AIPathfinderData* data);
// Unite (only with more than one selected object), back minus front and merge of the selection;
// the result is selected.
ASErr PathUnite();
ASErr PathBackMinusFront();
ASErr PathMerge();
// Offsets the selected paths by `offset` points (0 is taken as 0.001) with the join named by
// `joinTag` ("<kRoundJoinType>", "<kMiterJoinType>", anything else bevel) and `miterLimit`. The
// paths are oriented first (outer contours clockwise), and a hole the offset would swallow is
// deleted.
ASErr PathOffsetAction(float offset, const char* joinTag, float miterLimit);
