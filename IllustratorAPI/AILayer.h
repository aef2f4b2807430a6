// Layers: index 0 is the top layer. Each layer holds its art in one group.
#pragma once
#include "AIArt.h"

#define kAILayerSuite "AI Layer Suite"
#define kAILayerSuiteVersion 1013
struct AILayerSuite {
    ASErr (*CountLayers)(ai::int32* count);
    ASErr (*GetNthLayer)(ai::int32 index, AILayerHandle* layer);
    ASErr (*GetFirstLayer)(AILayerHandle* layer);
    ASErr (*GetNextLayer)(AILayerHandle layer, AILayerHandle* next);  // null after the last
    ASErr (*GetCurrentLayer)(AILayerHandle* layer);
    ASErr (*SetCurrentLayer)(AILayerHandle layer);
    // A layer of this exact title, or null (not an error) when there is none.
    ASErr (*GetLayerByTitle)(AILayerHandle* layer, const ai::UnicodeString& title);
    // paintOrder kPlaceAboveAll / kPlaceBelowAll (prep null), or kPlaceAbove / kPlaceBelow a layer.
    ASErr (*InsertLayer)(AILayerHandle prep, ai::int16 paintOrder, AILayerHandle* layer);
    ASErr (*DeleteLayer)(AILayerHandle layer);
    ASErr (*GetLayerTitle)(AILayerHandle layer, ai::UnicodeString& title);
    ASErr (*SetLayerTitle)(AILayerHandle layer, const ai::UnicodeString& title);
    ASErr (*GetLayerVisible)(AILayerHandle layer, AIBoolean* visible);
    ASErr (*SetLayerVisible)(AILayerHandle layer, AIBoolean visible);
    ASErr (*GetLayerPreview)(AILayerHandle layer, AIBoolean* preview);
    ASErr (*SetLayerPreview)(AILayerHandle layer, AIBoolean preview);
    ASErr (*GetLayerEditable)(AILayerHandle layer, AIBoolean* editable);
    ASErr (*SetLayerEditable)(AILayerHandle layer, AIBoolean editable);
    ASErr (*GetLayerPrinted)(AILayerHandle layer, AIBoolean* printed);
    ASErr (*SetLayerPrinted)(AILayerHandle layer, AIBoolean printed);
    ASErr (*GetLayerIsTemplate)(AILayerHandle layer, AIBoolean* isTemplate);
    ASErr (*SetLayerIsTemplate)(AILayerHandle layer, AIBoolean isTemplate);
    ASErr (*SelectArtOnLayer)(AILayerHandle layer);
    ASErr (*DeselectArtOnLayer)(AILayerHandle layer);
    ASErr (*LayerHasArt)(AILayerHandle layer, AIBoolean* hasArt);
    // Sub-layers: this host has none, so the first child is always null.
    ASErr (*GetLayerFirstChild)(AILayerHandle layer, AILayerHandle* child);
    // Turns a sub-layer into an ordinary group; with no sub-layers there is nothing to change.
    ASErr (*ChangeLayerToGroup)(AILayerHandle layer, AIArtHandle* group);
};
