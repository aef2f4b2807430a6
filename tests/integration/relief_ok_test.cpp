// The 2.5D output collects the selection again when its dialog's OK is clicked: a selection that is
// gone by then is refused with the same message as at the start, and nothing is written.
#include <functional>

#include "app/Transcript.h"
#include "formats/NativeDocument.h"
#include "ui/DialogRobot.h"
#include "HostFixture.h"

namespace {

ArtObject* Named(zvhost::Document& doc, const std::string& name)
{
    for (zvhost::Layer* layer : doc.Layers()) {
        std::vector<ArtObject*> stack{layer->group};
        while (!stack.empty()) {
            ArtObject* art = stack.back();
            stack.pop_back();
            if (art->name == name) return art;
            for (ArtObject* child = art->firstChild; child; child = child->next) stack.push_back(child);
        }
    }
    return nullptr;
}

TEST_F(PluginInHost, ReliefRefusesASelectionGoneByOK)
{
    ASSERT_EQ(StartHost(), kNoErr);
    zvhost::HostError error;
    std::unique_ptr<zvhost::Document> doc =
        zvhost::ReadNativeDocument(std::string(ZV_SOURCE_DIR) + "/samples/sign.json", error);
    ASSERT_TRUE(doc) << error.message;
    zvhost::Document* open = doc.get();
    ArtObject* arrow = Named(*open, "arrow");
    ASSERT_TRUE(arrow);
    open->SetAttributes(arrow, kArtSelected, kArtSelected);
    fHost->SetCurrentDocument(std::move(doc));

    // While the dialog is open the arrow is deselected (as another window of the application
    // could); then OK.
    std::vector<zvhost::DialogStep> steps;
    ASSERT_EQ(zvhost::ParseDialogSteps({{"press", "1"}}, steps), "");
    steps.insert(steps.begin(),
                 zvhost::CallStep([&] { open->SetAttributes(arrow, kArtSelected, 0); }, "deselect the arrow"));
    zvhost::DialogRobot robot(std::move(steps), &fHost->GetTranscript(), 10000);
    robot.Install();
    EXPECT_EQ(RunMenu("Zelvane 2.5D ZV Output"), kNoErr);
    robot.Uninstall();
    EXPECT_EQ(robot.Error(), "");
    EXPECT_EQ(robot.DialogsSeen(), 1);
    EXPECT_EQ(robot.StepsUsed(), 2u);

    const auto& alerts = fHost->GetTranscript().Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(fHost->GetTranscript().HasCaution());
    EXPECT_FALSE(fHost->GetTranscript().HasErrorAlert());
    EXPECT_EQ(alerts[0].text, "No artwork to process is selected.\nSelect the artwork and try again.");
    // No save dialog was asked for, and the document has its two layers only.
    EXPECT_EQ(fUI.unexpected, 0);
    EXPECT_EQ(open->Layers().size(), 2u);
}

}  // namespace
