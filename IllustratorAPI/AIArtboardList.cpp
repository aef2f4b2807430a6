// Compiled into plug-ins: ai::ArtboardList reaches the host through the plug-in's Artboard suite
// pointer. The list is taken when the object is made and released when it goes.
#include "AIArtboard.h"

namespace ai {

ArtboardList::ArtboardList()
{
    if (!sAIArtboard) {
        fError = kSuiteNotFoundErr;
        return;
    }
    fError = sAIArtboard->GetArtboardList(&fList);
    if (fError) fList = nullptr;
}

ArtboardList::~ArtboardList()
{
    if (fList && sAIArtboard) sAIArtboard->ReleaseArtboardList(fList);
}

ASErr ArtboardList::GetCount(ai::int32& count) const
{
    count = 0;
    if (fError) return fError;
    return sAIArtboard->GetCount(fList, &count);
}

ASErr ArtboardList::GetBounds(ai::int32 index, AIRealRect& bounds) const
{
    if (fError) return fError;
    return sAIArtboard->GetArtboardBounds(fList, index, &bounds);
}

}  // namespace ai
