// The names in a folder, sorted ("." and ".." left out): what a test sees a writer left behind.
#pragma once
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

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
