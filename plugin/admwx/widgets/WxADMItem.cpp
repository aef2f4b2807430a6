/*
 * Builds the native control for an ADM item and keeps value, text and procedures of the item in
 * step with it. The type name becomes a kind in the constructor, and later methods switch on that
 * kind to know which control class to cast to. Library events reach bound handlers, which run the
 * plugin's notify, track or draw procedure. Values, limits and increments are kept in points and
 * turned into the item's units where they are shown. While this code changes a spin field itself,
 * fSettingControl is set, so that the typing handlers do not take the change for input.
 */
#include "admwx/widgets/WxADMItem.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>

#include "admwx/ToolkitContext.h"
#include "admwx/widgets/CompactControlStyle.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMDrawer.h"
#include "admwx/widgets/WxADMList.h"
#include "admwx/widgets/WxADMNotifier.h"
#include "admwx/widgets/WxADMTracker.h"
#include "AIUnicodeString.h"

namespace {

// Names are compared by content, so a caller may pass its own copy of a type string. A new kind
// needs a row here, a control in CreateControl, and matching events in BindNotifyEvents and
// ADM_SendNotify.
const struct {
    const char* type;
    WxADMItemKind kind;
} kItemTypes[] = {
    {kADMTextStaticType, WxADMItemKind::TextStatic},
    {kADMTextEditType, WxADMItemKind::TextEdit},
    {kADMTextPushButtonType, WxADMItemKind::TextPushButton},
    {kADMPicturePushButtonType, WxADMItemKind::PicturePushButton},
    {kADMSpinEditType, WxADMItemKind::SpinEdit},
    {kADMPopupListType, WxADMItemKind::PopupList},
    {kADMTextEditPopupType, WxADMItemKind::TextEditPopup},
    {kADMListBoxType, WxADMItemKind::ListBox},
    {kADMTextCheckBoxType, WxADMItemKind::TextCheckBox},
    {kADMTextRadioButtonType, WxADMItemKind::TextRadioButton},
    {kADMPictureRadioButtonType, WxADMItemKind::PictureRadioButton},
    {kADMPictureStaticType, WxADMItemKind::PictureStatic},
    {kADMFrameType, WxADMItemKind::Frame},
    {kADMUserType, WxADMItemKind::User},
    {kADMScrollbarType, WxADMItemKind::Scrollbar},
    {kADMSliderType, WxADMItemKind::Slider},
    {kADMPictureCheckBoxType, WxADMItemKind::PictureCheckBox},
    {kADMTextStaticMultiLineType, WxADMItemKind::TextStaticMultiLine},
};

// Text handed in: UTF-8 when it is valid UTF-8, otherwise Mac Roman (the language files).
wxString DecodeText(const char* text) { return wxString::FromUTF8(ai::DisplayTextToUTF8(text ? text : "").c_str()); }

std::string EncodeText(const wxString& text) { return ai::UnicodeString::FromUTF8(text.ToStdString(wxConvUTF8)).as_Platform(); }

// BeforeFirst answers the whole string when there is no line break, so single-line texts pass
// unchanged.
wxString FirstLine(const wxString& text) { return text.BeforeFirst('\n'); }

bool IsTextStatic(WxADMItemKind k) { return k == WxADMItemKind::TextStatic; }

// Shows `text` in a spin field as it is. The library hands only numbers to GTK's spin button and
// drops other texts, but the field shows values with their unit ("12.5 mm"), so the text goes to
// the GTK entry directly, which must then accept letters (GTK is loaded with the library; its
// functions are looked up, not linked).
void SetSpinText(wxSpinCtrlDouble* spin, const wxString& text)
{
#ifdef __WXGTK__
    using SetEntryText = void (*)(void*, const char*);
    // Looked up once, at first use. If either function is not found, or the field has no native
    // widget yet, the text goes through the library's SetValue at the end.
    static SetEntryText setEntryText = reinterpret_cast<SetEntryText>(dlsym(RTLD_DEFAULT, "gtk_entry_set_text"));
    using SetNumeric = void (*)(void*, int);
    static SetNumeric setNumeric = reinterpret_cast<SetNumeric>(dlsym(RTLD_DEFAULT, "gtk_spin_button_set_numeric"));
    if (setEntryText && setNumeric && spin->GetHandle()) {
        setNumeric(spin->GetHandle(), 0);  // a numeric-only field would refuse the unit

        // The temporary UTF-8 buffer lives until this statement ends, which is long enough because
        // GTK copies the text.
        setEntryText(spin->GetHandle(), text.utf8_str());
        return;
    }
#endif
    spin->SetValue(text);
}

}  // namespace

WxADMItemKind WxADMItemKindFromType(const char* type)
{
    // A null or unlisted name gives Unknown, the kind for which CreateControl answers null.
    if (type)
        for (const auto& row : kItemTypes)
            if (std::strcmp(row.type, type) == 0) return row.kind;
    return WxADMItemKind::Unknown;
}

// ---- units and number texts ----

const char* UnitSuffix(ADMUnits units)
{
    // Without units the suffix is empty, but FormatUnitsText still writes the space before it, so
    // the number 5 becomes "5 " with a trailing space.
    switch (units) {
    case kADMPointUnits: return "pt";
    case kADMInchUnits: return "in";
    case kADMMillimeterUnits: return "mm";
    case kADMCentimeterUnits: return "cm";
    default: return "";
    }
}

// A point is 1/72 inch, which makes these factors 1/72, 25.4/72 and 2.54/72. Points and unitless
// values pass unchanged.
double PointsToUnitsFactor(ADMUnits units)
{
    switch (units) {
    case kADMInchUnits: return 0.013888888888888888;
    case kADMMillimeterUnits: return 0.35277777777777775;
    case kADMCentimeterUnits: return 0.035277777777777776;
    default: return 1.0;
    }
}

// The inverse factors: 72, 72/25.4 and 72/2.54. Both functions must change together, or a value
// would drift each time it is shown and read back.
double UnitsToPointsFactor(ADMUnits units)
{
    switch (units) {
    case kADMInchUnits: return 72.0;
    case kADMMillimeterUnits: return 2.834645669291339;
    case kADMCentimeterUnits: return 28.346456692913385;
    default: return 1.0;
    }
}

std::string FormatUnitsText(float points, ADMUnits units, ai::int32 precision)
{
    // Narrowed to float before the whole-number test, so that an error in the last bits of the
    // double disappears: 72 points in inches gives exactly 1 and prints as "1 in".
    float a = (float)((double)points * PointsToUnitsFactor(units));
    const char* suffix = UnitSuffix(units);
    char text[128];
    // Whole numbers ignore the precision and print without a separator: "3 mm", not "3.00 mm".
    if (a == std::trunc(a)) {
        std::snprintf(text, sizeof text, "%.f %s", a, suffix);
        return text;
    }
    // printf takes a negative precision as if none were given and would print six decimals. The
    // upper bound of 20 keeps the text well inside the buffer.
    if (precision < 0) precision = 0;
    if (precision > 20) precision = 20;
    std::snprintf(text, sizeof text, "%.*f", (int)precision, a);
    size_t n = std::strlen(text);
    // Trailing zeros of the fraction go, and the separator with them when nothing follows it.
    // A text without a separator ("10" at precision 0) keeps its zeros.
    if (std::strpbrk(text, ".,")) {
        while (n > 0 && text[n - 1] == '0') text[--n] = '\0';
        // Both marks are tested because the decimal mark follows the locale. For example 2.9999 at
        // precision 2 prints as "3.00", loses its zeros and then the mark, and ends as "3".
        if (n > 0 && (text[n - 1] == '.' || text[n - 1] == ',')) text[--n] = '\0';
    }
    // Written from position n, over whatever the trimming cut off.
    std::snprintf(text + n, sizeof text - n, " %s", suffix);
    return text;
}

