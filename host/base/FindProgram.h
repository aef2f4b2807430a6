// Finding a program the host or its tools start (Ghostscript) the way a shell would, without one.
#pragma once
#include <string>

namespace zvhost {

// The full path of an executable called `name` in a folder of $PATH (an empty entry is the current
// folder; /usr/local/bin:/usr/bin:/bin when PATH is not set), or "".
std::string FindProgram(const char* name);

}  // namespace zvhost
