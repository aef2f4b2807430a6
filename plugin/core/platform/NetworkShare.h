// SMB shares of a print server: which are mounted now, and mounting one, through GIO (kernel
// mounts and GVfs) instead of a shell running df and mount. A share is named the way df prints
// an SMB mount, "//user@server/share", so the rest of the plug-in can derive a sibling share of
// the same server from a mounted one.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct MountedShare {
    std::string source;      // "//user@server/share" (the form df prints for an SMB mount;
                             // server may carry ":port" when it is not the default port; user
                             // part empty as "//server/share" when the mount has no user)
    std::string mountPoint;  // the local folder where the share's files are, no trailing "/"
};

// The SMB shares mounted now: kernel mounts of type cifs/smb3 (device "//server/share", user
// from the "username=" / "user=" mount option) and GVfs smb mounts (root URI
// smb://user@server[:port]/share/, mount point from the root's local FUSE path; a GVfs mount
// without a local path is left out).
std::vector<MountedShare> ListMountedShares();

// Mounts the share `source` ("//user@server/share", as above) through GIO's mount operation,
// answering the user name from `source` and a guest login when the server allows one; it never
// asks a person nor stores a password. Waits at most `timeoutSeconds`, iterating a private main
// context (the caller's main loop does not run meanwhile). True with the local mount point when
// the share is mounted (already or now); false with a message naming the share and GIO's reason.
bool MountShare(const std::string& source, int timeoutSeconds, std::string* mountPoint, std::string* error);

// The parts of a source. `port` is 0 for the default port (445).
struct ShareSource {
    std::string user;
    std::string server;
    int port = 0;
    std::string share;
};

// Splits "//[user@]server[:port]/share" (a trailing "/" allowed); false when it is not of that
// form (no server or share, a port that is not a number from 1 to 65535, a path below the share).
bool ParseShareSource(const std::string& source, ShareSource* parts);
// The source of `parts` ("//user@server:port/share"; user and port only when there are ones).
std::string FormatShareSource(const ShareSource& parts);

// The source of a GVfs root URI "smb://[domain;user@]server[:port]/share/" (escapes decoded);
// false for another scheme or a URI without a share.
bool ShareSourceFromSmbUri(const std::string& uri, std::string* source);
// The source of a kernel SMB mount: `device` "//server/share[/path]", the user from the
// "username=" or "user=" option and the port from "port=" in the comma-separated `options`.
// False for a file system type other than cifs/smb3 or a device not of that form.
bool ShareSourceFromKernelMount(const std::string& fsType, const std::string& device, const std::string& options,
                                std::string* source);

}  // namespace platform
