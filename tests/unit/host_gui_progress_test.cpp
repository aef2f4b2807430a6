// The progress window a person sees during a long command: a bar fed by the command's steps,
// and Cancel, which the command learns of when it asks (the User suite's Cancel).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/progdlg.h>

#include "app/UserInteraction.h"
#include "ui/GuiInteraction.h"

using namespace zvhost;

namespace {

class GuiProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxApp::SetInstance(new wxApp);
        int argc = 0;
        wxChar** argv = nullptr;
        wxLogNull quiet;
        if (!wxEntryStart(argc, argv)) GTEST_SKIP() << "no X display";
        started = true;
        batch.quiet = true;
    }
    void TearDown() override
    {
        if (started) wxEntryCleanup();
    }

    // The progress window on the screen, or null.
    static wxGenericProgressDialog* ProgressWindow()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(w); dialog && dialog->IsShown()) return dialog;
        return nullptr;
    }

    bool started = false;
    BatchInteraction batch;
};

}  // namespace

TEST_F(GuiProgress, CancelIsSeenByTheCommandAndForgottenWithTheWindow)
{
    GuiInteraction gui(batch);
    gui.Progress("Processing (1 / 3)", 1, 3);
    wxGenericProgressDialog* window = ProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetValue(), 1);
    gui.Progress("Processing (2 / 3)", 2, 3);
    EXPECT_EQ(ProgressWindow(), window);  // the same window, moved on
    EXPECT_EQ(window->GetValue(), 2);
    EXPECT_FALSE(gui.CancelRequested());

    // Cancel pressed as a click would: the command asks and learns of it.
    wxWindow* cancel = window->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(gui.CancelRequested());

    // The command ended its progress: the window goes, and the next command starts uncancelled.
    gui.EndProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    gui.Progress("Processing (1 / 2)", 1, 2);
    EXPECT_NE(ProgressWindow(), nullptr);
    EXPECT_FALSE(gui.CancelRequested());
    // The last step does not wait for a person to close the window.
    gui.Progress("Processing (2 / 2)", 2, 2);
    EXPECT_FALSE(gui.CancelRequested());
    gui.EndProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
}
