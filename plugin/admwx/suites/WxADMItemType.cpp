/*
 * Implements the function table through which callers create, place, read and change dialog items
 * that are backed by wxWidgets controls. The acquire procedure fills a global table with the free
 * functions below. Most of them turn the opaque reference into its wrapper object, return a
 * neutral value if there is none, and then either forward to the wrapper or act on the wxWindow
 * that it holds. Creation adds the item to its dialog, and destruction takes it out again before
 * freeing it, so a reference is good only between those two calls.
 */
#include "admwx/suites/WxADMItemType.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cstring>

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxADMList.h"
#include "AIUnicodeString.h"

// Every pointer in the table is null until WxADMItem4AcquireProc has run.
ADMItemSuite4 wxADMItemSuite4 = {};

// Each slot is assigned by name, so the order of the lines does not matter. A slot left out here
// would stay null and crash the caller that uses it.
void WxADMItem4AcquireProc()
{
    ADMItemSuite4& s = wxADMItemSuite4;
    s.Create = WxItemCreate;
    s.Destroy = WxItemDestroy;
    s.SetDrawProc = WxItemSetDrawProc;
    s.GetDrawProc = WxItemGetDrawProc;
    s.DefaultDraw = WxItemDefaultDraw;
    s.SetTrackProc = WxItemSetTrackProc;
    s.GetTrackProc = WxItemGetTrackProc;
    s.DefaultTrack = WxItemDefaultTrack;
    s.SetMask = WxItemSetMask;
    s.GetMask = WxItemGetMask;
    s.SetNotifyProc = WxItemSetNotifyProc;
    s.GetNotifyProc = WxItemGetNotifyProc;
    s.DefaultNotify = WxItemDefaultNotify;
    s.SendNotify = WxItemSendNotify;
    s.CreateTimer = WxItemCreateTimer;
    s.AbortTimer = WxItemAbortTimer;
    s.SetUserData = WxItemSetUserData;
    s.GetUserData = WxItemGetUserData;
    s.GetID = WxItemGetID;
    s.GetDialog = WxItemGetDialog;
    s.GetList = WxItemGetList;
    s.GetChildItem = WxItemGetChildItem;
    s.GetPluginRef = WxItemGetPluginRef;
    s.GetItemType = WxItemGetItemType;
    s.SetItemStyle = WxItemSetItemStyle;
    s.GetItemStyle = WxItemGetItemStyle;
    s.Show = WxItemShow;
    s.IsVisible = WxItemIsVisible;
    s.Enable = WxItemEnable;
    s.IsEnabled = WxItemIsEnabled;
    s.Activate = WxItemActivate;
    s.SetLocalRect = WxItemSetLocalRect;
    s.GetLocalRect = WxItemGetLocalRect;
    s.SetBoundsRect = WxItemSetBoundsRect;
    s.GetBoundsRect = WxItemGetBoundsRect;
    s.GetBestSize = WxItemGetBestSize;
    s.Size = WxItemSize;
    s.LocalToScreenPoint = WxItemLocalToScreenPoint;
    s.ScreenToLocalPoint = WxItemScreenToLocalPoint;
    s.LocalToScreenRect = WxItemLocalToScreenRect;
    s.ScreenToLocalRect = WxItemScreenToLocalRect;
    s.Invalidate = WxItemInvalidate;
    s.Update = WxItemUpdate;
    s.SetCursorID = WxItemSetCursorID;
    s.GetCursorID = WxItemGetCursorID;
    s.SetPictureID = WxItemSetPictureID;
    s.GetPictureID = WxItemGetPictureID;
    s.SetSelectedPictureID = WxItemSetSelectedPictureID;
    s.GetSelectedPictureID = WxItemGetSelectedPictureID;
    s.SetDisabledPictureID = WxItemSetDisabledPictureID;
    s.GetDisabledPictureID = WxItemGetDisabledPictureID;
    s.SetTipString = WxItemSetTipString;
    s.GetTipString = WxItemGetTipString;
    s.SetFont = WxItemSetFont;
    s.GetFont = WxItemGetFont;
    s.SetText = WxItemSetText;
    s.GetText = WxItemGetText;
    s.GetTextLength = WxItemGetTextLength;
    s.SetMaxTextLength = WxItemSetMaxTextLength;
    s.SetJustify = WxItemSetJustify;
    s.GetJustify = WxItemGetJustify;
    s.SetUnits = WxItemSetUnits;
    s.GetUnits = WxItemGetUnits;
    s.SetPrecision = WxItemSetPrecision;
    s.GetPrecision = WxItemGetPrecision;
    s.SetBooleanValue = WxItemSetBooleanValue;
    s.GetBooleanValue = WxItemGetBooleanValue;
    s.SetIntValue = WxItemSetIntValue;
    s.GetIntValue = WxItemGetIntValue;
    s.SetFloatValue = WxItemSetFloatValue;
    s.GetFloatValue = WxItemGetFloatValue;
    s.SetMinIntValue = WxItemSetMinIntValue;
    s.GetMinIntValue = WxItemGetMinIntValue;
    s.SetMaxIntValue = WxItemSetMaxIntValue;
    s.GetMaxIntValue = WxItemGetMaxIntValue;
    s.SetMinFloatValue = WxItemSetMinFloatValue;
    s.GetMinFloatValue = WxItemGetMinFloatValue;
    s.SetMaxFloatValue = WxItemSetMaxFloatValue;
    s.GetMaxFloatValue = WxItemGetMaxFloatValue;
    s.SetSmallIncrement = WxItemSetSmallIncrement;
    s.GetSmallIncrement = WxItemGetSmallIncrement;
    s.SetLargeIncrement = WxItemSetLargeIncrement;
    s.GetLargeIncrement = WxItemGetLargeIncrement;}

