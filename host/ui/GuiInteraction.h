// Asking a person through windows: message boxes for alerts and questions, the file and folder
// choosers of the desktop. Used by `zvhost run` when a person sits at a display and gave no
// answers on the command line; while no display is open (the widget library is started by the
// plug-in, and may find none) it answers as the batch interaction does.
#pragma once
#include <memory>
#include <string>

#include "app/UserInteraction.h"

class wxProgressDialog;

namespace zvhost {

class GuiInteraction : public UserInteraction {
public:
    // `fallback` answers whenever no display is open.
    explicit GuiInteraction(BatchInteraction& fallback);
    ~GuiInteraction() override;

    void Alert(AlertKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool ChooseSaveFile(const std::string& title, const std::string& defaultName, const std::string& location,
                        std::string& path) override;
    bool ChooseFolder(const std::string& title, std::string& path) override;
    // A progress window with the caption, a bar and Cancel: a command that asks whether it was
    // cancelled (the User suite's Cancel) stops when Cancel was pressed.
    void Progress(const std::string& caption, int current, int max) override;
    void EndProgress() override;
    bool CancelRequested() override;

private:
    BatchInteraction& fBatch;
    std::unique_ptr<wxProgressDialog> fProgress;
    bool fCancelled = false;
};

}  // namespace zvhost
