// Conversion between UTF-8 and the classic Mac encodings, through iconv.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "core/Globals.h"
#include "core/Language.h"

namespace {

// iconv names of the classic Mac encoding of the current language, most fitting first.
const char* const kMacRomanNames[] = {"MACINTOSH", nullptr};
const char* const kMacJapaneseNames[] = {"CP932", "SHIFT_JIS", nullptr};

}  // namespace

ASErr ConvertText(int direction, const char* in, char* out)
{
    if (!in || !out) return kBadParameterErr;
    bool japanese = g && std::strcmp(g->Language, "JAPANESE") == 0;
    const char* const* names = japanese ? kMacJapaneseNames : kMacRomanNames;

    iconv_t converter = (iconv_t)-1;
    for (const char* const* name = names; *name && converter == (iconv_t)-1; ++name)
        converter = direction ? iconv_open("UTF-8", *name) : iconv_open(*name, "UTF-8");
    if (converter == (iconv_t)-1) return kUnimplementedErr;

    char result[kConvertTextSize];
    char* source = const_cast<char*>(in);
    size_t sourceLeft = std::strlen(in);
    char* target = result;
    size_t targetLeft = sizeof result - 1;  // room for the terminator
    ASErr error = kNoErr;
    // iconv stops before a character that does not fit whole (E2BIG): that is the cut.
    if (iconv(converter, &source, &sourceLeft, &target, &targetLeft) == (size_t)-1 && errno != E2BIG)
        error = kBadParameterErr;  // a character the other encoding cannot express, or broken input
    iconv_close(converter);
    if (error) return error;
    *target = '\0';
    std::memcpy(out, result, (size_t)(target - result) + 1);
    return kNoErr;
}
