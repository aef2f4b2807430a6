// Everything the host asks of or shows to a person goes through one interface, with one
// implementation per way of running: batch (command line answers, alerts on stderr), scripted
// (tests queue the answers), and later a GUI one with real message and file dialogs.
#pragma once
#include <deque>
#include <optional>
#include <string>

#include "app/Transcript.h"

namespace zvhost {

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    virtual void Alert(AlertKind kind, const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
    // Returns false when the choice was cancelled.
    // `location`: where the chooser starts (a folder or a previous file; may be empty).
    virtual bool ChooseSaveFile(const std::string& title, const std::string& defaultName, const std::string& location,
                                std::string& path) = 0;
    virtual bool ChooseFolder(const std::string& title, std::string& path) = 0;
    // A new caption of the work in progress.
    virtual void ProgressText(const std::string& /*caption*/) {}
    virtual void Progress(const std::string& /*caption*/, int /*current*/, int /*max*/) {}
    virtual void EndProgress() {}
    virtual bool CancelRequested() { return false; }
};

// Command-line answers. Alerts go to stderr; a question without --answer is answered "no", a
// save dialog without --output and a folder chooser without --folder are cancelled, each with a
// note on stderr saying which option would have answered it.
class BatchInteraction : public UserInteraction {
public:
    std::optional<bool> answer;           // --answer yes|no
    std::optional<std::string> output;    // --output PATH
    std::optional<std::string> folder;    // --folder DIR
    bool quiet = false;                   // no stderr output (tests)

    void Alert(AlertKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool ChooseSaveFile(const std::string& title, const std::string& defaultName, const std::string& location,
                        std::string& path) override;
    bool ChooseFolder(const std::string& title, std::string& path) override;
    // Each new caption is a line of its own: "zvhost: " and the caption.
    void ProgressText(const std::string& caption) override;
    void Progress(const std::string& caption, int current, int max) override;
    void EndProgress() override;

private:
    bool fProgressShown = false;
};

// Answers queued by a test; an unexpected question is answered "no" and counted.
class ScriptedInteraction : public UserInteraction {
public:
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> fileAnswers;    // nullopt = cancel
    std::deque<std::optional<std::string>> folderAnswers;  // nullopt = cancel
    int unexpected = 0;

    void Alert(AlertKind, const std::string&) override {}
    bool AskYesNo(const std::string& text) override;
    bool ChooseSaveFile(const std::string& title, const std::string& defaultName, const std::string& location,
                        std::string& path) override;
    bool ChooseFolder(const std::string& title, std::string& path) override;
};

}  // namespace zvhost
