// The current document's settings.
#pragma once
#include "SPBasic.h"

// Ruler unit codes.
enum {
    kUnknownUnits = 0,
    kInchesUnits = 1,
    kCentimetersUnits = 2,
    kPointsUnits = 3,
    kPicasUnits = 4,
    kMillimetersUnits = 5,
    kPixelsUnits = 6,
    kQUnits = 7,
};

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 1016
struct AIDocumentSuite {
    ASErr (*GetDocumentRulerUnits)(ai::int16* units);  // 'DOC?' without a document
    ASErr (*SetDocumentRulerUnits)(ai::int16 units);
};
