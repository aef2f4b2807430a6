// Writing a whole file so that a reader never sees half of it: write a temporary file in the
// target folder, flush it, then rename it over the target.
#pragma once
#include <string>

namespace zvhost {

// Returns "" on success, otherwise a message naming the file and the reason.
std::string WriteFileAtomically(const std::string& path, const std::string& contents);
// Reads a whole file; returns false (and a message in *error) when it cannot.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error);
// Creates `dir` and its parents; "" or a message.
std::string MakeDirectories(const std::string& dir);

}  // namespace zvhost
