// The host's preference store: typed values, persistence, damaged files, command-line values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "app/PreferenceStore.h"
#include "unit/HostErrorCompare.h"

using zvhost::ErrorKind;
using zvhost::HostError;
using zvhost::PreferenceStore;

namespace {
std::string TempPath(const char* name)
{
    std::string dir = "/tmp/zvprefs-XXXXXX";
    if (!mkdtemp(&dir[0])) std::abort();
    return dir + "/sub/" + name;  // the sub-folder does not exist yet
}
}  // namespace

TEST(PreferenceStore, TypedValuesSurviveAReload)
{
    std::string path = TempPath("preferences.json");
    {
        PreferenceStore store(path);
        ASSERT_EQ(store.Load(), "");
        EXPECT_EQ(store.Put("Zelvane", "PrintLayerCheck", true), kNoErr);
        EXPECT_EQ(store.Put("Zelvane", "25DZVOutputLevel", 4), kNoErr);
        EXPECT_EQ(store.Put("Zelvane", "TaperDiameterUpper", 226.77165), kNoErr);
        EXPECT_EQ(store.Put("Zelvane", "ZVEpsFilePath", std::string("/tmp/ü/out.eps")), kNoErr);
    }
    PreferenceStore again(path);
    ASSERT_EQ(again.Load(), "");
    bool b = false;
    ai::int32 i = 0;
    double d = 0;
    std::string s;
    EXPECT_EQ(again.GetBoolean("Zelvane", "PrintLayerCheck", b), kNoErr);
    EXPECT_TRUE(b);
    EXPECT_EQ(again.GetInteger("Zelvane", "25DZVOutputLevel", i), kNoErr);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(again.GetReal("Zelvane", "TaperDiameterUpper", d), kNoErr);
    EXPECT_DOUBLE_EQ(d, 226.77165);
    EXPECT_EQ(again.GetString("Zelvane", "ZVEpsFilePath", s), kNoErr);
    EXPECT_EQ(s, "/tmp/ü/out.eps");
    // A missing key or a value of another type is an error and leaves the caller's value.
    s = "kept";
    EXPECT_NE(again.GetString("Zelvane", "PrintLayerCheck", s), kNoErr);
    EXPECT_EQ(s, "kept");
    EXPECT_NE(again.GetBoolean("Zelvane", "NoSuchKey", b), kNoErr);
    // Prefixes keep keys apart.
    EXPECT_NE(again.GetBoolean("Other", "PrintLayerCheck", b), kNoErr);
}

TEST(PreferenceStore, DamagedFileIsReportedWithItsName)
{
    std::string path = TempPath("p.json");
    PreferenceStore make(path);
    make.Put("Zelvane", "x", 1);  // creates the folder and file
    std::ofstream(path) << "{ \"Zelvane\": { \"x\": 1 ";
    PreferenceStore store(path);
    HostError err = store.Load();
    EXPECT_NE(err.message.find(path), std::string::npos) << err;
    EXPECT_NE(err.message.find("not valid JSON"), std::string::npos) << err;
    EXPECT_EQ(err.kind, ErrorKind::BadInput);
}

TEST(PreferenceStore, CommandLineValuesAreTyped)
{
    struct Case {
        const char* text;
        nlohmann::json expected;
    } cases[] = {
        {"true", true}, {"false", false}, {"3", 3}, {"-2", -2}, {"2.5", 2.5},
        {"/tmp/out.eps", "/tmp/out.eps"}, {"", ""}, {"1e", "1e"}, {"True", "True"},
    };
    for (const auto& c : cases) {
        nlohmann::json v = PreferenceStore::ParseCommandLineValue(c.text);
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(v.type(), c.expected.type()) << c.text;
    }
}
