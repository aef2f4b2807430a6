/*
 * Walks the folders of PATH from left to right and returns the first candidate that access reports
 * as executable.
 */
#include "base/FindProgram.h"

#include <cstdlib>
#include <unistd.h>

namespace zvhost {

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The bound is <= so that a trailing colon still yields its empty last entry: "/bin:" tries
    // /bin, then ".".
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return std::string();
}

}  // namespace zvhost
