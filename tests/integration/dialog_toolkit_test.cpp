// The dialog toolkit in the real host: modal dialogs built by an init procedure and driven from
// inside their modal loop with the events a user's actions produce, the modal result, notify
// procedures, item values and texts, number formatting in every unit, trackers and notifiers,
// and what happens without a display.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "core/Globals.h"
#include "HostFixture.h"
#include "shell/PluginMain.h"
#include "core/Suites.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxADMNotifier.h"
#include "admwx/widgets/WxADMTracker.h"
#include "admwx/widgets/WxWidgetsApp.h"

namespace {

// ---- number texts: pure formatting and parsing ----

TEST(UnitsText, FormatsInEveryUnitAndPrecision)
{
    // Input values are in points, 72 to the inch, so 37 points is 0.51389 in, cut to "0.51" at
    // precision 2 and "0.5139" at precision 4. Trailing zeros are dropped, which is why 36 points
    // reads "0.5 in". The separating space stays even when no suffix follows it. -3.25 lies
    // exactly between two one-digit results and goes to the even digit, -3.2.
    const struct {
        float points;
        ADMUnits units;
        int precision;
        const char* text;
    } cases[] = {
        {28.346457f, kADMMillimeterUnits, 2, "10 mm"},
        {36.0f, kADMInchUnits, 2, "0.5 in"},
        {37.0f, kADMInchUnits, 2, "0.51 in"},
        {37.0f, kADMInchUnits, 4, "0.5139 in"},
        {12.0f, kADMNoUnits, 2, "12 "},
        {12.25f, kADMNoUnits, 2, "12.25 "},
        {12.25f, kADMPicaUnits, 2, "12.25 "},  // no suffix, no conversion
        {12.5f, kADMPointUnits, 2, "12.5 pt"},
        {12.504f, kADMPointUnits, 2, "12.5 pt"},
        {12.999f, kADMPointUnits, 2, "13 pt"},  // rounds to "13.00": zeros and separator go
        {-3.25f, kADMPointUnits, 1, "-3.2 pt"},
        {72.0f, kADMCentimeterUnits, 3, "2.54 cm"},
        {72.0f, kADMMillimeterUnits, 1, "25.4 mm"},
        {0.0f, kADMCentimeterUnits, 2, "0 cm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatUnitsText(c.points, c.units, c.precision), c.text);
    }
}

TEST(UnitsText, ParsesWithTheTextsSuffixOrTheItemsUnits)
{
    // The expected result is in points whatever unit the text uses. A known suffix overrides the
    // item's units: "25.4 mm" in an inch item is one inch, 72 points. An unknown suffix falls back
    // to the item's units, so "12.5 xx" in a millimetre item is 12.5 / 25.4 * 72 = 35.433 points.
    const struct {
        const char* text;
        ADMUnits itemUnits;
        float points;
    } cases[] = {
        {"1 in", kADMMillimeterUnits, 72.0f},
        {"25.4 mm", kADMInchUnits, 72.0f},
        {"5", kADMCentimeterUnits, 141.73228f},
        {"5 cm", kADMPointUnits, 141.73228f},
        {"10 pt", kADMInchUnits, 10.0f},
        {"2", kADMInchUnits, 144.0f},       // two bytes: the item's units
        {"in", kADMPointUnits, 0.0f},       // no number
        {"abc", kADMMillimeterUnits, 0.0f},
        {"12.5 xx", kADMMillimeterUnits, 35.433071f},
        {"7", kADMPicaUnits, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Conversions such as 5 / 2.54 * 72 have no exact binary value, so the comparison allows a
        // small error instead of asking for equality.
        EXPECT_NEAR(ParseUnitsText(c.text, c.itemUnits), c.points, 1e-4);
    }
}

// ---- suite records ----

template <class Record>
std::vector<size_t> FilledSlots(const Record& record)
{
    // Views the record as a plain array of pointer slots and returns the indexes of the non-null
    // ones in ascending order. This holds only while each member of the record is exactly one slot
    // wide, with no padding or smaller field between them.
    std::vector<size_t> filled;
    const ADMSlot* slots = reinterpret_cast<const ADMSlot*>(&record);
    for (size_t i = 0; i < sizeof(Record) / sizeof(ADMSlot); ++i)
        if (slots[i]) filled.push_back(i);
    return filled;
}

// Compares positions, not names: adding, removing or moving an entry in a record changes the index
// list and fails here, even if the functions themselves still work.
TEST(ToolkitSuites, FilledSlotsOfDialogItemNotifierAndTracker)
{
    const void* p = nullptr;
    ASSERT_EQ(AcquireWxSuite("ADM Dialog Suite", 3, &p), kNoErr);
    EXPECT_EQ(FilledSlots(wxADMDialogSuite3), (std::vector<size_t>{0, 1, 3, 4, 5, 6, 18, 19, 20, 22, 23, 26, 27, 30, 31, 36,
                                                                   37, 38, 39, 40, 41, 46, 48, 53, 68, 69, 73, 74, 75, 76, 77}));
    AcquireWxSuite("ADM Item Suite", 4, &p);
    std::vector<size_t> item;
    // The filled item slots come in runs, so the list is built from the first index of each run
    // and its matching last index. The run starting at 54 ends at 64 and gives 11 entries, while
    // the one at 28 holds a single slot.
    for (size_t first : {0, 18, 25, 28, 30, 41, 47, 54, 70, 80, 92, 98, 104}) {
        size_t last = first == 0 ? 13 : first == 18 ? 23 : first == 25 ? 26 : first == 28 ? 28 : first == 30 ? 37
                    : first == 41 ? 45 : first == 47 ? 52 : first == 54 ? 64 : first == 70 ? 75 : first == 80 ? 89
                    : first == 92 ? 95 : first == 98 ? 101 : 109;
        for (size_t i = first; i <= last; ++i) item.push_back(i);
    }
    // Checks the expected list itself first: the run lengths 14, 6, 2, 1, 8, 5, 6, 11, 6, 10, 4, 4
    // and 6 add up to 83. A mistyped bound in the table above shows up here rather than as a
    // confusing mismatch below.
    EXPECT_EQ(item.size(), 83u);
    EXPECT_EQ(FilledSlots(wxADMItemSuite4), item);
    AcquireWxSuite("ADM Notifier Suite", 1, &p);
    EXPECT_EQ(FilledSlots(wxADMNotifierSuite1), (std::vector<size_t>{0, 1, 2, 3}));
    AcquireWxSuite("ADM Tracker Suite", 2, &p);
    EXPECT_EQ(FilledSlots(wxADMTrackerSuite2), (std::vector<size_t>{0, 1, 2, 4, 7}));
}

// ---- notifiers and trackers ----

TEST(Trackers, ActionsAndModifiersFromMouseAndKeyEvents)
{
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetRawControlDown(true);
    WxADMTracker t1(nullptr, dclick, 0);
    ADMTrackerRef r1 = ToADMTrackerRef(&t1);
    EXPECT_EQ(WxTrackerGetAction(r1), 0x7FFFFFFF);
    // Single bits are probed here because the control key adds its own bits to the modifiers. The
    // table below compares the whole word, which works there because no modifier key is held.
    EXPECT_EQ(WxTrackerGetModifiers(r1) & 0x800u, 0x800u);
    EXPECT_EQ(WxTrackerGetModifiers(r1) & 0x4u, 0u) << "a double click is not a button-down event";
    EXPECT_TRUE(WxTrackerTestModifier(r1, 0x100));

    // Releases answer the negated action of the matching press: 2 and -2 for the left button, 4
    // and -4 for the right. The middle button has no action of its own but still sets its bit. For
    // motion the held flag decides: held gives action 1 and mouse state 1, not held gives -1 and
    // 0.
    const struct {
        wxEventType type;
        bool leftHeld;
        ADMAction action;
        ADMModifiers bits;
        ADMMouseState state;
    } cases[] = {
        {wxEVT_LEFT_DOWN, false, 2, 0x4, 0},
        {wxEVT_RIGHT_DOWN, false, 4, 0x10, 0},
        {wxEVT_MIDDLE_DOWN, false, 0x7FFFFFFF, 0x8, 0},
        {wxEVT_LEFT_UP, false, -2, 0, 0},
        {wxEVT_RIGHT_UP, false, -4, 0, 0},
        {wxEVT_MOTION, true, 1, 0, 1},
        {wxEVT_MOTION, false, -1, 0, 0},
    };
    for (const auto& c : cases) {
        wxMouseEvent e(c.type);
        e.SetLeftDown(c.leftHeld);
        // With the tracker's offset of 10, the vertical position 30 becomes 20, while the
        // horizontal 7 passes through unchanged.
        e.SetPosition(wxPoint(7, 30));
        WxADMTracker t(nullptr, e, 10);
        ADMTrackerRef r = ToADMTrackerRef(&t);
        SCOPED_TRACE(c.action);
        EXPECT_EQ(WxTrackerGetAction(r), c.action);
        EXPECT_EQ(WxTrackerGetModifiers(r), c.bits);
        EXPECT_EQ(WxTrackerGetMouseState(r), c.state);
        ADMPoint p{};
        WxTrackerGetPoint(r, &p);
        EXPECT_EQ(p.x, 7);
        EXPECT_EQ(p.y, 20) << "the vertical offset is subtracted";
    }

    // A key release yields the same fallback action as a double click, and its modifiers stay 0
    // even though Shift is flagged as down.
    wxKeyEvent key(wxEVT_KEY_UP);
    key.SetShiftDown(true);
    WxADMTracker tk(nullptr, key, 0);
    EXPECT_EQ(WxTrackerGetAction(ToADMTrackerRef(&tk)), 0x7FFFFFFF);
    EXPECT_EQ(WxTrackerGetModifiers(ToADMTrackerRef(&tk)), 0u);
    EXPECT_EQ(WxTrackerGetMouseState(ToADMTrackerRef(&tk)), 0);
}

TEST(Notifiers, TypeAndSender)
{
    // The address of an int is enough as the sender, because it is only compared and never
    // dereferenced. Both the item and the dialog getter hand back this same pointer.
    int sender = 0;
    WxADMNotifier n(&sender, kADMUserChangedNotifier);
    ADMNotifierRef r = ToADMNotifierRef(&n);
    // The type is matched exactly: one trailing space or a difference in case makes it another
    // type.
    EXPECT_TRUE(WxIsNotifierType(r, "ADM User Changed Notifier"));
    EXPECT_FALSE(WxIsNotifierType(r, "ADM User Changed Notifier "));
    EXPECT_FALSE(WxIsNotifierType(r, "adm user changed notifier"));
    EXPECT_EQ((void*)WxNotifierGetItem(r), (void*)&sender);
    EXPECT_EQ((void*)WxNotifierGetDialog(r), (void*)&sender);
    // The filler shows how far the copy reaches: four bytes become "ADM " and the three following
    // z characters survive. The string is built with an explicit length so that the comparison
    // covers those untouched bytes too.
    char buffer[8] = "zzzzzzz";
    WxGetNotifierType(r, buffer, 4);
    EXPECT_EQ(std::string(buffer, 7), "ADM zzz") << "at most `length` bytes, no terminator added";
}

// ---- modal dialogs in the host ----

// What a test's init procedure builds and what the dialog's actions do, reached from the plain
// procedure pointers the suites take.
struct Scenario {
    // Runs inside the init procedure, before the modal loop starts, so it may create items but has
    // no running loop to end.
    std::function<void(ADMDialogRef)> build;
    std::function<void(WxADMDialog*)> act;  // run inside the modal loop
};
// Points at a Scenario on the running test's stack. RunModal sets it, and both the init procedure
// and the queued action read it, so it must stay valid until the modal call returns.
Scenario* gScenario = nullptr;
// Filled in the order the notifications arrive and emptied in SetUp, so a test sees only its own
// entries.
std::vector<std::pair<ADMInt32, bool>> gNotified;  // item id, notifier type and sender were right

void RecordNotify(ADMItemRef item, ADMNotifierRef notifier)
{
    bool right = sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier) && sADMNotifier->GetItem(notifier) == item;
    gNotified.push_back({sADMItem->GetID(item), right});
}

// Finds the dialog through the notified item, so it needs no shared state, and makes the modal
// call answer 3.
void EndWithThree(ADMItemRef item, ADMNotifierRef notifier)
{
    RecordNotify(item, notifier);
    sADMDialog->EndModal(sADMItem->GetDialog(item), 3, false);
}

// Builds the items at once but only queues the action. Returning kNoErr lets the dialog go on to
// its modal loop.
ASErr ScenarioInit(ADMDialogRef dialog)
{
    if (gScenario->build) gScenario->build(dialog);
    WxADMDialog* d = ToWxADMDialog(dialog);
    // CallAfter posts the action to the dialog's pending events, so it runs once the loop is
    // processing events. Called directly, it would try to end a loop that has not begun. The
    // pointer is captured by value because this function has returned by then.
    d->CallAfter([d] {
        if (gScenario->act) gScenario->act(d);
    });
    return kNoErr;
}

// Items share the same left and right edges and are 24 high, so callers step the top by 30 to keep
// the rows from overlapping.
ADMItemRef AddItem(ADMDialogRef dialog, ADMInt32 id, ADMItemType type, int top)
{
    ADMRect r{10, top, 150, top + 24};
    return sADMDialog->CreateItem(dialog, id, type, &r, nullptr, nullptr);
}

// A hand-made event carries no source, so the id and the object are filled in to let handlers
// match it to its control. Processing is synchronous: the effects are visible when this returns.
// The control must exist, since it is dereferenced unchecked.
void Send(wxWindow* control, wxEvent& event)
{
    event.SetId(control->GetId());
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

// Relies on the item id also being the window id of its control, which is what lets FindWindow
// locate it.
void Click(WxADMDialog* d, ADMInt32 id)
{
    wxCommandEvent e(wxEVT_BUTTON);
    Send(d->FindWindow(id), e);
}

class DialogToolkit : public PluginInHost {
protected:
    // The host starts before the display is tested, and a skip or failed assertion leaves SetUp
    // early without running the test body. TearDown still runs then, with fScope possibly empty,
    // which reset accepts.
    void SetUp() override
    {
        PluginInHost::SetUp();
        ASSERT_EQ(StartHost(), kNoErr);
        if (!WxGuiAvailable()) GTEST_SKIP() << "no X display";
        fScope = std::make_unique<PluginMessageScope>(*fHost);
        ASSERT_NE(sADMDialog, nullptr);
        ASSERT_NE(sADMDialog->Modal, nullptr);
        gNotified.clear();
    }
    void TearDown() override
    {
        // The scope was built on the host, so it must close before the base class takes the host
        // down. The scenario pointer is cleared because the test's local object is already gone.
        fScope.reset();
        gScenario = nullptr;
        PluginInHost::TearDown();
    }

    // Blocks until the dialog has ended, so a scenario that is local to the caller outlives every
    // use of it. The return value is the id of the item that ended the dialog, or the number given
    // to EndModal.
    ADMInt32 RunModal(Scenario& s)
    {
        gScenario = &s;
        return sADMDialog->Modal(fPlugin, "test", 16050, 0, ScenarioInit, nullptr);
    }

    std::unique_ptr<PluginMessageScope> fScope;
};

TEST_F(DialogToolkit, ModalResultNamesTheItemThatEndedIt)
{
    // Buttons 1, 2 and 5 have no notify procedure; 1 and 2 end the dialog by themselves when
    // clicked. Button 3 ends it only through its procedure.
    auto okAndCancel = [](ADMDialogRef d) {
        AddItem(d, 1, kADMTextPushButtonType, 10);
        AddItem(d, 2, kADMTextPushButtonType, 40);
        sADMItem->SetNotifyProc(AddItem(d, 3, kADMTextPushButtonType, 70), EndWithThree);
        AddItem(d, 5, kADMTextPushButtonType, 100);
    };
    // The library codes are not returned as they are: 5100 is translated to the default item's id
    // and 5101 to the cancel item's, here both set to 5. A number given to the suite's EndModal
    // comes back unchanged.
    const struct {
        const char* what;
        std::function<void(ADMDialogRef)> extra;
        std::function<void(WxADMDialog*)> act;
        ADMInt32 expected;
    } cases[] = {
        {"OK button", nullptr, [](WxADMDialog* d) { Click(d, 1); }, 1},
        {"cancel button", nullptr, [](WxADMDialog* d) { Click(d, 2); }, 2},
        {"Escape",
         nullptr,
         [](WxADMDialog* d) {
             // The key goes to the dialog itself, not to a control, and must give the same answer
             // as the cancel button.
             wxKeyEvent esc(wxEVT_CHAR_HOOK);
             esc.m_keyCode = WXK_ESCAPE;
             esc.SetEventObject(d);
             d->ProcessWindowEvent(esc);
         },
         2},
        {"custom button ending the dialog", nullptr, [](WxADMDialog* d) { Click(d, 3); }, 3},
        {"library OK with default item 5", [](ADMDialogRef d) { sADMDialog->SetDefaultItemID(d, 5); },
         [](WxADMDialog* d) { d->EndModal(5100); }, 5},
        {"library cancel with cancel item 5", [](ADMDialogRef d) { sADMDialog->SetCancelItemID(d, 5); },
         [](WxADMDialog* d) { d->EndModal(5101); }, 5},
        {"EndModal with 2", nullptr, [](WxADMDialog* d) { sADMDialog->EndModal(ToADMDialogRef(d), 2, true); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        // The extra step comes after the buttons, so item 5 exists by the time it is named as
        // default or cancel item. The reference captures are good because RunModal finishes within
        // the same pass of the loop.
        s.build = [&](ADMDialogRef d) {
            okAndCancel(d);
            if (c.extra) c.extra(d);
        };
        s.act = c.act;
        EXPECT_EQ(RunModal(s), c.expected);
    }
}

TEST_F(DialogToolkit, DefaultsAndItemLookup)
{
    ADMInt32 defaultID = 0, cancelID = 0;
    bool sameFirst = false;
    Scenario s;
    // Inside the init procedure both ids still read -1. The action below sees 1 and 2, so the
    // defaults are filled in between and code in an init procedure cannot rely on them.
    s.build = [&](ADMDialogRef d) {
        ADMItemRef first = AddItem(d, 7, kADMTextStaticType, 10);
        AddItem(d, 7, kADMTextStaticType, 40);
        sameFirst = sADMDialog->GetItem(d, 7) == first;
        EXPECT_EQ(sADMDialog->GetItem(d, 99), nullptr);
        EXPECT_EQ(sADMDialog->GetDefaultItemID(d), -1);
        EXPECT_EQ(sADMDialog->GetCancelItemID(d), -1);
        EXPECT_EQ(sADMDialog->CreateTimer(d, 10, 0, nullptr, nullptr), nullptr);
    };
    s.act = [&](WxADMDialog* d) {
        defaultID = sADMDialog->GetDefaultItemID(ToADMDialogRef(d));
        cancelID = sADMDialog->GetCancelItemID(ToADMDialogRef(d));
        ADMRect r{};
        sADMDialog->GetLocalRect(ToADMDialogRef(d), &r);
        // Only the origin is fixed by the local coordinate system; the size is left unchecked.
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        d->EndModal(5100);
    };
    // Without items 1 and 2 the defaults name identifiers no item has; OK still answers 1.
    EXPECT_EQ(RunModal(s), 1);
    EXPECT_TRUE(sameFirst) << "the earlier-created child wins";
    EXPECT_EQ(defaultID, 1);
    EXPECT_EQ(cancelID, 2);
}

TEST_F(DialogToolkit, NotifyProceduresRunFromTheControlsEvents)
{
    std::map<std::string, std::string> seen;
    Scenario s;
    s.build = [&](ADMDialogRef d) {
        ADMItemType types[] = {kADMTextPushButtonType, kADMTextCheckBoxType, kADMTextRadioButtonType, kADMTextEditType,
                               kADMSpinEditType, kADMPopupListType, kADMSliderType};
        // The index gives type, id and row together: the slider, at index 6, becomes item 16 with
        // its top at 190. The later lookups depend on the order of the types array.
        for (int i = 0; i < 7; ++i) sADMItem->SetNotifyProc(AddItem(d, 10 + i, types[i], 10 + 30 * i), RecordNotify);
        ADMItemRef spin = sADMDialog->GetItem(d, 14);
        // The limits are in points. The 12.5 mm entered later is about 35.4 points and stays
        // inside 0 to 1000, so clamping plays no part in this test.
        sADMItem->SetMinFloatValue(spin, 0);
        sADMItem->SetMaxFloatValue(spin, 1000);
        sADMItem->SetUnits(spin, kADMMillimeterUnits);
        // The entries are added to the wxWidgets control directly. The cast is valid because item
        // 15 was created as a popup list.
        auto* combo = static_cast<wxComboBox*>(ToWxADMItem(sADMDialog->GetItem(d, 15))->ADM_GetWxWindowRef());
        combo->Append("alpha");
        combo->Append("beta");
        // Starts the radio button checked so that the later click is an attempt to uncheck it.
        // Setting the value from code must not notify, or an extra 12 would appear in the recorded
        // ids.
        sADMItem->SetBooleanValue(sADMDialog->GetItem(d, 12), true);
    };
    // A synthetic event does not change the control, so each step first puts the control in the
    // state a user would leave it in and then sends the event that reports it.
    s.act = [&](WxADMDialog* d) {
        ADMDialogRef dr = ToADMDialogRef(d);
        Click(d, 10);
        auto* check = static_cast<wxCheckBox*>(d->FindWindow(11));
        check->SetValue(true);
        wxCommandEvent ce(wxEVT_CHECKBOX);
        Send(check, ce);
        // A click on a checked radio button: the box clears itself, the item checks it again.
        auto* radio = static_cast<wxCheckBox*>(d->FindWindow(12));
        radio->SetValue(false);
        wxCommandEvent re(wxEVT_CHECKBOX);
        Send(radio, re);
        auto* text = static_cast<wxTextCtrl*>(d->FindWindow(13));
        // ChangeValue, unlike SetValue, sends no text event, so the Enter event below is the only
        // one the item gets.
        text->ChangeValue("typed");
        wxCommandEvent te(wxEVT_TEXT_ENTER);
        Send(text, te);
        auto* spin = static_cast<wxSpinCtrlDouble*>(d->FindWindow(14));
        spin->SetValue(wxString("12.5"));
        // Typing and confirming produce two events, a text change and Enter, but must lead to a
        // single notification.
        wxCommandEvent st(wxEVT_TEXT);
        Send(spin, st);
        wxCommandEvent se(wxEVT_TEXT_ENTER);
        Send(spin, se);
        auto* combo = static_cast<wxComboBox*>(d->FindWindow(15));
        combo->SetSelection(1);
        wxCommandEvent pe(wxEVT_COMBOBOX);
        Send(combo, pe);
        wxScrollEvent sl(wxEVT_SCROLL_CHANGED);
        Send(d->FindWindow(16), sl);

        char buffer[64];
        seen["check"] = sADMItem->GetBooleanValue(sADMDialog->GetItem(dr, 11)) ? "on" : "off";
        seen["radio"] = sADMItem->GetBooleanValue(sADMDialog->GetItem(dr, 12)) ? "on" : "off";
        sADMItem->GetText(sADMDialog->GetItem(dr, 13), buffer, sizeof buffer);
        seen["text"] = buffer;
        sADMItem->GetText(sADMDialog->GetItem(dr, 14), buffer, sizeof buffer);
        seen["spin"] = buffer;
        // The text is shown in millimetres while the float value stays in points: 12.5 / 25.4 * 72
        // = 35.433.
        seen["spin points"] = std::to_string(sADMItem->GetFloatValue(sADMDialog->GetItem(dr, 14)));
        sADMItem->GetText(sADMDialog->GetItem(dr, 15), buffer, sizeof buffer);
        seen["popup"] = buffer;
        sADMItem->SetText(sADMDialog->GetItem(dr, 15), "gamma");  // no such entry: unchanged
        sADMItem->GetText(sADMDialog->GetItem(dr, 15), buffer, sizeof buffer);
        seen["popup after unknown"] = buffer;
        // The list already holds the entries from the events above, so the difference is what
        // shows that SendNotify added exactly one.
        size_t before = gNotified.size();
        sADMItem->SendNotify(sADMDialog->GetItem(dr, 10), kADMUserChangedNotifier);
        seen["send notify"] = std::to_string(gNotified.size() - before);
        sADMDialog->EndModal(dr, 42, false);
    };
    EXPECT_EQ(RunModal(s), 42);

    // The exact sequence also catches notifications that should not have happened. The closing 10
    // comes from SendNotify, the others from the control events in the order they were sent.
    std::vector<ADMInt32> ids;
    for (const auto& n : gNotified) {
        ids.push_back(n.first);
        EXPECT_TRUE(n.second) << "item " << n.first << ": type or sender wrong";
    }
    // The spin edit notifies once, with the value applied.
    EXPECT_EQ(ids, (std::vector<ADMInt32>{10, 11, 12, 13, 14, 15, 16, 10}));
    EXPECT_EQ(seen["check"], "on");
    EXPECT_EQ(seen["radio"], "on");
    EXPECT_EQ(seen["text"], "typed");
    EXPECT_EQ(seen["spin"], "12.5 mm");
    EXPECT_NEAR(std::stod(seen["spin points"]), 35.433071, 1e-3);
    EXPECT_EQ(seen["popup"], "beta");
    EXPECT_EQ(seen["popup after unknown"], "beta");
    EXPECT_EQ(seen["send notify"], "1");
}

TEST_F(DialogToolkit, ValuesTextsAndRanges)
{
    // Readings are collected by name and compared after the dialog has closed. A reading that was
    // never taken comes back as an empty string and fails its comparison.
    std::map<std::string, std::string> seen;
    auto text = [](ADMItemRef item) {
        char buffer[128];
        sADMItem->GetText(item, buffer, sizeof buffer);
        return std::string(buffer);
    };
    Scenario s;
    s.build = [&](ADMDialogRef d) {
        ADMItemRef edit = AddItem(d, 20, kADMTextEditType, 10);
        // An integer is written as a bare number: the text is "42", with neither a suffix nor the
        // space before one.
        sADMItem->SetIntValue(edit, 42);
        seen["int text"] = text(edit);
        seen["int"] = std::to_string(sADMItem->GetIntValue(edit));
        sADMItem->SetUnits(edit, kADMInchUnits);
        sADMItem->SetFloatValue(edit, 37.0f);
        seen["inch text"] = text(edit);
        sADMItem->SetPrecision(edit, 3);
        seen["precision 3"] = text(edit);
        // The displayed text is the source for each re-application, so rounding sticks. 37 points
        // became "0.51 in", which reads back as 36.72 points and so shows as 12.954 mm, not the
        // 13.053 mm of the original value.
        sADMItem->SetUnits(edit, kADMMillimeterUnits);
        seen["to mm"] = text(edit);
        // Limits are in points regardless of the item's current units, so 150 points is brought
        // down to 100 and both text and value show it.
        sADMItem->SetMinFloatValue(edit, 0);
        sADMItem->SetMaxFloatValue(edit, 100);
        sADMItem->SetUnits(edit, kADMPointUnits);
        sADMItem->SetFloatValue(edit, 150);
        seen["clamped"] = text(edit);
        seen["clamped value"] = std::to_string(sADMItem->GetFloatValue(edit));
        // Typed in another unit than the item's.
        sADMItem->SetUnits(edit, kADMMillimeterUnits);
        // The typed suffix wins over the item's millimetres and gives 72 points, which is below
        // the limit of 100 still in force.
        sADMItem->SetText(edit, "1 in");
        seen["typed inch"] = std::to_string(sADMItem->GetFloatValue(edit));

        ADMItemRef box = AddItem(d, 21, kADMTextCheckBoxType, 40);
        sADMItem->SetBooleanValue(box, true);
        seen["bool"] = std::to_string(sADMItem->GetBooleanValue(box));
        // The label has four characters but five bytes in UTF-8, and the text length counts bytes.
        // A caller sizing a buffer from it needs one more for the terminator.
        sADMItem->SetText(box, "caf\xC3\xA9");
        seen["label"] = text(box);
        seen["label length"] = std::to_string(sADMItem->GetTextLength(box));

        ADMItemRef slider = AddItem(d, 22, kADMSliderType, 70);
        sADMItem->SetMinFloatValue(slider, 0);
        // wxSlider works in whole numbers, so the maximum of 10.5 reaches the control as 11
        // instead of being truncated to 10.
        sADMItem->SetMaxFloatValue(slider, 10.5f);
        auto* wxs = static_cast<wxSlider*>(ToWxADMItem(slider)->ADM_GetWxWindowRef());
        seen["slider range"] = std::to_string(wxs->GetMin()) + ".." + std::to_string(wxs->GetMax());
        sADMItem->SetIntValue(slider, 7);
        seen["slider int"] = std::to_string(sADMItem->GetIntValue(slider));

        ADMItemRef spin = AddItem(d, 23, kADMSpinEditType, 100);
        sADMItem->SetFloatValue(spin, 72);
        // Changing the units converts both the value and the control's range. 72 points becomes
        // 25.4 mm, and the range of about 3527.78 mm either way is 10000 points, in force although
        // this test sets no limits on the item.
        sADMItem->SetUnits(spin, kADMMillimeterUnits);
        seen["spin mm"] = text(spin);
        auto* wsp = static_cast<wxSpinCtrlDouble*>(ToWxADMItem(spin)->ADM_GetWxWindowRef());
        seen["spin range"] = std::to_string(wsp->GetMin()) + ".." + std::to_string(wsp->GetMax());

        // This id asks for a generated one, so the item must report neither the requested number
        // nor -1, the answer given for a null item.
        ADMItemRef unique = AddItem(d, 0x7FFFFFFF, kADMTextStaticType, 130);
        seen["unique id differs"] = std::to_string(sADMItem->GetID(unique) != 0x7FFFFFFF && sADMItem->GetID(unique) != -1);
        // The local rectangle is the same size moved to the origin: 111 - 12 = 99 wide and 163 -
        // 140 = 23 high, with no extra pixel added.
        ADMRect bounds{12, 140, 111, 163};
        sADMItem->SetBoundsRect(unique, &bounds);
        ADMRect back{}, local{};
        sADMItem->GetBoundsRect(unique, &back);
        sADMItem->GetLocalRect(unique, &local);
        seen["bounds"] = std::to_string(back.left) + "," + std::to_string(back.top) + "," + std::to_string(back.right) +
                         "," + std::to_string(back.bottom);
        seen["local"] = std::to_string(local.left) + "," + std::to_string(local.top) + "," +
                        std::to_string(local.right) + "," + std::to_string(local.bottom);
        seen["type"] = sADMItem->GetItemType(unique);
        sADMItem->SetPictureID(unique, 0);
        seen["picture"] = std::to_string(sADMItem->GetPictureID(unique));
    };
    s.act = [](WxADMDialog* d) { d->EndModal(5101); };
    EXPECT_EQ(RunModal(s), 2);

    EXPECT_EQ(seen["int text"], "42");
    EXPECT_EQ(seen["int"], "42");
    EXPECT_EQ(seen["inch text"], "0.51 in");
    EXPECT_EQ(seen["precision 3"], "0.51 in") << "re-applied from the text, which held 0.51 in";
    EXPECT_EQ(seen["to mm"], "12.954 mm") << "0.51 in read in inches, shown in millimetres (precision 3)";
    EXPECT_EQ(seen["clamped"], "100 pt");
    // The stored text has six decimals, so it is turned back into a number before comparing.
    EXPECT_EQ(std::stof(seen["clamped value"]), 100.0f);
    EXPECT_EQ(std::stof(seen["typed inch"]), 72.0f);
    EXPECT_EQ(seen["bool"], "1");
    EXPECT_EQ(seen["label"], "caf\xC3\xA9");
    EXPECT_EQ(seen["label length"], "5");
    EXPECT_EQ(seen["slider range"], "0..11");
    EXPECT_EQ(seen["slider int"], "7");
    EXPECT_EQ(seen["spin mm"], "25.4 mm");
    EXPECT_EQ(seen["spin range"], "-3527.777832..3527.777832");
    EXPECT_EQ(seen["unique id differs"], "1");
    EXPECT_EQ(seen["bounds"], "12,140,111,163");
    EXPECT_EQ(seen["local"], "0,0,99,23");
    EXPECT_EQ(seen["type"], kADMTextStaticType);
    EXPECT_EQ(seen["picture"], "0");
}

TEST_F(DialogToolkit, UserLocaleOnlyWhileTheModalLoopRuns)
{
    // This is the locale the dialog is expected to switch to. Setting it once proves it exists on
    // the machine, and going back to "C" gives a starting point that differs from it, so a missing
    // switch cannot go unnoticed.
    std::snprintf(g->SavedLocale, sizeof g->SavedLocale, "%s", "C.UTF-8");
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr) << "the C.UTF-8 locale is part of the C library";
    std::setlocale(LC_ALL, "C");
    // setlocale returns storage that a later call may overwrite, so each answer is copied into a
    // string at once. Passing a null locale only asks for the current one.
    std::string inside, insideInit;
    Scenario s;
    s.build = [&](ADMDialogRef) { insideInit = std::setlocale(LC_ALL, nullptr); };
    s.act = [&](WxADMDialog* d) {
        inside = std::setlocale(LC_ALL, nullptr);
        d->EndModal(5100);
    };
    RunModal(s);
    // The switch already covers the init procedure, so number texts produced there follow the
    // user's locale as well.
    EXPECT_EQ(insideInit, "C.UTF-8");
    EXPECT_EQ(inside, "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

// Global because the destroy procedure is a plain function pointer and cannot capture a counter.
int gDestroyCalls = 0;
void CountDestroy(ADMDialogRef) { ++gDestroyCalls; }

TEST_F(DialogToolkit, DestroyProcedureSetTwiceRunsOnce)
{
    gDestroyCalls = 0;
    Scenario s;
    // The second registration must replace the first, not add to it, or the count would be 2.
    s.build = [](ADMDialogRef d) {
        sADMDialog->SetDestroyProc(d, CountDestroy);
        sADMDialog->SetDestroyProc(d, CountDestroy);
    };
    s.act = [](WxADMDialog* d) { d->EndModal(5100); };
    RunModal(s);
    wxTheApp->ProcessIdle();  // the window is deleted when the event loop idles
    EXPECT_EQ(gDestroyCalls, 1);
}

// Without a display nothing may touch GTK: the modal call says so through the host and answers
// the cancel item. Run in a fresh process without DISPLAY (the library starts once per process).
TEST(DialogToolkitNoDisplay, ModalAlertsAndCancels)
{
    // The threadsafe style runs the test binary again for the child. The fast style only forks,
    // and would inherit a library that earlier tests had already started with a display.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: each failed check has its own number from 10 to 16,
    // and 0 is reached only at the end. The display variables are removed before the host exists.
    // Modal and Create each have to raise one alert mentioning the display, hence the expected
    // count of two.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            zvhost::ScriptedInteraction ui;
            zvhost::HostOptions o;
            o.pluginsDir = BuildPluginsDir();
            zvhost::Host host(o, ui);
            zvhost::RegisterHostSuites(host);
            SPPlugin* plugin = host.AddLinkedPlugin(o.pluginsDir + "/ZelvaneAI.aip", PluginMain);
            if (host.StartPlugin(plugin)) std::exit(10);
            if (WxGuiAvailable()) std::exit(11);
            {
                PluginMessageScope scope(host);
                if (sADMDialog->Modal(plugin, "x", 16050, 0, nullptr, nullptr) != 2) std::exit(12);
                if (sADMDialog->Create(plugin, "x", 16050, 0, nullptr, nullptr) != nullptr) std::exit(13);
                // Null dialogs and items are ignored.
                if (sADMDialog->GetItem(nullptr, 1) != nullptr) std::exit(14);
                if (sADMItem->GetID(nullptr) != -1) std::exit(15);
                sADMItem->SetText(nullptr, "x");
            }
            const auto& alerts = host.GetTranscript().Alerts();
            int displayAlerts = 0;
            for (const auto& a : alerts) displayAlerts += a.text.find("display") != std::string::npos;
            if (displayAlerts != 2) std::exit(16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
