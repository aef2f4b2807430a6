/*
 * Holds a copy of one wx mouse or key event and translates it into the point, action and modifier
 * bits that a track procedure asks for. Each constructor sets fFromMouse, and the getters test it
 * to know which of the two stored events carries data. The Wx functions are the entries of the
 * suite table: they turn the opaque reference back into the object and answer a null one with zero
 * or the dummy action. WxADMTracker2AcquireProc fills the table, which holds null pointers until
 * then.
 */
#include "admwx/widgets/WxADMTracker.h"

#include "admwx/suites/AcquireWxSuite.h"

WxADMTracker::WxADMTracker(wxObject* object, const wxMouseEvent& event, ai::int32 verticalOffset)
    : fObject(object), fMouseEvent(event), fFromMouse(true), fVerticalOffset(verticalOffset)
{
}

WxADMTracker::WxADMTracker(wxObject* object, const wxKeyEvent& event, ai::int32 verticalOffset)
    : fObject(object), fKeyEvent(event), fFromMouse(false), fVerticalOffset(verticalOffset)
{
}

ADMPoint WxADMTracker::ADM_GetPoint() const
{
    // Only y is shifted: with an offset of 34, an event at (12, 40) gives (12, 6).
    wxPoint p = fFromMouse ? fMouseEvent.GetPosition() : fKeyEvent.GetPosition();
    return ADMPoint{p.x, p.y - fVerticalOffset};
}

ADMAction WxADMTracker::ADM_GetAction() const
{
    if (!fFromMouse) return kADMDummyAction;
    wxEventType type = fMouseEvent.GetEventType();
    if (type == wxEVT_MOTION) return fMouseEvent.Dragging() ? kADMMouseMovedDownAction : kADMMouseMovedUpAction;
    if (type == wxEVT_LEFT_DOWN) return kADMButtonDownAction;
    if (type == wxEVT_RIGHT_DOWN) return kADMRightButtonDownAction;
    if (type == wxEVT_LEFT_UP) return kADMButtonUpAction;
    if (type == wxEVT_RIGHT_UP) return kADMRightButtonUpAction;
    return kADMDummyAction;  // double clicks, middle button, wheel, enter and leave
}

ADMModifiers WxADMTracker::ADM_GetModifiers() const
{
    if (!fFromMouse) return 0;
    const wxMouseEvent& e = fMouseEvent;
    ADMModifiers bits = 0;
    if (e.LeftDown()) bits |= kADMButtonDownModifier;
    if (e.MiddleDown()) bits |= kADMMiddleButtonDownModifier;
    if (e.RightDown()) bits |= kADMRightButtonDownModifier;
    if (e.ShiftDown()) bits |= kADMShiftKeyModifier;
    // Outside macOS wx reports the Ctrl key through both ControlDown and RawControlDown, so one
    // key sets this bit and kADMControlKeyModifier. On macOS this one is the Command key.
    if (e.ControlDown()) bits |= kADMMenuKeyModifier;
    if (e.AltDown()) bits |= kADMModKeyModifier;
    if (e.RawControlDown()) bits |= kADMControlKeyModifier;
    // The action of a double click is the dummy one, so this bit is what tells it apart.
    if (e.ButtonDClick()) bits |= kADMDoubleClickModifier;
    return bits;
}

ADMMouseState WxADMTracker::ADM_GetMouseState() const { return fFromMouse && fMouseEvent.Dragging() ? 1 : 0; }

ADMTrackerSuite2 wxADMTrackerSuite2 = {};

void WxADMTracker2AcquireProc()
{
    ADMTrackerSuite2& s = wxADMTrackerSuite2;
    s.GetPoint = WxTrackerGetPoint;
    s.GetAction = WxTrackerGetAction;
    s.GetModifiers = WxTrackerGetModifiers;
    s.TestModifier = WxTrackerTestModifier;
    s.GetMouseState = WxTrackerGetMouseState;
}

void WxTrackerGetPoint(ADMTrackerRef tracker, ADMPoint* point)
{
    if (tracker && point) *point = ToWxADMTracker(tracker)->ADM_GetPoint();
}

ADMAction WxTrackerGetAction(ADMTrackerRef tracker)
{
    return tracker ? ToWxADMTracker(tracker)->ADM_GetAction() : kADMDummyAction;
}

ADMModifiers WxTrackerGetModifiers(ADMTrackerRef tracker)
{
    return tracker ? ToWxADMTracker(tracker)->ADM_GetModifiers() : 0;
}

ADMBoolean WxTrackerTestModifier(ADMTrackerRef tracker, ADMModifiers modifier)
{
    // With several bits in `modifier`, one of them being down is enough.
    return (WxTrackerGetModifiers(tracker) & modifier) != 0;
}

ADMMouseState WxTrackerGetMouseState(ADMTrackerRef tracker)
{
    return tracker ? ToWxADMTracker(tracker)->ADM_GetMouseState() : 0;
}
