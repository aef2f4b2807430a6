// Lists and entries of the dialog toolkit in the real host: the rows of list boxes, pop-up lists
// and popup menus checked against their real widgets, notification on selection, list box rows
// drawn by the tool's draw procedure, mouse tracking by the action mask, and the dialog robot
// choosing rows as a person would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "HostFixture.h"
#include "admwx/widgets/MyListCtrl.h"
#include "core/Suites.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMEntry.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxADMList.h"
#include "admwx/widgets/WxWidgetsApp.h"
#include "ui/DialogRobot.h"

namespace {

// ---- plumbing: a modal dialog built by an init procedure, acted on inside its modal loop ----

struct Scenario {
    // Called from the init procedure, before the modal loop starts, so the items it creates are
    // there when act runs. Either function may be left empty, since both are tested before the
    // call.
    std::function<void(ADMDialogRef)> build;
    std::function<void(WxADMDialog*)> act;  // run inside the modal loop
};
// The init procedure is a plain function that receives nothing but the dialog, so the running
// scenario reaches it through this pointer. It points at a local of the test and is dereferenced
// without a null test, so it must be set before Modal is called and stay valid until the dialog
// ends.
Scenario* gScenario = nullptr;

ASErr ScenarioInit(ADMDialogRef dialog)
{
    if (gScenario->build) gScenario->build(dialog);
    WxADMDialog* d = ToWxADMDialog(dialog);
    // CallAfter queues the function as a pending event, so it runs from the dialog's event loop
    // after this procedure has returned. Run directly here, act would meet a dialog that is not
    // modal yet.
    d->CallAfter([d] {
        if (gScenario->act) gScenario->act(d);
        // The act function may have ended the dialog itself, and EndModal must not be called on a
        // dialog that is no longer modal.
        if (d->IsModal()) d->EndModal(5101);
    });
    return kNoErr;
}

ADMItemRef AddItem(ADMDialogRef dialog, ADMInt32 id, ADMItemType type, const ADMRect& r)
{
    return sADMDialog->CreateItem(dialog, id, type, &r, nullptr, nullptr);
}

// Delivers the event as if the control had raised it: handlers look at its id and source object,
// which a freshly made event lacks. Processing is synchronous, so the effects can be checked as
// soon as this returns.
void Send(wxWindow* control, wxEvent& event)
{
    event.SetId(control->GetId());
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

// Fixture for tests that need a started host and a display. The tests hand a Scenario to RunModal,
// collect values while the dialog is up and compare them inside the loop or after it.
class DialogLists : public PluginInHost {
protected:
    void SetUp() override
    {
        PluginInHost::SetUp();
        ASSERT_EQ(StartHost(), kNoErr);
        // A skip in SetUp keeps the test body from running, but TearDown still runs. The scope is
        // then null, and resetting it does nothing.
        if (!WxGuiAvailable()) GTEST_SKIP() << "no X display";
        fScope = std::make_unique<PluginMessageScope>(*fHost);
        ASSERT_NE(sADMList, nullptr);
        ASSERT_NE(sADMEntry, nullptr);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the scope was built on *fHost, so it is released before the
        // base class tears down.
        fScope.reset();
        gScenario = nullptr;
        PluginInHost::TearDown();
    }

    // Blocks until the dialog has ended and returns the dialog's result. That is why build and act
    // may capture the test's locals by reference, and why values they store can be checked on the
    // next line.
    ADMInt32 RunModal(Scenario& s)
    {
        gScenario = &s;
        return sADMDialog->Modal(fPlugin, "lists", 16050, 0, ScenarioInit, nullptr);
    }

    std::unique_ptr<PluginMessageScope> fScope;
};

std::string EntryText(ADMEntryRef entry)
{
    // The buffer starts empty, so an entry for which nothing is written reads as "". A text that
    // fills the buffer comes back without a terminator, so the texts used here must stay under 64
    // bytes.
    char buffer[64] = "";
    sADMEntry->GetText(entry, buffer, sizeof buffer);
    return buffer;
}

// ---- the three kinds of list ----

enum class Kind { ListBox, PopupList, PopupMenu };

const char* KindName(Kind k)
{
    return k == Kind::ListBox ? "list box" : k == Kind::PopupList ? "pop-up list" : "popup menu";
}

// Holds the handles of one list together with its kind, so one test body can serve all three. Rows
// and WidgetSelection read the widget itself instead of asking the suites, which lets a test
// notice when the two disagree.
struct ListUnderTest {
    Kind kind;
    ADMItemRef item = nullptr;  // null for a menu
    ADMListRef list = nullptr;

    // The rows as the widget shows them; a separator is "-".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        WxADMList* l = ToWxADMList(list);
        if (kind == Kind::ListBox) {
            auto* c = static_cast<wxListCtrl*>(l->ADM_GetWindowRef());
            for (int i = 0; i < c->GetItemCount(); ++i) rows.push_back(c->GetItemText(i, 0).ToStdString(wxConvUTF8));
        } else if (kind == Kind::PopupList) {
            auto* c = static_cast<wxComboBox*>(l->ADM_GetWindowRef());
            for (unsigned i = 0; i < c->GetCount(); ++i) rows.push_back(c->GetString(i).ToStdString(wxConvUTF8));
        } else {
            // A menu has no window to ask, so its rows come from the wxMenu. GetItemLabelText
            // leaves out mnemonic marks and accelerators, which makes the result comparable with
            // the plain text given to the entry.
            for (wxMenuItem* m : l->ADM_GetMenuRef()->GetMenuItems())
                rows.push_back(m->IsSeparator() ? "-" : m->GetItemLabelText().ToStdString(wxConvUTF8));
        }
        return rows;
    }
    // The row the widget shows as chosen; -1 for none (a menu has no such state).
    int WidgetSelection() const
    {
        WxADMList* l = ToWxADMList(list);
        // Searching from -1 includes row 0 and yields -1 when no row is selected. The combo box
        // reports no selection with the same value, wxNOT_FOUND, so callers can compare both kinds
        // alike.
        if (kind == Kind::ListBox)
            return (int)static_cast<wxListCtrl*>(l->ADM_GetWindowRef())->GetNextItem(-1, wxLIST_NEXT_ALL,
                                                                                     wxLIST_STATE_SELECTED);
        if (kind == Kind::PopupList) return static_cast<wxComboBox*>(l->ADM_GetWindowRef())->GetSelection();
        return -1;
    }
};

// A menu is created on its own: dialog and id are ignored, item stays null and the caller gives it
// back with DropList. The other kinds are dialog items. Their rectangles span 10 to 130 and 140 to
// 164 vertically, so one of each fits in a dialog, provided the ids differ.
ListUnderTest MakeList(Kind kind, ADMDialogRef dialog, ADMInt32 id = 5)
{
    ListUnderTest t{kind};
    if (kind == Kind::PopupMenu) {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_EQ(sADMBasic->CreateMenu(&t.list), kNoErr);
        return t;
    }
    ADMRect r = kind == Kind::ListBox ? ADMRect{10, 10, 210, 130} : ADMRect{10, 140, 210, 164};
    t.item = AddItem(dialog, id, kind == Kind::ListBox ? kADMListBoxType : kADMPopupListType, r);
    t.list = sADMItem->GetList(t.item);
    return t;
}

void DropList(const ListUnderTest& t)
{
    if (t.kind == Kind::PopupMenu) sADMBasic->DestroyMenu(t.list);
}

TEST_F(DialogLists, SuiteRecordsFillExactlyTheirSlots)
{
    // Views a suite record as an array of slots and returns the indices of those that are not
    // null. A function placed one slot too far shows up as a changed index, even though the number
    // of filled slots is the same.
    auto filled = [](const void* record, size_t slots) {
        std::vector<size_t> out;
        const ADMSlot* s = static_cast<const ADMSlot*>(record);
        for (size_t i = 0; i < slots; ++i)
            if (s[i]) out.push_back(i);
        return out;
    };
    // The acquired suite pointers must be the addresses of these very records, otherwise the slot
    // check below would examine tables that the other tests do not call through.
    EXPECT_EQ((const void*)sADMList, (const void*)&wxADMListSuite1);
    EXPECT_EQ((const void*)sADMEntry, (const void*)&wxADMEntrySuite2);
    EXPECT_EQ(filled(&wxADMListSuite1, 32),
              (std::vector<size_t>{2, 7, 9, 11, 17, 19, 20, 21, 22, 23, 24, 27, 29, 30, 31}));
    EXPECT_EQ(filled(&wxADMEntrySuite2, 41), (std::vector<size_t>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 19,
                                                                  20, 22, 24, 25, 30, 33, 34, 39, 40}));
}

