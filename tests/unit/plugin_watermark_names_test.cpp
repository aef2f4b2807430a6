// The watermark output's names and folders without a host: the three job file names (order and
// kind codes, mirrored or not, bounded by the RIP's 256 bytes), the hot folder history of ten,
// the probe that tells whether a hot folder takes new files, and finding the RIP's share among
// the mounted ones.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeSuites.h"
#include "TempFiles.h"
#include "core/Globals.h"
#include "tools/watermark/Watermark.h"

namespace {

// Checks the watermark helpers that work on plain strings, folders and share lists. A job name is
// built in two steps: GetOutputFilePath turns a folder, a stem and three numbers into a prefix,
// and JobFileName appends the order, the kind and the extension of one job. The history tests work
// through the global g and the fake host's stored preferences, so their fixture installs that host
// first. The probe test uses a real temporary folder, while the share test passes in its own list
// of mounts and needs none to exist.
std::string Prefix(const std::string& hotFolder, const std::string& stem)
{
    char prefix[256];
    EXPECT_TRUE(watermark::GetOutputFilePath(hotFolder.c_str(), stem.c_str(), 10, 20, 30, prefix, sizeof prefix));
    return prefix;
}

// k is the job: 1 for clear, 2 for white, 3 for colour. It is not always the number in the name,
// since mirroring changes that.
std::string Name(const std::string& prefix, int k, bool mirror)
{
    char name[256];
    EXPECT_TRUE(watermark::JobFileName(prefix.c_str(), k, mirror, name, sizeof name));
    return name;
}

}  // namespace

