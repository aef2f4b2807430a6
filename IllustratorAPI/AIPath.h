// Paths: Bézier segments (anchor, in and out handles, corner flag), open or closed.
#pragma once
#include "AIArt.h"

struct AIPathSegment {
    AIRealPoint p;    // anchor
    AIRealPoint in;   // handle of the curve arriving at the anchor
    AIRealPoint out;  // handle of the curve leaving it
    AIBoolean corner;
};

#define kAIPathSuite "AI Path Suite"
#define kAIPathSuiteVersion 1011
struct AIPathSuite {
    ASErr (*GetPathSegmentCount)(AIArtHandle path, ai::int16* count);
    ASErr (*GetPathSegments)(AIArtHandle path, ai::int16 start, ai::int16 count, AIPathSegment* segments);
    // Replaces segments start .. start+count-1, growing the path when they run past its end.
    ASErr (*SetPathSegments)(AIArtHandle path, ai::int16 start, ai::int16 count, const AIPathSegment* segments);
    // Inserts before `index`; index = count appends.
    ASErr (*InsertPathSegments)(AIArtHandle path, ai::int16 index, ai::int16 count, const AIPathSegment* segments);
    ASErr (*DeletePathSegments)(AIArtHandle path, ai::int16 start, ai::int16 count);
    ASErr (*GetPathClosed)(AIArtHandle path, AIBoolean* closed);
    ASErr (*SetPathClosed)(AIArtHandle path, AIBoolean closed);
    // Reverses the segment order, swapping each segment's handles.
    ASErr (*ReversePathSegments)(AIArtHandle path);
    ASErr (*GetPathArea)(AIArtHandle path, AIReal* area);  // signed: clockwise positive
    ASErr (*GetPathLength)(AIArtHandle path, AIReal* length, AIReal flatness);
    // Whether a path or compound path is a clipping path.
    ASErr (*GetPathIsClip)(AIArtHandle path, AIBoolean* isClip);
};
