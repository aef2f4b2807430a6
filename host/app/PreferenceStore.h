// The host's preference store: typed values under (prefix, key), kept in a JSON file
// ({"prefix": {"key": value}}) and written through on every change, so nothing set by a confirmed
// dialog is lost if the host stops later.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ASTypes.h"
#include "base/HostError.h"

namespace zvhost {

class PreferenceStore {
public:
    // An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string path = std::string());

    // Reads the file; a missing file is an empty store. A failure's message names the file.
    HostError Load();
    const std::string& Path() const { return fPath; }

    ASErr GetBoolean(const std::string& prefix, const std::string& key, bool& value) const;
    ASErr GetInteger(const std::string& prefix, const std::string& key, ai::int32& value) const;
    ASErr GetReal(const std::string& prefix, const std::string& key, double& value) const;
    ASErr GetString(const std::string& prefix, const std::string& key, std::string& value) const;
    ASErr Put(const std::string& prefix, const std::string& key, const nlohmann::json& value);
    ASErr Remove(const std::string& prefix, const std::string& key);

    // Called after every change (the host records it in the transcript).
    std::function<void(const std::string&, const std::string&, const nlohmann::json&)> onChange;
    // Why the file could not be written by the last change (empty when it was).
    const HostError& WriteError() const { return fWriteError; }

    const nlohmann::json& Data() const { return fData; }

    // "true"/"false" → boolean, an integer → integer, a number → real, anything else → string.
    static nlohmann::json ParseCommandLineValue(const std::string& text);
    // $XDG_CONFIG_HOME/zvhost/preferences.json, or ~/.config/zvhost/preferences.json.
    static std::string DefaultPath();

private:
    ASErr Persist(const std::string& prefix, const std::string& key, const nlohmann::json& value);
    const nlohmann::json* Find(const std::string& prefix, const std::string& key) const;
    std::string fPath;
    nlohmann::json fData = nlohmann::json::object();
    HostError fWriteError;
};

}  // namespace zvhost
