// The dialog robot driving real modal dialogs (under Xvfb), and the choice between asking a
// person through windows and answering from the command line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "app/Transcript.h"
#include "cli/Commands.h"
#include "ui/DialogRobot.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

namespace {

// A dialog built the way the plug-in's toolkit builds one: items are child windows whose window
// identifiers are the item numbers; the buttons end the dialog with their own identifier.
// Every handler logs what it saw, with the control's value at that moment.
class ItemDialog : public wxDialog {
public:
    // These numbers serve as window identifiers, as the item numbers in the robot's steps and, for
    // the two closing buttons, as the result of ShowModal.
    enum { kOK = 1, kCancel = 2, kCheck = 3, kText = 4, kChoice = 5, kMore = 6, kSpin = 7, kPopup = 8, kList = 9, kToggle = 10 };

    // The identifier 77 turns up as the dialog's `id` in the transcript. The handlers are bound
    // after the controls have their first values, so the log starts empty.
    explicit ItemDialog(const wxString& title, wxWindow* parent = nullptr) : wxDialog(parent, 77, title)
    {
        auto* ok = new wxButton(this, kOK, "OK");
        auto* cancel = new wxButton(this, kCancel, "Cancel");
        check = new wxCheckBox(this, kCheck, "Check");
        text = new wxTextCtrl(this, kText, "start");
        choice = new wxChoice(this, kChoice);
        choice->Append(std::vector<wxString>{"alpha", "beta", "gamma"});
        choice->SetSelection(0);
        auto* more = new wxButton(this, kMore, "More...");
        // The range 0 to 100 is what the robot quotes when it refuses 250. One digit after the
        // point is enough to show 12.5.
        spin = new wxSpinCtrlDouble(this, kSpin, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 1, 0.5);
        spin->SetDigits(1);
        popup = new wxComboBox(this, kPopup, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
        popup->Append(std::vector<wxString>{"one", "two"});
        // Single selection matters: choosing a second entry has to deselect the first.
        list = new wxListCtrl(this, kList, wxDefaultPosition, wxSize(100, 80), wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
        list->InsertColumn(0, "");
        for (const char* entry : {"red", "green", "blue"}) list->InsertItem(list->GetItemCount(), entry);
        toggle = new wxToggleButton(this, kToggle, "Toggle");
        SetAffirmativeId(kOK);
        // Makes item 2 the button that stands for cancelling. Otherwise wx would look for a button
        // with wxID_CANCEL, which this dialog does not have.
        SetEscapeId(kCancel);
        for (wxButton* b : {ok, cancel})
            b->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
                log.push_back("button " + std::to_string(e.GetId()));
                EndModal(e.GetId());
            });
        // The press is logged before the callback runs, because the callback may open another
        // dialog or wait in a loop of its own.
        more->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            log.push_back("button 6");
            if (onMore) onMore();
        });
        // The event's value and the control's value are logged side by side. If the event were
        // sent before the control was changed, the two would differ.
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
            log.push_back("check " + std::to_string(e.GetInt()) + " value " + std::to_string(check->GetValue()));
        });
        text->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            log.push_back("text " + std::string(e.GetString().utf8_str()) + " value " +
                          std::string(text->GetValue().utf8_str()));
        });
        text->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            log.push_back("leave 4");
            // Without Skip the event would stop here and the control's own handling of the lost
            // focus would not run.
            e.Skip();
        });
        spin->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { log.push_back("spin text " + std::string(e.GetString().utf8_str())); });
        spin->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            // `%g` drops trailing zeros, so the logged text does not depend on the number of
            // digits the field shows.
            log.push_back("leave 7 value " + std::string(wxString::Format("%g", spin->GetValue()).utf8_str()));
            e.Skip();
        });
        popup->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
            log.push_back("popup " + std::to_string(e.GetInt()) + " selection " + std::to_string(popup->GetSelection()));
        });
        list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
            log.push_back("list " + std::to_string(e.GetIndex()) + " selected " +
                          std::to_string(list->GetItemState(e.GetIndex(), wxLIST_STATE_SELECTED) != 0));
        });
        toggle->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) {
            log.push_back("toggle " + std::to_string(e.GetInt()) + " value " + std::to_string(toggle->GetValue()));
        });
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            log.push_back("choice " + std::to_string(e.GetInt()) + " " + std::string(e.GetString().utf8_str()) +
                          " selection " + std::to_string(choice->GetSelection()));
        });
    }

    wxCheckBox* check;
    wxTextCtrl* text;
    wxChoice* choice;
    wxSpinCtrlDouble* spin;
    wxComboBox* popup;
    wxListCtrl* list;
    wxToggleButton* toggle;
    // One list for all controls, so a test can check the order of events across them as well as
    // their values.
    std::vector<std::string> log;
    // Runs inside the handler of item 6. The press does not finish until this returns, which the
    // nested and the time-out tests rely on.
    std::function<void()> onMore;
};