// Creation, insertion, texts, identifiers, lookups, selection and removal behave alike in every
// kind of list, and the widget shows the rows the suites describe.
TEST_F(DialogLists, EntriesInEveryKindOfList)
{
    for (Kind kind : {Kind::ListBox, Kind::PopupList, Kind::PopupMenu}) {
        SCOPED_TRACE(KindName(kind));
        // Declared outside both functions because build fills it in and act uses it later, after
        // build has returned.
        ListUnderTest t{kind};
        Scenario s;
        s.build = [&](ADMDialogRef d) { t = MakeList(kind, d); };
        s.act = [&](WxADMDialog*) {
            ADMListRef list = t.list;
            ASSERT_NE(list, nullptr);
            // For a menu t.item is null, so this also checks that a menu reports no owning item.
            EXPECT_EQ(sADMList->GetItem(list), t.item);

            // Create appends a row with the placeholder text "dummy", while InsertEntry makes an
            // empty one at the given position. Inserting at 0 therefore moves the first entry to
            // index 1, and its handle has to follow.
            ADMEntryRef first = sADMEntry->Create(list);
            EXPECT_EQ(EntryText(first), "dummy");
            ADMEntryRef zero = sADMList->InsertEntry(list, 0);
            EXPECT_EQ(EntryText(zero), "");
            EXPECT_EQ(sADMEntry->GetIndex(zero), 0);
            EXPECT_EQ(sADMEntry->GetIndex(first), 1);
            sADMEntry->SetText(zero, "alpha");
            sADMEntry->SetText(first, "beta");
            ADMEntryRef third = sADMEntry->Create(list);
            // The last letter takes two bytes in UTF-8, so the text has four characters but five
            // bytes. It shows whether texts are converted both ways and whether lengths are
            // counted in bytes.
            sADMEntry->SetText(third, "caf\xC3\xA9");
            EXPECT_EQ(t.Rows(), (std::vector<std::string>{"alpha", "beta", "caf\xC3\xA9"}));
            // A position past the end appends.
            ADMEntryRef last = sADMList->InsertEntry(list, 99);
            sADMEntry->SetText(last, "delta");
            EXPECT_EQ(t.Rows(), (std::vector<std::string>{"alpha", "beta", "caf\xC3\xA9", "delta"}));
            EXPECT_EQ(sADMList->NumberOfEntries(list), 4);

            EXPECT_EQ(sADMList->IndexEntry(list, 1), first);
            // With four rows the valid indices are 0 to 3. An index outside them gives null,
            // whereas InsertEntry above accepted 99 as a request to append.
            EXPECT_EQ(sADMList->IndexEntry(list, 4), nullptr) << "the count is past the last row";
            EXPECT_EQ(sADMList->IndexEntry(list, -1), nullptr);
            EXPECT_EQ(sADMEntry->GetList(first), list);

            EXPECT_EQ(sADMEntry->GetID(first), 0);
            sADMEntry->SetID(first, 7);
            sADMEntry->SetID(third, 7);
            EXPECT_EQ(sADMList->GetEntry(list, 7), third) << "the later of two rows with one identifier";
            EXPECT_EQ(sADMList->GetEntry(list, 8), nullptr);
            int data = 0;
            sADMEntry->SetUserData(zero, &data);
            EXPECT_EQ(sADMEntry->GetUserData(zero), &data);
            sADMEntry->SetPictureID(zero, 321);
            EXPECT_EQ(sADMEntry->GetPictureID(zero), 321);
            EXPECT_TRUE(sADMEntry->IsEnabled(zero));
            EXPECT_TRUE(sADMEntry->DefaultTrack(zero, nullptr));

            // Texts come out with at most `length` bytes, without a terminator when they fill them.
            char buffer[8] = "zzzzzzz";
            // Three bytes copy "caf" and leave the z at index 3 in place, so the check reads a
            // fixed seven bytes instead of looking for a terminator. With a length of 8 the five
            // bytes fit and the text is terminated.
            sADMEntry->GetText(third, buffer, 3);
            EXPECT_EQ(std::string(buffer, 7), "cafzzzz");
            sADMEntry->GetText(third, buffer, 8);
            EXPECT_STREQ(buffer, "caf\xC3\xA9");

            if (kind == Kind::PopupMenu) {
                // A menu's rows are chosen only by showing it.
                sADMEntry->Select(first, true);
                EXPECT_EQ(sADMList->GetActiveEntry(list), nullptr);
                EXPECT_FALSE(sADMEntry->IsActive(first));
                EXPECT_EQ(sADMList->NumberOfSelectedEntries(list), 0);
            } else {
                EXPECT_EQ(sADMList->GetActiveEntry(list), nullptr);
                // At this point "alpha" is row 0 and "beta" row 1, so selecting first must give 1
                // in the widget. Selecting third then moves the choice to row 2 and clears the
                // former one without a call for it.
                sADMEntry->Select(first, true);
                EXPECT_EQ(t.WidgetSelection(), 1);
                EXPECT_TRUE(sADMEntry->IsSelected(first));
                EXPECT_TRUE(sADMEntry->IsActive(first));
                EXPECT_FALSE(sADMEntry->IsActive(zero));
                EXPECT_EQ(sADMList->GetActiveEntry(list), first);
                EXPECT_EQ(sADMList->NumberOfSelectedEntries(list), 1);
                sADMEntry->Select(third, true);
                EXPECT_EQ(t.WidgetSelection(), 2);
                EXPECT_FALSE(sADMEntry->IsSelected(first)) << "one row at a time";
                // Deselecting the chosen row leaves no row chosen; the choice does not fall back
                // to the one selected before.
                sADMEntry->Select(third, false);
                EXPECT_EQ(t.WidgetSelection(), -1);
                EXPECT_EQ(sADMList->GetActiveEntry(list), nullptr);
                EXPECT_EQ(sADMList->NumberOfSelectedEntries(list), 0);
            }

            // Three rows remain and each index drops by one: "beta" 0, the accented text 1,
            // "delta" 2. The handles held for them stay usable, which the calls below depend on.
            // The handle zero is gone and is not used again.
            sADMList->RemoveEntry(list, 0);
            EXPECT_EQ(sADMEntry->GetIndex(first), 0) << "the former row 1";
            EXPECT_EQ(t.Rows(), (std::vector<std::string>{"beta", "caf\xC3\xA9", "delta"}));
            // Rows keep answering to their own text after rows before them went.
            sADMEntry->SetText(last, "omega");
            // Destroying an entry takes its row out of the widget as RemoveEntry does. Row 1
            // disappears, so last moves from index 2 to 1.
            sADMEntry->Destroy(third);
            EXPECT_EQ(t.Rows(), (std::vector<std::string>{"beta", "omega"}));
            EXPECT_EQ(sADMEntry->GetIndex(last), 1);
            sADMList->RemoveEntry(list, 5);  // no such row
            EXPECT_EQ(sADMList->NumberOfEntries(list), 2);

            // Null entries are ignored.
            EXPECT_EQ(sADMEntry->GetIndex(nullptr), -1);
            EXPECT_EQ(sADMEntry->GetID(nullptr), -1);
            EXPECT_EQ(sADMEntry->GetList(nullptr), nullptr);
            sADMEntry->SetText(nullptr, "x");
            sADMEntry->SetID(nullptr, 3);
            // The buffer is filled beforehand so that a write for the null entry would be seen.
            // GetText has to leave it as it was and not even store an empty text.
            char untouched[4] = "abc";
            sADMEntry->GetText(nullptr, untouched, 4);
            EXPECT_STREQ(untouched, "abc");

            DropList(t);
        };
        RunModal(s);
    }
}

