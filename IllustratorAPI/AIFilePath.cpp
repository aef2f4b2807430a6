/*
 * Splits, extends and probes a path held as one UTF-8 string; the name queries share a helper that
 * ignores trailing slashes, and only the existence check touches the disk.
 */
#include "AIFilePath.h"

#include <sys/stat.h>

namespace ai {

namespace {
std::string LastComponent(const std::string& p)
{
    std::string s = p;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    size_t slash = s.rfind('/');
    // "/a/b/" gives "b"; the root "/" gives an empty name.
    return slash == std::string::npos ? s : s.substr(slash + 1);
}
}  // namespace

UnicodeString FilePath::GetFileName() const { return UnicodeString::FromUTF8(LastComponent(fPath)); }

UnicodeString FilePath::GetFileNameNoExt() const
{
    std::string name = LastComponent(fPath);
    size_t dot = name.rfind('.');
    // A leading dot is part of the name: ".rc" stays whole, while "a.tar.gz" becomes "a.tar".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return UnicodeString::FromUTF8(name);
}

UnicodeString FilePath::GetFileExtension() const
{
    std::string name = LastComponent(fPath);
    size_t dot = name.rfind('.');
    return UnicodeString::FromUTF8(dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1));
}

FilePath FilePath::GetParent() const
{
    std::string s = fPath;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    size_t slash = s.rfind('/');
    // A bare name has "." as its parent; "/a" has "/".
    if (slash == std::string::npos) return FilePath(std::string("."));
    return FilePath(slash == 0 ? std::string("/") : s.substr(0, slash));
}

void FilePath::AddComponent(const UnicodeString& name)
{
    // No slash goes after an empty path, as it would turn a relative name into an absolute one.
    if (!fPath.empty() && fPath.back() != '/') fPath += '/';
    fPath += name.as_UTF8();
}

bool FilePath::Exists() const
{
    struct stat st;
    return !fPath.empty() && ::stat(fPath.c_str(), &st) == 0;
}

}  // namespace ai
