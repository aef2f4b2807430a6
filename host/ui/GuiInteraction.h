// Asking a person through windows: message boxes for alerts and questions, the file and folder
// choosers of the desktop. Used by `zvhost run` when a person sits at a display and gave no
// answers on the command line; while no display is open (the widget library is started by the
// plug-in, and may find none) it answers as the batch interaction does.
#pragma once
#include <string>

#include "app/UserInteraction.h"

namespace zvhost {

class GuiInteraction : public UserInteraction {
public:
    // `fallback` answers whenever no display is open.
    explicit GuiInteraction(BatchInteraction& fallback) : fBatch(fallback) {}

    void Alert(AlertKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool ChooseSaveFile(const std::string& title, const std::string& defaultName, const std::string& location,
                        std::string& path) override;
    bool ChooseFolder(const std::string& title, std::string& path) override;
    void Progress(const std::string& caption, int current, int max) override { fBatch.Progress(caption, current, max); }
    void EndProgress() override { fBatch.EndProgress(); }

private:
    BatchInteraction& fBatch;
};

}  // namespace zvhost
