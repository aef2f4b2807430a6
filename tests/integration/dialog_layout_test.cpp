// Dialog layouts built in real dialogs: placement and scaling, fitting items to their translated
// texts, pop-up menus, and a check of every layout in every language that no text is cut off and
// no two items overlap.
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "ADMSuites.h"
#include "dialogs/DialogLayout.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "HostFixture.h"
#include "core/Suites.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxWidgetsApp.h"

namespace {

// What a test does inside the dialog's init procedure and, once the dialog runs, in its loop.
std::function<void(ADMDialogRef)> gBuild;
std::function<void(ADMDialogRef)> gInspect;

ASErr LayoutInit(ADMDialogRef dialog)
{
    if (gBuild) gBuild(dialog);
    WxADMDialog* d = ToWxADMDialog(dialog);
    d->CallAfter([d, dialog] {
        // Sizes are given to the toolkit's widgets over a few turns of the event loop.
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
        if (gInspect) gInspect(dialog);
        d->EndModal(wxID_CANCEL);
    });
    return kNoErr;
}

wxWindow* Control(ADMDialogRef dialog, ADMInt32 id)
{
    ADMItemRef item = sADMDialog->GetItem(dialog, id);
    return item ? ToWxADMItem(item)->ADM_GetWxWindowRef() : nullptr;
}

class LayoutDialogs : public PluginInHost {
protected:
    void Start(const std::string& locale)
    {
        ASSERT_EQ(StartHost(locale), kNoErr);
        if (!WxGuiAvailable()) GTEST_SKIP() << "no X display";
        fScope = std::make_unique<PluginMessageScope>(*fHost);
    }
    void SetUp() override { PluginInHost::SetUp(); }
    void TearDown() override
    {
        gBuild = nullptr;
        gInspect = nullptr;
        if (g) g->ScaleFactor = 1.0;
        fScope.reset();
        PluginInHost::TearDown();
    }
    void Open(ai::int32 dialogID) { sADMDialog->Modal(fPlugin, "layout test", dialogID, 0, LayoutInit, nullptr); }

    std::unique_ptr<PluginMessageScope> fScope;
};

TEST_F(LayoutDialogs, ScaledPlacementFittingAndPopups)
{
    Start("en_US");
    if (HasFatalFailure() || IsSkipped()) return;
    g->ScaleFactor = 1.5;
    std::map<std::string, std::string> seen;
    gBuild = [&](ADMDialogRef d) {
        seen["make taper"] = std::to_string(MakeDialog(d, kTaperDialogID));
        // Unknown ids and menus raise the unknown error into the caller's frame.
        seen["make unknown"] = std::to_string(RunInErrorFrame([&] { MakeDialog(d, 99); }));
        seen["popup unknown"] = std::to_string(RunInErrorFrame([&] { PopupInit(d, 8, "1", 171, true); }));
    };
    gInspect = [&](ADMDialogRef d) {
        wxRect ok = Control(d, 1)->GetRect();
        seen["ok"] = std::to_string(ok.x) + "," + std::to_string(ok.y);
        ADMRect b{};
        sADMItem->GetBoundsRect(sADMDialog->GetItem(d, 1), &b);
        seen["ok bounds"] = std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) +
                            "," + std::to_string(b.bottom);
        ADMRect local{};
        sADMDialog->GetLocalRect(d, &local);
        seen["dialog"] = std::to_string(local.right - local.left) + "x" + std::to_string(local.bottom - local.top);
        seen["picture"] = std::to_string(sADMItem->GetPictureID(sADMDialog->GetItem(d, 12)));
    };
    Open(kTaperDialogID);
    EXPECT_EQ(seen["make taper"], "0");
    EXPECT_EQ(seen["make unknown"], std::to_string(kErrUnknown));
    EXPECT_EQ(seen["popup unknown"], std::to_string(kErrUnknown));
    // (89, 143, 100, 22) at 1.5: created at 133, 214, 150 x 33 (its bounds then say so, inclusive).
    EXPECT_EQ(seen["ok"], "133,214");
    EXPECT_EQ(seen["ok bounds"], "133,214,283,247");
    EXPECT_EQ(seen["dialog"], "597x270");
    EXPECT_EQ(seen["picture"], "16087");
}

