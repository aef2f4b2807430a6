// Artboards, and the ai::ArtboardList wrapper over them.
#pragma once
#include "SPBasic.h"

typedef struct _t_AIArtboardList* AIArtboardListRef;

#define kAIArtboardSuite "AI Artboard Suite"
#define kAIArtboardSuiteVersion 1003
struct AIArtboardSuite {
    ASErr (*GetArtboardList)(AIArtboardListRef* list);
    ASErr (*ReleaseArtboardList)(AIArtboardListRef list);
    ASErr (*GetCount)(AIArtboardListRef list, ai::int32* count);
    ASErr (*GetArtboardBounds)(AIArtboardListRef list, ai::int32 index, AIRealRect* bounds);
};

extern "C" AIArtboardSuite* sAIArtboard;

namespace ai {
// The current document's artboards; reaches the host through the plug-in's suite pointer.
class ArtboardList {
public:
    ArtboardList();
    ~ArtboardList();
    ArtboardList(const ArtboardList&) = delete;
    ArtboardList& operator=(const ArtboardList&) = delete;
    ASErr GetCount(ai::int32& count) const;
    ASErr GetBounds(ai::int32 index, AIRealRect& bounds) const;

private:
    AIArtboardListRef fList = nullptr;
    ASErr fError = 0;
};
}  // namespace ai
