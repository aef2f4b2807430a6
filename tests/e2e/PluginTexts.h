// What the plug-in says and names, as the end-to-end tests check it: its English texts, the items
// of a dialog transcript, and the time stamps in its file names.
#pragma once
#include <ctime>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace zvtest {

// Line breaks as "\n", whichever convention the text came with.
inline std::string UnixLines(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The English text of a message tag as the plug-in's language file has it ("\n" escapes a line
// break).
inline std::string EnglishText(const std::string& key)
{
    std::istringstream in(ReadFile(std::string(ZV_PLUGINS_DIR) + "/Language/English.tfd"));
    const std::string prefix = "<" + key + ">=";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::string text = UnixLines(line.substr(prefix.size()));
        while (!text.empty() && text.back() == '\n') text.pop_back();
        for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
        return text;
    }
    return "(no " + key + " in English.tfd)";
}

// The entry of a dialog item in a transcript's list of items, or null.
inline const nlohmann::json* ItemOf(const nlohmann::json& items, int id)
{
    for (const nlohmann::json& item : items)
        if (item["item"] == id) return &item;
    return nullptr;
}

// The local times of day ("HHMMSS") from `from` to `to`, seconds included.
inline std::set<std::string> StampsBetween(time_t from, time_t to)
{
    std::set<std::string> stamps;
    for (time_t t = from; t <= to; ++t) {
        struct tm local {};
        localtime_r(&t, &local);
        char text[8];
        std::snprintf(text, sizeof text, "%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
        stamps.insert(text);
    }
    return stamps;
}

}  // namespace zvtest
