// WxADMItem: one ADM item, the library control behind an ADMItemRef.
//
// Every control is a child window of its dialog whose window identifier is the ADM item
// identifier (0x7FFFFFFF lets the library choose one) and whose client data is its WxADMItem.
// Controls and the standard events that run the item's notify procedure (with the type
// "ADM User Changed Notifier"); a test or robot that sends these events to the control with
// ProcessWindowEvent acts as the user:
//
//   type                                control                 notify events
//   "ADM Text Static Type"              wxStaticText            wxEVT_LEFT_DOWN
//   "ADM Text Edit Type"                wxTextCtrl              wxEVT_CHAR, wxEVT_TEXT_ENTER, wxEVT_KILL_FOCUS
//                                                               (set the text with ChangeValue first)
//   "ADM Text Push Button Type"         wxButton                wxEVT_BUTTON
//   "ADM Picture Push Button Type"      wxButton (borderless)   wxEVT_BUTTON
//   "ADM Spin Edit Type"                wxSpinCtrlDouble        wxEVT_SPINCTRLDOUBLE; typed text: SetValue(wxString)
//                                                               then wxEVT_TEXT (or key up) records it, and
//                                                               wxEVT_TEXT_ENTER or wxEVT_KILL_FOCUS applies it
//                                                               and notifies with the final value
//   "ADM Popup List Type"               wxComboBox (read-only)  wxEVT_COMBOBOX (SetSelection first)
//   "ADM Text Edit Popup Type"          wxComboBox              wxEVT_COMBOBOX, wxEVT_TEXT_ENTER
//   "ADM List Box Type"                 list control            notified through its list
//   "ADM Text Check Box Type"           wxCheckBox              wxEVT_CHECKBOX (SetValue first)
//   "ADM Text Radio Button Type"        wxCheckBox              wxEVT_CHECKBOX (a click always checks it)
//   "ADM Picture Radio Button Type"     wxCheckBox subclass     wxEVT_CHECKBOX
//   "ADM Picture Static Type"           wxStaticBitmap          wxEVT_LEFT_DOWN
//   "ADM Frame Type"                    wxStaticBox             wxEVT_LEFT_DOWN
//   "ADM User Type"                     wxStaticBitmap          wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN
//   "ADM Scrollbar Type"                wxScrollBar             the nine wxEVT_SCROLL_* events
//   "ADM Slider Type"                   wxSlider                wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_THUMBRELEASE
//   "ADM Picture Check Box Button Type" wxBitmapToggleButton    wxEVT_TOGGLEBUTTON
//   "ADM Text Static Multi Line Type"   wxTextCtrl (read-only)  wxEVT_LEFT_DOWN
//
// Push buttons: after the notify procedure the click goes on to the dialog, whose default
// handling ends the modal loop for the default item (result: its identifier) and for the cancel
// item (result: the cancel identifier); other buttons end it only through the Dialog suite's
// EndModal. Escape presses the cancel item, Return the default item.
#pragma once
#include <string>

#include <wx/event.h>
#include <wx/image.h>

#include "ADMItem.h"

class wxWindow;
class wxTimer;
class wxTimerEvent;
class WxADMDialog;
class WxADMList;

enum class WxADMItemKind {
    TextStatic,
    TextEdit,
    TextPushButton,
    PicturePushButton,
    SpinEdit,
    PopupList,
    TextEditPopup,
    ListBox,
    TextCheckBox,
    TextRadioButton,
    PictureRadioButton,
    PictureStatic,
    Frame,
    User,
    Scrollbar,
    Slider,
    PictureCheckBox,
    TextStaticMultiLine,
    Unknown,
};

WxADMItemKind WxADMItemKindFromType(const char* type);

// Picture kinds of ADM_SetPicture.
enum class PictureType { Normal = 0, Selected = 1, Disabled = 2 };

class WxADMItem : public wxEvtHandler {
public:
    // Creates the control of `type` in `dialog` at the rectangle's position and size.
    WxADMItem(WxADMDialog* dialog, ADMInt32 itemID, const char* type, const ADMRect& rect, ADMUserData userData);
    // Stops the timer, frees the list and deletes the control.
    ~WxADMItem() override;

