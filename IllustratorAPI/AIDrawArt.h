// Drawing art into an offscreen picture of the plug-in's own (a preview in a dialog).
#pragma once
#include "AIArt.h"
#include "AIRealMath.h"

typedef struct _t_AIOffscreenPort* AIOffscreenPortHandle;

// What the drawing does with colours: 1 converts every colour model to the screen's RGB (the
// only conversion the host makes); any other value is refused with kBadParameterErr.
struct AIColorConvertOptions {
    ai::int32 purpose = 1;
};

enum : ai::int32 { kAIDrawArtVersion = 1011 };
// flags
enum : ai::int32 { kAIDrawArtPreviewMask = 1 };
// type: where the picture goes
enum : ai::int32 { kAIDrawArtOutputOffscreen = 2 };

struct AIDrawArtData {
    ai::int32 version = kAIDrawArtVersion;
    ai::int32 flags = kAIDrawArtPreviewMask;
    ai::int32 type = kAIDrawArtOutputOffscreen;
    // The document point drawn at the picture's top-left corner before `matrix` applies: a point
    // (x, y) of the document lands on pixel (x − origin.h, origin.v − y) transformed by `matrix`.
    AIRealPoint origin{0, 0};
    AIRealMatrix matrix{1, 0, 0, 1, 0, 0};
    AIArtHandle art = nullptr;
    AIRealRect destClipRect{0, 0, 0, 0};  // in pixels; all zero: the whole port
    AIBoolean eraseDestClipRect = 0;     // clear the clip area to transparent before drawing
    AIReal greekThreshold = 0;           // accepted; the host draws text at every size
    AIOffscreenPortHandle port = nullptr;
};

#define kAIDrawArtSuite "AI Draw Art Suite"
#define kAIDrawArtSuiteVersion 1011
struct AIDrawArtSuite {
    // A picture of width × height pixels, fully transparent; kBadParameterErr outside 1..20000.
    ASErr (*NewOffscreen)(ai::int32 width, ai::int32 height, AIOffscreenPortHandle* port);
    ASErr (*DisposeOffscreen)(AIOffscreenPortHandle port);
    // Begin, draw and end one drawing into `data->port`. Begin checks the record (version,
    // type, port) and prepares the port (`erase`: clears the clip area first); Draw draws
    // `data->art` and what it contains as the document shows it; End finishes the picture.
    // Draw or End without a Begin on the same port answers kBadParameterErr.
    ASErr (*BeginDrawArt)(AIDrawArtData* data, const AIColorConvertOptions& options, ai::int32 erase);
    ASErr (*DrawArt)(AIDrawArtData* data, const AIColorConvertOptions& options);
    ASErr (*EndDrawArt)(AIDrawArtData* data, const AIColorConvertOptions& options);
    // The port's pixels: rows top to bottom, `rowBytes` bytes a row, 4 bytes a pixel in the order
    // alpha, red, green, blue, not premultiplied. Valid until the port is drawn into again or
    // disposed.
    ASErr (*GetPixels)(AIOffscreenPortHandle port, const unsigned char** pixels, ai::int32* width,
                       ai::int32* height, ai::int32* rowBytes);
};
