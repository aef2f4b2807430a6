// The RIP keeps its preview pictures in a common share of the print server ("HestralCmn"), beside
// the share that holds the hot folder. The hot folder's share is found among the SMB shares
// mounted now by its mount point; the common share of the same server is mounted as the same user
// when it is not mounted yet. Nothing here is shown to the user: without a share the preview
// folder is empty and the output goes on.
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/platform/NetworkShare.h"
#include "tools/watermark/Watermark.h"

namespace watermark {

namespace {

constexpr const char kRipShare[] = "HestralCmn";
constexpr const char kPreviewSubfolder[] = "/ZV7/MultiPrint";
// A server that does not answer must not hold the output up for long.
constexpr int kMountTimeoutSeconds = 15;

// The path without trailing "/" (the root stays "/").
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Two sources name the same share: the same port, and user, server and share in any case (SMB
// names none of them by case).
bool SameShare(const std::string& a, const std::string& b)
{
    platform::ShareSource pa, pb;
    if (!platform::ParseShareSource(a, &pa) || !platform::ParseShareSource(b, &pb)) return false;
    return pa.port == pb.port && SameIgnoringCase(pa.user, pb.user) && SameIgnoringCase(pa.server, pb.server) &&
           SameIgnoringCase(pa.share, pb.share);
}

}  // namespace

bool IsStringContain(const std::string& text, const std::string& pattern)
{
    if (text.empty() || pattern.empty()) return false;
    const std::string path = WithoutTrailingSlashes(text), folder = WithoutTrailingSlashes(pattern);
    if (folder == "/") return path[0] == '/';
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

bool GetMountedUserName(const std::vector<platform::MountedShare>& shares, const std::string& path,
                        std::string* source)
{
    source->clear();
    size_t nearest = 0;
    bool found = false;
    for (const platform::MountedShare& share : shares) {
        if (!IsStringContain(path, share.mountPoint)) continue;
        // A share mounted inside another one's folder holds what lies below its own mount point.
        const size_t depth = WithoutTrailingSlashes(share.mountPoint).size();
        if (found && depth <= nearest) continue;
        *source = share.source;
        nearest = depth;
        found = true;
    }
    return found;
}

bool GetMountedMountPoint(const std::vector<platform::MountedShare>& shares, const std::string& source,
                          std::string* mountPoint)
{
    mountPoint->clear();
    for (const platform::MountedShare& share : shares)
        if (!share.mountPoint.empty() && SameShare(share.source, source)) {
            *mountPoint = share.mountPoint;
            return true;
        }
    return false;
}

bool GetRipShareSource(const std::string& source, std::string* ripShare)
{
    platform::ShareSource parts;
    if (!platform::ParseShareSource(source, &parts)) return false;
    parts.share = kRipShare;
    *ripShare = platform::FormatShareSource(parts);
    return true;
}

void GetPreviewFolderPath()
{
    g->WatermarkPreviewFolderPath[0] = '\0';
    const std::vector<platform::MountedShare> shares = platform::ListMountedShares();
    std::string source, ripShare, mountPoint;
    if (!GetMountedUserName(shares, g->WatermarkHotFolderPath, &source)) return;  // a local hot folder
    if (!GetRipShareSource(source, &ripShare)) return;
    if (!GetMountedMountPoint(shares, ripShare, &mountPoint)) {
        std::string error;  // the plug-in keeps no log; the output goes on without the folder
        if (!platform::MountShare(ripShare, kMountTimeoutSeconds, &mountPoint, &error) || mountPoint.empty()) return;
    }
    const std::string folder = WithoutTrailingSlashes(mountPoint) + kPreviewSubfolder;
    // A folder the field cannot hold whole is no folder at all.
    if (folder.size() >= sizeof g->WatermarkPreviewFolderPath) return;
    std::snprintf(g->WatermarkPreviewFolderPath, sizeof g->WatermarkPreviewFolderPath, "%s", folder.c_str());
}

}  // namespace watermark
