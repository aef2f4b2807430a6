#include "base/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvhost {

namespace {

HostError CannotWrite(const std::string& path)
{
    return HostError{ErrorKind::Io, "cannot write " + path + ": " + std::strerror(errno)};
}

}  // namespace

HostError WriteFileAtomically(const std::string& path, const std::string& contents)
{
    std::string dir = ".";
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = dir + "/." + base + ".XXXXXX";
    std::string tmp = tmpl;
    int fd = mkstemp(&tmp[0]);
    if (fd < 0) return CannotWrite(path);
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            HostError error = CannotWrite(path);
            ::close(fd);
            ::unlink(tmp.c_str());
            return error;
        }
        p += n;
        left -= (size_t)n;
    }
    fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        HostError error = CannotWrite(path);
        ::unlink(tmp.c_str());
        return error;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        HostError error = CannotWrite(path);
        ::unlink(tmp.c_str());
        return error;
    }
    return {};
}

bool ReadWholeFile(const std::string& path, std::string& contents, HostError* error)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        const int why = errno;
        if (error)
            *error = HostError{why == ENOENT ? ErrorKind::NotFound : ErrorKind::Io,
                               "cannot read " + path + ": " + std::strerror(why)};
        return false;
    }
    contents.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) contents.append(buf, n);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        if (error) *error = HostError{ErrorKind::Io, "cannot read " + path + ": read error"};
        return false;
    }
    return true;
}

HostError MakeDirectories(const std::string& dir)
{
    if (dir.empty()) return {};
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return HostError{ErrorKind::Io, "cannot create folder " + partial + ": " + std::strerror(errno)};
    }
    return {};
}

}  // namespace zvhost
