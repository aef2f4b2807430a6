// What a run of the host showed and did: alerts, questions and their answers, file and folder
// choices, dialogs opened and the steps applied to them, preference changes, files written,
// plug-ins that failed to start,
// progress captions. The command line writes it as JSON (--transcript) and derives
// its exit status from it; tests assert on it. File names and other texts that are not valid UTF-8
// are written as {"bytes": …} objects (app/JsonBytes.h) that read back to the same bytes.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/HostError.h"

namespace zvhost {

enum class AlertKind { Error, Message, YesNo };
const char* AlertKindName(AlertKind kind);

struct AlertRecord {
    AlertKind kind;
    std::string text;  // UTF-8
    std::string answer;  // "yes"/"no" for questions
};

class Transcript {
public:
    void AddAlert(AlertKind kind, const std::string& text, const std::string& answer = std::string());
    void AddChooser(const std::string& kind, const std::string& title, const std::string& answer, bool cancelled);
    void AddPreference(const std::string& prefix, const std::string& key, const nlohmann::json& value);
    void AddFileWritten(const std::string& path);
    void AddPluginProblem(const std::string& plugin, const std::string& problem);
    void AddNote(const std::string& key, const nlohmann::json& value);
    // A caption of work in progress, as it was shown.
    void AddProgress(const std::string& text) { fProgress.push_back(text); }
    const std::vector<std::string>& Progress() const { return fProgress; }
    // Dialogs opened (modal dialogs the dialog robot saw) and the steps applied to each.
    // AddDialogOpened returns the dialog's number for the other two.
    size_t AddDialogOpened(const std::string& className, const std::string& name, int id, const std::string& title);
    void AddDialogStep(size_t dialog, int step, const std::string& option, const std::string& outcome, bool ok);
    void SetDialogClosed(size_t dialog, const std::string& how, int returnCode);
    // What the dialog showed when it opened: one object per item (id, kind, text, value, enabled).
    // The dialog's items under `key`: "items" as it opened, "itemsAtPress" as they stood at the
    // last press.
    void SetDialogItems(size_t dialog, const nlohmann::json& items, const char* key = "items");
    const nlohmann::json& DialogsOpened() const { return fDialogs; }

    const std::vector<AlertRecord>& Alerts() const { return fAlerts; }
    bool HasErrorAlert() const;
    size_t ErrorAlertCount() const;
    bool HasCaution() const;      // a message alert or a question
    bool HasCancelledChooser() const { return fCancelledChoosers > 0; }
    const std::vector<std::string>& FilesWritten() const { return fFiles; }

    nlohmann::json ToJson() const;
    // Writes the JSON to `path` (through a temporary file), byte strings encoded.
    HostError WriteTo(const std::string& path) const;

private:
    std::vector<AlertRecord> fAlerts;
    nlohmann::json fChoosers = nlohmann::json::array();
    nlohmann::json fPreferences = nlohmann::json::array();
    nlohmann::json fPlugins = nlohmann::json::array();
    nlohmann::json fNotes = nlohmann::json::object();
    nlohmann::json fDialogs = nlohmann::json::array();
    std::vector<std::string> fFiles;
    std::vector<std::string> fProgress;
    int fCancelledChoosers = 0;
};

}  // namespace zvhost
