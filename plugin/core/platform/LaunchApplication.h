// Starting another program without waiting for it.
#pragma once
#include <string>

#include "ASTypes.h"

// Starts the program at `path` with `arguments` as its one argument (none when empty), hidden
// from the user when `hidden` is true (the program is told through ZV_LAUNCH_HIDDEN=1 in its
// environment). The child is reaped in the background. Answers 0, kErrFileNotFound when there
// is no executable file at `path`, or kErrUnknown when the system refuses to start it.
ASErr LaunchApplication(const std::string& path, const std::string& arguments, bool hidden);
