// Choosing the language, reading .tfd files into the message table, and translating tags.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AIUnicodeString.h"
#include "core/ErrDefine.h"
#include "FakeSuites.h"
#include "core/Globals.h"
#include "core/Language.h"

namespace {

// Each test gets a newly installed fake host and an empty language folder, because LoadLanguage
// chooses its result by which .tfd files it can read.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::Install();
        // Language files live on disk and TearDown does not ask for their removal, so they are
        // cleared on the way in. A leftover French.tfd, for example, would spoil the fallback
        // test.
        fake::RemoveLanguageFiles();
    }
    void TearDown() override { fake::Uninstall(); }
};

typedef std::tuple<std::string, std::string, std::string> Entry;  // section, tag, text

// Copies the raw table behind g->MessageTable into strings, so that tests compare by value and in
// file order. With a count of 0 the loop body never runs, so a null table after a failed load
// gives an empty vector.
std::vector<Entry> TableEntries()
{
    std::vector<Entry> entries;
    const MessageEntry* table = reinterpret_cast<const MessageEntry*>(g->MessageTable);
    for (ai::int32 i = 0; i < g->MessageCount; ++i)
        entries.emplace_back(table[i].section, table[i].tag, table[i].text);
    return entries;
}

// ---- language choice ----

TEST_F(LanguageTest, HostLocaleCodesMapExactly)
{
    // The whole code must match: "ja_JP" gives Japanese, while "ja" and "ja_JP.UTF-8" fall to
    // English. The region counts too, as pt_PT and pt_BR differ. An empty code is also English,
    // not an error.
    const struct {
        const char* code;
        const char* language;
    } cases[] = {
        {"en_US", "ENGLISH"},          {"en_GB", "ENGLISH"},   {"pt_BR", "ENGLISH"},
        {"pt_PT", "PORTUGUESE"},       {"ja_JP", "JAPANESE"},  {"ja", "ENGLISH"},
        {"ja_JP.UTF-8", "ENGLISH"},    {"ru_RU", "RUSSIAN"},   {"zh_CN", "SIMPLIFIEDCHINESE"},
        {"zh_TW", "TRADITIONALCHINESE"}, {"de_DE", "GERMAN"},  {"", "ENGLISH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fake::state().localeCode = c.code;
        // The buffer starts with text that is no language name, so a call that returned kNoErr
        // without writing would be noticed.
        char name[32] = "garbage";
        EXPECT_EQ(GetOSLanguage(name), kNoErr);
        EXPECT_STREQ(name, c.language);
    }
    for (ai::int32 id : fake::state().localeIdsAsked) EXPECT_EQ(id, 2) << "the application's locale is asked for";
}

TEST_F(LanguageTest, FileNamesOfTheLanguages)
{
    EXPECT_STREQ(GetLangFileName("RUSSIAN"), "RussianMac.tfd");
    EXPECT_STREQ(GetLangFileName("SIMPLIFIEDCHINESE"), "SimplifiedChinese.tfd");
    // An unknown name gives null, and so does a known one in lower case, because the lookup is
    // case-sensitive.
    EXPECT_EQ(GetLangFileName("KLINGON"), nullptr);
    EXPECT_EQ(GetLangFileName("english"), nullptr);
}

TEST_F(LanguageTest, LanguagePathIsBesideTheBundle)
{
    char path[1024];
    ASSERT_EQ(GetLanguagePath("JAPANESE", path), kNoErr);
    EXPECT_EQ(std::string(path), fake::LanguageFolder() + "/Japanese.tfd");

    // A bundle path may end in a slash. The bundle name must still be dropped, not just the slash,
    // or the file would be sought inside the bundle.
    fake::state().pluginPath += "/";
    ASSERT_EQ(GetLanguagePath("ENGLISH", path), kNoErr);
    EXPECT_EQ(std::string(path), fake::LanguageFolder() + "/English.tfd");

    EXPECT_NE(GetLanguagePath("KLINGON", path), kNoErr);

    // The folder alone is 1101 characters, more than the 1024-byte path array holds.
    fake::state().pluginPath = "/" + std::string(1100, 'x') + "/ZelvaneAI.aip";
    EXPECT_NE(GetLanguagePath("ENGLISH", path), kNoErr) << "a path that does not fit is refused, not cut";
}

TEST_F(LanguageTest, LoadLanguageFallsBackToEnglish)
{
    // French is a known language, but just English.tfd exists at this point, so the first load has
    // to take the fallback.
    fake::state().localeCode = "fr_FR";
    fake::WriteLanguageFile("English.tfd", "<kA>=english\n");
    ASSERT_EQ(LoadLanguage(), kNoErr);
    EXPECT_STREQ(g->Language, "ENGLISH");
    EXPECT_STREQ(Tag2Msg("<kA>"), "english");

    // The literal is split after \xE7 because the following "a" is a hex digit and would otherwise
    // be read as part of the escape.
    fake::WriteLanguageFile("French.tfd", "<kA>=fran\xE7" "ais\n");
    ASSERT_EQ(LoadLanguage(), kNoErr);
    EXPECT_STREQ(g->Language, "FRENCH");
    EXPECT_EQ(g->MessageCount, 1) << "the table is refilled, not appended to";

    fake::WriteLanguageFile("French.tfd", "<kA\n");  // malformed: English is used
    ASSERT_EQ(LoadLanguage(), kNoErr);
    EXPECT_STREQ(g->Language, "ENGLISH");
}

TEST_F(LanguageTest, LoadLanguageFailsWithoutAnyFile)
{
    // Counted before the first table is loaded, so an equal count at the end shows that the failed
    // second load freed that table.
    int blocksBefore = fake::state().liveBlocks;
    fake::WriteLanguageFile("English.tfd", "<kA>=a\n<kB>=b\n");
    ASSERT_TRUE(LoadLanguageFile("ENGLISH"));
    fake::RemoveLanguageFiles();

    EXPECT_EQ(LoadLanguage(), kErrLanguageFileNotFound);
    EXPECT_EQ(g->MessageTable, nullptr);
    EXPECT_EQ(g->MessageCount, 0);
    EXPECT_EQ(fake::state().liveBlocks, blocksBefore) << "the old table was freed";
    EXPECT_STREQ(Tag2Msg("<kA>"), "<kA>");
}

// ---- the file format ----

struct FileCase {
    const char* name;
    const char* language;
    std::string bytes;
    bool loads;
    std::vector<Entry> entries;
};

TEST_F(LanguageTest, ReadingTfdFiles)
{
    const std::string longText(600, 'a');
    const std::string longSection = "[" + std::string(80, 'S') + "]";
    // Also expected for the file whose last line has no line end: its <kC> entry is dropped and
    // the two before it stay.
    const std::vector<Entry> twoEntries = {Entry("[S1]", "<kA>", "Alpha"), Entry("[S1]", "<kB>", "Beta")};
    // Two rows need tracing. In "escapes" the file holds a\tb\\n: the first of the two backslashes
    // stays, the second joins the n, and that pair becomes a carriage return, not a line feed. In
    // the long section row 82 characters are cut to 63, so the closing bracket is lost and the cut
    // name is what the entry carries.
    const FileCase cases[] = {
        {"line feeds", "ENGLISH", "[S1]\n<kA>=Alpha\n<kB>=Beta\n", true, twoEntries},
        {"carriage return + line feed", "ENGLISH", "[S1]\r\n<kA>=Alpha\r\n<kB>=Beta\r\n", true, twoEntries},
        {"carriage returns", "ENGLISH", "[S1]\r<kA>=Alpha\r<kB>=Beta\r", true, twoEntries},
        {"last line without a line end", "ENGLISH", "[S1]\n<kA>=Alpha\n<kB>=Beta\n<kC>=Gamma", true, twoEntries},
        {"escapes", "ENGLISH", "<kA>=x\\ny\n<kB>=a\\tb\\\\n\n", true,
         {Entry("", "<kA>", "x\ry"), Entry("", "<kB>", "a\tb\\\r")}},
        {"empty text is skipped", "ENGLISH", "<kA>=\n<kB>=b\n", true, {Entry("", "<kB>", "b")}},
        {"text keeps later equals signs", "ENGLISH", "<kA>=a=b\n", true, {Entry("", "<kA>", "a=b")}},
        {"entry without equals rejects the file", "ENGLISH", "<kA>=a\n<kB\n<kC>=c\n", false, {}},
        {"no line end at all", "ENGLISH", "<kA>=a", false, {}},
        {"empty file", "ENGLISH", "", false, {}},
        {"comments, other lines, sections", "ENGLISH",
         "<!-- <kX>=not an entry -->\n; note\nplain=text\n[SEC] trailing\n<kA>=a\n[TWO]\n<kB>=b\n", true,
         {Entry("[SEC]", "<kA>", "a"), Entry("[TWO]", "<kB>", "b")}},
        {"long line: text cut, its continuation ignored", "ENGLISH", "<kL>=" + longText + "\n<kN>=n\n", true,
         {Entry("", "<kL>", std::string(511, 'a')), Entry("", "<kN>", "n")}},
        {"long section name cut to the field", "ENGLISH", longSection + "\n<kA>=a\n", true,
         {Entry(longSection.substr(0, 63), "<kA>", "a")}},
        {"Western file converted to Mac Roman", "FRENCH", "<kE>=caf\xE9 \xA0\xFF\n", true,
         {Entry("", "<kE>", "caf\x8E \xCA\xD8")}},
        {"Japanese file kept as stored", "JAPANESE", "<kE>=caf\xE9\n", true, {Entry("", "<kE>", "caf\xE9")}},
        {"Korean file kept as stored", "KOREAN", "<kE>=\xED\x95\x9C\n", true, {Entry("", "<kE>", "\xED\x95\x9C")}},
    };
    // Each case is read twice, from disk and from memory. The second read starts with the table
    // the first one left, so equal entries also show that reading replaces the table.
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::RemoveLanguageFiles();
        fake::WriteLanguageFile(GetLangFileName(c.language), c.bytes);
        EXPECT_EQ(LoadLanguageFile(c.language), c.loads);
        EXPECT_EQ(TableEntries(), c.entries);
        if (!c.loads) {
            EXPECT_EQ(g->MessageTable, nullptr);
        }

        // The same bytes read from a stream in memory.
        std::string bytes = c.bytes;
        // fmemopen takes a non-const buffer, hence the local copy of the bytes. The empty case
        // passes size 0 and still needs a stream here.
        FILE* memory = fmemopen(bytes.data(), bytes.size(), "r");
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(ReadLanguageFile(c.language, memory), c.loads);
        // The stream belongs to the caller: ReadLanguageFile must leave it open, or this would
        // close it twice.
        std::fclose(memory);
        EXPECT_EQ(TableEntries(), c.entries);
        if (!c.loads) {
            EXPECT_EQ(g->MessageTable, nullptr);
        }
    }
    EXPECT_FALSE(ReadLanguageFile("ENGLISH", nullptr)) << "no file";
    // The last case in the loop left one Korean entry, so a count of 0 shows that a call without a
    // file also clears the old table.
    EXPECT_EQ(g->MessageCount, 0);
}

