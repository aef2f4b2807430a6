// Plug-in art: the art it shows and the art it was made from.
#pragma once
#include "AIArt.h"

#define kAIPluginGroupSuite "AI Plugin Group Suite"
#define kAIPluginGroupSuiteVersion 1006
struct AIPluginGroupSuite {
    // The group the plug-in art shows (its result) and the group it was made from (its edit
    // art): null when it has none. The host keeps these groups outside the layers: the Art suite
    // walks and changes them, ValidArt answers false for them. kWrongTypeErr for art that is not
    // plug-in art.
    ASErr (*GetPluginArtResultArt)(AIArtHandle art, AIArtHandle* group);
    ASErr (*GetPluginArtEditArt)(AIArtHandle art, AIArtHandle* group);
};