TEST_F(LayoutDialogs, AdjustBoundsAndPopupInit)
{
    Start("en_US");
    if (HasFatalFailure() || IsSkipped()) return;
    std::map<std::string, int> seen;
    gBuild = [&](ADMDialogRef d) {
        ASSERT_EQ(MakeDialog(d, kExtractFrameDialogID), kNoErr);
        // A right-justified label shorter than its 85 units keeps its right edge.
        ADMRect r{};
        sADMItem->GetBoundsRect(sADMDialog->GetItem(d, 7), &r);
        seen["label right"] = r.right;
        seen["label left"] = r.left;
        // A list box is cut to whole rows of 19 plus the frame: 100 high becomes 80.
        ADMRect listRect{10, 10, 110, 110};
        ADMItemRef list = sADMDialog->CreateItem(d, 50, kADMListBoxType, &listRect, nullptr, nullptr);
        sADMItem->SetBoundsRect(list, &listRect);
        AdjustBounds(list, kADMListBoxType, 0, kExtractFrameDialogID);
        sADMItem->GetBoundsRect(list, &r);
        seen["list height"] = r.bottom - r.top;
        // A push button whose text is far too long switches to the small font instead of growing.
        ADMRect buttonRect{10, 150, 60, 171};
        ADMItemRef button = sADMDialog->CreateItem(d, 51, kADMTextPushButtonType, &buttonRect, nullptr, nullptr);
        sADMItem->SetBoundsRect(button, &buttonRect);
        sADMItem->SetText(button, "A button text that is much longer than the button could ever show");
        wxWindow* buttonControl = ToWxADMItem(button)->ADM_GetWxWindowRef();
        const int sizeBefore = buttonControl->GetFont().GetPointSize();
        AdjustBounds(button, kADMTextPushButtonType, 0, kExtractFrameDialogID);
        seen["button font smaller"] = buttonControl->GetFont().GetPointSize() < sizeBefore;
        ADMRect after{};
        sADMItem->GetBoundsRect(button, &after);
        seen["button width kept"] = after.right - after.left == buttonRect.right - buttonRect.left;
        // A check box shrinks to its text; with the keep-width flag it does not.
        ADMRect checkRect{10, 180, 310, 196};
        for (int keep = 0; keep < 2; ++keep) {
            ADMItemRef check = sADMDialog->CreateItem(d, 52 + keep, kADMTextCheckBoxType, &checkRect, nullptr, nullptr);
            sADMItem->SetBoundsRect(check, &checkRect);
            sADMItem->SetText(check, "Inside");
            AdjustBounds(check, kADMTextCheckBoxType, keep ? kLayoutKeepWidth : 0, kExtractFrameDialogID);
            sADMItem->GetBoundsRect(check, &r);
            seen[keep ? "kept check width" : "fitted check width"] = r.right - r.left;
        }

        // Justifying a multi-line text keeps it a multi-line field whose text can be read back.
        ADMRect multiRect{10, 200, 210, 240};
        ADMItemRef multi = sADMDialog->CreateItem(d, 54, kADMTextStaticMultiLineType, &multiRect, nullptr, nullptr);
        sADMItem->SetText(multi, "first line\nsecond line");
        sADMItem->SetJustify(multi, 0);
        char first[64] = "";
        sADMItem->GetText(multi, first, (ADMInt32)sizeof first);
        seen["multi-line text kept"] = std::string(first) == "first line";

        ASSERT_EQ(PopupInit(d, 4, "4", kColorLevelMenu, true), kNoErr);
        ADMListRef popup = sADMItem->GetList(sADMDialog->GetItem(d, 4));
        seen["entries"] = sADMList->NumberOfEntries(popup);
        ADMEntryRef active = sADMList->GetActiveEntry(popup);
        seen["active id"] = active ? sADMEntry->GetID(active) : -1;
        // A tag or its translation selects the same entry; no match leaves none selected.
        ASSERT_EQ(PopupInit(d, 4, "<kRoundJoinType>", kJoinTypeMenu, true), kNoErr);
        active = sADMList->GetActiveEntry(popup);
        seen["join by tag"] = active ? sADMEntry->GetID(active) : -1;
        ASSERT_EQ(PopupInit(d, 4, "Bevel", kJoinTypeMenu, false), kNoErr);
        active = sADMList->GetActiveEntry(popup);
        seen["join by text"] = active ? sADMEntry->GetID(active) : -1;
    };
    gInspect = [&](ADMDialogRef d) {
        auto* combo = static_cast<wxComboBox*>(Control(d, 4));
        seen["combo count"] = (int)combo->GetCount();
        seen["combo selection"] = combo->GetSelection();
    };
    Open(kExtractFrameDialogID);
    EXPECT_EQ(seen["label right"], 5 + 85);
    EXPECT_GT(seen["label left"], 5) << "the shorter text moved the left edge";
    EXPECT_EQ(seen["list height"], 80);
    EXPECT_EQ(seen["button font smaller"], 1);
    EXPECT_EQ(seen["button width kept"], 1);
    EXPECT_LT(seen["fitted check width"], 300);
    EXPECT_EQ(seen["kept check width"], 300);
    EXPECT_EQ(seen["multi-line text kept"], 1);
    EXPECT_EQ(seen["entries"], 3);
    EXPECT_EQ(seen["active id"], 2) << "\"4\" is the second entry of the colour levels";
    EXPECT_EQ(seen["join by tag"], 2);
    EXPECT_EQ(seen["join by text"], 3);
    EXPECT_EQ(seen["combo count"], 3);
    EXPECT_EQ(seen["combo selection"], 2);
}

// ---- every layout in every language ----

struct Problem {
    std::string text;
};

bool IsTextItem(const char* type)
{
    for (const char* t : {kADMTextStaticType, kADMTextCheckBoxType, kADMTextRadioButtonType, kADMTextPushButtonType})
        if (std::strcmp(type, t) == 0) return true;
    return false;
}

