// Which output layer (ink) a colour belongs to, decided by the names of the spot colours that
// paint it, and the plan of output layers for a document.
//
// The EPS output and the 2.5D output each keep a state of their own (SpotColorState); the 2.5D
// state adds the emboss ink and one more plan slot.
#pragma once
#include "AIArt.h"
#include "AIColor.h"
#include "ASTypes.h"

enum SpotLayerType : ai::int32 {
    Primer = 1,
    White = 2,
    Silver = 3,
    Color = 4,
    Metallic = 5,
    WhiteTop = 6,
    Clear = 7,
    Cut = 8,
    Emboss = 9,
};

struct LayerPlanEntry {
    ai::int32 type;
    char code[4];  // two digits and a NUL
};

struct SpotColorState {
    explicit SpotColorState(bool withEmboss) : withEmboss(withEmboss) {}

    const bool withEmboss;  // the 2.5D state
    // One byte each, 0 or 1: set when the document uses the ink.
    unsigned char spotWhite = 0, spotWhiteTop = 0, spotSilver = 0, spotMetallic = 0, spotClear = 0,
                  spotPrimer = 0, spotCut = 0, processColor = 0, spotEmbossClear = 0, spotEmbossColor = 0;
    ai::int32 layerCount = 0;
    LayerPlanEntry layerType[9] = {};

    int Capacity() const { return withEmboss ? 9 : 8; }
};

// The analysis classification: sets the flag of the colour's layer type and returns the type.
// A gradient that mixes a spot colour in a way no layer can print raises 28684; any other failure
// is returned as the (non-type) error code.
ai::int32 CheckSpotColor(SpotColorState& state, const AIColor* color);
// The builder classification: the same rules, but such a gradient counts as Color, and a failure
// gives 0.
ai::int32 UseSpotColor(SpotColorState& state, const AIColor* color);

// True when the name is on the metallic list or begins "ZVW-MT-".
bool checkMetallic(const char* name);
// A "ZVW-MT-" colour of the full-metallic kind (tenth character A..J, or a nine-character name).
bool checkZelvane100Metallic(const AIColor* color);
// A "ZVW-MT-" colour of the 50 % kind.
bool checkZelvane50Metallic(const AIColor* color);
// The number of names on the metallic list (for checks).
int MetallicListSize();

void InitializeSpotColorFlag(SpotColorState& state);
// Clears the flags and empties the plan. Returns 0.
ASErr Initialize(SpotColorState& state);
// Appends one plan entry per set flag, in the fixed output order.
void CalcLayerCount(SpotColorState& state);
// Analyses the document's visible, unlocked paths and images, then plans the layers. In the
// 2.5D state, when the 2.5D output has selected objects (`selectedCount` > 0), the emboss ink of
// the "25DZVOutputMode" preference is added.
ASErr GetColorNums(SpotColorState& state, size_t selectedCount = 0);
