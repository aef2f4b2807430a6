// Share names in the df form, as the plug-in reads them from a mounted share and writes them to
// mount a sibling share of the same server: parsing, and the sources of GVfs URIs and kernel mounts.
#include <gtest/gtest.h>

#include "core/platform/NetworkShare.h"

namespace {

using platform::ShareSource;

// Accepted sources fill four parts that are compared one by one and then formatted again, while
// refused ones must leave the output alone.
TEST(ShareSource, ParsesUserServerPortAndShare)
{
    const struct {
        const char* source;
        bool ok;
        const char* user;
        const char* server;
        // 0 means the default port: a source with no port and one with ":445" both expect 0. An
        // explicit ":0" is refused, as is 65536, one past the highest port number.
        int port;
        const char* share;
        const char* formatted;  // FormatShareSource of the parts
    } cases[] = {
        {"//print@rip01/hot", true, "print", "rip01", 0, "hot", "//print@rip01/hot"},
        {"//rip01/HestralCmn", true, "", "rip01", 0, "HestralCmn", "//rip01/HestralCmn"},
        {"//print@10.0.0.7:4455/hot/", true, "print", "10.0.0.7", 4455, "hot", "//print@10.0.0.7:4455/hot"},
        {"//print@rip01:445/hot", true, "print", "rip01", 0, "hot", "//print@rip01/hot"},  // default port dropped
        {"//a@b.example@rip01/hot", true, "a@b.example", "rip01", 0, "hot", "//a@b.example@rip01/hot"},
        {"//OFFICE;print@rip01/hot", true, "OFFICE;print", "rip01", 0, "hot", "//OFFICE;print@rip01/hot"},
        {"//print@rip01/My Jobs", true, "print", "rip01", 0, "My Jobs", "//print@rip01/My Jobs"},
        {"/print@rip01/hot", false, "", "", 0, "", ""},
        {"smb://rip01/hot", false, "", "", 0, "", ""},
        {"//rip01", false, "", "", 0, "", ""},
        {"//rip01/", false, "", "", 0, "", ""},
        {"///hot", false, "", "", 0, "", ""},
        {"//@rip01/hot", false, "", "", 0, "", ""},
        {"//print@/hot", false, "", "", 0, "", ""},
        {"//rip01/hot/ZV7", false, "", "", 0, "", ""},
        {"//rip01:/hot", false, "", "", 0, "", ""},
        {"//rip01:0/hot", false, "", "", 0, "", ""},
        {"//rip01:65536/hot", false, "", "", 0, "", ""},
        {"//rip01:44x/hot", false, "", "", 0, "", ""},
        {"", false, "", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        ShareSource parts;
        // The marker must go in before parsing. A refused row shows that it survived, and a row
        // with no user shows that success overwrites it with an empty string.
        parts.user = "untouched";
        // A wrong verdict ends the whole test here, because the checks below depend on which
        // branch the row belongs in.
        ASSERT_EQ(platform::ParseShareSource(c.source, &parts), c.ok) << c.source;
        if (!c.ok) {
            EXPECT_EQ(parts.user, "untouched") << c.source;
            continue;
        }
        EXPECT_EQ(parts.user, c.user) << c.source;
        EXPECT_EQ(parts.server, c.server) << c.source;
        EXPECT_EQ(parts.port, c.port) << c.source;
        EXPECT_EQ(parts.share, c.share) << c.source;
        EXPECT_EQ(platform::FormatShareSource(parts), c.formatted) << c.source;
    }
}

TEST(ShareSource, FromGvfsRootUri)
{
    // The rows expect the scheme to match in either case, "%20" to become a space, and the slash
    // after the share to be optional. A server without a share gives no source.
    const struct {
        const char* uri;
        const char* source;  // nullptr: not an SMB share
    } cases[] = {
        {"smb://print@rip01/hot/", "//print@rip01/hot"},
        {"smb://rip01/hot/", "//rip01/hot"},
        {"smb://print@127.0.0.1:4455/HestralCmn/", "//print@127.0.0.1:4455/HestralCmn"},
        {"smb://print@rip01:445/hot/", "//print@rip01/hot"},
        {"smb://OFFICE;print@rip01/hot", "//OFFICE;print@rip01/hot"},
        {"smb://print@rip01/My%20Jobs/", "//print@rip01/My Jobs"},
        {"SMB://rip01/hot/", "//rip01/hot"},
        {"smb://rip01/", nullptr},
        {"sftp://print@rip01/hot/", nullptr},
        {"file:///run/user/0/gvfs/", nullptr},
        {"not a uri", nullptr},
    };
    for (const auto& c : cases) {
        std::string source = "untouched";
        EXPECT_EQ(platform::ShareSourceFromSmbUri(c.uri, &source), c.source != nullptr) << c.uri;
        // On refusal the function must return false and also leave the caller's string as it was,
        // so the marker is the expected value for the nullptr rows.
        EXPECT_EQ(source, c.source ? c.source : "untouched") << c.uri;
    }
}

TEST(ShareSource, FromKernelMount)
{
    const struct {
        const char* fsType;
        const char* device;
        const char* options;
        const char* source;  // nullptr: not an SMB mount
    } cases[] = {
        {"cifs", "//rip01/hot", "rw,relatime,vers=3.1.1,cache=strict,username=print,uid=0,addr=10.0.0.7",
         "//print@rip01/hot"},
        {"smb3", "//rip01/hot", "rw,user=print", "//print@rip01/hot"},
        {"cifs", "//10.0.0.7/hot", "rw,relatime,port=4455,username=print", "//print@10.0.0.7:4455/hot"},
        {"cifs", "//rip01/hot", "rw,port=445", "//rip01/hot"},
        {"cifs", "//rip01/hot/", "rw,sec=none", "//rip01/hot"},
        {"cifs", "//rip01/hot/ZV7", "rw,username=print", "//print@rip01/hot/ZV7"},
        {"cifs", "//rip01/hot", "", "//rip01/hot"},
        {"cifs", "//rip01", "rw", nullptr},
        {"cifs", "//rip01/", "rw", nullptr},
        {"cifs", "rip01:/hot", "rw", nullptr},
        {"nfs4", "//rip01/hot", "rw", nullptr},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "rw,user_id=0", nullptr},
    };
    // The file system type decides too: the "nfs4" row has a device that would be accepted under
    // "cifs" and still expects no source.
    for (const auto& c : cases) {
        std::string source = "untouched";
        EXPECT_EQ(platform::ShareSourceFromKernelMount(c.fsType, c.device, c.options, &source), c.source != nullptr)
            << c.device << " " << c.options;
        EXPECT_EQ(source, c.source ? c.source : "untouched") << c.device << " " << c.options;
    }
}

}  // namespace