    wxWindow* ADM_GetWxWindowRef() const { return fControl; }
    WxADMDialog* ADM_GetDialog() const;
    WxADMItemKind Kind() const { return fKind; }

    void ADM_SetPluginRef(SPPluginRef plugin) { fPlugin = plugin; }
    SPPluginRef ADM_GetPluginRef() const { return fPlugin; }
    void ADM_SetUserData(ADMUserData data) { fUserData = data; }
    ADMUserData ADM_GetUserData() const { return fUserData; }
    const char* ADM_GetItemType() const { return fItemType.c_str(); }
    void ADM_SetItemStyle(ADMItemStyle style) { fItemStyle = style; }
    ADMItemStyle ADM_GetItemStyle() const { return fItemStyle; }
    WxADMList* ADM_GetList() const { return fList; }

    // Cursors and pictures: PNG files of the plug-in's resource folder.
    bool ADM_SetCursorID(ADMInt32 cursorID);
    ADMInt32 ADM_GetCursorID() const { return fCursorID; }
    void ADM_SetPicture(ADMInt32 pictureID, PictureType kind);
    void ADM_SetPictureID(ADMInt32 id);
    void ADM_SetSelectedPictureID(ADMInt32 id);
    void ADM_SetDisabledPictureID(ADMInt32 id);
    ADMInt32 ADM_GetPictureID() const { return fPictureID; }
    ADMInt32 ADM_GetSelectedPictureID() const { return fSelectedPictureID; }
    ADMInt32 ADM_GetDisabledPictureID() const { return fDisabledPictureID; }

    void ADM_SetNotifyProc(ADMItemNotifyProc proc);
    ADMItemNotifyProc ADM_GetNotifyProc() const { return fNotifyProc; }
    // Sends the control the event its notify binding listens to, as if the user had acted.
    void ADM_SendNotify();
    void ADM_SetDrawProc(ADMItemDrawProc proc);
    ADMItemDrawProc ADM_GetDrawProc() const { return fDrawProc; }
    void ADM_SetTrackProc(ADMItemTrackProc proc);
    ADMItemTrackProc ADM_GetTrackProc() const { return fTrackProc; }
    void ADM_SetMask(ADMActionMask mask);
    ADMActionMask ADM_GetMask() const { return fMask; }
    ADMTimerRef ADM_CreateTimer(ai::uint32 milliseconds, ADMItemTimerProc timerProc, ADMItemTimerAbortProc abortProc);
    void ADM_AbortTimer(ADMTimerRef timer);

    // Text (decoded from UTF-8, else from Mac Roman; handed out as UTF-8, the platform encoding).
    void ADM_SetText(const char* text);
    std::string ADM_GetText() const;
    void ADM_SetJustify(ADMJustify justify);
    ADMJustify ADM_GetJustify() const { return fJustify; }

    // Values. Real values are in points; the item shows them in its units.
    void ADM_SetUnits(ADMUnits units);
    ADMUnits ADM_GetUnits() const { return fUnits; }
    void ADM_SetPrecision(ai::int32 digits);
    ai::int32 ADM_GetPrecision() const { return fPrecision; }
    void ADM_SetBooleanValue(bool value);
    bool ADM_GetBooleanValue() const;
    void ADM_SetIntValue(ai::int32 value);
    ai::int32 ADM_GetIntValue() const;
    void ADM_SetFloatValue(float points);
    float ADM_GetFloatValue() const;
    void ADM_SetMinFloatValue(float points);
    float ADM_GetMinFloatValue() const { return fMinimum; }
    void ADM_SetMaxFloatValue(float points);
    float ADM_GetMaxFloatValue() const { return fMaximum; }
    void ADM_SetSmallIncrement(float increment);
    float ADM_GetSmallIncrement() const { return fSmallIncrement; }
    void ADM_SetLargeIncrement(float increment);
    float ADM_GetLargeIncrement() const { return fLargeIncrement; }

    std::string FloatToUnitsText(float points) const;
    float UnitsTextToFloat(const char* text) const;
    float PointToUnitsValue(float points) const;

private:
    wxWindow* CreateControl(wxWindow* parent, ADMInt32 itemID, const ADMRect& rect);
    void BindNotifyEvents(bool bind);
    void BindTrackEvents();
    void RunNotifyProc();

