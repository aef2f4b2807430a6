#include "base/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvhost {

std::string WriteFileAtomically(const std::string& path, const std::string& contents)
{
    std::string dir = ".";
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = dir + "/." + base + ".XXXXXX";
    std::string tmp = tmpl;
    int fd = mkstemp(&tmp[0]);
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string msg = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return msg;
        }
        p += n;
        left -= (size_t)n;
    }
    fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string msg = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return msg;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string msg = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return msg;
    }
    return std::string();
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    contents.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) contents.append(buf, n);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        if (error) *error = "cannot read " + path + ": read error";
        return false;
    }
    return true;
}

std::string MakeDirectories(const std::string& dir)
{
    if (dir.empty()) return std::string();
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return "cannot create folder " + partial + ": " + std::strerror(errno);
    }
    return std::string();
}

}  // namespace zvhost