// Menu rows become separators and are checked; list boxes and pop-up lists have neither.
TEST_F(DialogLists, SeparatorsAndChecksAreForMenusOnly)
{
    std::vector<std::string> menuRows, boxRows;
    // Both flags start at the opposite of what is expected, so the test also fails if act never
    // runs.
    bool checked = false, uncheckedAgain = true;
    Scenario s;
    ListUnderTest box{Kind::ListBox};
    s.build = [&](ADMDialogRef d) { box = MakeList(Kind::ListBox, d); };
    s.act = [&](WxADMDialog* d) {
        ListUnderTest menu = MakeList(Kind::PopupMenu, ToADMDialogRef(d));
        for (const char* text : {"one", "two", "three"}) {
            sADMEntry->SetText(sADMEntry->Create(menu.list), text);
            sADMEntry->SetText(sADMEntry->Create(box.list), text);
        }
        wxMenu* m = ToWxADMList(menu.list)->ADM_GetMenuRef();
        sADMEntry->Check(sADMList->IndexEntry(menu.list, 2), true);
        checked = m->FindItemByPosition(2)->IsChecked();
        sADMEntry->Check(sADMList->IndexEntry(menu.list, 2), false);
        uncheckedAgain = m->FindItemByPosition(2)->IsChecked();
        // The flag is false for the menu and true for the list box, yet the menu row becomes a
        // separator and the list box row keeps its text. The kind of list decides, not the flag.
        sADMEntry->MakeSeparator(sADMList->IndexEntry(menu.list, 1), false);
        sADMEntry->MakeSeparator(sADMList->IndexEntry(box.list, 1), true);
        sADMEntry->Check(sADMList->IndexEntry(box.list, 0), true);
        menuRows = menu.Rows();
        boxRows = box.Rows();
        // A separator still counts as an entry, so the indices of the rows after it do not change.
        EXPECT_EQ(sADMList->NumberOfEntries(menu.list), 3);
        DropList(menu);
    };
    RunModal(s);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(uncheckedAgain);
    EXPECT_EQ(menuRows, (std::vector<std::string>{"one", "-", "three"})) << "flag 0 still makes a separator";
    EXPECT_EQ(boxRows, (std::vector<std::string>{"one", "two", "three"}));
}