// The toolkit's label inside a control (the control itself for a static text), or null.
GtkWidget* FindLabel(GtkWidget* widget)
{
    if (!widget) return nullptr;
    if (GTK_IS_LABEL(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) found = FindLabel(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// How wide the control's text is and how wide it is shown: the toolkit's own label when there
// is one (static texts, buttons, check boxes), else the text as the item draws it (radio buttons
// draw their picture and text themselves).
void TextRoom(wxWindow* w, const char* type, int& needed, int& shown)
{
    if (std::strcmp(type, kADMTextRadioButtonType) == 0) {
        wxClientDC dc(w);
        dc.SetFont(w->GetFont());
        needed = dc.GetTextExtent(w->GetLabel()).GetWidth() + (int)(16 * (g ? g->ScaleFactor : 1.0));
        shown = w->GetSize().GetWidth();
        return;
    }
    GtkWidget* label = FindLabel(static_cast<GtkWidget*>(w->GetHandle()));
    if (!label) {
        needed = shown = 0;
        return;
    }
    int minimum = 0;
    gtk_widget_get_preferred_width(label, &minimum, &needed);
    shown = gtk_widget_get_allocated_width(label);
}

// Items that share a place (the braille dialog shows one group at a time) or draw headers over
// the frame lines.
bool MayOverlap(ai::int32 dialogID, int a, int b)
{
    // The braille type (mode 3) and the level and composite order (modes 1 and 2) are never
    // shown together.
    if (dialogID != kBrailleDialogID) return false;
    std::set<int> typeGroup{58, 59, 60}, levelGroup{61, 62, 63, 64, 65};
    return (typeGroup.count(a) && levelGroup.count(b)) || (typeGroup.count(b) && levelGroup.count(a));
}

class EveryLayout : public LayoutDialogs, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryLayout, TextsFitAndItemsDoNotOverlap)
{
    Start(GetParam());
    if (HasFatalFailure() || IsSkipped()) return;
    int count = 0;
    const DialogLayout* layouts = DialogLayouts(count);
    std::vector<std::string> problems;
    for (int n = 0; n < count; ++n) {
        const DialogLayout& layout = layouts[n];
        gBuild = [&](ADMDialogRef d) { MakeDialog(d, layout.dialogID); };
        gInspect = [&](ADMDialogRef d) {
            struct Placed {
                int id;
                wxRect rect;
            };
            std::vector<Placed> placed;
            wxSize client = ToWxADMDialog(d)->GetClientSize();
            for (const LayoutRow* row = layout.rows; row->itemID != -1; ++row) {
                wxWindow* w = Control(d, row->itemID);
                if (!w) {
                    problems.push_back(std::string(layout.name) + " item " + std::to_string(row->itemID) + " missing");
                    continue;
                }
                const std::string where = std::string(layout.name) + " item " + std::to_string(row->itemID) + " \"" +
                                          std::string(w->GetLabel().utf8_str()) + "\"";
                wxRect r = w->GetRect();
                if (layout.dialogID != kLauncherDialogID && (r.GetRight() >= client.x || r.GetBottom() >= client.y))
                    problems.push_back(where + " reaches outside the dialog");
                if (IsTextItem(row->type) && !w->GetLabel().empty() && w->IsShown()) {
                    int needed = 0, shown = 0;
                    TextRoom(w, row->type, needed, shown);
                    if (needed > shown)
                        problems.push_back(where + " needs " + std::to_string(needed) + " px, shows " +
                                           std::to_string(shown));
                }
                // The small font is for texts that do not fit, not for any text in a short field.
                if (std::strcmp(row->type, kADMTextStaticType) == 0 && w->IsShown() &&
                    w->GetFont().GetPointSize() < wxSMALL_FONT->GetPointSize()) {
                    wxClientDC dc(w);
                    dc.SetFont(*wxSMALL_FONT);
                    if (dc.GetTextExtent(w->GetLabel()).GetWidth() <= r.width)
                        problems.push_back(where + " was given the small font although its text fits");
                }
                if (std::strcmp(row->type, kADMFrameType) != 0 && std::strcmp(row->type, kADMUserType) != 0)
                    placed.push_back({row->itemID, r});
            }
            for (size_t i = 0; i < placed.size(); ++i)
                for (size_t j = i + 1; j < placed.size(); ++j)
                    // Rectangles that share an edge pixel (bounds are inclusive) are neighbours.
                    if ((placed[i].rect * placed[j].rect).width > 1 && (placed[i].rect * placed[j].rect).height > 1 &&
                        !MayOverlap(layout.dialogID, placed[i].id, placed[j].id))
                        problems.push_back(std::string(layout.name) + " items " + std::to_string(placed[i].id) +
                                           " and " + std::to_string(placed[j].id) + " overlap");
        };
        Open(layout.dialogID);
    }
    std::string all;
    for (const std::string& p : problems) all += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << GetParam() << ":\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLayout,
                         ::testing::Values("en_US", "fr_FR", "de_DE", "it_IT", "es_ES", "pt_PT", "ru_RU", "ja_JP",
                                           "ko_KR", "zh_CN", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
