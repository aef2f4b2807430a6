// Rasterizing: a set of art drawn into one new raster object (embedded pixels).
#pragma once
#include "AIArt.h"
#include "AIArtSet.h"

// The pixels a raster holds. The host stores rasters as RGB pictures; a grayscale raster is
// stored with three equal channels.
typedef ai::int32 AIRasterizeType;
enum : AIRasterizeType {
    kRasterizeGrayscale = 0,
    kRasterizeRGB = 1,   // opaque: what the art leaves uncovered is white
    kRasterizeARGB = 2,  // with an alpha channel: what the art leaves uncovered is transparent
};

struct AIRasterizeSettings {
    AIRasterizeType type = kRasterizeRGB;
    AIReal resolution = 72;          // pixels per inch (72 points); 0 means 72
    ai::int32 antialiasing = 1;      // 0 none, 1 smoothed edges
};

#define kAIRasterizeSuite "AI Rasterize Suite"
#define kAIRasterizeSuiteVersion 1010
struct AIRasterizeSuite {
    // The area the art of `artSet` paints (strokes included, unpainted art not), in points;
    // kBadParameterErr for an empty set or one that paints nothing.
    ASErr (*ComputeArtBounds)(AIArtSet artSet, AIRealRect* bounds);
    // Draws the art of `artSet` as the document shows it (opacity and blending modes included),
    // clipped to `bounds`, into a new raster object placed at `paintOrder` relative to `prep`
    // (paint orders of the Art suite), and answers it. The art itself is left as it was.
    // kBadParameterErr for an empty set, an empty or inverted `bounds`, or a picture of more than
    // 20000 pixels on a side.
    ASErr (*Rasterize)(AIArtSet artSet, const AIRasterizeSettings* settings, const AIRealRect* bounds,
                       ai::int16 paintOrder, AIArtHandle prep, AIArtHandle* raster);
};
