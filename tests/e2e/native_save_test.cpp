// zvhost run DOC COMMAND --save OUT: the document after the command, in the native format.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace {

const std::string kFixture = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/native_every_kind.json";

ProgramResult Zvhost(std::vector<std::string> args)
{
    args.insert(args.begin(), std::string(ZVHOST));
    return RunProgram(args, {{"XDG_CONFIG_HOME", MakeTempDir("config")}, {"ZVHOST_PLUGINS", ZV_PLUGINS_DIR}});
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(NativeSave, ACommandThatChangesNothingSavesTheSameDocument)
{
    const std::string dir = MakeTempDir("save");
    const std::string out = dir + "/out.json";
    ProgramResult r = Zvhost({"run", kFixture, "launcher", "--save", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(out), ReadFile(kFixture));

    // What is saved is the document, not a copy of the file: the same document with its fields
    // in another order and layout is saved in the host's own layout.
    const std::string shuffled = dir + "/shuffled.json";
    WriteFile(shuffled, nlohmann::json::parse(ReadFile(kFixture)).dump());
    const std::string out2 = dir + "/out2.json";
    r = Zvhost({"run", shuffled, "launcher", "--save", out2});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(out2), ReadFile(kFixture));
}

TEST(NativeSave, ABadDocumentOrTargetStopsTheRunWithStatus2)
{
    const std::string dir = MakeTempDir("bad");
    const std::string bad = dir + "/bad.json";
    WriteFile(bad, "{\"format\": \"zvdoc\", \"version\": 1,\n \"layers\": [{\"art\": [\n  {\"type\": \"path\", \"style\": {\"fill\": "
                   "{\"cmyk\": [0, 0, 0]}}}]}]}");
    const std::string out = dir + "/out.json";
    ProgramResult r = Zvhost({"run", bad, "launcher", "--save", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(bad + ":3: field \"layers[0].art[0].style.fill.cmyk\": expected [c, m, y, k]"), std::string::npos)
        << r.err;
    EXPECT_FALSE(Exists(out));

    const std::string nowhere = dir + "/missing/folder/out.json";
    r = Zvhost({"run", kFixture, "launcher", "--save", nowhere});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write " + nowhere), std::string::npos) << r.err;
}
