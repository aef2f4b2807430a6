/*
 * Cuts paths and menu labels by plain text search, without touching the disk or keeping any state.
 */
#include "ui/DocumentWindowNames.h"

#include <cctype>

namespace zvhost::window {

std::string Extension(const std::string& path)
{
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot);
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    return ext;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

wxString MenuLabel(const std::string& text)
{
    wxString label = wxString::FromUTF8(text);
    label.Replace("&", "&&");
    return label;
}

std::vector<std::string> SplitLabels(const std::string& labels)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are kept: "A>" gives {"A", ""} and "" gives {""}, so callers can rely on a first
    // part.
    while (true) {
        size_t gt = labels.find('>', start);
        parts.push_back(labels.substr(start, gt == std::string::npos ? std::string::npos : gt - start));
        if (gt == std::string::npos) break;
        start = gt + 1;
    }
    return parts;
}

}  // namespace zvhost::window
