// WxADMImage: an off-screen image of the Image suite, a bitmap with a drawer for drawing into
// it and a pixel copy for reading and writing its pixels directly.
//
// Pixels during base-address access: 3 bytes per pixel (red, green, blue), rows top to bottom,
// width * 3 bytes a row, no padding, no alpha. Writes reach the bitmap at the end of the access.
#pragma once
#include <wx/bitmap.h>
#include <wx/image.h>

#include "ADMSuites.h"

class wxMemoryDC;
class WxADMDrawer;

class WxADMImage : public wxBitmap {
public:
    // A bitmap of that size in the screen's depth; its pixels are undefined until drawn.
    WxADMImage(ai::int32 width, ai::int32 height);
    // Ends an open drawer; the pixel copy goes with the image.
    ~WxADMImage() override;

    // A drawer over a memory context on the bitmap (the same one while it stays open).
    WxADMDrawer* ADM_BeginADMDrawer();
    // Deletes the drawer and its context; nothing to do without an open drawer.
    void ADM_EndADMDrawer();
    // Copies the bitmap into the pixel copy and answers its first byte.
    unsigned char* ADM_BeginBaseAddressAccess();
    // Draws the pixel copy back into the bitmap (through the open drawer's context if any). 0.
    ADMErr ADM_EndBaseAddressAccess();

    // A copy of the bitmap's pixels; an open drawer stays usable.
    wxImage ADM_CopyPixels();

    ai::int32 ADM_GetWidth() const { return fWidth; }
    ai::int32 ADM_GetHeight() const { return fHeight; }

private:
    wxImage fPixels;
    ai::int32 fWidth;
    ai::int32 fHeight;
    WxADMDrawer* fDrawer = nullptr;
    wxMemoryDC* fMemoryDC = nullptr;
};

inline WxADMImage* ToWxADMImage(ADMImageRef i) { return reinterpret_cast<WxADMImage*>(i); }
inline ADMImageRef ToADMImageRef(WxADMImage* i) { return reinterpret_cast<ADMImageRef>(i); }

// Image suite operations. Sizes below 1 pixel create no image; a null image is ignored.
ADMImageRef WxImageCreate(ADMInt32 width, ADMInt32 height);
void WxImageDestroy(ADMImageRef image);
ADMBytePtr WxImageBeginBaseAddressAccess(ADMImageRef image);
ADMErr WxImageEndBaseAddressAccess(ADMImageRef image);
ADMDrawerRef WxImageBeginADMDrawer(ADMImageRef image);
void WxImageEndADMDrawer(ADMImageRef image);