// Starts wx for each test and shuts it down afterwards. RunWithRobot parses the steps, installs a
// robot and shows the dialog; the robot and the transcript stay available afterwards for the test
// to examine.
class DialogRobotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // wxGTK opens the display in the application object's initialisation, so it comes first.
        wxApp::SetInstance(new wxApp);
        int argc = 0;
        wxChar** argv = nullptr;
        // Keeps wx's own log messages about a missing display out of the test output until SetUp
        // returns.
        wxLogNull quiet;
        // Without a display the tests are skipped, not failed.
        if (!wxEntryStart(argc, argv)) GTEST_SKIP() << "no X display";
        // GoogleTest calls TearDown after a skipped SetUp too, so this flag keeps the cleanup from
        // running without a successful start.
        started = true;
    }
    void TearDown() override
    {
        // The robot has to go while wx is still running; as a member it would otherwise live on
        // past the cleanup.
        robot.reset();
        if (started) wxEntryCleanup();
    }

    // Runs `dialog` modally under a robot with `steps`; returns what ShowModal returned.
    int RunWithRobot(wxDialog& dialog, const std::vector<std::pair<std::string, std::string>>& words,
                     int timeoutMs = 10000)
    {
        std::vector<DialogStep> steps;
        EXPECT_EQ(ParseDialogSteps(words, steps), "");
        // The new robot is built before the assignment destroys the old one. Tests that call this
        // more than once therefore reset `robot` in between, so that two do not exist at the same
        // time.
        robot = std::make_unique<DialogRobot>(std::move(steps), &transcript, timeoutMs);
        // ShowModal does not return until the dialog is closed, so the robot must be in place
        // before it.
        robot->Install();
        return dialog.ShowModal();
    }

    bool started = false;
    Transcript transcript;
    // Declared after the transcript, whose address it holds, and so destroyed before it.
    std::unique_ptr<DialogRobot> robot;
};

TEST_F(DialogRobotTest, StepsSetControlsFireTheirEventsAndThePressEndsTheDialog)
{
    ItemDialog dialog("Robot test");
    // `#1` selects an entry by its position counted from 0, which here is "beta".
    int result = RunWithRobot(dialog, {{"set", "3=on"}, {"set", "4=abc"}, {"set", "5=#1"}, {"press", "1"}});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(dialog.check->GetValue());
    EXPECT_EQ(dialog.text->GetValue(), "abc");
    // In the log below, "leave 4" comes before the choice event: the text field loses the focus
    // before the next step is carried out, as it would when a person moves on.
    EXPECT_EQ(dialog.choice->GetSelection(), 1);
    // The handlers saw one event per step, after the control had its new value.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"check 1 value 1", "text abc value abc", "leave 4",
                                                      "choice 1 beta selection 1", "button 1"}));
    EXPECT_EQ(robot->Error(), "");
    EXPECT_FALSE(robot->ClosedForLackOfSteps());
    // The press counts as a step like the three sets.
    EXPECT_EQ(robot->StepsUsed(), 4u);

    const nlohmann::json& dialogs = transcript.DialogsOpened();
    ASSERT_EQ(dialogs.size(), 1u) << dialogs.dump();
    EXPECT_EQ(dialogs[0]["title"], "Robot test");
    EXPECT_EQ(dialogs[0]["id"], 77);
    ASSERT_EQ(dialogs[0]["steps"].size(), 4u);
    EXPECT_EQ(dialogs[0]["steps"][2]["option"], "--set 5=#1");
    EXPECT_EQ(dialogs[0]["steps"][2]["outcome"], "entry #1 \"beta\"");
    for (const auto& s : dialogs[0]["steps"]) EXPECT_TRUE(s["ok"].get<bool>()) << s.dump();
    // Steps are numbered from 1 in messages and in the transcript, unlike the list entries.
    EXPECT_EQ(dialogs[0]["closed"], "ended by step 4 (--press 1)");
    EXPECT_EQ(dialogs[0]["returnCode"], 1);
}