namespace {

// At most `length` bytes of `text`; the terminator comes along only when there is room for it.
void CopyOut(const std::string& text, char* out, ADMInt32 length)
{
    // The length has to be checked before the cast to size_t, since a negative one would become a
    // huge count. On a bad argument the buffer is left as it was.
    if (!out || length <= 0) return;
    // "Opacity" is 7 bytes, so 8 with the terminator: a length of 32 copies all 8, while a length
    // of 4 copies "Opac" and no terminator.
    size_t count = std::min(text.size() + 1, (size_t)length);
    std::memcpy(out, text.c_str(), count);
}

}  // namespace

// Builds the item and its control, adds it to the dialog, runs the init procedure and hands back
// the reference. Returns null for a missing dialog, missing bounds or an unusable type, and in
// those cases the init procedure does not run.
ADMItemRef WxItemCreate(ADMDialogRef dialog, ADMInt32 itemID, ADMItemType type, const ADMRect* bounds,
                        ADMItemInitProc initProc, ADMUserData userData)
{
    WxADMDialog* d = ToWxADMDialog(dialog);
    if (!d || !bounds) return nullptr;
    // The user data goes in through the constructor, ahead of the init procedure that is called
    // further down.
    WxADMItem* item = new WxADMItem(d, itemID, type, *bounds, userData);
    if (!item->ADM_GetWxWindowRef()) {  // not an item type of the toolkit
        // Deleting is enough at this point, because the dialog has not been told about the item
        // yet.
        delete item;
        return nullptr;
    }
    // The dialog knows the item before the init procedure runs, so that procedure works on an item
    // that is already registered.
    d->AddItem(item);
    // The init procedure runs before the item knows its plug-in.
    if (initProc) initProc(ToADMItemRef(item));
    item->ADM_SetPluginRef(d->ADM_GetPluginRef());
    return ToADMItemRef(item);
}

// Frees the item. The reference, and any copy that the caller kept, must not be used after this.
void WxItemDestroy(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    // The dialog has to drop the item before the delete below, or it would go on holding a pointer
    // to freed memory.
    if (WxADMDialog* d = i->ADM_GetDialog()) d->RemoveItem(i);
    delete i;
}

// There is no default drawing, tracking or notification work at this level. The three default
// calls accept their arguments and do nothing, and tracking reports true.
void WxItemDefaultDraw(ADMItemRef, ADMDrawerRef) {}

ADMBoolean WxItemDefaultTrack(ADMItemRef, ADMTrackerRef) { return true; }

void WxItemDefaultNotify(ADMItemRef, ADMNotifierRef) {}

// Gives the control's rectangle with its own top-left corner as the origin. Right and bottom are
// the last pixel inside, so a control of 100 by 20 gives 0, 0, 99, 19.
void WxItemGetLocalRect(ADMItemRef item, ADMRect* rect)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !rect || !i->ADM_GetWxWindowRef()) return;
    // GetSize is the outer size, with any border, and not the client area.
    wxSize size = i->ADM_GetWxWindowRef()->GetSize();
    *rect = ADMRect{0, 0, size.GetWidth() - 1, size.GetHeight() - 1};
}