    void MouseNotifyCallBack(wxMouseEvent& event);
    void KeyNotifyCallBack(wxEvent& event);
    void CommandNotifyCallBack(wxCommandEvent& event);
    void SpinNotifyCallBack(wxCommandEvent& event);
    void ScrollNotifyCallBack(wxScrollEvent& event);
    void RadioCommandNotifyCallBack(wxCommandEvent& event);
    void RadioDrawCallBack(wxPaintEvent& event);
    void FrameDrawCallBack(wxPaintEvent& event);
    void DrawCallBack(wxPaintEvent& event);
    // The drawing behind those handlers, into any context of the control's size. wxGTK draws
    // native controls without paint events, so the same drawing is also hooked into the
    // toolkit's own drawing of the control.
    void PaintRadio(wxDC& dc);
    void PaintFrame(wxDC& dc);
    void PaintWithDrawProc(wxDC& dc);
    bool fDrawProcHooked = false;
    void MouseTrackCallBack(wxMouseEvent& event);
    void KeyTrackCallBack(wxKeyEvent& event);
    void TimerNotifyCallBack(wxTimerEvent& event);
    void SpinTextKeyNotifyCallBack(wxEvent& event);
    void SpinUpdatedNotifyCallBack(wxCommandEvent& event);
    void SpinTextCommitCallBack(wxEvent& event);
    void ApplyTypedSpinText();

    wxWindow* fControl = nullptr;
    SPPluginRef fPlugin = nullptr;
    ADMInt32 fCursorID = 0;
    ADMInt32 fPictureID = 0;
    ADMInt32 fSelectedPictureID = 0;
    ADMInt32 fDisabledPictureID = 0;
    ADMUnits fUnits = kADMPointUnits;
    ai::int32 fPrecision = 2;
    ADMUserData fUserData;
    std::string fItemType;
    WxADMItemKind fKind;
    ADMItemStyle fItemStyle = 0;
    ADMActionMask fMask = 0xFFFFFFFF;
    float fMinimum = -10000.0f;
    float fMaximum = 10000.0f;
    float fValue = 0.0f;
    float fSmallIncrement = 1.0f;
    float fLargeIncrement = 1.0f;
    WxADMList* fList = nullptr;
    ADMJustify fJustify = 0;
    wxTimer* fTimer = nullptr;
    ADMItemNotifyProc fNotifyProc = nullptr;
    ADMItemDrawProc fDrawProc = nullptr;
    ADMItemTrackProc fTrackProc = nullptr;
    ADMItemTimerProc fTimerProc = nullptr;
    ADMItemTimerAbortProc fTimerAbortProc = nullptr;
    std::string fPendingSpinText;
    bool fSpinTextChanged = false;
    bool fSettingControl = false;  // our own control updates are not user typing
};

inline WxADMItem* ToWxADMItem(ADMItemRef i) { return reinterpret_cast<WxADMItem*>(i); }
inline ADMItemRef ToADMItemRef(WxADMItem* i) { return reinterpret_cast<ADMItemRef>(i); }

// Units: display suffix and conversion factors (points to unit, unit to points).
const char* UnitSuffix(ADMUnits units);
double PointsToUnitsFactor(ADMUnits units);
double UnitsToPointsFactor(ADMUnits units);
// A value in points as the item shows it: "12 mm", "0.5 in", "12.25 " (no unit).
std::string FormatUnitsText(float points, ADMUnits units, ai::int32 precision);
// The leading number of `text` in points: a unit suffix of the text wins over `units`.
float ParseUnitsText(const char* text, ADMUnits units);

// "<plug-in folder>/Contents/Resources/<fileName>" for the plug-in; "" when it cannot be asked.
std::string WxPluginResourcePath(SPPluginRef plugin, const std::string& fileName);
// Loads "<id>.png" of the plug-in's resources, scaled by the Globals scale factor.
bool WxLoadResourcePicture(SPPluginRef plugin, ai::int32 pictureID, wxImage& image);

// Controls built by the list and custom-control code:
// the list box control with its list, and the picture radio button with its three pictures.
wxWindow* WxCreateListBoxControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 WxADMList*& list);
wxWindow* WxCreatePictureRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
class wxBitmap;
void WxSetPictureRadioButtonBitmap(wxWindow* control, PictureType kind, const wxBitmap& bitmap);
