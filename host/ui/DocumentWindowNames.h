// What the document window's files share: its menu identifiers and the small text helpers for
// file names and menu labels.
#pragma once
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

namespace zvhost::window {

enum MenuId {
    kExportEps = wxID_HIGHEST + 1,
    kExportPdf,
    kExportPng,
    kDeselect,
    kComposite,
    kFirstPlate,  // one a plate
    kLastPlate = kFirstPlate + 200,
    kFirstPluginItem = wxID_HIGHEST + 1000,
};

// A path's extension with its dot, in lower case ("" when it has none).
std::string Extension(const std::string& path);
// A path's last name.
std::string BaseName(const std::string& path);
// A label as wx shows it: '&' marks a mnemonic, so a literal one is doubled.
wxString MenuLabel(const std::string& text);
// "Edit>Select All" → {"Edit", "Select All"}.
std::vector<std::string> SplitLabels(const std::string& labels);

}  // namespace zvhost::window