// ---- popup menus shown to a person (keys typed through the X server) ----

// Types `keys` once the menu is open: the menu runs its own loop until it is closed. A key that
// reaches the X server before the menu holds the keyboard goes elsewhere, and on a busy machine
// the menu may take longer than any fixed wait to appear, so the typing waits until GTK reports
// the menu's grab (at most 5 s).
void TypeIntoMenuSoon(std::vector<int> keys)
{
    // Allocated on the heap because this function returns before the timer fires. The keys are
    // copied into the handler for the same reason, and the counter is shared so that it lasts from
    // one firing to the next.
    auto* timer = new wxTimer;
    auto tries = std::make_shared<int>(0);
    timer->Bind(wxEVT_TIMER, [timer, keys, tries](wxTimerEvent&) {
        // Each miss arms the timer for another 50 ms. The hundredth look goes on without a grab,
        // after 99 waits or about 4.95 s, and types anyway, so a menu that is late does not leave
        // the timer running for ever.
        if (!gtk_grab_get_current() && ++*tries < 100) {
            timer->StartOnce(50);
            return;
        }
        wxMilliSleep(100);  // the grab is taken as the menu maps; let it reach the server
        wxUIActionSimulator sim;
        for (int key : keys) {
            sim.Char(key);
            wxMilliSleep(30);
        }
        // Deleting the timer here would destroy the handler that is still executing. The deletion
        // is queued and happens after this call has returned.
        timer->CallAfter([timer] { delete timer; });
    });
    // The timer fires from whichever event loop is running by then, which is the menu's own loop
    // once DisplayMenu has been entered.
    timer->StartOnce(300);
}

TEST_F(DialogLists, DisplayMenuChoosesARowOrNone)
{
    const struct {
        const char* what;
        std::vector<int> keys;
        // The first Down highlights row 0 and the second row 1, so Return chooses index 1. Escape
        // closes the menu with nothing chosen.
        int active;  // index of the active entry, -1 for none
    } cases[] = {
        {"dismissed with Escape", {WXK_ESCAPE}, -1},
        {"second row chosen", {WXK_DOWN, WXK_DOWN, WXK_RETURN}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value that neither case expects: -1 means no active entry, so -2 left over shows that
        // act did not get as far as reading the menu.
        int active = -2;
        bool activeFlag = false;
        Scenario s;
        s.act = [&](WxADMDialog* d) {
            ADMListRef menu = nullptr;
            ASSERT_EQ(sADMBasic->CreateMenu(&menu), kNoErr);
            for (const char* text : {"first", "second", "third"}) sADMEntry->SetText(sADMEntry->Create(menu), text);
            // The typing has to be arranged first, because DisplayMenu returns only when the menu
            // has been closed.
            TypeIntoMenuSoon(c.keys);
            EXPECT_EQ(sADMBasic->DisplayMenu(menu, ToADMDialogRef(d), ADMPoint{20, 20}), kNoErr);
            // The choice is kept in the menu's active entry, so it is read before DestroyMenu
            // takes the entries away.
            ADMEntryRef chosen = sADMList->GetActiveEntry(menu);
            active = chosen ? sADMEntry->GetIndex(chosen) : -1;
            activeFlag = chosen && sADMEntry->IsActive(chosen);
            sADMBasic->DestroyMenu(menu);
        };
        RunModal(s);
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(activeFlag, c.active >= 0);
    }
}

// ---- notification ----

struct Notified {
    ADMInt32 entryID;
    bool userChanged;
    bool fromList;
};
// The procedures given to the suites are plain functions and cannot capture anything, so they
// record into globals. These outlive a dialog, and each test that uses them has to clear them
// first.
std::vector<Notified> gNotified;
ADMListRef gNotifyingList = nullptr;

void RecordEntryNotify(ADMEntryRef entry, ADMNotifierRef notifier)
{
    // Values are copied out during the call and no handle is kept, so the records can be checked
    // after the dialog is gone. The sender is compared as an untyped pointer because GetItem is
    // declared to return an item, while the sender here is a list.
    gNotified.push_back({sADMEntry->GetID(entry), (bool)sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier),
                         (void*)sADMNotifier->GetItem(notifier) == (void*)gNotifyingList});
}

