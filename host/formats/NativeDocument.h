// Reading the host's own JSON documents ("format": "zvdoc").
#pragma once
#include <memory>
#include <string>

#include "model/Document.h"

namespace zvhost {

// Reads `path`; on failure returns null and a message naming the file, the field and what was
// expected.
std::unique_ptr<Document> ReadNativeDocument(const std::string& path, std::string& error);

// Ruler unit names of the format ("pt", "mm", ...) and their codes.
bool RulerUnitsFromName(const std::string& name, ai::int16& units);

}  // namespace zvhost
