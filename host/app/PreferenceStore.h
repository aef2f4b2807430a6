// The host's preference store: typed values under (prefix, key), kept in a JSON file
// ({"prefix": {"key": value}}) and written through on every change, so nothing set by a confirmed
// dialog is lost if the host stops later. Setting a value a key already holds does not rewrite the
// file.
//
// String values are bytes: one that is not valid UTF-8 is kept in the file as {"bytes": "…"} with
// \xHH escapes (app/JsonBytes.h) and reads back as the same bytes. Prefixes and keys are UTF-8.
// Only a regular file is read, and values nested deeper than kMaxJsonDepth are refused, as the
// native document reader refuses them.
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
    // Something other than a regular file at the path is a failure (it is not opened for a wait).
    HostError Load();
    // Reads the store from the text of a preference file, as Load does after reading the file;
    // messages name Path(). On failure the store is empty.
    HostError LoadText(const std::string& text);
    const std::string& Path() const { return fPath; }

    ASErr GetBoolean(const std::string& prefix, const std::string& key, bool& value) const;
    ASErr GetInteger(const std::string& prefix, const std::string& key, ai::int32& value) const;
    ASErr GetReal(const std::string& prefix, const std::string& key, double& value) const;
    ASErr GetString(const std::string& prefix, const std::string& key, std::string& value) const;
    // A prefix or key that is not valid UTF-8 is a bad parameter.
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
    bool fFileCurrent = true;  // the file holds fData (false after a failed write)
};

}  // namespace zvhost