TEST_F(LanguageTest, ManyEntriesGrowTheTable)
{
    std::string bytes;
    for (int i = 0; i < 23; ++i) bytes += "<k" + std::to_string(i) + ">=text " + std::to_string(i) + "\n";
    fake::WriteLanguageFile("English.tfd", bytes);
    ASSERT_TRUE(LoadLanguageFile("ENGLISH"));
    ASSERT_EQ(g->MessageCount, 23);
    // The first and last entries are looked up to show that growing the table keeps the early ones
    // and stores the final one.
    EXPECT_STREQ(Tag2Msg("<k0>"), "text 0");
    EXPECT_STREQ(Tag2Msg("<k22>"), "text 22");
}

TEST_F(LanguageTest, MissingFileIsNotLoaded)
{
    EXPECT_FALSE(LoadLanguageFile("GERMAN"));
    // GERMAN has a file name but no file, whereas KLINGON has no file name at all. Both must end
    // in false.
    EXPECT_FALSE(LoadLanguageFile("KLINGON"));
    EXPECT_EQ(g->MessageCount, 0);
}

// ---- translation ----

TEST_F(LanguageTest, SameTagInTwoSections)
{
    fake::WriteLanguageFile("English.tfd",
                            "[OTHER]\n<kRoundJoinType>=Round\n[SHADOW_DIALOG]\n<kRoundJoinType>=Rounded\n"
                            "<kMiterJoinType>=Round\n");
    ASSERT_TRUE(LoadLanguageFile("ENGLISH"));
    // Tag2Msg takes no section, so the first entry in file order wins. Msg2Tag needs the section,
    // because "Round" belongs to a different tag in each of the two.
    EXPECT_STREQ(Tag2Msg("<kRoundJoinType>"), "Round");
    EXPECT_STREQ(Msg2Tag("[SHADOW_DIALOG]", "Rounded"), "<kRoundJoinType>");
    EXPECT_STREQ(Msg2Tag("[SHADOW_DIALOG]", "Round"), "<kMiterJoinType>");
    EXPECT_STREQ(Msg2Tag("[OTHER]", "Round"), "<kRoundJoinType>");
    const char* text = "Rounded";
    // Both sides are char pointers, so this compares addresses: the caller gets its own pointer
    // back, not a copy.
    EXPECT_EQ(Msg2Tag("[OTHER]", text), text) << "no entry: the text itself";
}

