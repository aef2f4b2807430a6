// Writing a whole file so that a reader never sees half of it: write a temporary file in the
// target folder, flush it, then rename it over the target.
#pragma once
#include <string>

#include "base/HostError.h"

namespace zvhost {

// Fails with a message naming the file and the reason.
HostError WriteFileAtomically(const std::string& path, const std::string& contents);
// Reads a whole file; false (and why in *error, when given) when it cannot.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& contents, HostError* error);
// Creates `dir` and its parents.
HostError MakeDirectories(const std::string& dir);

}  // namespace zvhost