int gItemNotifies = 0;
void CountItemNotify(ADMItemRef, ADMNotifierRef) { ++gItemNotifies; }

// A person choosing a row: a click on a list box row (in the control's row window), or a
// pop-up list that changes and then sends its event.
void ChooseRow(Kind kind, wxWindow* control, int row)
{
    if (kind == Kind::ListBox) {
        auto* c = static_cast<wxListCtrl*>(control);
        wxRect r;
        ASSERT_TRUE(c->GetItemRect(row, r));
        // The generic list control draws its rows in a child window, and that window handles the
        // mouse. A click sent to the control itself would not choose a row.
        wxWindow* rows = c->GetChildren().front();
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent e(type);
            e.SetLeftDown(type == wxEVT_LEFT_DOWN);
            e.SetPosition(r.GetPosition() + wxPoint(20, r.height / 2));
            Send(rows, e);
        }
    } else {
        auto* c = static_cast<wxComboBox*>(control);
        // SetSelection changes the combo box without sending an event, so the event a person's
        // choice would cause is made by hand afterwards. In that order a handler that asks the
        // control already finds the new row.
        c->SetSelection(row);
        wxCommandEvent e(wxEVT_COMBOBOX);
        e.SetInt(row);
        Send(c, e);
    }
}

TEST_F(DialogLists, ChoosingARowNotifiesWithItsEntry)
{
    for (Kind kind : {Kind::ListBox, Kind::PopupList}) {
        SCOPED_TRACE(KindName(kind));
        gNotified.clear();
        gItemNotifies = 0;
        ListUnderTest t{kind};
        Scenario s;
        s.build = [&](ADMDialogRef d) {
            t = MakeList(kind, d);
            // Rows 0, 1 and 2 get the identifiers 10, 11 and 12, so a recorded identifier tells
            // which row was active when the notification came.
            for (ADMInt32 id : {10, 11, 12}) sADMEntry->SetID(sADMEntry->Create(t.list), id);
            sADMList->SetNotifyProc(t.list, RecordEntryNotify);
            sADMItem->SetNotifyProc(t.item, CountItemNotify);
            gNotifyingList = t.list;
        };
        s.act = [&](WxADMDialog*) {
            wxWindow* control = ToWxADMList(t.list)->ADM_GetWindowRef();
            // Expected records: row 2 gives 12 and row 0 gives 10. Select on row 1 gives none, but
            // SendNotify then reports that row as 11. The last choice comes after the procedure
            // was removed and adds nothing.
            ChooseRow(kind, control, 2);
            ChooseRow(kind, control, 0);
            // A row chosen by the tool is not news to it.
            sADMEntry->Select(sADMList->IndexEntry(t.list, 1), true);
            // The item's own notification sends the widget's event too; it names the chosen row.
            sADMItem->SendNotify(t.item, kADMUserChangedNotifier);
            // Without a procedure nothing is called.
            sADMList->SetNotifyProc(t.list, nullptr);
            ChooseRow(kind, control, 1);
        };
        RunModal(s);
        std::vector<ADMInt32> ids;
        for (const Notified& n : gNotified) {
            ids.push_back(n.entryID);
            EXPECT_TRUE(n.userChanged);
            EXPECT_TRUE(n.fromList) << "the notifier's sender is the list";
        }
        EXPECT_EQ(ids, (std::vector<ADMInt32>{12, 10, 11}));
        // The pop-up list item is notified by its combo box as well; a list box item only
        // through its list.
        EXPECT_EQ(gItemNotifies, kind == Kind::PopupList ? 4 : 0);
    }
}

// The host's dialog robot picks rows by text or number with the events a person produces.
std::function<void(ADMDialogRef)> gBuildOnly;

TEST_F(DialogLists, DialogRobotChoosesRowsOfPopUpListAndListBox)
{
    gNotified.clear();
    // Kept in a global because the init procedure passed to Modal below must convert to a plain
    // function pointer, which a lambda with captures cannot do.
    gBuildOnly = [](ADMDialogRef d) {
        ADMRect ok{220, 10, 300, 34};
        AddItem(d, 1, kADMTextPushButtonType, ok);
        ListUnderTest box = MakeList(Kind::ListBox, d, 5);
        ListUnderTest popup = MakeList(Kind::PopupList, d, 6);
        for (const char* text : {"red", "green", "blue"}) {
            ADMEntryRef b = sADMEntry->Create(box.list);
            sADMEntry->SetText(b, text);
            // List box rows get 100 to 102 and pop-up rows 200 to 202, so one identifier names
            // both the list and the row that was notified.
            sADMEntry->SetID(b, 100 + sADMEntry->GetIndex(b));
            ADMEntryRef p = sADMEntry->Create(popup.list);
            sADMEntry->SetText(p, text);
            sADMEntry->SetID(p, 200 + sADMEntry->GetIndex(p));
        }
        sADMList->SetNotifyProc(box.list, RecordEntryNotify);
        sADMList->SetNotifyProc(popup.list, RecordEntryNotify);
    };
    std::vector<zvhost::DialogStep> steps;
    // An empty string means that the steps were parsed. "5=green" picks by text in item 5, which
    // is row 1 and identifier 101; "6=#2" picks by number in item 6, counted from 0, which is
    // identifier 202.
    ASSERT_EQ(zvhost::ParseDialogSteps({{"set", "5=green"}, {"set", "6=#2"}, {"press", "1"}}, steps), "");
    zvhost::DialogRobot robot(std::move(steps), nullptr, 10000);
    // Must come before Modal, which blocks until the robot has pressed the button.
    robot.Install();
    // No act of our own: the robot ends the dialog with the OK button.
    ADMInt32 result = sADMDialog->Modal(
        fPlugin, "lists", 16050, 0,
        [](ADMDialogRef d) -> ASErr {
            gBuildOnly(d);
            return kNoErr;
        },
        nullptr);
    robot.Uninstall();
    EXPECT_EQ(robot.Error(), "");
    // The dialog ends with the identifier of the button that was pressed, here item 1.
    EXPECT_EQ(result, 1);
    std::vector<ADMInt32> ids;
    for (const Notified& n : gNotified) ids.push_back(n.entryID);
    EXPECT_EQ(ids, (std::vector<ADMInt32>{101, 202}));
}

