/*
 * Picks a language from the host's locale, parses that language's .tfd file into g->MessageTable
 * and looks up texts by tag or tags by text. LoadLanguage drives the loading: GetAILanguage names
 * the language, LoadLanguageFile opens its file, and ReadLanguageFile appends one entry per
 * accepted line through SetMemory. A failed read leaves the table empty, and the lookups then hand
 * back their own argument. Successful lookups return pointers into the table's block, so a text
 * obtained before a reload must not be used after it.
 */
#include "core/Language.h"

#include <cstring>
#include <string>

#include "AIUnicodeString.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/StringUtils.h"
#include "core/Suites.h"

namespace {

struct LanguageRow {
    const char* localeCode;
    const char* language;
    const char* fileName;
};

// The language names are also compared in ConvertRoman, so a name spelled differently here and in
// kUnconvertedLanguages would have its file converted.
const LanguageRow kLanguages[] = {
    {"en_US", "ENGLISH", "English.tfd"},
    {"fr_FR", "FRENCH", "French.tfd"},
    {"de_DE", "GERMAN", "German.tfd"},
    {"it_IT", "ITALIAN", "Italian.tfd"},
    {"es_ES", "SPANISH", "Spanish.tfd"},
    {"pt_PT", "PORTUGUESE", "Portuguese.tfd"},
    {"ru_RU", "RUSSIAN", "RussianMac.tfd"},
    {"ja_JP", "JAPANESE", "Japanese.tfd"},
    {"ko_KR", "KOREAN", "Korean.tfd"},
    {"zh_CN", "SIMPLIFIEDCHINESE", "SimplifiedChinese.tfd"},
    {"zh_TW", "TRADITIONALCHINESE", "TraditionalChinese.tfd"},
};

// These languages' files are stored as they are meant to be shown; the others are in the
// Windows Western code page and are converted line by line.
const char* const kUnconvertedLanguages[] = {"JAPANESE", "KOREAN", "RUSSIAN", "SIMPLIFIEDCHINESE",
                                             "TRADITIONALCHINESE"};

const MessageEntry* Entries() { return g ? reinterpret_cast<const MessageEntry*>(g->MessageTable) : nullptr; }

// Copies at most n bytes of src into a field of `size` bytes.
void CopyField(char* field, size_t size, const char* src, size_t n)
{
    // One byte is kept for the terminator: a 64-byte field takes at most 63 bytes of src.
    if (n > size - 1) n = size - 1;
    std::memcpy(field, src, n);
    field[n] = '\0';
}

// Replaces the two-character escapes \n (carriage return) and \t (tab) in place.
void ReplaceEscapes(char* text)
{
    // The write position cannot pass the read position, because an escape shrinks from two bytes
    // to one. Looking at p[1] on the last character finds the terminator.
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            *out++ = '\r';
            ++p;
        } else if (p[0] == '\\' && p[1] == 't') {
            *out++ = '\t';
            ++p;
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
}

}  // namespace

Win2MacRomanTable::Win2MacRomanTable()
{
    // 0x00-0x9F stay; 0xA0-0xFF are the ISO Latin-1 characters, which take their Mac Roman code
    // where Mac Roman has the character. 0xA5 stays as it is.
    for (int c = 0; c < 256; ++c) map[c] = (unsigned char)c;
    for (int c = 0xA0; c <= 0xFF; ++c) {
        if (c == 0xA5) continue;
        // In this range the byte equals the Unicode code point, so it can be encoded directly:
        // 0xE9 (é) becomes U+00E9 and then Mac Roman 0x8E. A character that Mac Roman lacks is not
        // lossless and keeps its byte.
        std::string utf8;
        ai::AppendUTF8(utf8, (char32_t)c);
        bool lossless = false;
        std::string roman = ai::UTF8ToMacRoman(utf8, &lossless);
        if (lossless && roman.size() == 1) map[c] = (unsigned char)roman[0];
    }
}

const Win2MacRomanTable win2MacRoman;

const char* LanguageForLocaleCode(const char* code)
{
    // The whole code must match, so fr_CA does not find the fr_FR row and gets ENGLISH.
    for (const LanguageRow& row : kLanguages)
        if (std::strcmp(row.localeCode, code) == 0) return row.language;
    return "ENGLISH";
}