// Places the control in its parent's coordinates. The rectangle includes its right and bottom
// edges, as in WxItemGetBoundsRect, so what that function returns can be passed back in here
// unchanged.
void WxItemSetBoundsRect(ADMItemRef item, const ADMRect* rect)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !rect || !i->ADM_GetWxWindowRef()) return;
    wxWindow* c = i->ADM_GetWxWindowRef();
    c->Move(rect->left, rect->top);
    // The added 1 makes up for the inclusive edges: left 10 and right 109 mean a width of 100, and
    // top 10 and bottom 29 mean a height of 20.
    c->SetSize(rect->right - rect->left + 1, rect->bottom - rect->top + 1);
    c->Refresh(true);
}

// The counterpart of WxItemSetBoundsRect. A control at 10, 10 with a size of 100 by 20 comes back
// as 10, 10, 109, 29.
void WxItemGetBoundsRect(ADMItemRef item, ADMRect* rect)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !rect || !i->ADM_GetWxWindowRef()) return;
    wxRect r = i->ADM_GetWxWindowRef()->GetRect();
    *rect = ADMRect{r.x, r.y, r.x + r.width - 1, r.y + r.height - 1};
}

// Measures the text for the kinds whose face is plain text, and asks the library for all other
// kinds. The caller's point stays untouched if there is no item or control.
void WxItemGetBestSize(ADMItemRef item, ADMPoint* size)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !size || !i->ADM_GetWxWindowRef()) return;
    wxWindow* control = i->ADM_GetWxWindowRef();
    switch (i->Kind()) {
    case WxADMItemKind::TextStatic:
    case WxADMItemKind::TextStaticMultiLine:
    case WxADMItemKind::TextPushButton:
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton: {
        // The size of the text itself in the control's font. The library's best size of a
        // control made at a given size is never smaller than that size, so it cannot say how
        // much room the text needs.
        wxClientDC dc(control);
        // Measuring in the control's own font makes the result follow an earlier WxItemSetFont.
        dc.SetFont(control->GetFont());
        int width = 0, height = 0;
        // The '\0' switches off wxSplit's escape character, which is a backslash by default, so a
        // backslash in the text is kept and never joins two lines.
        for (const wxString& line : wxSplit(wxString::FromUTF8(i->ADM_GetText().c_str()), '\n', '\0')) {
            // An empty line is measured as a single space so that it still takes up a line's
            // height: "A", a blank line and "B" add up to three lines.
            wxSize extent = dc.GetTextExtent(line.empty() ? wxString(" ") : line);
            // The width is that of the widest line, while the heights are summed.
            width = std::max(width, extent.GetWidth());
            height += extent.GetHeight();
        }
        *size = ADMPoint{width, height};
        return;
    }
    default: break;
    }
    // Kinds without a text measurement of their own end up here.
    wxSize best = control->GetBestSize();
    *size = ADMPoint{best.GetWidth(), best.GetHeight()};
}

namespace {
// The control's top-left corner on the screen, or null for a null item.
bool ScreenOrigin(ADMItemRef item, wxPoint& origin)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !i->ADM_GetWxWindowRef()) return false;
    // This is the corner of the whole window, in screen coordinates. The origin is written only on
    // success, so callers must test the result before using it.
    origin = i->ADM_GetWxWindowRef()->GetScreenPosition();
    return true;
}
}  // namespace

// Shifts the point in place by the control's screen origin. With the control at 300, 200 on the
// screen, the local point 5, 7 becomes 305, 207.
void WxItemLocalToScreenPoint(ADMItemRef item, ADMPoint* point)
{
    wxPoint o;
    if (!point || !ScreenOrigin(item, o)) return;
    point->x += o.x;
    point->y += o.y;
}

// Undoes WxItemLocalToScreenPoint as long as the control has not moved in between: 305, 207 with
// the origin at 300, 200 gives 5, 7 again.
void WxItemScreenToLocalPoint(ADMItemRef item, ADMPoint* point)
{
    wxPoint o;
    if (!point || !ScreenOrigin(item, o)) return;
    point->x -= o.x;
    point->y -= o.y;
}