// ---- list box rows: drawing, rectangles, tracking ----

void FillByIdentifier(ADMEntryRef entry, ADMDrawerRef drawer)
{
    // Row with identifier n: a red square whose left edge is at 10 * n, the rest of the row white.
    ADMInt32 n = sADMEntry->GetID(entry);
    ADMRGBColor red{0xFFFF, 0, 0};
    sADMDrawer->SetRGBColor(drawer, &red);
    // For identifier 2 the square spans x 20 to 26 and y 2 to 8. The squares of different rows do
    // not overlap, so a row drawn with another row's entry is noticed.
    ADMRect square{10 * n, 2, 10 * n + 6, 8};
    sADMDrawer->FillRect(drawer, &square);
    if (n == 3) sADMEntry->DefaultDraw(entry, drawer);
}

// Uses thresholds instead of exact values, so small colour changes on the way through the bitmap
// do not matter.
bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

TEST_F(DialogLists, DrawProcedurePaintsEveryRowIntoItsPicture)
{
    if (!sADMDrawer || !sADMDrawer->FillRect) GTEST_SKIP() << "the drawer suite is not built in";
    std::vector<wxImage> pictures;
    std::vector<int> shownImage;
    int rows = 0;
    ListUnderTest box{Kind::ListBox};
    Scenario s;
    s.build = [&](ADMDialogRef d) {
        box = MakeList(Kind::ListBox, d);
        for (ADMInt32 id : {1, 2, 3}) {
            ADMEntryRef e = sADMEntry->Create(box.list);
            sADMEntry->SetID(e, id);
            sADMEntry->SetText(e, "WWWW");
        }
        // The text rectangle starts at x 40, to the right of the last square, which ends at 36.
        // Text and squares can therefore be checked separately in the same picture.
        ADMRect textRect{40, 0, 120, 16};
        sADMList->SetEntryTextRect(box.list, &textRect);
        sADMList->SetDrawProc(box.list, FillByIdentifier);
    };
    s.act = [&](WxADMDialog*) {
        WxADMList* l = ToWxADMList(box.list);
        auto* control = static_cast<wxListCtrl*>(l->ADM_GetWindowRef());
        // Paint as the window system asks for it.
        for (int i = 0; i < 50 && l->ADM_GetRowImages()->GetImageCount() < 3; ++i) {
            // Row pictures are made while painting, so the test asks for a repaint until there are
            // three. It gives up after 50 rounds with 10 ms of sleep in each, and the size check
            // after the dialog then fails.
            control->Refresh();
            control->Update();
            wxYield();
            wxMilliSleep(10);
        }
        rows = control->GetItemCount();
        wxImageList* images = l->ADM_GetRowImages();
        // Converted to images of the test's own, because the control and its image list do not
        // outlive the dialog.
        for (int i = 0; i < images->GetImageCount(); ++i) pictures.push_back(images->GetBitmap(i).ConvertToImage());
        for (int i = 0; i < rows; ++i) {
            wxListItem item;
            item.SetId(i);
            item.SetColumn(1);
            // The mask tells GetItem which fields to fill in; without it the image number would
            // not be fetched.
            item.SetMask(wxLIST_MASK_IMAGE);
            control->GetItem(item);
            shownImage.push_back(item.GetImage());
        }
    };
    RunModal(s);
    // An assertion, because the loop below indexes the pictures without checking.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(shownImage, (std::vector<int>{0, 1, 2})) << "row i shows picture i in column 1";
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const wxImage& p = pictures[n - 1];
        EXPECT_EQ(p.GetHeight(), 17);
        EXPECT_EQ(p.GetWidth(), 200) << "as wide as the control";
        // Each row got its own entry: the square sits at 10 * identifier.
        for (int m = 1; m <= 3; ++m) EXPECT_EQ(IsRed(p, 10 * m + 3, 5), m == n) << "square of row " << m;
        // The default drawing put the row's text (black) inside the entry text rect of row 3 only.
        int dark = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 40; x < 120; ++x) dark += p.GetRed(x, y) < 100 && p.GetGreen(x, y) < 100;
        if (n == 3)
            EXPECT_GT(dark, 10);
        else
            EXPECT_EQ(dark, 0);
    }
}

