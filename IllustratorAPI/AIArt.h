// Art objects: the tree of a document's artwork.
#pragma once
#include "AIUnicodeString.h"
#include "SPBasic.h"

// A handle is the host's art object; it stays valid (ValidArt answers false once the art left
// the document) until the current message ends.
typedef struct ArtObject* AIArtHandle;
typedef struct _t_AILayerOpaque* AILayerHandle;

enum AIArtType : ai::int16 {
    kAnyArt = -1,
    kUnknownArt = 0,
    kGroupArt = 1,
    kPathArt = 2,
    kCompoundPathArt = 3,
    kPlacedArt = 7,
    kMysteryPathArt = 8,
    kRasterArt = 9,
    kPluginArt = 10,
    kMeshArt = 11,
    kTextFrameArt = 12,
    kSymbolArt = 13,
    kLegacyTextArt = 15,
};

// User attributes.
enum : ai::int32 {
    kArtSelected = 1,
    kArtLocked = 2,
    kArtHidden = 4,
    kArtIsClipMask = 4096,
};

// Where new or moved art goes, relative to a prep object.
enum AIPaintOrder : ai::int16 {
    kPlaceAbove = 1,
    kPlaceBelow = 2,
    kPlaceInsideOnTop = 3,
    kPlaceInsideOnBottom = 4,
    kPlaceAboveAll = 5,
    kPlaceBelowAll = 6,
};

#define kAIArtSuite "AI Art Suite"
#define kAIArtSuiteVersion 1017
struct AIArtSuite {
    ASErr (*NewArt)(ai::int16 type, ai::int16 paintOrder, AIArtHandle prep, AIArtHandle* newArt);
    ASErr (*DisposeArt)(AIArtHandle art);
    ASErr (*ReorderArt)(AIArtHandle art, ai::int16 paintOrder, AIArtHandle prep);
    ASErr (*DuplicateArt)(AIArtHandle art, ai::int16 paintOrder, AIArtHandle prep, AIArtHandle* newArt);
    ASErr (*GetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* art);
    ASErr (*GetLayerOfArt)(AIArtHandle art, AILayerHandle* layer);
    ASErr (*GetArtType)(AIArtHandle art, ai::int16* type);
    ASErr (*GetArtUserAttr)(AIArtHandle art, ai::int32 mask, ai::int32* attr);
    ASErr (*SetArtUserAttr)(AIArtHandle art, ai::int32 mask, ai::int32 value);
    ASErr (*GetArtParent)(AIArtHandle art, AIArtHandle* parent);
    ASErr (*GetArtFirstChild)(AIArtHandle art, AIArtHandle* child);
    ASErr (*GetArtSibling)(AIArtHandle art, AIArtHandle* sibling);        // the next one behind
    ASErr (*GetArtPriorSibling)(AIArtHandle art, AIArtHandle* sibling);   // the one in front
    ASErr (*GetArtBounds)(AIArtHandle art, AIRealRect* bounds);          // painted bounds, stroke included
    AIBoolean (*ValidArt)(AIArtHandle art, AIBoolean searchAllLayerLists);
    ASErr (*GetArtName)(AIArtHandle art, ai::UnicodeString& name, ASBoolean* isDefaultName);
    ASErr (*SetArtName)(AIArtHandle art, const ai::UnicodeString& name);
};
