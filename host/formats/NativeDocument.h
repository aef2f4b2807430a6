// The host's own JSON documents ("format": "zvdoc", version 1): reading them into the document
// model and writing the model back. The fields and their defaults are listed at the top of
// NativeDocumentReader.cpp. Writing puts only fields that differ from their defaults, in a fixed
// order, so a document read and written again gives the same bytes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Reads `path`; on failure returns null and a message naming the file, the line, the field (its
// JSON path, e.g. layers[0].art[3].style.fill.cmyk) and what was expected.
[[nodiscard]] std::unique_ptr<Document> ReadNativeDocument(const std::string& path, HostError& error);
// The same from text in memory; `path` names the document (messages, Document::path, the default
// file name).
[[nodiscard]] std::unique_ptr<Document> ReadNativeDocumentText(const std::string& text, const std::string& path,
                                                               HostError& error);

// Writes `doc` to `path` through a temporary file renamed over it.
HostError WriteNativeDocument(const Document& doc, const std::string& path);
// The text WriteNativeDocument writes. Fails with a message naming what cannot be written.
HostError NativeDocumentText(const Document& doc, std::string& text);

// Ruler unit names of the format ("pt", "mm", ...) and their codes.
bool RulerUnitsFromName(const std::string& name, ai::int16& units);
const char* RulerUnitsName(ai::int16 units);  // null for a code without a name

// Blending mode names of the format, in the order of their mode numbers (0 "normal" ...
// 15 "luminosity").
const std::vector<std::string>& BlendModeNames();

}  // namespace zvhost
