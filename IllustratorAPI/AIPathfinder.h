// The pathfinder operations: boolean combinations of the selected paths and compound paths.
#pragma once
#include "AIArt.h"

// The options a plug-in fills for every operation. This host's operations are exact (curves are
// flattened, combined and fitted back within a fixed tolerance), so it reads none of them; the
// record keeps the layout plug-ins fill.
struct AIPathfinderOptions {
    AIReal real1;
    ai::int32 flag1;
    ai::int32 flag2;
    AIReal real2;
    ai::int32 flag3;
    AIReal real3;
    AIReal real4;
    AIReal real5;
    AIReal real6;
    AIReal real7;
    ai::int64 reserved;
};

struct AIPathfinderData {
    AIPathfinderOptions options;
    AIArtHandle* art;    // null: the operation works on the selection (the only form this host takes)
    ai::int32 artCount;  // 0 with a null list
};

typedef struct _t_AIFilterMessage AIFilterMessage;  // may be null; not read

// Operands are the selected paths, compound paths and groups (a group counts as the area of all
// the paths in it) whose parent is not selected, in paint order. The result replaces them, in the
// place of the frontmost operand, and is selected: a path, or a compound path when it has several
// contours. An operation the host does not have answers kUnimplementedErr; running out of memory
// kOutOfMemoryErr; coordinates the geometry cannot take kBadParameterErr.
#define kAIPathfinderSuite "AI Pathfinder Suite"
#define kAIPathfinderSuiteVersion 1006
struct AIPathfinderSuite {
    // 0: the area of all operands, in the frontmost operand's style.
    ASErr (*Unite)(AIPathfinderData* data, AIFilterMessage* message);
    // 1: the area all operands share, in the frontmost operand's style.
    ASErr (*Intersect)(AIPathfinderData* data, AIFilterMessage* message);
    // 2: the area covered by an odd number of operands, in the frontmost operand's style.
    ASErr (*Exclude)(AIPathfinderData* data, AIFilterMessage* message);
    // 3: the backmost operand minus all the others, in its own style.
    ASErr (*BackMinusFront)(AIPathfinderData* data, AIFilterMessage* message);
    // 4: the frontmost operand minus all the others, in its own style.
    ASErr (*FrontMinusBack)(AIPathfinderData* data, AIFilterMessage* message);
    // 5-7: divide, outline, trim (not in this host).
    ASErr (*Divide)(AIPathfinderData* data, AIFilterMessage* message);
    ASErr (*Outline)(AIPathfinderData* data, AIFilterMessage* message);
    ASErr (*Trim)(AIPathfinderData* data, AIFilterMessage* message);
    // 8: what shows of each filled operand (its stroke dropped); operands of the same fill colour
    // become one object. Unfilled operands are removed.
    ASErr (*Merge)(AIPathfinderData* data, AIFilterMessage* message);
    // 9-12: crop, hard mix, soft mix, trap (not in this host).
    ASErr (*Crop)(AIPathfinderData* data, AIFilterMessage* message);
    ASErr (*HardMix)(AIPathfinderData* data, AIFilterMessage* message);
    ASErr (*SoftMix)(AIPathfinderData* data, AIFilterMessage* message);
    ASErr (*Trap)(AIPathfinderData* data, AIFilterMessage* message);
};