// The controls the plug-in's toolkit makes its number fields, pop-ups, list boxes and picture
// check boxes of, each with the events it listens to, exactly once per step.
TEST_F(DialogRobotTest, NumberFieldPopUpListAndToggleButton)
{
    ItemDialog dialog("Robot test");
    // The list is set once by position and once by text, and the toggle button is pressed like a
    // push button.
    int result = RunWithRobot(
        dialog, {{"set", "7=12.5"}, {"set", "8=two"}, {"set", "9=#1"}, {"press", "10"}, {"set", "9=blue"}, {"press", "1"}});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(robot->Error(), "");
    EXPECT_DOUBLE_EQ(dialog.spin->GetValue(), 12.5);
    EXPECT_EQ(dialog.popup->GetSelection(), 1);
    // The search starts at the top and gives the first selected entry. It is 2, so selecting
    // "blue" has deselected "green", which the earlier step had chosen.
    EXPECT_EQ(dialog.list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2);
    EXPECT_TRUE(dialog.toggle->GetValue());
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"spin text 12.5", "leave 7 value 12.5", "popup 1 selection 1",
                                                      "list 1 selected 1", "toggle 1 value 1", "list 2 selected 1",
                                                      "button 1"}));
}

TEST_F(DialogRobotTest, PopUpEntryByTextAndBoxAlreadyAsWantedSendsNoClick)
{
    ItemDialog dialog("Robot test");
    // SetValue sends no event, so this leaves no trace in the log.
    dialog.check->SetValue(true);
    // "Gamma" finds "gamma", so entry texts match regardless of case. `true` is accepted as on,
    // and since the box is already checked the robot sends it no click.
    int result = RunWithRobot(dialog, {{"set", "5=Gamma"}, {"set", "3=true"}, {"press", "2"}});
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialog.choice->GetSelection(), 2);
    EXPECT_TRUE(dialog.check->GetValue());
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"choice 2 gamma selection 2", "button 2"}));
}