TEST_F(LanguageTest, UnknownTagIsShownAsItIs)
{
    const char* tag = "<kNotThere>";
    EXPECT_EQ(Tag2Msg(tag), tag) << "without a table";
    fake::WriteLanguageFile("English.tfd", "<kA>=a\n");
    ASSERT_TRUE(LoadLanguageFile("ENGLISH"));
    EXPECT_EQ(Tag2Msg(tag), tag);
}

TEST_F(LanguageTest, CopyAndCompareTranslations)
{
    fake::WriteLanguageFile("Japanese.tfd", "<kOK>=OK\n<kYes>=OK\n<kLong>=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n");
    ASSERT_TRUE(LoadLanguageFile("JAPANESE"));
    EXPECT_EQ(CnvStrCmp("<kOK>", "<kYes>"), 0);
    // Each side is translated before the comparison. "OK" is no tag and stands for itself, so it
    // equals the translation of <kOK>.
    EXPECT_EQ(CnvStrCmp("<kOK>", "OK"), 0);
    EXPECT_NE(CnvStrCmp("<kOK>", "<kLong>"), 0);

    char big[64];
    EXPECT_STREQ(CnvStrCpy(big, "<kLong>"), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    char small[8];  // room for two of the three-byte characters only
    EXPECT_EQ(CnvStrCpy(small, "<kLong>"), small);
    // The limit comes from the array itself. Two characters take six bytes and the terminator a
    // seventh; a third character would need ten in all, so it is dropped whole rather than split.
    EXPECT_STREQ(small, "\xE6\x97\xA5\xE6\x9C\xAC");
}

// ---- code pages ----

TEST(Win2MacRoman, ExamplesAndIdentityRanges)
{
    EXPECT_EQ(win2MacRoman[0xE9], 0x8E);
    EXPECT_EQ(win2MacRoman[0xA0], 0xCA);
    EXPECT_EQ(win2MacRoman[0xFF], 0xD8);
    for (int c = 0; c < 0xA0; ++c) EXPECT_EQ(win2MacRoman[(unsigned char)c], c) << c;
}

TEST(Win2MacRoman, LatinOneCharactersKeepTheirMeaning)
{
    // Codes that the table leaves at their own value instead of converting. They are kept out of
    // the targets set, since such a value may equal the target of another character.
    const std::set<int> missing = {0xA4, 0xA5, 0xA6, 0xAD, 0xB2, 0xB3, 0xB9, 0xBC,
                                   0xBD, 0xBE, 0xD0, 0xD7, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE};
    std::set<int> targets;
    for (int c = 0xA0; c <= 0xFF; ++c) {
        SCOPED_TRACE(c);
        unsigned char mapped = win2MacRoman[(unsigned char)c];
        if (missing.count(c)) {
            EXPECT_EQ(mapped, c);
            continue;
        }
        // The Mac Roman byte decodes to the same Latin-1 code point.
        std::string utf8 = ai::MacRomanToUTF8(std::string(1, (char)mapped));
        ASSERT_EQ(utf8.size(), 2u);
        // Undoes two-byte UTF-8. For 0xE9 the table gives 0x8E, which decodes to C3 A9: 3 shifted
        // left by six is 0xC0, and adding 0x29 gives 0xE9 again.
        EXPECT_EQ((((unsigned char)utf8[0] & 0x1F) << 6) | ((unsigned char)utf8[1] & 0x3F), c);
        targets.insert(mapped);
    }
    // 96 codes less the 17 exceptions leave 79. A smaller set would mean that two characters had
    // been given the same byte.
    EXPECT_EQ(targets.size(), 96u - missing.size()) << "no two characters share a byte";
}

TEST_F(LanguageTest, ConvertTextMacRoman)
{
    char out[kConvertTextSize] = "untouched";
    // The first argument is the direction: 1 converts from the platform encoding to UTF-8, 0
    // converts back.
    ASSERT_EQ(ConvertText(1, "caf\x8E", out), kNoErr);
    EXPECT_STREQ(out, "caf\xC3\xA9");
    ASSERT_EQ(ConvertText(0, "caf\xC3\xA9", out), kNoErr);
    EXPECT_STREQ(out, "caf\x8E");

    // The marker is put back so that the failed call can be seen to leave the output alone, even
    // though "a" could have been converted.
    std::strcpy(out, "untouched");
    EXPECT_NE(ConvertText(0, "a\xE2\x86\x92" "b", out), kNoErr) << "an arrow has no Mac Roman code";
    EXPECT_STREQ(out, "untouched");
}

TEST_F(LanguageTest, ConvertTextMacJapanese)
{
    // The encoding follows g->Language, so setting the field is enough to switch from Mac Roman to
    // Japanese; no language file has to be loaded.
    std::strcpy(g->Language, "JAPANESE");
    char out[kConvertTextSize];
    ASSERT_EQ(ConvertText(0, "\xE6\x97\xA5\xE6\x9C\xAC", out), kNoErr);  // 日本
    EXPECT_STREQ(out, "\x93\xFA\x96\x7B");
    ASSERT_EQ(ConvertText(1, "\x93\xFA\x96\x7B", out), kNoErr);
    EXPECT_STREQ(out, "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST_F(LanguageTest, ConvertTextCutsToTheBuffer)
{
    std::string roman(1000, '\x8E');  // each becomes two bytes of UTF-8
    // Sixteen spare bytes of 'X' lie behind the allowed size, so that an overrun changes a byte
    // the test can look at.
    std::vector<char> out(kConvertTextSize + 16, 'X');
    ASSERT_EQ(ConvertText(1, roman.c_str(), out.data()), kNoErr);
    size_t n = std::strlen(out.data());
    EXPECT_LE(n + 1, kConvertTextSize);
    // The 2000 bytes needed do not fit. With 1023 bytes free beside the terminator, 511 whole
    // characters give 1022, so the lower bound rules out a cut that comes much too early.
    EXPECT_GE(n, kConvertTextSize - 3);
    EXPECT_TRUE(ai::IsValidUTF8(out.data(), n)) << "cut between characters";
    EXPECT_EQ(out[kConvertTextSize], 'X') << "nothing written past 1024 bytes";
}

}  // namespace