float ParseUnitsText(const char* text, ADMUnits units)
{
    if (!text) return 0.0f;
    double number = std::strtod(text, nullptr);  // leading number in the locale in force; 0 without one
    size_t n = std::strlen(text);
    // A suffix counts only with something in front of it; shorter texts are read in the units
    // passed in.
    if (n > 2) {
        // A suffix in the text wins over the units passed in: "25.4 mm" in an item set to inches
        // gives 25.4 * 72/25.4, or 72 points. The last two characters must match exactly, so "5
        // MM" or a trailing space leaves the passed units in force.
        const char* end = text + n - 2;
        if (std::strcmp(end, "mm") == 0)
            units = kADMMillimeterUnits;
        else if (std::strcmp(end, "cm") == 0)
            units = kADMCentimeterUnits;
        else if (std::strcmp(end, "in") == 0)
            units = kADMInchUnits;
        else if (std::strcmp(end, "pt") == 0)
            units = kADMPointUnits;
    }
    return (float)(number * UnitsToPointsFactor(units));
}

// ---- resources ----

std::string WxPluginResourcePath(SPPluginRef plugin, const std::string& fileName)
{
    SPPluginsSuite* plugins = ToolkitPlugins();
    if (!plugins || !plugin) return std::string();
    ai::FilePath path;
    // A non-zero answer is an error code. An empty string is how this function reports that there
    // is no path, and the callers here test for it before they look for a file.
    if (plugins->GetPluginFileSpecification(plugin, &path)) return std::string();
    std::string folder = path.GetFullPathUTF8();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/Contents/Resources/" + fileName;
}

bool WxLoadResourcePicture(SPPluginRef plugin, ai::int32 pictureID, wxImage& image)
{
    std::string path = WxPluginResourcePath(plugin, std::to_string(pictureID) + ".png");
    if (path.empty() || !wxFileExists(wxString::FromUTF8(path.c_str()))) return false;
    wxImage loaded;
    {
        wxLogNull quiet;  // a file that is not a PNG is simply not used
        if (!loaded.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG)) return false;
    }
    // The scaled size is truncated: a 15 by 15 picture at scale 1.5 becomes 22 by 22. The lower
    // bound of 1 keeps a tiny picture from shrinking to zero, a size Rescale does not accept.
    double scale = ToolkitScaleFactor();
    if (scale != 1.0 && scale > 0)
        loaded.Rescale(std::max(1, (int)(loaded.GetWidth() * scale)), std::max(1, (int)(loaded.GetHeight() * scale)),
                       wxIMAGE_QUALITY_BILINEAR);
    // Written only on success; after a false answer the caller's image is as it was.
    image = loaded;
    return true;
}

// ---- construction ----

WxADMItem::WxADMItem(WxADMDialog* dialog, ADMInt32 itemID, const char* type, const ADMRect& rect, ADMUserData userData)
    : fUserData(userData), fItemType(type ? type : ""), fKind(WxADMItemKindFromType(type))
{
    // fKind must already be set, because CreateControl switches on it. An unknown type leaves the
    // item without a control, which is why many methods test fControl first.
    fControl = CreateControl(dialog, itemID, rect);
    if (!fControl) return;
    // The small font, except on static texts numbered 1000 and up, which keep the default one.
    if (!(IsTextStatic(fKind) && fControl->GetId() >= 1000)) fControl->SetFont(*wxSMALL_FONT);
    // The dialog's ADM_GetItem casts this pointer back to the item, so the control must carry the
    // item itself and nothing else. The destructor clears it.
    fControl->SetClientData(this);

    // These bindings serve the item itself and exist whether or not a notify procedure is set.
    switch (fKind) {
    case WxADMItemKind::TextRadioButton:
        fControl->Bind(wxEVT_CHECKBOX, &WxADMItem::RadioCommandNotifyCallBack, this);
        fControl->Bind(wxEVT_PAINT, &WxADMItem::RadioDrawCallBack, this);
        WxDrawNativeControl(fControl, [this](wxDC& dc) { PaintRadio(dc); });
        break;
    case WxADMItemKind::Frame:
        fControl->Bind(wxEVT_PAINT, &WxADMItem::FrameDrawCallBack, this);
        WxDrawNativeControl(fControl, [this](wxDC& dc) { PaintFrame(dc); });
        break;
    case WxADMItemKind::SpinEdit:
        fControl->Bind(wxEVT_KEY_UP, &WxADMItem::SpinTextKeyNotifyCallBack, this);
        fControl->Bind(wxEVT_TEXT, &WxADMItem::SpinTextKeyNotifyCallBack, this);
        // The library calls the handler bound last first. A notify handler added later by
        // ADM_SetNotifyProc therefore runs before this one, while the typed text is not yet
        // applied, and that is why SpinUpdatedNotifyCallBack sends the event a second time.
        fControl->Bind(wxEVT_SPINCTRLDOUBLE, &WxADMItem::SpinUpdatedNotifyCallBack, this);
        fControl->Bind(wxEVT_TEXT_ENTER, &WxADMItem::SpinTextCommitCallBack, this);
        fControl->Bind(wxEVT_KILL_FOCUS, &WxADMItem::SpinTextCommitCallBack, this);
        break;
    default: break;
    }
}