// Steps that cannot be applied: each is recorded, the dialog is closed with its cancel item, and
// nothing waits.
TEST_F(DialogRobotTest, AStepThatCannotBeAppliedCancelsTheDialog)
{
    // One case for each way a step can fail. In the second case the first step succeeds, so the
    // message must name step 2.
    const struct {
        std::vector<std::pair<std::string, std::string>> steps;
        const char* expected;  // the robot's error message
    } cases[] = {
        {{{"set", "99=x"}, {"press", "1"}}, "dialog step 1 (--set 99=x): no item 99 in dialog \"Robot test\""},
        {{{"set", "3=on"}, {"set", "3=maybe"}}, "dialog step 2 (--set 3=maybe): item 3 is a check box: give on or off, not \"maybe\""},
        {{{"set", "5=#3"}}, "dialog step 1 (--set 5=#3): item 5 has 3 entries (#0 to #2), not #3"},
        {{{"set", "5=delta"}}, "dialog step 1 (--set 5=delta): item 5 has no entry \"delta\" (its entries: \"alpha\", \"beta\", \"gamma\"; or give #N)"},
        {{{"set", "1=on"}}, "dialog step 1 (--set 1=on): item 1 is a button: press it with --press 1"},
        {{{"set", "7=250"}}, "dialog step 1 (--set 7=250): item 7 takes 0 to 100, not 250"},
        {{{"set", "9=#5"}}, "dialog step 1 (--set 9=#5): item 9 has 3 entries, not #5"},
        {{{"press", "4"}}, "dialog step 1 (--press 4): item 4 is a wxTextCtrl, which cannot be pressed (give it a value with --set)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh transcript for each case, so that the count of one dialog below holds. The robot
        // of the previous case is already gone by then.
        transcript = Transcript();
        ItemDialog dialog("Robot test");
        // The first case still has --press 1 waiting, which would return 1. The result 2 shows
        // that the steps after a failed one are not carried out.
        EXPECT_EQ(RunWithRobot(dialog, c.steps), ItemDialog::kCancel);
        EXPECT_EQ(robot->Error(), c.expected);
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(dialog.log.empty());
        EXPECT_EQ(dialog.log.back(), "button 2");  // the cancel item's own handler ran
        const nlohmann::json& d = transcript.DialogsOpened();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_FALSE(d[0]["steps"].back()["ok"].get<bool>()) << d.dump();
        EXPECT_EQ(d[0]["returnCode"], ItemDialog::kCancel);
        robot.reset();
    }
}

// Running out of steps is reported apart from an error: the flag is set while the error text stays
// empty. The step already applied keeps its effect on the control although the dialog is
// cancelled.
TEST_F(DialogRobotTest, ADialogTheStepsDoNotFinishIsCancelled)
{
    ItemDialog dialog("Robot test");
    EXPECT_EQ(RunWithRobot(dialog, {{"set", "4=half done"}}), ItemDialog::kCancel);
    EXPECT_TRUE(robot->ClosedForLackOfSteps());
    EXPECT_EQ(robot->Error(), "");
    EXPECT_EQ(dialog.text->GetValue(), "half done");
    EXPECT_EQ(transcript.DialogsOpened()[0]["closed"], "dialog closed by the robot: no more steps");

    // No steps at all: the same.
    ItemDialog second("Second");
    // Removes the first robot before RunWithRobot builds the second.
    robot.reset();
    EXPECT_EQ(RunWithRobot(second, {}), ItemDialog::kCancel);
    EXPECT_TRUE(robot->ClosedForLackOfSteps());
    EXPECT_EQ(second.log, std::vector<std::string>{"button 2"});
}

// A press that ends a dialog moves the script to the next dialog; a press that opens a dialog
// from a handler drives that one before the rest of the outer dialog's steps.
TEST_F(DialogRobotTest, StepsRunOnAcrossDialogsInTurnAndNested)
{
    std::vector<DialogStep> steps;
    // How the steps are shared out: 1 opens the inner dialog, 2 and 3 drive and end it, 4 and 5
    // finish the outer one, and 6 and 7 belong to the dialog opened last.
    ASSERT_EQ(ParseDialogSteps({{"press", "6"}, {"set", "3=on"}, {"press", "1"}, {"set", "5=#2"}, {"press", "1"},
                                {"set", "4=next"}, {"press", "2"}},
                               steps),
              "");
    robot = std::make_unique<DialogRobot>(std::move(steps), &transcript, 10000);
    robot->Install();

    ItemDialog outer("Outer");
    ItemDialog inner("Inner", &outer);
    int innerResult = 0;
    // Step 1 is still inside its button handler while the inner dialog runs, so the robot has to
    // take up steps 2 and 3 from within that press.
    outer.onMore = [&] { innerResult = inner.ShowModal(); };
    EXPECT_EQ(outer.ShowModal(), 1);
    EXPECT_EQ(innerResult, 1);
    EXPECT_TRUE(inner.check->GetValue());
    // Shows that step 2 went to the inner dialog, as both dialogs have an item 3.
    EXPECT_FALSE(outer.check->GetValue());
    EXPECT_EQ(outer.choice->GetSelection(), 2);

    ItemDialog last("Last");
    EXPECT_EQ(last.ShowModal(), 2);
    EXPECT_EQ(last.text->GetValue(), "next");
    EXPECT_EQ(robot->StepsUsed(), 7u);
    EXPECT_EQ(robot->Error(), "");

    // Dialogs are listed in the order they open, so the outer one comes first although the inner
    // one closes before it.
    const nlohmann::json& d = transcript.DialogsOpened();
    ASSERT_EQ(d.size(), 3u) << d.dump();
    EXPECT_EQ(d[0]["title"], "Outer");
    EXPECT_EQ(d[0]["steps"].size(), 3u);  // steps 1, 4, 5
    EXPECT_EQ(d[1]["title"], "Inner");
    EXPECT_EQ(d[1]["closed"], "ended by step 3 (--press 1)");
    EXPECT_EQ(d[2]["title"], "Last");
    EXPECT_EQ(d[2]["returnCode"], 2);
}

// A handler that waits in an event loop of its own for something a person would do: the
// time-out closes the dialog and the run counts as failed.
TEST_F(DialogRobotTest, TheTimeOutClosesADialogThatWaitsForAPerson)
{
    ItemDialog dialog("Waiting");
    // Stands for a handler that waits for input. It looks every 50 ms at most whether the dialog
    // is still modal, so it ends once the robot has closed it.
    dialog.onMore = [&] {
        while (dialog.IsModal()) wxEventLoopBase::GetActive()->DispatchTimeout(50);
    };
    // The second step cannot run, since the handler of the first has not returned. After 500 ms
    // the robot ends the dialog with wxID_CANCEL itself, not through the cancel item, which would
    // give 2.
    EXPECT_EQ(RunWithRobot(dialog, {{"press", "6"}, {"press", "1"}}, 500), wxID_CANCEL);
    EXPECT_EQ(robot->Error(), "dialog \"Waiting\" was still open after 0.5 s");
    EXPECT_EQ(transcript.DialogsOpened()[0]["closed"], "closed by the robot: dialog \"Waiting\" was still open after 0.5 s");
}

// The system's own dialogs cannot be driven: a batch run cancels them instead of waiting, and
// leaves the script's steps for the application's dialogs.
TEST_F(DialogRobotTest, SystemDialogsAreCancelledAsTheyOpen)
{
    std::vector<DialogStep> steps;
    ASSERT_EQ(ParseDialogSteps({{"press", "1"}}, steps), "");
    robot = std::make_unique<DialogRobot>(std::move(steps), &transcript, 10000);
    robot->Install();
    wxMessageDialog message(nullptr, "Really?", "Question", wxYES_NO);
    // The result is wxID_CANCEL although the box offers just Yes and No, so a caller can tell it
    // from either answer.
    EXPECT_EQ(message.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(robot->SystemDialogsCancelled(), std::vector<std::string>{"Question"});
    // The press is still unused, and it ends the next dialog with result 1.
    EXPECT_EQ(robot->StepsUsed(), 0u);
    ItemDialog dialog("After");
    EXPECT_EQ(dialog.ShowModal(), 1);
    const nlohmann::json& d = transcript.DialogsOpened();
    ASSERT_EQ(d.size(), 2u) << d.dump();
    EXPECT_EQ(d[0]["closed"], "cancelled by the robot: a system dialog cannot be driven");
    EXPECT_EQ(d[1]["title"], "After");
}

// Parsing needs no display, so this test does without the fixture. An empty result means success;
// otherwise the text gives the step's position, its option as typed and the reason.
TEST(DialogSteps, ParseNamesTheStepThatIsWrong)
{
    std::vector<DialogStep> steps;
    EXPECT_EQ(ParseDialogSteps({{"set", "3=on"}, {"press", "x1"}}, steps),
              "dialog step 2 (--press x1): the item must be a dialog item number, not \"x1\"");
    EXPECT_EQ(ParseDialogSteps({{"set", "=on"}}, steps),
              "dialog step 1 (--set =on): the item must be a dialog item number, not \"\"");
    ASSERT_EQ(ParseDialogSteps({{"set", "12=a=b"}, {"press", "-3"}}, steps), "");
    // The same vector went through the two refused calls above, and nothing of them is left in it.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].item, 12);
    // The text is cut at the first `=`, so the value may contain more of them.
    EXPECT_EQ(steps[0].value, "a=b");
    EXPECT_EQ(steps[1].kind, DialogStep::Press);
    // Negative item numbers are accepted.
    EXPECT_EQ(steps[1].item, -3);
}

TEST(GuiInteractionChoice, OnlyAPersonAtADisplayWithoutAnswersGetsWindows)
{
    // Windows need both a display and a terminal, and none of the options that answer a question
    // beforehand: --output, --folder, --answer, --set and --press. Options such as --locale,
    // --pref and --save leave the choice as it is.
    const struct {
        std::vector<const char*> options;
        bool display, terminal, expected;
    } cases[] = {
        {{}, true, true, true},
        {{}, false, true, false},
        {{}, true, false, false},
        {{"--output", "/tmp/x.eps"}, true, true, false},
        {{"--folder", "/tmp"}, true, true, false},
        {{"--answer", "no"}, true, true, false},
        {{"--set", "3=on"}, true, true, false},
        {{"--press", "1"}, true, true, false},
        {{"--locale", "fr_FR", "--pref", "A=1", "--save", "/tmp/o.json"}, true, true, true},
    };
    for (const auto& c : cases) {
        // Each case adds its options to the same run command, so the options, the display and the
        // terminal are all that varies.
        std::vector<const char*> argv = {"zvhost", "run", "doc.json", "eps"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        CommandLine cl;
        ASSERT_EQ(ParseCommandLine((int)argv.size(), argv.data(), cl), "");
        EXPECT_EQ(RunUsesGuiInteraction(cl, c.display, c.terminal), c.expected)
            << (c.options.empty() ? "(no options)" : c.options[0]) << " display " << c.display << " terminal "
            << c.terminal;
    }
}

}  // namespace
