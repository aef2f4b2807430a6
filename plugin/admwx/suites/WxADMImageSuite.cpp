// The Image suite (version 1) over WxADMImage.
#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/widgets/WxADMDrawer.h"
#include "admwx/widgets/WxADMImage.h"

// Holds null pointers until the acquire procedure has filled it.
ADMImageSuite1 wxADMImageSuite1 = {};

void WxADMImage1AcquireProc()
{
    ADMImageSuite1& s = wxADMImageSuite1;
    s.Create = WxImageCreate;
    s.Destroy = WxImageDestroy;
    s.BeginBaseAddressAccess = WxImageBeginBaseAddressAccess;
    s.EndBaseAddressAccess = WxImageEndBaseAddressAccess;
    s.BeginADMDrawer = WxImageBeginADMDrawer;
    s.EndADMDrawer = WxImageEndADMDrawer;
}

namespace {
// Larger images are refused rather than left to fail inside the library.
constexpr ADMInt32 kMaxImageSide = 16384;
}  // namespace

ADMImageRef WxImageCreate(ADMInt32 width, ADMInt32 height)
{
    // Both sides must lie between 1 and 16384: 16384 by 1 passes, while 16385 by 1 and 0 by 5 are
    // refused before anything is allocated.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
    auto* image = new WxADMImage(width, height);
    // Construction can still leave an unusable image. The object is freed here because the caller
    // gets null and so has nothing to pass to WxImageDestroy.
    if (!image->IsOk()) {
        delete image;
        return nullptr;
    }
    return ToADMImageRef(image);
}

// Deleting a null pointer does nothing, so no test is needed.
void WxImageDestroy(ADMImageRef image) { delete ToWxADMImage(image); }

ADMBytePtr WxImageBeginBaseAddressAccess(ADMImageRef image)
{
    WxADMImage* i = ToWxADMImage(image);
    return i ? i->ADM_BeginBaseAddressAccess() : nullptr;
}

// Returns the image's own result, or 0 when there is no image.
ADMErr WxImageEndBaseAddressAccess(ADMImageRef image)
{
    WxADMImage* i = ToWxADMImage(image);
    return i ? i->ADM_EndBaseAddressAccess() : 0;
}

ADMDrawerRef WxImageBeginADMDrawer(ADMImageRef image)
{
    WxADMImage* i = ToWxADMImage(image);
    return i ? ToADMDrawerRef(i->ADM_BeginADMDrawer()) : nullptr;
}

void WxImageEndADMDrawer(ADMImageRef image)
{
    if (WxADMImage* i = ToWxADMImage(image)) i->ADM_EndADMDrawer();
}