wxWindow* WxADMItem::CreateControl(wxWindow* parent, ADMInt32 itemID, const ADMRect& rect)
{
    // With wxID_ANY the library picks an unused identifier, so items created with kADMUniqueItemID
    // do not share one.
    wxWindowID id = itemID == kADMUniqueItemID ? wxID_ANY : (wxWindowID)itemID;
    wxPoint pos(rect.left, rect.top);
    // Right and bottom lie just outside the control: a rectangle from 10 to 110 makes it 100
    // pixels wide.
    wxSize size(rect.right - rect.left, rect.bottom - rect.top);
    switch (fKind) {
    case WxADMItemKind::TextStatic: {
        // Read at the moment of creation: 1 centres, 2 aligns right, and other values leave the
        // text at the left. ADM_SetJustify uses the same codes.
        ai::int32 align = ToolkitItemCreateStyle();
        long style = align == 1 ? (wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL) : align == 2 ? wxALIGN_RIGHT : 0;
        return new wxStaticText(parent, id, wxEmptyString, pos, size, style, "staticText");
    }
    case WxADMItemKind::TextEdit:
        // Enter is reported to the item (and, not consumed, still presses the default button).
        return new wxTextCtrl(parent, id, wxEmptyString, pos, size, wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    case WxADMItemKind::TextPushButton: {
        auto* button = new wxButton(parent, id, wxEmptyString, pos, size, 0, wxDefaultValidator, "button");
        WxApplyCompactButtonStyle(button);
        return button;
    }
    case WxADMItemKind::PicturePushButton:
        return new wxButton(parent, id, wxEmptyString, pos, size, wxBORDER_NONE, wxDefaultValidator, "button");
    case WxADMItemKind::SpinEdit: {
        // The range from 0 to 100 and the step of 1 hold only until the limit and increment
        // setters replace them.
        auto* spin = new wxSpinCtrlDouble(parent, id, wxEmptyString, pos, size,
                                          wxSP_ARROW_KEYS | wxALIGN_RIGHT | wxTE_PROCESS_ENTER, 0.0, 100.0, 0.0, 1.0,
                                          "wxSpinCtrlDouble");
        spin->SetDigits(fPrecision);
        WxApplyCompactSpinStyle(spin);
        return spin;
    }
    case WxADMItemKind::PopupList:
    case WxADMItemKind::TextEditPopup: {
        long style = fKind == WxADMItemKind::PopupList ? wxCB_READONLY : wxTE_PROCESS_ENTER;
        auto* combo = new wxComboBox(parent, id, wxEmptyString, pos, size, 0, nullptr, style, wxDefaultValidator,
                                     "comboBox");
        // Owned by this item and deleted in its destructor ahead of the combo box.
        fList = new WxADMList(combo);
        return combo;
    }
    case WxADMItemKind::ListBox:
        return WxCreateListBoxControl(parent, id, pos, size, fList);
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton: {
        auto* box = new wxCheckBox(parent, id, wxEmptyString, pos, size, 0, wxDefaultValidator, "check");
        WxApplyCompactCheckStyle(box);
        return box;
    }
    case WxADMItemKind::PictureRadioButton:
        return WxCreatePictureRadioButton(parent, id, pos, size);
    case WxADMItemKind::PictureStatic:
    case WxADMItemKind::User:
        return new wxStaticBitmap(parent, id, wxNullBitmap, pos, size, 0, "staticBitmap");
    case WxADMItemKind::Frame:
        return new wxStaticBox(parent, id, wxEmptyString, pos, size, 0, "groupBox");
    case WxADMItemKind::Scrollbar:
        // The longer side decides the direction; a square scroll bar is vertical.
        return new wxScrollBar(parent, id, pos, size, size.GetHeight() >= size.GetWidth() ? wxSB_VERTICAL : wxSB_HORIZONTAL,
                               wxDefaultValidator, "scrollBar");
    case WxADMItemKind::Slider: {
        auto* slider = new wxSlider(parent, id, 254, 2, 254, pos, size, wxSL_HORIZONTAL, wxDefaultValidator, "slider");
        slider->SetPageSize(1);
        return slider;
    }
    case WxADMItemKind::PictureCheckBox: {
        wxBitmap empty(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()), wxBITMAP_SCREEN_DEPTH);
        return new wxBitmapToggleButton(parent, id, empty, pos, size, 0, wxDefaultValidator, "check");
    }
    case WxADMItemKind::TextStaticMultiLine:
        return new wxTextCtrl(parent, id, wxEmptyString, pos, size, wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE,
                              wxDefaultValidator, "text");
    case WxADMItemKind::Unknown: break;
    }
    return nullptr;
}

WxADMItem::~WxADMItem()
{
    // The timer goes first, so that no tick can reach an item that is partly taken down.
    if (fTimer) {
        fTimer->Stop();
        delete fTimer;
        fTimer = nullptr;
    }
    // The list is deleted while the control it was made for still exists.
    delete fList;
    fList = nullptr;
    if (fControl) {
        // Until its deletion finishes the control is still a child of the dialog, and a lookup by
        // identifier would otherwise lead to this dying item.
        fControl->SetClientData(nullptr);
        wxWindow* control = fControl;
        // Cleared before the delete, since deleting a window can raise events such as a loss of
        // focus, and the handlers then find no control. Deleting a window also takes it out of its
        // parent's children, so the dialog does not delete it again.
        fControl = nullptr;
        delete control;
    }
}

WxADMDialog* WxADMItem::ADM_GetDialog() const
{
    // The cast holds because the constructor passes the dialog itself as the control's parent.
    return fControl ? static_cast<WxADMDialog*>(fControl->GetParent()) : nullptr;
}

// ---- pictures and cursors ----

bool WxADMItem::ADM_SetCursorID(ADMInt32 cursorID)
{
    // The identifier is stored even when no cursor file is found and the answer is false.
    fCursorID = cursorID;
    if (!fControl) return false;
    // Cursor files carry a "c" before their number: identifier 12 is looked up as "c12.png".
    // Unlike pictures, they are not resized by the toolkit's scale factor.
    std::string path = WxPluginResourcePath(fPlugin, "c" + std::to_string(cursorID) + ".png");
    if (path.empty() || !wxFileExists(wxString::FromUTF8(path.c_str()))) return false;
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG)) return false;
    }
    // The hotspot is the top-left pixel. The options must be on the image before the cursor is
    // made from it, since that is when they are read.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    return fControl->SetCursor(wxCursor(image));
}

void WxADMItem::ADM_SetPicture(ADMInt32 pictureID, PictureType kind)
{
    // Identifier 0 leaves the picture shown as it is, and so does a file that cannot be loaded;
    // the three setters below still store the identifier.
    if (pictureID == 0 || !fControl) return;
    wxImage image;
    if (!WxLoadResourcePicture(fPlugin, pictureID, image)) return;
    wxBitmap bitmap(image);
    if (!bitmap.IsOk()) return;
    switch (fKind) {
    case WxADMItemKind::PicturePushButton:
    case WxADMItemKind::PictureCheckBox: {
        // Both kinds derive from wxAnyButton, which holds the separate bitmaps for the normal,
        // pressed and disabled states, so one cast serves both.
        auto* button = static_cast<wxAnyButton*>(fControl);
        if (kind == PictureType::Normal) {
            button->SetBitmap(bitmap, wxLEFT);
        } else if (kind == PictureType::Selected) {
            button->SetBitmapPressed(bitmap);
        } else {
            button->SetBitmapDisabled(bitmap);
        }
        break;
    }
    case WxADMItemKind::PictureRadioButton: WxSetPictureRadioButtonBitmap(fControl, kind, bitmap); break;
    case WxADMItemKind::PictureStatic: static_cast<wxStaticBitmap*>(fControl)->SetBitmap(bitmap); break;
    default: break;
    }
}

void WxADMItem::ADM_SetPictureID(ADMInt32 id)
{
    ADM_SetPicture(id, PictureType::Normal);
    fPictureID = id;
}

void WxADMItem::ADM_SetSelectedPictureID(ADMInt32 id)
{
    ADM_SetPicture(id, PictureType::Selected);
    fSelectedPictureID = id;
}

void WxADMItem::ADM_SetDisabledPictureID(ADMInt32 id)
{
    ADM_SetPicture(id, PictureType::Disabled);
    fDisabledPictureID = id;
}

// ---- notify ----

void WxADMItem::ADM_SetNotifyProc(ADMItemNotifyProc proc)
{
    fNotifyProc = proc;
    // Unbinding first keeps it to one binding however often a procedure is set; with two, each
    // event would run the procedure twice. A null procedure ends with nothing bound.
    BindNotifyEvents(false);
    if (proc) BindNotifyEvents(true);
}

