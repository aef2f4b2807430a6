// Questions about the file system that the host's file suites do not answer.
#pragma once

namespace platform {

// Whether something (a file, a folder, a link, even a dangling one) has the name `path`.
bool PathIsTaken(const char* path);

}  // namespace platform