TEST(WatermarkNames, JobsInOrderAndMirrored)
{
    // Mirroring turns the order number into 4 - k and raises the kind code by one: the clear job,
    // k = 1, goes from 01_33 to 03_34, and the colour job, k = 3, from 03_26 to 01_27. The white
    // job stays second and only goes from 28 to 29. "H" and "H/" expect the same names, so a slash
    // at the end must not be doubled.
    struct Case {
        const char* hotFolder;
        bool mirror;
        const char* clear;
        const char* white;
        const char* color;
    } cases[] = {
        {"H", false, "H/card_ZV_LAYER_03_102030_01_33.pdf", "H/card_ZV_LAYER_03_102030_02_28.pdf",
         "H/card_ZV_LAYER_03_102030_03_26.pdf"},
        {"H", true, "H/card_ZV_LAYER_03_102030_03_34.pdf", "H/card_ZV_LAYER_03_102030_02_29.pdf",
         "H/card_ZV_LAYER_03_102030_01_27.pdf"},
        {"H/", false, "H/card_ZV_LAYER_03_102030_01_33.pdf", "H/card_ZV_LAYER_03_102030_02_28.pdf",
         "H/card_ZV_LAYER_03_102030_03_26.pdf"},
        {"/Volumes/Hot/", true, "/Volumes/Hot/card_ZV_LAYER_03_102030_03_34.pdf",
         "/Volumes/Hot/card_ZV_LAYER_03_102030_02_29.pdf", "/Volumes/Hot/card_ZV_LAYER_03_102030_01_27.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hotFolder) + (c.mirror ? " mirrored" : ""));
        const std::string prefix = Prefix(c.hotFolder, "card");
        EXPECT_EQ(Name(prefix, 1, c.mirror), c.clear);
        EXPECT_EQ(Name(prefix, 2, c.mirror), c.white);
        EXPECT_EQ(Name(prefix, 3, c.mirror), c.color);
    }
    char name[256];
    // Jobs run from 1 to 3, so the numbers just outside at both ends are refused.
    EXPECT_FALSE(watermark::JobFileName("H/x_", 0, false, name, sizeof name));
    EXPECT_FALSE(watermark::JobFileName("H/x_", 4, false, name, sizeof name));
}

// A name is at most 255 bytes: a longer one is refused whole, never cut.
TEST(WatermarkNames, TooLongIsRefused)
{
    const std::string tail = "/card_ZV_LAYER_03_102030_";  // what the prefix adds to the folder
    const size_t jobPart = std::strlen("01_33.pdf");
    // The tail takes 25 bytes and the job part 9, so the first four folder lengths are 221, 222,
    // 230 and 231. With 221 the name has 221 + 25 + 9 = 255 bytes and the terminator takes the
    // last of the 256; with 222 it no longer fits. At 230 the prefix alone has 255 bytes, and at
    // 231 even the prefix is refused.
    struct Case {
        size_t folderLength;
        bool prefixFits, nameFits;
    } cases[] = {
        {255 - tail.size() - jobPart, true, true},  // the name is exactly 255 bytes
        {256 - tail.size() - jobPart, true, false},
        {255 - tail.size(), true, false},  // the prefix alone fills the buffer
        {256 - tail.size(), false, false},
        {2000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        const std::string folder = "/" + std::string(c.folderLength - 1, 'h');
        char prefix[256], name[256];
        // Filled without a terminator, so the empty string expected after a refusal must have been
        // written by JobFileName.
        std::memset(name, 'x', sizeof name);
        const bool prefixFits = watermark::GetOutputFilePath(folder.c_str(), "card", 10, 20, 30, prefix, sizeof prefix);
        ASSERT_EQ(prefixFits, c.prefixFits);
        if (!prefixFits) {
            // A refused prefix is left empty, and there is then nothing to build a name from.
            EXPECT_STREQ(prefix, "");
            continue;
        }
        EXPECT_EQ(std::string(prefix), folder + tail);
        EXPECT_EQ(watermark::JobFileName(prefix, 1, false, name, sizeof name), c.nameFits);
        if (c.nameFits) {
            EXPECT_EQ(std::strlen(name), 255u);
        } else {
            EXPECT_STREQ(name, "");
        }
    }
}

class WatermarkHistory : public ::testing::Test {
protected:
    void SetUp() override { fake::Install(); }
    void TearDown() override { fake::Uninstall(); }

    // Sets all ten slots, those past the end of entries to "", so nothing from an earlier case
    // stays behind. The stored preferences are left alone, which lets a test see what
    // UpdateHotFolderHistory itself writes.
    void SetHistory(const std::vector<std::string>& entries)
    {
        for (size_t j = 0; j < 10; ++j)
            std::snprintf(g->WatermarkHotFolderPathHistory[j], sizeof g->WatermarkHotFolderPathHistory[j], "%s",
                          j < entries.size() ? entries[j].c_str() : "");
    }
    std::vector<std::string> History() const
    {
        std::vector<std::string> entries;
        for (const auto& entry : g->WatermarkHotFolderPathHistory) entries.push_back(entry);
        return entries;
    }
    std::vector<std::string> Stored() const
    {
        std::vector<std::string> entries;
        for (int j = 0; j < 10; ++j) {
            // A key is the array's name followed by the slot, 0 to 9. The "(not stored)" text
            // keeps a missing key apart from a slot stored as an empty string.
            auto& prefs = fake::state().stringPrefs;
            auto it = prefs.find("WatermarkHotFolderPathHistory" + std::to_string(j));
            entries.push_back(it == prefs.end() ? "(not stored)" : it->second);
        }
        return entries;
    }
};

TEST_F(WatermarkHistory, MovesToTheFrontAndDropsTheOldest)
{
    const std::vector<std::string> full = {"/h0", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/h7", "/h8", "/h9"};
    // Entries in front of the chosen one move down by one and those behind it stay: /h2 pushes /h0
    // and /h1 down and leaves /h3 at index 3. A new folder moves the whole list, so /h9 drops out.
    struct Case {
        const char* what;
        std::vector<std::string> before;
        const char* path;
        std::vector<std::string> after;
    } cases[] = {
        {"the third entry again", full, "/h2", {"/h2", "/h0", "/h1", "/h3", "/h4", "/h5", "/h6", "/h7", "/h8", "/h9"}},
        {"the last entry again", full, "/h9", {"/h9", "/h0", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/h7", "/h8"}},
        {"a new folder", full, "/new", {"/new", "/h0", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/h7", "/h8"}},
        {"into a short history", {"/h0", "/h1"}, "/new", {"/new", "/h0", "/h1", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys left by the previous case could otherwise hide a slot that was not written this
        // time.
        fake::state().stringPrefs.clear();
        SetHistory(c.before);
        std::snprintf(g->WatermarkHotFolderPath, sizeof g->WatermarkHotFolderPath, "%s", c.path);
        EXPECT_TRUE(watermark::UpdateHotFolderHistory());
        EXPECT_EQ(History(), c.after);
        // The stored copy must match in all ten slots, so the empty ones of a short history are
        // written too.
        EXPECT_EQ(Stored(), c.after);
    }
}

TEST_F(WatermarkHistory, TheMostRecentOrNoFolderWritesNothing)
{
    // /h0 is already in front, and "" means that no folder is chosen. Both return false and must
    // leave the order and the preferences as they were.
    for (const char* path : {"/h0", ""}) {
        SCOPED_TRACE(path);
        SetHistory({"/h0", "/h1", "/h2"});
        std::snprintf(g->WatermarkHotFolderPath, sizeof g->WatermarkHotFolderPath, "%s", path);
        EXPECT_FALSE(watermark::UpdateHotFolderHistory());
        EXPECT_EQ(History()[0], "/h0");
        EXPECT_EQ(History()[1], "/h1");
        EXPECT_TRUE(fake::state().stringPrefs.empty());
    }
}

// The probe creates and removes a file of its own and touches no other: a file named
// "dummy.tmp" keeps its bytes, and the folder lists the same afterwards.
TEST(WatermarkHotFolder, ProbesWithoutTouchingFiles)
{
    const std::string dir = MakeTestFolder("zv-hotfolder");
    {
        std::FILE* f = std::fopen((dir + "/dummy.tmp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("the RIP's own file", f);
        std::fclose(f);
    }
    const std::string plainFile = dir + "/plain";
    std::fclose(std::fopen(plainFile.c_str(), "wb"));
    const std::string readOnly = dir + "/locked";
    // Mode 0555 lets the folder be listed but not written to, so it exists and still cannot take a
    // new file.
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    // Taken once everything is in place, so a file left behind by a probe shows up as a difference
    // in the loop.
    const std::vector<std::string> listing = FolderNames(dir);

    struct Case {
        std::string path;
        bool available;
        // Root is not held back by the mode bits, so for root the locked folder would count as
        // available.
        const char* skipWhy;
    } cases[] = {
        {"", false, nullptr},
        {dir, true, nullptr},
        {dir + "/", true, nullptr},
        {dir + "/missing", false, nullptr},
        {plainFile + "/sub", false, nullptr},  // a path through a regular file
        {readOnly, false, geteuid() == 0 ? "root writes into read-only folders" : nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.skipWhy) {
            std::printf("skipped %s: %s\n", c.path.c_str(), c.skipWhy);
            continue;
        }
        EXPECT_EQ(watermark::IsAvailablePath(c.path.c_str()), c.available);
        EXPECT_EQ(FolderNames(dir), listing);
        EXPECT_TRUE(FolderNames(readOnly).empty());
        EXPECT_EQ(FileContents(dir + "/dummy.tmp"), "the RIP's own file");
    }
    // rmdir removes only empty folders, so the contents have to go before dir itself.
    rmdir(readOnly.c_str());
    unlink(plainFile.c_str());
    unlink((dir + "/dummy.tmp").c_str());
    rmdir(dir.c_str());
}

TEST(WatermarkShare, FindsTheHotFoldersShareAndItsRipShare)
{
    const std::vector<platform::MountedShare> shares = {
        {"//alice@rip.local/Hot", "/mnt/hot"},
        {"//alice@rip.local/Hot2", "/mnt/hot2"},
        {"//bob@other:1445/Jobs", "/media/jobs"},
        {"//bob@other:1445/Jobs/inner", "/media/jobs/inner"},  // mounted inside another share's folder
        {"//ALICE@RIP.local/hestralcmn", "/run/user/1000/gvfs/common"},
    };
    // Mount points match by whole folder names, so /mnt/hotter does not belong to /mnt/hot. Where
    // mounts are nested the deeper one wins: /media/jobs/inner/x belongs to Jobs/inner, not to
    // Jobs.
    struct Case {
        const char* hotFolder;
        const char* source;  // "" when no mounted share holds it
        const char* ripShare;
    } cases[] = {
        {"/mnt/hot", "//alice@rip.local/Hot", "//alice@rip.local/HestralCmn"},
        {"/mnt/hot/", "//alice@rip.local/Hot", "//alice@rip.local/HestralCmn"},
        {"/mnt/hot2/in", "//alice@rip.local/Hot2", "//alice@rip.local/HestralCmn"},
        {"/mnt/ho", "", ""},
        {"/mnt/hotter", "", ""},
        {"/media/jobs/inner/x", "//bob@other:1445/Jobs/inner", ""},  // not a share source: no RIP share
        {"/media/jobs/a", "//bob@other:1445/Jobs", "//bob@other:1445/HestralCmn"},
        {"/tmp/hot", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotFolder);
        std::string source = "stale", rip;
        // Despite its name, the call hands back the whole source of the share, with host and share
        // name. Starting from "stale" shows that a failed search empties it.
        EXPECT_EQ(watermark::GetMountedUserName(shares, c.hotFolder, &source), *c.source != '\0');
        EXPECT_EQ(source, c.source);
        if (!*c.source) continue;
        // The RIP share keeps the user, host and port of the source and replaces only the share
        // name, so //bob@other:1445/Jobs gives //bob@other:1445/HestralCmn.
        EXPECT_EQ(watermark::GetRipShareSource(source, &rip), *c.ripShare != '\0');
        if (*c.ripShare) {
            EXPECT_EQ(rip, c.ripShare);
        }
    }

    std::string mountPoint = "stale";
    EXPECT_TRUE(watermark::GetMountedMountPoint(shares, "//alice@rip.local/HestralCmn", &mountPoint));
    EXPECT_EQ(mountPoint, "/run/user/1000/gvfs/common");
    EXPECT_FALSE(watermark::GetMountedMountPoint(shares, "//bob@other:1445/HestralCmn", &mountPoint));
    EXPECT_EQ(mountPoint, "");
    // The user counts as well: alice's mount of the same share does not serve carol.
    EXPECT_FALSE(watermark::GetMountedMountPoint(shares, "//carol@rip.local/HestralCmn", &mountPoint));
}