// Decides which library events count as a change by the user for each kind. One walk serves both
// directions, so that the Unbind calls match the Bind calls. Each kind needs at least one event
// here that ADM_SendNotify also sends, or a notification asked for by the program would not
// arrive.
void WxADMItem::BindNotifyEvents(bool bind)
{
    wxWindow* c = fControl;
    if (!c) return;
    auto mouse = [&](const wxEventTypeTag<wxMouseEvent>& type) {
        if (bind)
            c->Bind(type, &WxADMItem::MouseNotifyCallBack, this);
        else
            c->Unbind(type, &WxADMItem::MouseNotifyCallBack, this);
    };
    auto command = [&](const wxEventTypeTag<wxCommandEvent>& type) {
        if (bind)
            c->Bind(type, &WxADMItem::CommandNotifyCallBack, this);
        else
            c->Unbind(type, &WxADMItem::CommandNotifyCallBack, this);
    };
    auto scroll = [&](const wxEventTypeTag<wxScrollEvent>& type) {
        if (bind)
            c->Bind(type, &WxADMItem::ScrollNotifyCallBack, this);
        else
            c->Unbind(type, &WxADMItem::ScrollNotifyCallBack, this);
    };
    switch (fKind) {
    case WxADMItemKind::TextStatic:
    case WxADMItemKind::PictureStatic:
    case WxADMItemKind::Frame: mouse(wxEVT_LEFT_DOWN); break;
    case WxADMItemKind::User:
        mouse(wxEVT_LEFT_DOWN);
        mouse(wxEVT_MIDDLE_DOWN);
        break;
    case WxADMItemKind::TextEdit:
        // Each typed character, and the text committed by Enter or by leaving the field.
        if (bind) {
            c->Bind(wxEVT_CHAR, &WxADMItem::KeyNotifyCallBack, this);
            c->Bind(wxEVT_TEXT_ENTER, &WxADMItem::KeyNotifyCallBack, this);
            c->Bind(wxEVT_KILL_FOCUS, &WxADMItem::KeyNotifyCallBack, this);
        } else {
            c->Unbind(wxEVT_CHAR, &WxADMItem::KeyNotifyCallBack, this);
            c->Unbind(wxEVT_TEXT_ENTER, &WxADMItem::KeyNotifyCallBack, this);
            c->Unbind(wxEVT_KILL_FOCUS, &WxADMItem::KeyNotifyCallBack, this);
        }
        break;
    case WxADMItemKind::TextStaticMultiLine:
        if (bind)
            c->Bind(wxEVT_LEFT_DOWN, &WxADMItem::KeyNotifyCallBack, this);
        else
            c->Unbind(wxEVT_LEFT_DOWN, &WxADMItem::KeyNotifyCallBack, this);
        break;
    case WxADMItemKind::TextPushButton:
    case WxADMItemKind::PicturePushButton: command(wxEVT_BUTTON); break;
    case WxADMItemKind::SpinEdit:
        if (bind)
            c->Bind(wxEVT_SPINCTRLDOUBLE, &WxADMItem::SpinNotifyCallBack, this);
        else
            c->Unbind(wxEVT_SPINCTRLDOUBLE, &WxADMItem::SpinNotifyCallBack, this);
        break;
    case WxADMItemKind::PopupList: command(wxEVT_COMBOBOX); break;
    case WxADMItemKind::TextEditPopup:
        command(wxEVT_COMBOBOX);
        command(wxEVT_TEXT_ENTER);
        break;
    case WxADMItemKind::ListBox: break;  // notified through its list
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton:
    case WxADMItemKind::PictureRadioButton: command(wxEVT_CHECKBOX); break;
    case WxADMItemKind::Scrollbar:
        // Thumb tracking is among them, so one drag runs the notify procedure many times. A slider
        // reports only the end of a change until ADM_SetTrackProc adds dragging and paging.
        for (const auto* type : {&wxEVT_SCROLL_TOP, &wxEVT_SCROLL_BOTTOM, &wxEVT_SCROLL_LINEUP, &wxEVT_SCROLL_LINEDOWN,
                                 &wxEVT_SCROLL_PAGEUP, &wxEVT_SCROLL_PAGEDOWN, &wxEVT_SCROLL_THUMBTRACK,
                                 &wxEVT_SCROLL_THUMBRELEASE, &wxEVT_SCROLL_CHANGED})
            scroll(*type);
        break;
    case WxADMItemKind::Slider:
        scroll(wxEVT_SCROLL_CHANGED);
        scroll(wxEVT_SCROLL_THUMBRELEASE);
        break;
    case WxADMItemKind::PictureCheckBox: command(wxEVT_TOGGLEBUTTON); break;
    case WxADMItemKind::Unknown: break;
    }
}

void WxADMItem::RunNotifyProc()
{
    if (!fNotifyProc) return;
    // The notifier lives on the stack for this one call, so the procedure must not keep the
    // reference.
    WxADMNotifier notifier(this, kADMUserChangedNotifier);
    fNotifyProc(ToADMItemRef(this), ToADMNotifierRef(&notifier));
}

void WxADMItem::MouseNotifyCallBack(wxMouseEvent& event)
{
    RunNotifyProc();
    event.Skip();
}

// Takes the base event class so that one handler can serve character, Enter, focus and mouse
// events. A character event comes before the field has taken the character, so the procedure then
// still reads the text without it; the skip afterwards lets the field insert it.
void WxADMItem::KeyNotifyCallBack(wxEvent& event)
{
    RunNotifyProc();
    event.Skip();
}

void WxADMItem::CommandNotifyCallBack(wxCommandEvent& event)
{
    // A click never clears a radio button.
    if (fKind == WxADMItemKind::TextRadioButton) static_cast<wxCheckBox*>(fControl)->SetValue(true);
    // The button must be checked again before this call. This handler was bound after
    // RadioCommandNotifyCallBack and so runs ahead of it; without the line above, the procedure
    // would read false after a click on a button that was already on.
    RunNotifyProc();
    event.Skip();
}

void WxADMItem::SpinNotifyCallBack(wxCommandEvent& event)
{
    RunNotifyProc();
    event.Skip();
}

void WxADMItem::ScrollNotifyCallBack(wxScrollEvent& event)
{
    RunNotifyProc();
    event.Skip();
}

void WxADMItem::RadioCommandNotifyCallBack(wxCommandEvent& event)
{
    // Keeps the button on for items without a notify procedure too, where this is the only handler
    // of the click.
    static_cast<wxCheckBox*>(fControl)->SetValue(true);
    event.Skip();
}

