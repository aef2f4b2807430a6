// Files for tests that write files: a fresh folder, a file's bytes, and the names in a folder
// (what a writer left behind).
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A new empty folder /tmp/<tag>-XXXXXX.
inline std::string MakeTestFolder(const std::string& tag)
{
    std::string dir = "/tmp/" + tag + "-XXXXXX";
    if (!mkdtemp(&dir[0])) std::abort();
    return dir;
}

inline std::string FileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in `dir`, sorted; "." and ".." left out, other names starting with a dot listed.
inline std::vector<std::string> FolderNames(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}
