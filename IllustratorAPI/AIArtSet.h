// Art sets: snapshots of lists of art, in paint order (front to back: layers from the top one
// down, each layer's tree in pre-order, the layer's own group first).
#pragma once
#include "AIArt.h"

typedef struct _t_AIArtSet* AIArtSet;

struct AIArtSpec {
    ai::int16 type;       // an AIArtType, or kAnyArt
    ai::int32 whichAttr;  // attribute mask
    ai::int32 attr;       // wanted value of the masked attributes
};

#define kAIArtSetSuite "AI Art Set Suite"
#define kAIArtSetSuiteVersion 1009
struct AIArtSetSuite {
    ASErr (*NewArtSet)(AIArtSet* set);
    ASErr (*DisposeArtSet)(AIArtSet* set);  // sets *set to null
    ASErr (*CountArtSet)(AIArtSet set, size_t* count);
    ASErr (*IndexArtSet)(AIArtSet set, size_t index, AIArtHandle* art);  // an index past the end is an error
    // Every art matching any of the specs.
    ASErr (*MatchingArtSet)(const AIArtSpec* specs, ai::int16 numSpecs, AIArtSet set);
    ASErr (*SelectedArtSet)(AIArtSet set);  // every selected object at any depth
    ASErr (*LayerArtSet)(AILayerHandle layer, AIArtSet set);  // the layer's group, then its tree
    ASErr (*AddArtToArtSet)(AIArtSet set, AIArtHandle art);
    ASErr (*RemoveArtFromArtSet)(AIArtSet set, AIArtHandle art);
    ASErr (*UnionArtSet)(AIArtSet a, AIArtSet b, AIArtSet result);
};
