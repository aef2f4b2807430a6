// The host's preference store: typed values, persistence, damaged files, command-line values.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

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

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A preference file in a fresh folder holding `text`.
std::string WritePreferenceFile(const std::string& text)
{
    std::string path = TempPath("preferences.json");
    mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
    std::ofstream(path, std::ios::binary) << text;
    return path;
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

// A key named "bytes" is a key like any other: the prefix that holds it (alone) is still a prefix
// of keys after a reload, not taken for a byte string, and takes further keys.
TEST(PreferenceStore, KeyNamedBytesSurvivesAReload)
{
    struct Case {
        const char* what;
        nlohmann::json value;
    } cases[] = {
        {"text", "a"},
        {"text that looks like an escape", "\\x41"},
        {"bytes that are not UTF-8", "o/bad\xff"},
        {"a number", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = TempPath("preferences.json");
        {
            PreferenceStore store(path);
            ASSERT_EQ(store.Load(), "");
            ASSERT_EQ(store.Put("Zelvane", "bytes", c.value), kNoErr);
        }
        PreferenceStore again(path);
        ASSERT_EQ(again.Load(), "");
        const nlohmann::json& data = again.Data();
        ASSERT_TRUE(data.contains("Zelvane") && data.at("Zelvane").is_object());
        EXPECT_TRUE(data.at("Zelvane").contains("bytes") && data.at("Zelvane").at("bytes") == c.value);
        EXPECT_EQ(again.Put("Zelvane", "PrintLayerCheck", true), kNoErr);
        bool b = false;
        EXPECT_EQ(again.GetBoolean("Zelvane", "PrintLayerCheck", b), kNoErr);
        EXPECT_TRUE(b);
    }
}

// Strings are bytes: what is not UTF-8 is kept in the file as an escape that reads back exactly;
// UTF-8 stays a plain JSON string.
TEST(PreferenceStore, ByteStringsSurviveAReload)
{
    struct Case {
        std::string value;
        nlohmann::json inFile;
    } cases[] = {
        {"/tmp/ü/out.eps", "/tmp/ü/out.eps"},
        {"a\\x41\\\\", "a\\x41\\\\"},  // text that looks like an escape is still text
        {"o/bad\xff\xfename.eps", {{"bytes", "o/bad\\xff\\xfename.eps"}}},
        {"back\\slash\xc3", {{"bytes", "back\\\\slash\\xc3"}}},
        {"\xed\xa0\x80 surrogate, \xc0\xaf overlong, ü kept", {{"bytes", "\\xed\\xa0\\x80 surrogate, \\xc0\\xaf overlong, ü kept"}}},
    };
    std::string path = TempPath("preferences.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inFile.dump());
        PreferenceStore store(path);
        ASSERT_EQ(store.Load(), "");
        ASSERT_EQ(store.Put("Zelvane", "ZVEpsFilePath", c.value), kNoErr);
        EXPECT_EQ(nlohmann::json::parse(FileText(path))["Zelvane"]["ZVEpsFilePath"], c.inFile);
        PreferenceStore again(path);
        ASSERT_EQ(again.Load(), "");
        std::string s;
        EXPECT_EQ(again.GetString("Zelvane", "ZVEpsFilePath", s), kNoErr);
        EXPECT_EQ(s, c.value);
    }
    // Names are text: a key that is not UTF-8 is refused and nothing is written.
    PreferenceStore store(path);
    ASSERT_EQ(store.Load(), "");
    const std::string before = FileText(path);
    EXPECT_EQ(store.Put("Zelvane", "Bad\xff", 1), kBadParameterErr);
    EXPECT_EQ(FileText(path), before);
}

// What cannot be read as the store's file is refused with the file's name and the reason, quickly.
TEST(PreferenceStore, UnusableFilesAreRefused)
{
    auto nested = [](int depth) {  // {"Zelvane": {"x": [[…]]}}, `depth` containers in all
        return "{\"Zelvane\": {\"x\": " + std::string(depth - 2, '[') + std::string(depth - 2, ']') + "}}";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // after "<path>: "; "" when it loads
    } cases[] = {
        {"400 levels", nested(400), ""},
        {"401 levels", nested(401), "expected at most 400 levels of nested arrays and objects"},
        {"10,000 levels", nested(10000), "expected at most 400 levels of nested arrays and objects"},
        {"bad escape", R"({"Zelvane": {"x": {"bytes": "\\xZZ"}}})",
         R"({"bytes":"\\xZZ"} is not a byte string ("bytes" holds text with \xHH and \\ escapes))"},
        {"cut escape", R"({"Zelvane": {"x": {"bytes": "a\\x4"}}})",
         R"({"bytes":"a\\x4"} is not a byte string ("bytes" holds text with \xHH and \\ escapes))"},
        {"not text", R"({"Zelvane": {"x": {"bytes": 3}}})",
         R"({"bytes":3} is not a byte string ("bytes" holds text with \xHH and \\ escapes))"},
        {"number too large for a double", R"({"Zelvane": {"x": 1e400}})",
         "not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = WritePreferenceFile(c.text);
        PreferenceStore store(path);
        HostError err = store.Load();
        EXPECT_EQ(err, c.error.empty() ? std::string() : path + ": " + c.error);
        EXPECT_EQ(FileText(path), c.text);
    }
}

// A FIFO or a folder at the path is not read (a FIFO would make the host wait for a writer forever).
TEST(PreferenceStore, OnlyARegularFileIsRead)
{
    struct Case {
        const char* what;
        int (*make)(const char*);
        const char* reason;
    } cases[] = {
        {"FIFO", [](const char* p) { return mkfifo(p, 0644); }, "it is a FIFO"},
        {"folder", [](const char* p) { return mkdir(p, 0755); }, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = TempPath("preferences.json");
        ASSERT_EQ(mkdir(path.substr(0, path.rfind('/')).c_str(), 0755), 0);
        ASSERT_EQ(c.make(path.c_str()), 0);
        PreferenceStore store(path);
        auto loading = std::async(std::launch::async, [&] { return store.Load(); });
        if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "Load waits on " << path;
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting reader go
        }
        HostError err = loading.get();
        EXPECT_EQ(err, "cannot read " + path + ": " + c.reason);
    }
}

// The file is written only when a value changes, not each time a value is set again.
TEST(PreferenceStore, SettingTheSameValueLeavesTheFile)
{
    const std::string text = R"({"Zelvane":{"PrintLayerCheck":true,"ZVEpsFilePath":"/tmp/a.eps"}})";
    std::string path = WritePreferenceFile(text);
    PreferenceStore store(path);
    ASSERT_EQ(store.Load(), "");
    EXPECT_EQ(store.Put("Zelvane", "PrintLayerCheck", true), kNoErr);
    EXPECT_EQ(store.Put("Zelvane", "ZVEpsFilePath", std::string("/tmp/a.eps")), kNoErr);
    EXPECT_EQ(FileText(path), text);
    EXPECT_EQ(store.Put("Zelvane", "PrintLayerCheck", false), kNoErr);
    EXPECT_EQ(nlohmann::json::parse(FileText(path))["Zelvane"]["PrintLayerCheck"], false);
}
