// The transcript file: every text reaches it, bytes that are not UTF-8 included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Transcript.h"
#include "unit/HostErrorCompare.h"

using zvhost::Transcript;

// Records names that are and are not valid UTF-8, writes the transcript to a temporary directory
// and parses it back as JSON to see how each was stored.
TEST(Transcript, FileNamesThatAreNotUTF8AreWrittenAsBytes)
{
    // mkdtemp replaces the X's in place, so the template must be a writable string.
    std::string dir = "/tmp/zvtranscript-XXXXXX";
    ASSERT_NE(mkdtemp(&dir[0]), nullptr);
    Transcript t;
    t.AddChooser("save", "Save Print Data", "o/bad\xff\xfename.eps", false);
    t.AddFileWritten("o/bad\xff\xfename.eps");
    t.AddFileWritten("o/ü.eps");
    t.AddPreference("Zelvane", "ZVEpsFilePath", "o/bad\xff\xfename.eps");
    ASSERT_EQ(t.WriteTo(dir + "/t.json"), "");
    std::ifstream in(dir + "/t.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str());
    // The doubled backslash makes the expected text hold the four characters \xff, not the byte
    // 0xFF.
    const nlohmann::json bytes = {{"bytes", "o/bad\\xff\\xfename.eps"}};
    EXPECT_EQ(j["choosers"][0]["answer"], bytes);
    EXPECT_EQ(j["filesWritten"], nlohmann::json::array({bytes, "o/ü.eps"}));
    EXPECT_EQ(j["preferences"][0]["value"], bytes);
}