ASErr GetAILanguage(char* out)
{
    char code[34];
    SUcopyCut(code, ai::Locale::GetLocaleCode(ai::Locale::kApplication).as_Platform().c_str());
    SUcopyCut(out, 32, LanguageForLocaleCode(code));
    return kNoErr;
}

ASErr GetOSLanguage(char* out)
{
    std::memset(out, 0, 32);
    // This also goes by the host application's locale, so both functions give the same name.
    return GetAILanguage(out);
}

const char* GetLangFileName(const char* language)
{
    for (const LanguageRow& row : kLanguages)
        if (std::strcmp(row.language, language) == 0) return row.fileName;
    return nullptr;
}

ASErr GetLanguagePath(const char* language, char* out)
{
    const char* fileName = GetLangFileName(language);
    if (!fileName) return kBadParameterErr;
    if (!sSPPlugins || !g) return kSuiteNotFoundErr;
    ai::FilePath pluginPath;
    ASErr error = sSPPlugins->GetPluginFileSpecification(g->PluginRef, &pluginPath);
    if (error) return error;
    // Paths are UTF-8 on this system, so the host's path is used as it is.
    std::string folder = pluginPath.GetFullPathUTF8();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();  // "…/x.aip/" names "…/x.aip"
    // Everything after the last slash is dropped: a plug-in at /P/x.aip with FRENCH gives
    // /P/Language/French.tfd. Without a slash the folder is empty and the path is relative.
    size_t slash = folder.rfind('/');
    folder.resize(slash == std::string::npos ? 0 : slash + 1);
    std::string path = folder + "Language/" + fileName;
    // A path cut to fit would name another file: refuse it instead.
    if (path.size() + 1 > 1024) return kBadParameterErr;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return kNoErr;
}

int GetDelimiterChar(FILE* file)
{
    int delimiter = 0;
    // c is an int so that EOF stays distinct from a 0xFF byte. In a CR LF file the search stops at
    // the CR, and Get1Line then skips the LF.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\r' || c == '\n') {
            delimiter = c;
            break;
        }
    }
    std::rewind(file);
    return delimiter;
}

bool Get1Line(char* out, FILE* file, int delimiter)
{
    int n = 0;
    int c = std::fgetc(file);
    if (delimiter == '\r' && c == '\n') c = std::fgetc(file);  // the LF of a CR LF pair
    for (; c != EOF; c = std::fgetc(file)) {
        if (c == delimiter) {
            out[n] = '\0';
            return true;
        }
        out[n++] = (char)c;
        // A line of exactly 576 bytes fills the piece before its delimiter is read, so the next
        // call returns an empty line, which ReadLanguageFile ignores.
        if (n == kLanguageLinePiece) {  // a full piece: the rest of the line comes next
            out[n] = '\0';
            return true;
        }
    }
    out[0] = '\0';
    return false;
}

void ConvertRoman(const char* language, char* line)
{
    for (const char* unconverted : kUnconvertedLanguages)
        if (std::strcmp(language, unconverted) == 0) return;
    // Bytes below 0xA0 map to themselves, so the markers and escapes that ReadLanguageFile looks
    // for after this call survive the conversion.
    for (unsigned char* p = reinterpret_cast<unsigned char*>(line); *p; ++p) *p = win2MacRoman[*p];
}

