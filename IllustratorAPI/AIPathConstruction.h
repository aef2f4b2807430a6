// Flattening curves into points.
#pragma once
#include "AIPath.h"

// A flattened point; `t` is the curve parameter it came from.
struct AIPathConstructionPoint {
    AIRealPoint point;
    AIReal t;
};

// The caller's allocator: the point array is allocated through it and freed by the caller.
struct AIPathConstructionMemoryObject {
    void* (*allocate)(size_t size);
    void (*dispose)(void* block);
};

#define kAIPathConstructionSuite "AI PathConstruction Suite"
#define kAIPathConstructionSuiteVersion 1005
struct AIPathConstructionSuite {
    // Flattens `segmentCount` segments (curves between consecutive anchors) into points, from the
    // first anchor to the last. `flatness` is the largest distance from the curve (in points
    // divided by `resolution`); `resolution` scales it (larger = finer).
    ASErr (*SegmentsToPoints)(ai::int32 segmentCount, const AIPathSegment* segments, AIReal resolution,
                              AIReal flatness, ai::int32* pointCount, AIPathConstructionPoint** points,
                              const AIPathConstructionMemoryObject* memory);
};
