// ai::FilePath: a file-system path held as UTF-8.
#pragma once
#include <string>
#include "AIUnicodeString.h"

namespace ai {

class FilePath {
public:
    FilePath() = default;
    explicit FilePath(const UnicodeString& path) : fPath(path.as_UTF8()) {}
    explicit FilePath(const std::string& utf8) : fPath(utf8) {}

    UnicodeString GetFullPath() const { return UnicodeString::FromUTF8(fPath); }
    std::string GetFullPathUTF8() const { return fPath; }
    UnicodeString GetFileName() const;       // last component
    UnicodeString GetFileNameNoExt() const;  // last component without its extension
    UnicodeString GetFileExtension() const;  // without the dot
    FilePath GetParent() const;
    void AddComponent(const UnicodeString& name);
    bool Exists() const;
    bool IsEmpty() const { return fPath.empty(); }

private:
    std::string fPath;
};

}  // namespace ai