// Both corners move by the same offset, so the rectangle keeps its size and its edges stay
// inclusive.
void WxItemLocalToScreenRect(ADMItemRef item, ADMRect* rect)
{
    wxPoint o;
    if (!rect || !ScreenOrigin(item, o)) return;
    *rect = ADMRect{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
}

// Subtracts the same offset that WxItemLocalToScreenRect adds. Without a control the rectangle
// stays in the coordinates it came in.
void WxItemScreenToLocalRect(ADMItemRef item, ADMRect* rect)
{
    wxPoint o;
    if (!rect || !ScreenOrigin(item, o)) return;
    *rect = ADMRect{rect->left - o.x, rect->top - o.y, rect->right - o.x, rect->bottom - o.y};
}

void WxItemSetTipString(ADMItemRef item, const char* tip)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !i->ADM_GetWxWindowRef()) return;
    // A null tip is treated as empty text. The text is converted to UTF-8 first, because FromUTF8
    // expects valid UTF-8 input.
    i->ADM_GetWxWindowRef()->SetToolTip(wxString::FromUTF8(ai::DisplayTextToUTF8(tip ? tip : "").c_str()));
}

// Reads the tip back from the control, not from a stored copy. The length counts bytes of UTF-8,
// not characters.
void WxItemGetTipString(ADMItemRef item, char* tip, ADMInt32 length)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !i->ADM_GetWxWindowRef()) return;
    CopyOut(i->ADM_GetWxWindowRef()->GetToolTipText().ToStdString(wxConvUTF8), tip, length);
}

void WxItemSetFont(ADMItemRef item, ADMFont font)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !i->ADM_GetWxWindowRef()) return;
    // Works on a copy, so the size change below does not reach the library's shared small font.
    wxFont small = *wxSMALL_FONT;
    // The palette font is 3 points smaller than the small font, but at least 1 point: 13 becomes
    // 10, and 2 becomes 1 instead of going negative.
    if (font == kADMPaletteFont) small.SetPointSize(std::max(1, small.GetPointSize() - 3));
    i->ADM_GetWxWindowRef()->SetFont(small);
}

// The font choice is not stored anywhere. It is read from the control's current point size, where
// 10 stands for the palette font, as results from a small font of 13 points.
ADMFont WxItemGetFont(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i || !i->ADM_GetWxWindowRef()) return kADMDefaultFont;
    return i->ADM_GetWxWindowRef()->GetFont().GetPointSize() == 10 ? kADMPaletteFont : kADMDefaultFont;
}

// Counts bytes without the terminator and reports 256 at most, so a text of 300 bytes gives 256.
// For a shorter text, a buffer one byte larger than this result lets WxItemGetText copy the
// terminator too.
ADMInt32 WxItemGetTextLength(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return (ADMInt32)std::min<size_t>(i->ADM_GetText().size(), 256);
}

// Accepts a limit and ignores it, so the text length is not restricted by this call.
void WxItemSetMaxTextLength(ADMItemRef, ADMInt32) {}

void WxItemSetUnits(ADMItemRef item, ADMUnits units)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    // The units are stored first, so that writing the value back below runs with the new units in
    // force.
    i->ADM_SetUnits(units);
    // Sends the current value through the setter once more after a change of units. Without units
    // there is nothing to redo, and the value is left alone.
    if (units != kADMNoUnits) i->ADM_SetFloatValue(i->ADM_GetFloatValue());
}

// The drawing, tracking and notification procedures are kept by the wrapper. The setters and
// getters here just pass them through, and the getters return null when there is no item.
void WxItemSetDrawProc(ADMItemRef item, ADMItemDrawProc proc)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetDrawProc(proc);
}

ADMItemDrawProc WxItemGetDrawProc(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_GetDrawProc();
}

void WxItemSetTrackProc(ADMItemRef item, ADMItemTrackProc proc)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetTrackProc(proc);
}

ADMItemTrackProc WxItemGetTrackProc(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_GetTrackProc();
}

void WxItemSetMask(ADMItemRef item, ADMActionMask mask)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetMask(mask);
}

// A missing item gives 0, which cannot be told apart from an empty mask.
ADMActionMask WxItemGetMask(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetMask();
}

void WxItemSetNotifyProc(ADMItemRef item, ADMItemNotifyProc proc)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetNotifyProc(proc);
}

ADMItemNotifyProc WxItemGetNotifyProc(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_GetNotifyProc();
}

// The notifier type is not passed on, so the item sends the same notification whatever type the
// caller names.
void WxItemSendNotify(ADMItemRef item, ADMNotifierType /*notifierType*/)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SendNotify();
}