// Sends an event of a type that BindNotifyEvents listens for through the control's handlers
// instead of calling the procedure directly, so the item's own handlers run as they do for a
// user's action. Without a notify procedure those handlers still run.
void WxADMItem::ADM_SendNotify()
{
    wxWindow* c = fControl;
    if (!c) return;
    auto sendMouse = [&](wxEventType type) {
        wxMouseEvent e(type);
        e.SetEventObject(this);
        e.SetId(c->GetId());
        c->GetEventHandler()->ProcessEvent(e);
    };
    auto sendCommand = [&](wxEventType type) {
        wxCommandEvent e(type, c->GetId());
        e.SetEventObject(this);
        c->GetEventHandler()->ProcessEvent(e);
    };
    switch (fKind) {
    case WxADMItemKind::TextStatic:
    case WxADMItemKind::PictureStatic:
    case WxADMItemKind::Frame:
    case WxADMItemKind::TextStaticMultiLine: sendMouse(wxEVT_LEFT_DOWN); break;
    // The tracking table has no entry for the middle button, so this notification does not also
    // run the track procedure.
    case WxADMItemKind::User: sendMouse(wxEVT_MIDDLE_DOWN); break;
    case WxADMItemKind::TextEdit: {
        wxKeyEvent e(wxEVT_CHAR);
        e.SetEventObject(this);
        e.SetId(c->GetId());
        c->GetEventHandler()->ProcessEvent(e);
        break;
    }
    case WxADMItemKind::TextPushButton:
    case WxADMItemKind::PicturePushButton: sendCommand(wxEVT_BUTTON); break;
    case WxADMItemKind::SpinEdit: {
        // Also passes through SpinUpdatedNotifyCallBack, so typed text that is still pending gets
        // applied.
        wxSpinDoubleEvent e(wxEVT_SPINCTRLDOUBLE, c->GetId(), static_cast<wxSpinCtrlDouble*>(c)->GetValue());
        e.SetEventObject(this);
        c->GetEventHandler()->ProcessEvent(e);
        break;
    }
    case WxADMItemKind::PopupList:
    case WxADMItemKind::TextEditPopup: sendCommand(wxEVT_COMBOBOX); break;
    case WxADMItemKind::ListBox: {
        // Reaches the notify procedure through the list control's own selection handler, as
        // BindNotifyEvents binds nothing for list boxes.
        wxListEvent e(wxEVT_LIST_ITEM_SELECTED, c->GetId());
        e.SetEventObject(this);
        c->GetEventHandler()->ProcessEvent(e);
        break;
    }
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton:
    case WxADMItemKind::PictureRadioButton: sendCommand(wxEVT_CHECKBOX); break;
    case WxADMItemKind::Scrollbar:
    case WxADMItemKind::Slider: {
        wxScrollEvent e(wxEVT_SCROLL_CHANGED, c->GetId());
        e.SetEventObject(this);
        c->GetEventHandler()->ProcessEvent(e);
        break;
    }
    case WxADMItemKind::PictureCheckBox: sendCommand(wxEVT_TOGGLEBUTTON); break;
    case WxADMItemKind::Unknown: break;
    }
}

// ---- drawing ----

void WxADMItem::ADM_SetDrawProc(ADMItemDrawProc proc)
{
    fDrawProc = proc;
    if (!fControl) return;
    fControl->Unbind(wxEVT_PAINT, &WxADMItem::DrawCallBack, this);
    fControl->Bind(wxEVT_PAINT, &WxADMItem::DrawCallBack, this);
    // The native hook has no counterpart that removes it, so the flag keeps it to one. The lambda
    // reads fDrawProc at each paint, and a procedure set later takes effect without another hook.
    if (!fDrawProcHooked) {
        fDrawProcHooked = true;
        WxDrawNativeControl(fControl, [this](wxDC& dc) { PaintWithDrawProc(dc); });
    }
}

void WxADMItem::DrawCallBack(wxPaintEvent&)
{
    // A paint handler must create this context even if nothing gets drawn, as some platforms
    // otherwise keep asking for the same repaint.
    wxPaintDC dc(fControl);
    PaintWithDrawProc(dc);
}

void WxADMItem::PaintWithDrawProc(wxDC& dc)
{
    if (!fDrawProc) return;
    ADMDrawerRef drawer = WxCreateDrawerForDC(&dc);
    // Without a drawer the procedure is not called. The drawer is deleted right after the call, so
    // the procedure must not hold on to it.
    if (!drawer) return;
    fDrawProc(ToADMItemRef(this), drawer);
    WxDeleteDrawer(drawer);
}

void WxADMItem::RadioDrawCallBack(wxPaintEvent&)
{
    wxPaintDC dc(fControl);
    PaintRadio(dc);
}

void WxADMItem::PaintRadio(wxDC& dc)
{
    auto* box = static_cast<wxCheckBox*>(fControl);
    dc.Clear();
    bool enabled = box->IsEnabled(), on = box->GetValue();
    int number = enabled ? (on ? 9998 : 9999) : (on ? 9996 : 9997);
    wxImage image;
    // The picture is loaded from its file at each paint. If it cannot be loaded, only the label
    // appears.
    if (WxLoadResourcePicture(fPlugin, number, image)) dc.DrawBitmap(wxBitmap(image), 0, 3, true);
    double scale = ToolkitScaleFactor();
    dc.SetFont(box->GetFont());
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(enabled ? *wxBLACK : wxColour(128, 128, 128));
    // WxLoadResourcePicture has already scaled the picture, so the label's offset scales with it:
    // 16 pixels at scale 1, 24 at 1.5.
    dc.DrawText(box->GetLabel(), (int)(16 * scale), 0);
}

void WxADMItem::FrameDrawCallBack(wxPaintEvent& event)
{
    if (!fControl->GetLabel().empty()) {
        event.Skip();  // the library draws the group box with its label
        return;
    }
    wxPaintDC dc(fControl);
    PaintFrame(dc);
}

void WxADMItem::PaintFrame(wxDC& dc)
{
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(192, 192, 192), 1, wxPENSTYLE_SOLID));
    wxSize size = fControl->GetSize();
    // A label gets here only by way of the native drawing hook, because FrameDrawCallBack leaves
    // titled boxes to the library.
    const wxString label = fControl->GetLabel();
    int top = 0;
    if (!label.empty()) {
        // A titled frame: the title on the top edge, the frame around the rest.
        dc.SetFont(fControl->GetFont());
        wxSize extent = dc.GetTextExtent(label);
        // For a title of 40 by 16 pixels the border starts at y = 8, level with the middle of the
        // text. The patch from x = 6 to 50 then hides the line behind the title, leaving 2 pixels
        // on each side of the text at x = 8. Border, patch and text must be drawn in that order.
        top = extent.GetHeight() / 2;
        dc.DrawRectangle(0, top, size.GetWidth(), size.GetHeight() - top);
        dc.SetBrush(wxBrush(fControl->GetBackgroundColour()));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(6, 0, extent.GetWidth() + 4, extent.GetHeight());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(label, 8, 0);
        return;
    }
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
}

// ---- tracking ----

namespace {
struct TrackBinding {
    ADMActionMask bits;
    const wxEventTypeTag<wxMouseEvent>* type;
};
// The library reports the second press of a double click as an event of its own, so a button-down
// mask needs two rows. Motion is the opposite case: one event type serves two mask bits, and
// MouseTrackCallBack tells them apart.
const TrackBinding kTrackBindings[] = {
    {kADMButtonDownMask, &wxEVT_LEFT_DOWN},
    {kADMButtonDownMask, &wxEVT_LEFT_DCLICK},
    {kADMButtonUpMask, &wxEVT_LEFT_UP},
    {kADMRightButtonDownMask, &wxEVT_RIGHT_DOWN},
    {kADMRightButtonUpMask, &wxEVT_RIGHT_UP},
    {kADMMouseMoveMask | kADMMouseMovedDownMask, &wxEVT_MOTION},
};
}  // namespace

