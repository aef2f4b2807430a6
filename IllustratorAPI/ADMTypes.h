// Dialog Manager types: opaque handles, rectangles, points, colours, units and callback shapes.
#pragma once
#include "ASTypes.h"
#include "SPBasic.h"

typedef struct _Opaque_ADMDialog* ADMDialogRef;
typedef struct _Opaque_ADMItem* ADMItemRef;
typedef struct _Opaque_ADMList* ADMListRef;
typedef struct _Opaque_ADMEntry* ADMEntryRef;
typedef struct _Opaque_ADMDrawer* ADMDrawerRef;
typedef struct _Opaque_ADMImage* ADMImageRef;
typedef struct _Opaque_ADMNotifier* ADMNotifierRef;
typedef struct _Opaque_ADMTracker* ADMTrackerRef;
typedef struct _Opaque_ADMTimerRef* ADMTimerRef;
typedef struct _Opaque_ADMIcon* ADMIconRef;

typedef ai::int32 ADMBoolean;
typedef ai::int32 ADMInt32;
typedef ai::int32 ADMErr;

// Dialog and drawer rectangles are right-exclusive, item and entry bounds right-inclusive.
struct _t_ADMRect {
    ai::int32 left, top, right, bottom;
};
typedef _t_ADMRect ADMRect;

struct _t_ADMPoint {
    ai::int32 x, y;
};
typedef _t_ADMPoint ADMPoint;

// Three 16-bit components; the toolkit uses their high byte.
struct _t_ADMRGBColor {
    ai::uint16 red, green, blue;
};
typedef _t_ADMRGBColor ADMRGBColor;

typedef ai::int32 ADMUnits;
enum {
    kADMNoUnits = 0,
    kADMPointUnits = 1,
    kADMInchUnits = 2,
    kADMMillimeterUnits = 3,
    kADMCentimeterUnits = 4,
    kADMPicaUnits = 5,
    kADMPercentUnits = 6,
    kADMDegreeUnits = 7,
    kADMQUnits = 8,
    kADMBase16Units = 9,
    kADMPixelUnits = 10,
};

// The unit code callers pass as "application units".
constexpr ADMUnits kADMAppUnits = 101;

// One operation slot of a suite record.
typedef void* ADMSlot;
