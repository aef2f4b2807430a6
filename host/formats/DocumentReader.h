// Opening a document whatever its format: the host's own JSON documents, SVG drawings and PDF
// files, told apart by their first bytes (not by the file's name).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Reads `path` into a new document. On failure returns null and an `error` naming the file and
// what is wrong. `warnings` receives what an import left out or changed, by element.
[[nodiscard]] std::unique_ptr<Document> ReadDocument(const std::string& path, HostError& error,
                                                     std::vector<std::string>& warnings);

}  // namespace zvhost