void WxADMItem::ADM_SetTrackProc(ADMItemTrackProc proc)
{
    fTrackProc = proc;
    if (fKind == WxADMItemKind::ListBox) return;  // list boxes are tracked through their list
    // Procedure and mask may be set in either order: ADM_SetMask binds only once a procedure
    // exists, and this call uses the mask in force now.
    BindTrackEvents();
    if (fKind == WxADMItemKind::Slider && fControl) {
        // Dragging and paging a slider reach the notify procedure.
        for (const auto* type : {&wxEVT_SCROLL_THUMBTRACK, &wxEVT_SCROLL_PAGEUP, &wxEVT_SCROLL_PAGEDOWN}) {
            // Unbound first, so setting a track procedure again does not make one scroll step
            // notify twice.
            fControl->Unbind(*type, &WxADMItem::ScrollNotifyCallBack, this);
            fControl->Bind(*type, &WxADMItem::ScrollNotifyCallBack, this);
        }
    }
}

void WxADMItem::ADM_SetMask(ADMActionMask mask)
{
    fMask = mask;
    if (fTrackProc && fKind != WxADMItemKind::ListBox) BindTrackEvents();
}

// Binds each event kind the mask asks for once; kinds it no longer asks for are unbound.
void WxADMItem::BindTrackEvents()
{
    if (!fControl) return;
    // The previous mask is not remembered, so every type in the table is unbound; for a type that
    // was not bound, Unbind merely answers false.
    for (const TrackBinding& b : kTrackBindings) fControl->Unbind(*b.type, &WxADMItem::MouseTrackCallBack, this);
    fControl->Unbind(wxEVT_KEY_UP, &WxADMItem::KeyTrackCallBack, this);
    if (!fTrackProc) return;
    for (const TrackBinding& b : kTrackBindings)
        if (fMask & b.bits) fControl->Bind(*b.type, &WxADMItem::MouseTrackCallBack, this);
    if (fMask & kADMKeyUpMask) fControl->Bind(wxEVT_KEY_UP, &WxADMItem::KeyTrackCallBack, this);
}

void WxADMItem::MouseTrackCallBack(wxMouseEvent& event)
{
    // With only kADMMouseMovedDownMask set, motion events are bound but a move without a pressed
    // button was not asked for; it goes on to the library.
    if (event.GetEventType() == wxEVT_MOTION && !event.Dragging() && !(fMask & kADMMouseMoveMask)) {
        event.Skip();
        return;
    }
    if (!fTrackProc) {
        event.Skip();
        return;
    }
    WxADMTracker tracker(this, event, 0);
    // The procedure's answer decides what follows: true lets the library handle the event as well,
    // false consumes it, so the control does not react to the click.
    if (fTrackProc(ToADMItemRef(this), ToADMTrackerRef(&tracker))) event.Skip();
}

void WxADMItem::KeyTrackCallBack(wxKeyEvent& event)
{
    // Key releases go on to the library whatever the procedure answers; its result is not read.
    event.Skip();
    if (!fTrackProc) return;
    WxADMTracker tracker(this, event, 0);
    fTrackProc(ToADMItemRef(this), ToADMTrackerRef(&tracker));
}

// ---- timers ----

ADMTimerRef WxADMItem::ADM_CreateTimer(ai::uint32 milliseconds, ADMItemTimerProc timerProc, ADMItemTimerAbortProc abortProc)
{
    // One timer per item: a newer one replaces the running one, which stops without its abort
    // procedure being called.
    if (fTimer) {
        fTimer->Stop();
        // The binding is tied to the timer's identifier, so it has to be removed while the old
        // timer still exists to give it.
        Unbind(wxEVT_TIMER, &WxADMItem::TimerNotifyCallBack, this, fTimer->GetId());
        delete fTimer;
    }
    fTimerProc = timerProc;
    fTimerAbortProc = abortProc;
    // The item itself receives the ticks, not its control. The library chooses the identifier, so
    // the binding can only be made once the timer exists.
    fTimer = new wxTimer(this);
    Bind(wxEVT_TIMER, &WxADMItem::TimerNotifyCallBack, this, fTimer->GetId());
    fTimer->Start((int)milliseconds, wxTIMER_CONTINUOUS);
    // The reference is the timer's own address: it ends with ADM_AbortTimer, with a newer timer or
    // with the item.
    return reinterpret_cast<ADMTimerRef>(fTimer);
}

void WxADMItem::TimerNotifyCallBack(wxTimerEvent& event)
{
    if (fTimerProc) fTimerProc(ToADMItemRef(this), reinterpret_cast<ADMTimerRef>(fTimer));
    event.Skip();
}

void WxADMItem::ADM_AbortTimer(ADMTimerRef timer)
{
    if (!timer || !fTimer) return;
    fTimer->Stop();
    // Runs after the timer has stopped but before it is deleted, so the reference still points to
    // an existing timer during the call.
    if (fTimerAbortProc) fTimerAbortProc(ToADMItemRef(this), timer, kADMAbortTimerAction);
    Unbind(wxEVT_TIMER, &WxADMItem::TimerNotifyCallBack, this, fTimer->GetId());
    delete fTimer;
    fTimer = nullptr;
}

// ---- text ----

void WxADMItem::ADM_SetText(const char* text)
{
    wxWindow* c = fControl;
    if (!c) return;
    wxRect rect = c->GetRect();
    wxString value = DecodeText(text);
    // Writing to a spin field raises the same text event as typing. Without the flag,
    // SpinTextKeyNotifyCallBack would store the program's own text as pending input.
    fSettingControl = true;
    switch (fKind) {
    case WxADMItemKind::TextStatic:
    case WxADMItemKind::TextPushButton:
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton:
    case WxADMItemKind::Frame:
    case WxADMItemKind::Slider: c->SetLabel(value); break;
    // ChangeValue, unlike SetValue, sends no text event.
    case WxADMItemKind::TextEdit: static_cast<wxTextCtrl*>(c)->ChangeValue(value); break;
    case WxADMItemKind::SpinEdit: SetSpinText(static_cast<wxSpinCtrlDouble*>(c), value); break;
    case WxADMItemKind::PopupList: {
        auto* combo = static_cast<wxComboBox*>(c);
        for (unsigned i = 0; i < combo->GetCount(); ++i) {
            // The first entry with exactly this text is chosen. If none matches, the selection
            // stays as it was.
            if (combo->GetString(i) == value) {
                combo->SetSelection((int)i);
                break;
            }
        }
        break;
    }
    case WxADMItemKind::TextEditPopup: static_cast<wxComboBox*>(c)->ChangeValue(value); break;
    case WxADMItemKind::TextStaticMultiLine: {
        auto* field = static_cast<wxTextCtrl*>(c);
        field->Enable(false);
        // The default style applies to text added afterwards, so it has to be set before the
        // value.
        field->SetDefaultStyle(wxTextAttr(*wxBLACK, wxColour(230, 230, 230)));
        field->SetBackgroundColour(wxColour(230, 230, 230));
        field->ChangeValue(value);
        break;
    }
    default: break;
    }
    // The flag is a plain bool and does not count: code that has raised it must not call
    // ADM_SetText or ADM_SetFloatValue before it is done, because both lower it.
    fSettingControl = false;
    // A new label never resizes the control.
    c->SetSize(rect);
}