bool ReadLanguageFile(const char* language, FILE* file)
{
    if (!g) return false;
    ASErr error = RunInErrorFrame(
        [&] {
            if (!file) Exception(kErrLanguageFileNotFound);
            int delimiter = GetDelimiterChar(file);
            if (!delimiter) Exception(kErrLanguageFileNotFound);

            // A block left from an earlier load is kept and overwritten from entry 0.
            g->MessageCount = 0;
            MessageEntry entry;
            // The entry lives across lines, so each stored copy carries the section of the last
            // "[" line. Entries before the first such line have an empty section.
            std::memset(&entry, 0, sizeof entry);
            char line[kLanguageLinePiece + 1];
            while (Get1Line(line, file, delimiter)) {
                ConvertRoman(language, line);
                if (std::strncmp(line, "<!--", 4) == 0) continue;
                if (line[0] == '[') {
                    const char* close = std::strchr(line, ']');
                    size_t n = close ? (size_t)(close - line) + 1 : std::strlen(line);
                    CopyField(entry.section, sizeof entry.section, line, n);
                    continue;
                }
                if (line[0] != '<') continue;
                // The first "=" ends the tag, so the text may hold more of them: "<kA>=a=b" gives
                // the tag "<kA>" and the text "a=b". A "<" line without "=" fails the whole file,
                // which is why comment lines are skipped earlier.
                const char* equals = std::strchr(line, '=');
                if (!equals) Exception(kErrLanguageFileNotFound);
                const char* text = equals + 1;
                if (!*text) continue;
                CopyField(entry.tag, sizeof entry.tag, line, (size_t)(equals - line));
                size_t textLength = std::strlen(text);
                CopyField(entry.text, sizeof entry.text, text, textLength);
                // True exactly when CopyField had to cut the text: 511 bytes fit, 512 do not.
                if (textLength >= sizeof entry.text) SUtrimCutUTF8(entry.text);
                ReplaceEscapes(entry.text);
                void* table = g->MessageTable;
                ASErr setError = SetMemory(&entry, &table, sizeof entry, g->MessageCount);
                // SetMemory may have moved the block, so its pointer is stored back before
                // anything reads or frees the table.
                g->MessageTable = static_cast<char*>(table);
                Exception(setError);
                ++g->MessageCount;
            }
            // Get1Line returns false for a read error as well as at the end of the file. This
            // check tells them apart, so a partly read file is refused.
            if (std::ferror(file)) Exception(kErrLanguageFileNotFound);
        },
        [&](ASErr) {
            MyDisposePtr(g->MessageTable);
            // With a null table the lookups return their argument instead of reading the freed
            // block.
            g->MessageTable = nullptr;
            g->MessageCount = 0;
        });
    return error == kNoErr;
}

bool LoadLanguageFile(const char* language)
{
    if (!g) return false;
    char path[1024];
    FILE* file = GetLanguagePath(language, path) == kNoErr ? std::fopen(path, "r") : nullptr;
    // Without a file the table is emptied all the same.
    bool read = ReadLanguageFile(language, file);
    if (file) std::fclose(file);
    return read;
}

ASErr LoadLanguage()
{
    return RunInErrorFrame([] {
        char name[32];
        Exception(GetAILanguage(name));
        // This also fails when g is null, so the raise below comes before g is used. The language
        // name is stored only after a load has succeeded.
        if (!LoadLanguageFile(name)) {
            SUcopyCut(name, "ENGLISH");
            if (!LoadLanguageFile(name)) Exception(kErrLanguageFileNotFound);
        }
        SUcopyCut(g->Language, name);
    });
}

const char* Tag2Msg(const char* tag)
{
    const MessageEntry* entries = Entries();
    if (!entries || !tag) return tag;
    // The scan stops at the first match, so a later entry with the same tag has no effect here.
    for (ai::int32 i = 0; i < g->MessageCount; ++i)
        if (std::strcmp(entries[i].tag, tag) == 0) return entries[i].text;
    return tag;
}

const char* Msg2Tag(const char* section, const char* text)
{
    const MessageEntry* entries = Entries();
    if (!entries || !section || !text) return text;
    // Stored texts have their escapes replaced, so a text with a line break matches only if it
    // holds a carriage return there.
    for (ai::int32 i = 0; i < g->MessageCount; ++i)
        if (std::strcmp(entries[i].section, section) == 0 && std::strcmp(entries[i].text, text) == 0)
            return entries[i].tag;
    return text;
}

// Different tags with the same translation compare equal. Neither argument may be null, since
// Tag2Msg hands a null back and strcmp would read it.
int CnvStrCmp(const char* a, const char* b) { return std::strcmp(Tag2Msg(a), Tag2Msg(b)); }

char* CnvStrCpy(char* dst, const char* tag, size_t size)
{
    SUcopyCut(dst, size, Tag2Msg(tag));
    return dst;
}