TEST_F(DialogLists, RowRectanglesAndEntryTextRect)
{
    // The starting values tell two results apart: untouched must keep its numbers because the call
    // writes nothing, while menuTextRect must lose its nines because a menu gets an empty
    // rectangle written.
    ADMRect local0{}, bounds0{}, bounds1{}, untouched{1, 2, 3, 4}, textRect{}, textRectBack{}, menuTextRect{9, 9, 9, 9};
    ListUnderTest box{Kind::ListBox}, popup{Kind::PopupList};
    Scenario s;
    s.build = [&](ADMDialogRef d) {
        box = MakeList(Kind::ListBox, d);
        popup = MakeList(Kind::PopupList, d, 6);
    };
    s.act = [&](WxADMDialog*) {
        ADMEntryRef e0 = sADMEntry->Create(box.list);
        ADMEntryRef e1 = sADMEntry->Create(box.list);
        sADMEntry->GetLocalRect(e0, &local0);
        sADMEntry->GetBoundsRect(e0, &bounds0);
        sADMEntry->GetBoundsRect(e1, &bounds1);
        sADMEntry->Invalidate(e1);
        sADMEntry->GetBoundsRect(sADMEntry->Create(popup.list), &untouched);
        sADMList->GetEntryTextRect(box.list, &textRect);
        ADMRect set{3, 4, 53, 24};
        sADMList->SetEntryTextRect(box.list, &set);
        sADMList->GetEntryTextRect(box.list, &textRectBack);
        ADMListRef menu = nullptr;
        sADMBasic->CreateMenu(&menu);
        sADMList->GetEntryTextRect(menu, &menuTextRect);
        sADMBasic->DestroyMenu(menu);
    };
    RunModal(s);
    EXPECT_EQ(local0.left, 0);
    EXPECT_EQ(local0.top, 0);
    EXPECT_GE(local0.bottom, 17) << "a row is at least 17 pixels high";
    EXPECT_GE(local0.right, 190);
    // Bounds are inclusive: the height is bottom - top + 1, and row 1 starts below row 0.
    EXPECT_EQ(bounds0.bottom - bounds0.top + 1, local0.bottom);
    EXPECT_EQ(bounds0.right - bounds0.left + 1, local0.right);
    // If row 0 is 17 pixels high and starts at 0, its inclusive bounds end at 16 and row 1 starts
    // at 17.
    EXPECT_EQ(bounds1.top, bounds0.bottom + 1);
    EXPECT_EQ(untouched.left, 1) << "a pop-up list's rows have no rectangle";
    EXPECT_EQ(untouched.bottom, 4);
    EXPECT_EQ(textRect.left, 0);
    EXPECT_EQ(textRect.top, 0);
    EXPECT_EQ(textRect.right, 200) << "as wide as the control";
    EXPECT_EQ(textRect.bottom, 20);
    EXPECT_EQ(textRectBack.left, 3);
    EXPECT_EQ(textRectBack.top, 4);
    EXPECT_EQ(textRectBack.right, 53);
    EXPECT_EQ(textRectBack.bottom, 24);
    EXPECT_EQ(menuTextRect.right, 0);
    EXPECT_EQ(menuTextRect.bottom, 0);
}

struct Tracked {
    ADMInt32 entryID;
    ADMAction action;
    ADMPoint point;
};
std::vector<Tracked> gTracked;
// The answer RecordTrack gives. A false answer to a button press keeps the control's own handling
// from seeing the event.
bool gTrackAnswer = true;

ADMBoolean RecordTrack(ADMEntryRef entry, ADMTrackerRef tracker)
{
    Tracked t{sADMEntry->GetID(entry), sADMTracker->GetAction(tracker), {}};
    sADMTracker->GetPoint(tracker, &t.point);
    gTracked.push_back(t);
    return gTrackAnswer;
}

