#include "Transcript.h"

#include "AtomicFile.h"

namespace zvhost {

const char* AlertKindName(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Error: return "error";
    case AlertKind::Message: return "message";
    case AlertKind::YesNo: return "question";
    }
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

void Transcript::AddNote(const std::string& key, const nlohmann::json& value) { fNotes[key] = value; }

bool Transcript::HasErrorAlert() const
{
    for (const auto& a : fAlerts)
        if (a.kind == AlertKind::Error) return true;
    return false;
}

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
        if (!a.answer.empty()) j["answer"] = a.answer;
        alerts.push_back(j);
    }
    nlohmann::json out = {{"alerts", alerts},          {"choosers", fChoosers},
                          {"preferences", fPreferences}, {"filesWritten", fFiles},
                          {"pluginProblems", fPlugins}};
    for (auto it = fNotes.begin(); it != fNotes.end(); ++it) out[it.key()] = it.value();
    return out;
}

std::string Transcript::WriteTo(const std::string& path) const
{
    return WriteFileAtomically(path, ToJson().dump(2) + "\n");
}

}  // namespace zvhost