std::string WxADMItem::ADM_GetText() const
{
    wxWindow* c = fControl;
    if (!c) return std::string();
    switch (fKind) {
    case WxADMItemKind::TextStatic:
    case WxADMItemKind::TextPushButton:
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton:
    case WxADMItemKind::Frame: return EncodeText(c->GetLabel());
    case WxADMItemKind::TextEdit:
    case WxADMItemKind::TextStaticMultiLine: return EncodeText(FirstLine(static_cast<wxTextCtrl*>(c)->GetValue()));
    // The text and not the number is read, so the unit suffix comes along for ParseUnitsText.
    case WxADMItemKind::SpinEdit: return EncodeText(FirstLine(static_cast<wxSpinCtrlDouble*>(c)->GetTextValue()));
    case WxADMItemKind::PopupList: {
        // The active entry's text; empty when none is chosen.
        auto* combo = static_cast<wxComboBox*>(c);
        int selection = combo->GetSelection();
        return selection == wxNOT_FOUND ? std::string() : EncodeText(combo->GetString((unsigned)selection));
    }
    case WxADMItemKind::TextEditPopup: return EncodeText(static_cast<wxComboBox*>(c)->GetValue());
    default: return std::string();
    }
}

void WxADMItem::ADM_SetJustify(ADMJustify justify)
{
    // Only the alignment bits change: the control's other style bits (a multi-line, read-only
    // field's, say) must stay, or the library takes it for another kind of control.
    if (fControl) {
        // Left alignment has no bit of its own, so clearing these two is what selects it.
        long style = fControl->GetWindowStyleFlag() & ~(long)(wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT);
        style |= justify == 1 ? wxALIGN_CENTRE_HORIZONTAL : justify == 2 ? wxALIGN_RIGHT : 0;
        fControl->SetWindowStyleFlag(style);
    }
    fJustify = justify;
}

// ---- values ----

std::string WxADMItem::FloatToUnitsText(float points) const { return FormatUnitsText(points, fUnits, fPrecision); }

float WxADMItem::UnitsTextToFloat(const char* text) const { return ParseUnitsText(text, fUnits); }

float WxADMItem::PointToUnitsValue(float points) const { return (float)((double)points * PointsToUnitsFactor(fUnits)); }

bool WxADMItem::ADM_GetBooleanValue() const
{
    // fControl needs no test here, since the kinds listed got their control in the constructor.
    // The cast for picture radio buttons requires WxCreatePictureRadioButton to make a wxCheckBox.
    switch (fKind) {
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton:
    case WxADMItemKind::PictureRadioButton: return static_cast<wxCheckBox*>(fControl)->GetValue();
    case WxADMItemKind::PictureCheckBox: return static_cast<wxBitmapToggleButton*>(fControl)->GetValue();
    default: return false;
    }
}

// Setting the value from the program raises no event, so the notify procedure does not run;
// ADM_SendNotify does that when wanted. Turning one radio button on does not turn others off here.
void WxADMItem::ADM_SetBooleanValue(bool value)
{
    switch (fKind) {
    case WxADMItemKind::TextCheckBox:
    case WxADMItemKind::TextRadioButton:
    case WxADMItemKind::PictureRadioButton: static_cast<wxCheckBox*>(fControl)->SetValue(value); break;
    case WxADMItemKind::PictureCheckBox: static_cast<wxBitmapToggleButton*>(fControl)->SetValue(value); break;
    default: break;
    }
}

ai::int32 WxADMItem::ADM_GetIntValue() const
{
    if (fKind == WxADMItemKind::Slider) return static_cast<wxSlider*>(fControl)->GetValue();
    // Reads the leading whole number of the text without converting units: "12.7 mm" gives 12. A
    // kind without text, such as a scroll bar, gives 0.
    std::string text = ADM_GetText().substr(0, 127);
    return (ai::int32)std::strtol(text.c_str(), nullptr, 10);
}

void WxADMItem::ADM_SetIntValue(ai::int32 value)
{
    if (fKind == WxADMItemKind::Slider) {
        static_cast<wxSlider*>(fControl)->SetValue(value);
    } else if (fKind == WxADMItemKind::SpinEdit) {
        fSettingControl = true;
        // The integer is the number to display, in the item's units and not in points, and fValue
        // is left alone.
        static_cast<wxSpinCtrlDouble*>(fControl)->SetValue((double)value);
        fSettingControl = false;
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%d", (int)value);
        ADM_SetText(text);
    }
}

float WxADMItem::ADM_GetFloatValue() const
{
    // Scroll bars and sliders answer their position as it is, with no unit conversion.
    if (fKind == WxADMItemKind::Scrollbar) return (float)static_cast<wxScrollBar*>(fControl)->GetThumbPosition();
    if (fKind == WxADMItemKind::Slider) return (float)static_cast<wxSlider*>(fControl)->GetValue();
    std::string text = ADM_GetText().substr(0, 127);
    float read = UnitsTextToFloat(text.c_str());
    // The field shows its value rounded to its precision ("2.83 pt" for 1 mm; GTK may write it back
    // as "2.83"): while the text still reads as that rounding, the value is the exact one that was
    // set, and confirming the dialog keeps it.
    if ((fKind == WxADMItemKind::SpinEdit || fKind == WxADMItemKind::TextEdit) &&
        read == UnitsTextToFloat(FloatToUnitsText(fValue).c_str()))
        return fValue;
    // Reached for other kinds and whenever the user has changed the text: 2.9 typed over "2.83 pt"
    // no longer matches the stored value, so the typed number counts.
    return read;
}

void WxADMItem::ADM_SetFloatValue(float v)
{
    // Limits and value are all in points. If the minimum is above the maximum, the maximum wins.
    v = std::min(fMaximum, std::max(fMinimum, v));
    if (fControl) {
        if (fKind == WxADMItemKind::SpinEdit) {
            // The number as the field shows it: GTK reads the text back when the field loses the
            // focus, and a value that differs from it in the last bits (0.1 in single precision)
            // would be set again, and shown again, and read back again, without end.
            double shown = std::strtod(FloatToUnitsText(v).c_str(), nullptr);
            fSettingControl = true;
            static_cast<wxSpinCtrlDouble*>(fControl)->SetValue(shown);
            fSettingControl = false;
        } else if (fKind == WxADMItemKind::Scrollbar || fKind == WxADMItemKind::Slider) {
            float p = v;
            // These controls take whole positions, and other values are truncated. At the limits
            // the value is rounded outwards as ApplyRange does for a slider: a minimum of 0.5
            // gives 0, and a maximum of 10.2 gives 11, so each end can be reached.
            if (p == fMinimum) p = std::trunc(p);
            if (p == fMaximum) p = std::trunc(p + 0.9999f);
            if (fKind == WxADMItemKind::Scrollbar)
                static_cast<wxScrollBar*>(fControl)->SetThumbPosition((int)p);
            else
                static_cast<wxSlider*>(fControl)->SetValue((int)p);
        }
    }
    // Has to follow the control's SetValue, after which a spin field shows the bare number; this
    // writes the number again with its unit.
    ADM_SetText(FloatToUnitsText(v).c_str());
    // Kept clamped but not rounded to the displayed decimals, which is what lets ADM_GetFloatValue
    // give back the exact value.
    fValue = v;
}

namespace {
// The limits arrive in the item's units. A slider takes whole numbers, so 0.5 to 10.2 becomes 0 to
// 11, while a maximum of exactly 10 stays 10. Scroll bars get their range in ADM_SetMaxFloatValue
// instead.
void ApplyRange(WxADMItemKind kind, wxWindow* c, float lo, float hi)
{
    if (kind == WxADMItemKind::SpinEdit) {
        // GTK shows the value again without its unit when the range changes: keep the text.
        auto* spin = static_cast<wxSpinCtrlDouble*>(c);
        wxString text = spin->GetTextValue();
        spin->SetRange(lo, hi);
        SetSpinText(spin, text);
    }
    else if (kind == WxADMItemKind::Slider)
        static_cast<wxSlider*>(c)->SetRange((int)lo, (int)(hi + 0.9999f));
}
}  // namespace

