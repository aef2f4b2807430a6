/*
 * Asks lstat, which does not follow a final link; null or empty paths answer false.
 */
#include "core/platform/FileSystem.h"

#include <sys/stat.h>

namespace platform {

bool PathIsTaken(const char* path)
{
    struct stat st;
    return path && *path && ::lstat(path, &st) == 0;
}

}  // namespace platform
