// The document's swatches.
#pragma once
#include "AIColor.h"
#include "AIUnicodeString.h"

// Both handle types point to structs that are only declared here, so a caller can hold them and
// pass them back but not look inside.
typedef struct _t_AISwatchList* AISwatchListRef;
typedef struct _t_AISwatch* AISwatchRef;

#define kAISwatchListSuite "AI Swatch List Suite"
#define kAISwatchListSuiteVersion 1007
struct AISwatchListSuite {
    ASErr (*GetSwatchList)(AIDocumentHandle document, AISwatchListRef* list);  // null = current document
    // The count also bounds the index arguments: with 5 swatches, 0 to 4 name existing ones, and 5
    // is valid only for inserting.
    ai::int32 (*CountSwatches)(AISwatchListRef list);
    AISwatchRef (*GetNthSwatch)(AISwatchListRef list, ai::int32 index);
    AISwatchRef (*GetSwatchByName)(AISwatchListRef list, const ai::UnicodeString& name);  // null when none
    AISwatchRef (*InsertNthSwatch)(AISwatchListRef list, ai::int32 index);  // index = count appends
    ASErr (*RemoveNthSwatch)(AISwatchListRef list, ai::int32 index);
    // From here on a swatch is addressed by its handle alone, without list or index.
    ASErr (*GetSwatchColor)(AISwatchRef swatch, AIColor* color);
    ASErr (*SetSwatchColor)(AISwatchRef swatch, const AIColor* color);
    ASErr (*GetSwatchName)(AISwatchRef swatch, ai::UnicodeString& name);
    ASErr (*SetSwatchName)(AISwatchRef swatch, const ai::UnicodeString& name);
};