// The abort mask is not used. The returned reference is what WxItemAbortTimer needs to stop the
// timer, and it is null when there is no item.
ADMTimerRef WxItemCreateTimer(ADMItemRef item, ai::uint32 milliseconds, ADMActionMask /*abortMask*/, ADMItemTimerProc timerProc, ADMItemTimerAbortProc abortProc)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_CreateTimer(milliseconds, timerProc, abortProc);
}

void WxItemAbortTimer(ADMItemRef item, ADMTimerRef timer)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_AbortTimer(timer);
}

// The pointer is handed to the wrapper as it is, with no look at what it points to.
void WxItemSetUserData(ADMItemRef item, ADMUserData data)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetUserData(data);
}

ADMUserData WxItemGetUserData(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_GetUserData();
}

// The identifier lives in the wxWindow, not in the wrapper, so an item without a control gives -1
// just as a missing item does.
ADMInt32 WxItemGetID(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return -1;
    return i->ADM_GetWxWindowRef() ? i->ADM_GetWxWindowRef()->GetId() : -1;
}

ADMDialogRef WxItemGetDialog(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return ToADMDialogRef(i->ADM_GetDialog());
}

ADMListRef WxItemGetList(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return ToADMListRef(i->ADM_GetList());
}

// An item acts as its own child: whatever child identifier is asked for, the same reference comes
// back. Code that walks down through children must not expect a different item.
ADMItemRef WxItemGetChildItem(ADMItemRef item, ADMInt32 /*childID*/)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return item;
}

// During the init procedure of WxItemCreate this does not yet give the dialog's plug-in, which is
// set on the item only afterwards.
SPPluginRef WxItemGetPluginRef(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_GetPluginRef();
}

// Item types are pointers here, which is why a missing item gives null and not a number.
ADMItemType WxItemGetItemType(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return nullptr;
    return i->ADM_GetItemType();
}

void WxItemSetItemStyle(ADMItemRef item, ADMItemStyle style)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetItemStyle(style);
}

ADMItemStyle WxItemGetItemStyle(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetItemStyle();
}

// The comparison with 0 turns any nonzero flag into true before it reaches the library.
void WxItemShow(ADMItemRef item, ADMBoolean show)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef()) c->Show(show != 0);
}

// IsShown tells whether the control itself is switched on for display. It can be true while a
// parent window is hidden.
ADMBoolean WxItemIsVisible(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return false;
    return i->ADM_GetWxWindowRef() && i->ADM_GetWxWindowRef()->IsShown();
}

void WxItemEnable(ADMItemRef item, ADMBoolean enable)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef()) c->Enable(enable != 0);
}

// The library also reports a control as disabled while one of its parents is disabled, so this can
// be false after WxItemEnable was called with true.
ADMBoolean WxItemIsEnabled(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return false;
    return i->ADM_GetWxWindowRef() && i->ADM_GetWxWindowRef()->IsEnabled();
}

// Gives the control the keyboard focus. The flag is not read, so its value makes no difference.
void WxItemActivate(ADMItemRef item, ADMBoolean /*activate*/)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef()) c->SetFocus();
}

void WxItemSetLocalRect(ADMItemRef item, const ADMRect* rect)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef(); c && rect) c->SetClientSize(rect->right - rect->left, rect->bottom - rect->top);
}

// Changes the outer size and keeps the position. The arguments are plain sizes, so unlike in
// WxItemSetBoundsRect no 1 is added.
void WxItemSize(ADMItemRef item, ADMInt32 width, ADMInt32 height)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef()) c->SetSize(width, height);
}

// Only marks the control as needing a repaint. The painting itself happens later, when events are
// handled, or at once through WxItemUpdate.
void WxItemInvalidate(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef()) c->Refresh(true);
}

// Paints the parts already marked as out of date without waiting for the event loop. With nothing
// marked there is nothing to paint, so WxItemInvalidate has to come first to force a redraw.
void WxItemUpdate(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    if (wxWindow* c = i->ADM_GetWxWindowRef()) c->Update();
}

// The plug-in argument is not used; the result is the wrapper's own answer, or false without an
// item.
ADMBoolean WxItemSetCursorID(ADMItemRef item, SPPluginRef /*plugin*/, ADMInt32 cursorID)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return false;
    return i->ADM_SetCursorID(cursorID);
}