TEST_F(DialogLists, ListBoxTrackingFollowsTheMask)
{
    enum Where { Row1, BelowRows };
    const struct {
        const char* what;
        // In these cases an action from 1 to 4 is let through by the bit of that number: action 2
        // by 0x4, action 4 by 0x10. Negative actions use the bits above 16: -1 is 0x20000, -2 is
        // 0x40000. 0xFFFDFFFF lacks 0x20000, which is why a plain move is dropped. A double click
        // passes with 0x4 although it is reported as 0x7FFFFFFF.
        ADMActionMask mask;
        wxEventType type;
        bool leftHeld;
        Where where;
        bool answer;
        bool tracked;
        // Entry and action are compared only when tracked is true; the zeros in the other cases
        // are fillers.
        ADMInt32 entry;
        ADMAction action;
        bool rowRelative;  // the point's y is relative to the tracked row (row 2)
        bool continues;    // the control's own handling sees the event
    } cases[] = {
        {"button down on a row", 0xFFFDFFFF, wxEVT_LEFT_DOWN, true, Row1, true, true, 21, 2, false, true},
        {"button down, procedure answers false", 0xFFFDFFFF, wxEVT_LEFT_DOWN, true, Row1, false, true, 21, 2, false,
         false},
        {"double click", 0x4, wxEVT_LEFT_DCLICK, false, Row1, true, true, 21, 0x7FFFFFFF, false, true},
        {"button down outside the rows", 0xFFFDFFFF, wxEVT_LEFT_DOWN, true, BelowRows, true, false, 0, 0, false, false},
        {"button down not in the mask", 0x40000, wxEVT_LEFT_DOWN, true, Row1, true, false, 0, 0, false, false},
        {"plain move, default mask", 0xFFFDFFFF, wxEVT_MOTION, false, Row1, true, false, 0, 0, false, false},
        {"plain move with 0x20000", 0x20000, wxEVT_MOTION, false, Row1, true, true, 21, -1, false, true},
        {"drag goes to the tracked entry", 0x2, wxEVT_MOTION, true, BelowRows, true, true, 22, 1, true, true},
        {"button up goes to the tracked entry", 0x40000, wxEVT_LEFT_UP, false, BelowRows, true, true, 22, -2, true,
         true},
        {"button up not in the mask", 0x4, wxEVT_LEFT_UP, false, Row1, true, false, 0, 0, false, false},
        {"right button down", 0x10, wxEVT_RIGHT_DOWN, false, Row1, true, true, 21, 4, false, true},
        {"right button up not in the mask", 0x10, wxEVT_RIGHT_UP, false, Row1, true, false, 0, 0, false, false},
    };
    ListUnderTest box{Kind::ListBox};
    Scenario s;
    s.build = [&](ADMDialogRef d) {
        box = MakeList(Kind::ListBox, d);
        for (ADMInt32 id : {20, 21, 22}) sADMEntry->SetID(sADMEntry->Create(box.list), id);
        sADMList->SetTrackProc(box.list, RecordTrack);
    };
    s.act = [&](WxADMDialog*) {
        // The events go to the control itself, not to its row window as in ChooseRow, because the
        // tracking of MyListCtrl is what is tested here.
        auto* control = static_cast<MyListCtrl*>(ToWxADMList(box.list)->ADM_GetWindowRef());
        ADMRect row1{}, row2{};
        sADMEntry->GetBoundsRect(sADMList->IndexEntry(box.list, 1), &row1);
        sADMEntry->GetBoundsRect(sADMList->IndexEntry(box.list, 2), &row2);
        // Makes sure that the rows have real rectangles; with all of them at 0 the positions
        // computed below would not tell the rows apart.
        ASSERT_GT(row1.top, 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The entry a button went down on last is row 2's for the drag and button-up cases.
            gTrackAnswer = true;
            // Each case begins with a tracked press on row 2, let through by 0x4 and answered with
            // true. This makes row 2 the tracked entry whatever the previous case left behind.
            sADMList->SetMask(box.list, 0x4);
            wxMouseEvent press(wxEVT_LEFT_DOWN);
            press.SetPosition(wxPoint(5, row2.top + 3));
            Send(control, press);

            // Drops the record of the preparing press, so that the count below covers only the
            // event of the case.
            gTracked.clear();
            gTrackAnswer = c.answer;
            sADMList->SetMask(box.list, c.mask);
            wxMouseEvent e(c.type);
            e.SetLeftDown(c.leftHeld);
            // The second point lies 20 pixels below the last row. With rows 17 pixels high its y
            // relative to row 2 is 16 + 20 = 36, which is what the drag and button-up cases must
            // report although no row is under the pointer.
            wxPoint at = c.where == Row1 ? wxPoint(30, row1.top + 5) : wxPoint(30, row2.bottom + 20);
            e.SetPosition(at);
            e.SetId(control->GetId());
            e.SetEventObject(control);
            // Sent directly and not through Send, because the return value is needed: it is false
            // when the handler skipped the event and so let the control's own handling continue.
            bool consumed = control->ProcessWindowEvent(e);
            ASSERT_EQ(gTracked.size(), c.tracked ? 1u : 0u);
            EXPECT_EQ(!consumed, c.continues);
            if (!c.tracked) continue;
            EXPECT_EQ(gTracked[0].entryID, c.entry);
            EXPECT_EQ(gTracked[0].action, c.action);
            EXPECT_EQ(gTracked[0].point.x, 30);
            EXPECT_EQ(gTracked[0].point.y, c.rowRelative ? at.y - row2.top : at.y);
        }
        // Key releases reach the procedure only with bit 0x80000000. A key event's position is
        // the mouse pointer's: the pointer rests on row 1.
        control->WarpPointer(30, row1.top + 5);
        // The two masks differ in the top bit alone, so the missing record in the second round can
        // be put down to that bit.
        for (ADMActionMask mask : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
            gTracked.clear();
            sADMList->SetMask(box.list, mask);
            wxKeyEvent key(wxEVT_KEY_UP);
            Send(control, key);
            EXPECT_EQ(gTracked.size(), mask & 0x80000000u ? 1u : 0u) << std::hex << mask;
            if (gTracked.empty()) continue;
            EXPECT_EQ(gTracked[0].entryID, 21);
            EXPECT_EQ(gTracked[0].action, 0x7FFFFFFF);
            EXPECT_EQ(gTracked[0].point.y, row1.top + 5);
        }
    };
    RunModal(s);
}

// Item values of list items follow their lists: a pop-up list's text is its active entry's.
TEST_F(DialogLists, PopUpListItemTextFollowsTheActiveEntry)
{
    std::string before, chosen, boxText;
    int activeAfterSetText = -2;
    ListUnderTest popup{Kind::PopupList}, box{Kind::ListBox};
    Scenario s;
    s.build = [&](ADMDialogRef d) {
        popup = MakeList(Kind::PopupList, d, 6);
        box = MakeList(Kind::ListBox, d, 5);
    };
    s.act = [&](WxADMDialog*) {
        char buffer[32];
        for (const char* text : {"10 mm", "20 mm", "30 mm"}) {
            sADMEntry->SetText(sADMEntry->Create(popup.list), text);
            sADMEntry->SetText(sADMEntry->Create(box.list), text);
        }
        // Three entries exist but none is active yet, so the item's text must be empty and not
        // that of the first row.
        sADMItem->GetText(popup.item, buffer, sizeof buffer);
        before = buffer;
        sADMEntry->Select(sADMList->IndexEntry(popup.list, 1), true);
        sADMItem->GetText(popup.item, buffer, sizeof buffer);
        chosen = buffer;
        sADMItem->SetText(popup.item, "30 mm");
        // With no match the active entry would be null and GetIndex would give -1, which differs
        // from the starting value of -2.
        activeAfterSetText = sADMEntry->GetIndex(sADMList->GetActiveEntry(popup.list));
        // The list box gets the same texts and the same selection as the pop-up list, so an empty
        // result comes from the kind of item and not from a missing choice.
        sADMEntry->Select(sADMList->IndexEntry(box.list, 1), true);
        sADMItem->GetText(box.item, buffer, sizeof buffer);
        boxText = buffer;
        EXPECT_EQ(sADMItem->GetList(popup.item), popup.list);
        EXPECT_EQ(sADMList->GetItem(popup.list), popup.item);
    };
    RunModal(s);
    EXPECT_EQ(before, "");
    EXPECT_EQ(chosen, "20 mm");
    EXPECT_EQ(activeAfterSetText, 2) << "the item's text chooses the entry that has it";
    EXPECT_EQ(boxText, "") << "a list box item has no text of its own";
}

}  // namespace