void WxADMItem::ADM_SetMinFloatValue(float m)
{
    fMinimum = m;
    if (!fControl) return;
    fSettingControl = true;
    // The control takes both limits in one call, so the unchanged one is sent again. fValue is not
    // clamped here; that happens at the next ADM_SetFloatValue.
    ApplyRange(fKind, fControl, PointToUnitsValue(fMinimum), PointToUnitsValue(fMaximum));
    fSettingControl = false;
}

void WxADMItem::ADM_SetMaxFloatValue(float m)
{
    fMaximum = m;
    if (!fControl) return;
    fSettingControl = true;
    ApplyRange(fKind, fControl, PointToUnitsValue(fMinimum), PointToUnitsValue(fMaximum));
    fSettingControl = false;
    if (fKind == WxADMItemKind::Scrollbar) {
        auto* bar = static_cast<wxScrollBar*>(fControl);
        // Position and page size are read back so that only range and thumb change. A maximum of
        // 9.5 gives range 10 and thumb size 0; a maximum of 100 gives range 100 and thumb size 1.
        bar->SetScrollbar(bar->GetThumbPosition(), m > 10 ? 1 : 0, (int)(m + 0.9999f), bar->GetPageSize());
    }
}

void WxADMItem::ADM_SetSmallIncrement(float increment)
{
    fSmallIncrement = increment;
    // The field steps in displayed units: 36 points in an item showing inches makes each step 0.5.
    if (fKind == WxADMItemKind::SpinEdit && fControl)
        static_cast<wxSpinCtrlDouble*>(fControl)->SetIncrement(PointToUnitsValue(increment));
}

void WxADMItem::ADM_SetLargeIncrement(float increment)
{
    fLargeIncrement = increment;
    if (fKind == WxADMItemKind::Scrollbar && fControl) {
        auto* bar = static_cast<wxScrollBar*>(fControl);
        // The large increment is the page size, cut to a whole number: 10.9 pages by 10.
        bar->SetScrollbar(bar->GetThumbPosition(), bar->GetThumbSize(), bar->GetRange(), (int)increment);
    }
}

void WxADMItem::ADM_SetPrecision(ai::int32 digits)
{
    fPrecision = digits;
    // A count outside 0 to 20 is stored but not handed to the control; FormatUnitsText brings it
    // into that range each time it is used.
    if (fKind == WxADMItemKind::SpinEdit && fControl && digits >= 0 && digits <= 20)
        static_cast<wxSpinCtrlDouble*>(fControl)->SetDigits((unsigned)digits);
    ADM_SetFloatValue(ADM_GetFloatValue());
}

void WxADMItem::ADM_SetUnits(ADMUnits units)
{
    fUnits = units;
    // For example a field showing "1 in" that is switched to millimetres still reads as 72 points
    // because of its suffix, and at precision 2 is then shown as "25.4 mm".
    if (units != kADMNoUnits) ADM_SetFloatValue(ADM_GetFloatValue());  // read in the text's unit, shown in the new one
    // The limits stay the same in points. Setting them again hands them to the control in the new
    // units: 720 points are 10 in inches and 254 in millimetres.
    ADM_SetMinFloatValue(fMinimum);
    ADM_SetMaxFloatValue(fMaximum);
}

// ---- spin edit typing ----

void WxADMItem::SpinTextKeyNotifyCallBack(wxEvent& event)
{
    // Keeps a copy of the text as it stands now, because ApplyTypedSpinText works from the copy
    // and not from the field. Key releases arrive here as well as text changes, so a released key
    // marks the text as pending even if it changed nothing.
    if (!fSettingControl) {
        fPendingSpinText = EncodeText(static_cast<wxSpinCtrlDouble*>(fControl)->GetTextValue());
        fSpinTextChanged = true;
    }
    event.Skip();
}

void WxADMItem::SpinUpdatedNotifyCallBack(wxCommandEvent& event)
{
    // The change came from this code, which writes text and value itself, so there is nothing to
    // apply.
    if (fSettingControl) {
        event.Skip();
        return;
    }
    if (!fSpinTextChanged) {
        // The value shown again with its unit; not when it already is, since GTK answers every
        // new text with another change of value, and the two would go on forever.
        float v = std::min(fMaximum, std::max(fMinimum, ADM_GetFloatValue()));
        auto* spin = static_cast<wxSpinCtrlDouble*>(fControl);
        if (spin->GetTextValue() == DecodeText(FloatToUnitsText(v).c_str())) {
            // The text is already right, so only the stored value is brought up to date.
            fValue = v;
            event.Skip();
            return;
        }
        // With no typed text pending, the field holds a number, possibly without its unit: a bare
        // 6 in an item set to millimetres is read as about 17.01 points and written back as "6
        // mm".
        ADM_SetFloatValue(ADM_GetFloatValue());
        event.Skip();
        return;
    }
    ApplyTypedSpinText();
    event.Skip();
    // Once more through the control, so that the notify procedure sees the final value.
    wxSpinDoubleEvent again(wxEVT_SPINCTRLDOUBLE, fControl->GetId(), static_cast<wxSpinCtrlDouble*>(fControl)->GetValue());
    again.SetEventObject(this);
    // This second pass finds fSpinTextChanged cleared, so it returns from the branch above and
    // does not send a third event.
    fControl->GetEventHandler()->ProcessEvent(again);
}

// The typed number is a value in the item's units; its suffix, if any, is not read. The item's
// value is then applied again: clamped and shown with its unit.
void WxADMItem::ApplyTypedSpinText()
{
    double typed = std::strtod(fPendingSpinText.c_str(), nullptr);
    fSettingControl = true;
    // Putting the bare number in the field drops any suffix that was typed, so ADM_GetFloatValue
    // below reads it in the item's units. With a maximum of 72 points shown in inches, a typed 2
    // ends up as "1 in".
    static_cast<wxSpinCtrlDouble*>(fControl)->SetValue(typed);
    fSettingControl = false;
    fSpinTextChanged = false;
    ADM_SetFloatValue(ADM_GetFloatValue());
}

// Enter in the field or leaving it applies typed text the way a change of the spin value does,
// and the notify procedure sees the final value once.
void WxADMItem::SpinTextCommitCallBack(wxEvent& event)
{
    event.Skip();
    // Without pending text nothing is sent, so leaving an untouched field, or one whose text a
    // spin event has already applied, does not notify again. fControl is null while the destructor
    // deletes the control, when a loss of focus can still arrive.
    if (!fSpinTextChanged || !fControl) return;
    ApplyTypedSpinText();
    wxSpinDoubleEvent changed(wxEVT_SPINCTRLDOUBLE, fControl->GetId(), static_cast<wxSpinCtrlDouble*>(fControl)->GetValue());
    changed.SetEventObject(this);
    // ApplyTypedSpinText has cleared the pending flag, so SpinUpdatedNotifyCallBack does not apply
    // the text a second time or repeat the event.
    fControl->GetEventHandler()->ProcessEvent(changed);
}
