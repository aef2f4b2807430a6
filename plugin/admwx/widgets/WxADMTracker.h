// WxADMTracker: the raw mouse or key event handed to a track procedure, with its point, ADM action
// and modifier keys. Built on the stack by the item and list track handlers.
#pragma once
#include <wx/event.h>

#include "ADMTracker.h"

class WxADMTracker {
public:
    // From a mouse event; `verticalOffset` is subtracted from the point's y (list rows use it to
    // make points row-relative; items pass 0).
    WxADMTracker(wxObject* object, const wxMouseEvent& event, ai::int32 verticalOffset);
    WxADMTracker(wxObject* object, const wxKeyEvent& event, ai::int32 verticalOffset);

    wxObject* ADM_GetObject() const { return fObject; }
    ADMPoint ADM_GetPoint() const;
    ADMAction ADM_GetAction() const;
    ADMModifiers ADM_GetModifiers() const;
    ADMMouseState ADM_GetMouseState() const;

private:
    wxObject* fObject;
    wxMouseEvent fMouseEvent;
    wxKeyEvent fKeyEvent;
    bool fFromMouse;
    ai::int32 fVerticalOffset;
};

inline WxADMTracker* ToWxADMTracker(ADMTrackerRef t) { return reinterpret_cast<WxADMTracker*>(t); }
inline ADMTrackerRef ToADMTrackerRef(WxADMTracker* t) { return reinterpret_cast<ADMTrackerRef>(t); }

// Tracker suite operations.
void WxTrackerGetPoint(ADMTrackerRef tracker, ADMPoint* point);
ADMAction WxTrackerGetAction(ADMTrackerRef tracker);
ADMModifiers WxTrackerGetModifiers(ADMTrackerRef tracker);
ADMBoolean WxTrackerTestModifier(ADMTrackerRef tracker, ADMModifiers modifier);
ADMMouseState WxTrackerGetMouseState(ADMTrackerRef tracker);
