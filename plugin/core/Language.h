// The language of the plug-in: which .tfd file is read at start-up, the table of message tags it
// yields, and the translation of tags into texts.
#pragma once
#include <cstdio>

#include "ASTypes.h"

// One entry of the message table (`Globals::MessageTable`).
struct MessageEntry {
    char section[64];  // the "[...]" line the entry stands under, brackets included
    char tag[64];      // "<kSomething>"
    char text[512];    // escapes already replaced
};
static_assert(sizeof(MessageEntry) == 640, "message table entries are 640 bytes");

// Longest piece of a .tfd line read at once; a longer line continues as the next line.
constexpr int kLanguageLinePiece = 576;

// Windows Western code page → Mac Roman.
struct Win2MacRomanTable {
    unsigned char map[256];
    Win2MacRomanTable();
    unsigned char operator[](unsigned char c) const { return map[c]; }
};
extern const Win2MacRomanTable win2MacRoman;

// Detects the language, loads its file (English as fallback) and sets `Language`.
ASErr LoadLanguage();
// The language name for the host's locale, at most 31 characters, into out (32 bytes).
ASErr GetAILanguage(char* out);
ASErr GetOSLanguage(char* out);
// The language name for a host locale code; "ENGLISH" for a code not in the table.
const char* LanguageForLocaleCode(const char* code);
// Reads the language's file into the message table; false when it cannot be used.
bool LoadLanguageFile(const char* language);
// Reads the text of a language file from `file` (null: there is none) into the message table,
// replacing it; `language` says whether its lines are converted from the Windows code page. False
// when the file cannot be used, and the table is then empty. The file is left open.
bool ReadLanguageFile(const char* language, FILE* file);
// The path of the language's file (out: 1024 bytes); an error when it cannot be built.
ASErr GetLanguagePath(const char* language, char* out);
// The file name of a language, or null for a name not in the table.
const char* GetLangFileName(const char* language);
// The line delimiter of a file: the first carriage return or line feed, 0 when there is none.
// The file is rewound.
int GetDelimiterChar(FILE* file);
// Reads the next line (or piece of a long line) into out (kLanguageLinePiece + 1 bytes) without
// its delimiter. Returns false at the end of the file; a last line without delimiter is not
// returned.
bool Get1Line(char* out, FILE* file, int delimiter);
// Converts a line of a Western language file from the Windows code page to Mac Roman in place.
void ConvertRoman(const char* language, char* line);

// The text of the first entry with this tag; otherwise the tag itself.
const char* Tag2Msg(const char* tag);
// The tag of the first entry of `section` whose text is `text`; otherwise the text itself.
const char* Msg2Tag(const char* section, const char* text);
// Compares the translations of two tags (or texts) like strcmp.
int CnvStrCmp(const char* a, const char* b);
// Copies the translation of `tag` into dst (capacity `size`, cut to fit) and returns dst.
char* CnvStrCpy(char* dst, const char* tag, size_t size);
template <size_t N>
char* CnvStrCpy(char (&dst)[N], const char* tag)
{
    return CnvStrCpy(dst, tag, N);
}

// Converts between UTF-8 and the language's classic Mac encoding (Mac Japanese for "JAPANESE",
// else Mac Roman): a non-zero direction converts from the Mac encoding to UTF-8, zero the other
// way. The result (at most 1024 bytes with its terminator, cut to fit) replaces out.
ASErr ConvertText(int direction, const char* in, char* out);
constexpr size_t kConvertTextSize = 1024;
