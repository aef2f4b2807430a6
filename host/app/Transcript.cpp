/*
 * Collects events in memory as they are reported and turns them into one JSON object on request.
 * Alerts, written files and progress captions are kept as plain records, while the other events
 * are stored as JSON when they arrive. Dialogs are built up in stages: opening one gives an index,
 * and later calls use it to add steps, items and the closing result.
 */
#include "app/Transcript.h"

#include "app/JsonBytes.h"
#include "base/AtomicFile.h"

namespace zvhost {

const char* AlertKindName(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Error: return "error";
    case AlertKind::Message: return "message";
    case AlertKind::YesNo: return "question";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

void Transcript::AddAlert(AlertKind kind, const std::string& text, const std::string& answer)
{
    fAlerts.push_back({kind, text, answer});
}

void Transcript::AddChooser(const std::string& kind, const std::string& title, const std::string& answer,
                            bool cancelled)
{
    fChoosers.push_back({{"kind", kind}, {"title", title}, {"answer", answer}, {"cancelled", cancelled}});
    // Counted separately so that HasCancelledChooser need not search the JSON records.
    if (cancelled) ++fCancelledChoosers;
}

void Transcript::AddPreference(const std::string& prefix, const std::string& key, const nlohmann::json& value)
{
    fPreferences.push_back({{"prefix", prefix}, {"key", key}, {"value", value}});
}

void Transcript::AddFileWritten(const std::string& path) { fFiles.push_back(path); }

void Transcript::AddPluginProblem(const std::string& plugin, const std::string& problem)
{
    fPlugins.push_back({{"plugin", plugin}, {"problem", problem}});
}

// A later note under the same key replaces the earlier one, unlike the other records, which are
// appended.
void Transcript::AddNote(const std::string& key, const nlohmann::json& value) { fNotes[key] = value; }

size_t Transcript::AddDialogOpened(const std::string& className, const std::string& name, int id,
                                   const std::string& title)
{
    fDialogs.push_back({{"class", className},
                        {"name", name},
                        {"id", id},
                        {"title", title},
                        {"steps", nlohmann::json::array()}});
    // The array only grows, so the index stays valid for the life of the transcript. The first
    // dialog gets 0.
    return fDialogs.size() - 1;
}

void Transcript::AddDialogStep(size_t dialog, int step, const std::string& option, const std::string& outcome, bool ok)
{
    // An unknown dialog number is ignored, here and in the two setters below. Without the test,
    // indexing past the end of a JSON array would add null entries or be undefined.
    if (dialog >= fDialogs.size()) return;
    fDialogs[dialog]["steps"].push_back({{"step", step}, {"option", option}, {"outcome", outcome}, {"ok", ok}});
}

void Transcript::SetDialogItems(size_t dialog, const nlohmann::json& items, const char* key)
{
    if (dialog >= fDialogs.size()) return;
    // Replaces what the dialog already has under `key`, so repeated calls keep just the latest
    // snapshot.
    fDialogs[dialog][key] = items;
}

void Transcript::SetDialogClosed(size_t dialog, const std::string& how, int returnCode)
{
    if (dialog >= fDialogs.size()) return;
    fDialogs[dialog]["closed"] = how;
    fDialogs[dialog]["returnCode"] = returnCode;
}

size_t Transcript::ErrorAlertCount() const
{
    size_t n = 0;
    // The comparison adds 1 for an error and 0 for other kinds.
    for (const AlertRecord& a : fAlerts) n += a.kind == AlertKind::Error;
    return n;
}

bool Transcript::HasErrorAlert() const { return ErrorAlertCount() > 0; }

bool Transcript::HasCaution() const
{
    for (const auto& a : fAlerts)
        if (a.kind != AlertKind::Error) return true;
    return false;
}

nlohmann::json Transcript::ToJson() const
{
    nlohmann::json alerts = nlohmann::json::array();
    for (const auto& a : fAlerts) {
        nlohmann::json j = {{"kind", AlertKindName(a.kind)}, {"text", a.text}};
        // An alert without an answer gets no "answer" member at all.
        if (!a.answer.empty()) j["answer"] = a.answer;
        alerts.push_back(j);
    }
    nlohmann::json out = {{"alerts", alerts},          {"choosers", fChoosers},
                          {"preferences", fPreferences}, {"filesWritten", fFiles},
                          {"pluginProblems", fPlugins}, {"dialogsOpened", fDialogs},
                          {"progress", fProgress}};
    // Notes are merged in last, at the top level, so a note whose key equals one of the names
    // above, such as "alerts", replaces that section.
    for (auto it = fNotes.begin(); it != fNotes.end(); ++it) out[it.key()] = it.value();
    return out;
}

HostError Transcript::WriteTo(const std::string& path) const
{
    // The tree may still hold raw bytes, for example in file paths; they are escaped while the
    // text is made.
    return WriteFileAtomically(path, JsonTextWithBytes(ToJson(), 2));
}

}  // namespace zvhost