// Delivers the identifier both as the result and through the pointer, which may be null. Without
// an item the result is 0 and the pointer's target is not written.
ADMInt32 WxItemGetCursorID(ADMItemRef item, SPPluginRef* /*plugin*/, ADMInt32* cursorID)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    // The plug-in pointer is left as it is.
    if (cursorID) *cursorID = i->ADM_GetCursorID();
    return i->ADM_GetCursorID();
}

// The normal, selected and disabled pictures are three separate settings of the wrapper, each with
// its own pair of functions.
void WxItemSetPictureID(ADMItemRef item, ADMInt32 pictureID)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetPictureID(pictureID);
}

ADMInt32 WxItemGetPictureID(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetPictureID();
}

void WxItemSetSelectedPictureID(ADMItemRef item, ADMInt32 pictureID)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetSelectedPictureID(pictureID);
}

ADMInt32 WxItemGetSelectedPictureID(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetSelectedPictureID();
}

void WxItemSetDisabledPictureID(ADMItemRef item, ADMInt32 pictureID)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetDisabledPictureID(pictureID);
}

ADMInt32 WxItemGetDisabledPictureID(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetDisabledPictureID();
}

void WxItemSetText(ADMItemRef item, const char* text)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetText(text);
}

void WxItemGetText(ADMItemRef item, char* text, ADMInt32 length)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    // CopyOut does the cutting and also copes with a null buffer, so only the item is checked
    // here.
    CopyOut(i->ADM_GetText(), text, length);
}

void WxItemSetJustify(ADMItemRef item, ADMJustify justify)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetJustify(justify);
}

ADMJustify WxItemGetJustify(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetJustify();
}

ADMUnits WxItemGetUnits(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetUnits();
}

void WxItemSetPrecision(ADMItemRef item, ADMInt32 digits)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetPrecision(digits);
}

ADMInt32 WxItemGetPrecision(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetPrecision();
}

// Any nonzero value is stored as true, so reading it back does not return the original number.
void WxItemSetBooleanValue(ADMItemRef item, ADMBoolean value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetBooleanValue(value != 0);
}

ADMBoolean WxItemGetBooleanValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return false;
    return i->ADM_GetBooleanValue();
}

void WxItemSetIntValue(ADMItemRef item, ADMInt32 value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetIntValue(value);
}

ADMInt32 WxItemGetIntValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return i->ADM_GetIntValue();
}

void WxItemSetFloatValue(ADMItemRef item, float value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetFloatValue(value);
}

float WxItemGetFloatValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0.0f;
    return i->ADM_GetFloatValue();
}

// The integer and float calls share one lower limit, which is kept as a float. Setting either
// replaces the other, and whole numbers beyond 16777216 may be rounded to the nearest float.
void WxItemSetMinIntValue(ADMItemRef item, ADMInt32 value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetMinFloatValue((float)value);
}

ADMInt32 WxItemGetMinIntValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    // The cast drops the fraction toward zero: a limit of 2.7 set through the float call reads as
    // 2, and -2.7 reads as -2.
    return (ADMInt32)i->ADM_GetMinFloatValue();
}

// The upper limit is shared with the float calls in the same way as the lower one.
void WxItemSetMaxIntValue(ADMItemRef item, ADMInt32 value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetMaxFloatValue((float)value);
}

ADMInt32 WxItemGetMaxIntValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0;
    return (ADMInt32)i->ADM_GetMaxFloatValue();
}

void WxItemSetMinFloatValue(ADMItemRef item, float value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetMinFloatValue(value);
}

// Returns the limit unrounded, including one that was set through WxItemSetMinIntValue.
float WxItemGetMinFloatValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0.0f;
    return i->ADM_GetMinFloatValue();
}

void WxItemSetMaxFloatValue(ADMItemRef item, float value)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetMaxFloatValue(value);
}

float WxItemGetMaxFloatValue(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0.0f;
    return i->ADM_GetMaxFloatValue();
}

// The small and large steps are independent floats. Nothing here checks their sign or that the
// large one is larger.
void WxItemSetSmallIncrement(ADMItemRef item, float increment)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetSmallIncrement(increment);
}

float WxItemGetSmallIncrement(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0.0f;
    return i->ADM_GetSmallIncrement();
}

void WxItemSetLargeIncrement(ADMItemRef item, float increment)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return;
    i->ADM_SetLargeIncrement(increment);
}

float WxItemGetLargeIncrement(ADMItemRef item)
{
    WxADMItem* i = ToWxADMItem(item);
    if (!i) return 0.0f;
    return i->ADM_GetLargeIncrement();
}
