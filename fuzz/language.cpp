// The plug-in's language file reader on arbitrary bytes: the first byte picks the language (which
// decides whether lines are converted from the Windows code page), the rest is the file. Every
// entry read must be a terminated string in each of its fields, and tags must translate.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Memory.h"
#include "core/Suites.h"

namespace {

// The AI Block suite on malloc, each block headed by its size.
struct alignas(16) BlockHead {
    size_t size;
};

ASErr Allocate(size_t size, void** block)
{
    auto* head = static_cast<BlockHead*>(std::malloc(sizeof(BlockHead) + size));
    if (!head) return kOutOfMemoryErr;
    head->size = size;
    *block = head + 1;
    return kNoErr;
}

ASErr Dispose(void* block)
{
    if (block) std::free(static_cast<BlockHead*>(block) - 1);
    return kNoErr;
}

ASErr Reallocate(void* block, size_t newSize, void** newBlock)
{
    auto* head = static_cast<BlockHead*>(std::realloc(static_cast<BlockHead*>(block) - 1, sizeof(BlockHead) + newSize));
    if (!head) return kOutOfMemoryErr;
    head->size = newSize;
    *newBlock = head + 1;
    return kNoErr;
}

ASErr Size(void* block, size_t* size)
{
    *size = (static_cast<BlockHead*>(block) - 1)->size;
    return kNoErr;
}

AIBlockSuite gBlockSuite = {Allocate, Dispose, Reallocate, Size};
Globals gGlobals;

const char* const kLanguages[] = {"ENGLISH", "FRENCH", "JAPANESE", "RUSSIAN", "SIMPLIFIEDCHINESE"};

bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sAIBlock = &gBlockSuite;
    g = &gGlobals;
    // A code raised with no frame open is a fault of the reader.
    SetUnframedRaiseHandler([](ASErr) { std::abort(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const char* language = kLanguages[data[0] % (sizeof kLanguages / sizeof kLanguages[0])];
    FILE* file = size > 1 ? fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r") : nullptr;
    bool read = ReadLanguageFile(language, file);
    if (file) std::fclose(file);
    if (!read && (g->MessageTable || g->MessageCount)) std::abort();  // a refused file leaves no table
    const auto* entries = reinterpret_cast<const MessageEntry*>(g->MessageTable);
    for (ai::int32 i = 0; i < g->MessageCount; ++i) {
        const MessageEntry& e = entries[i];
        if (!Terminated(e.section, sizeof e.section) || !Terminated(e.tag, sizeof e.tag) ||
            !Terminated(e.text, sizeof e.text))
            std::abort();
        const char* text = Tag2Msg(e.tag);
        if (!text) std::abort();
        (void)Msg2Tag(e.section, text);
    }
    MyDisposePtr(g->MessageTable);
    g->MessageTable = nullptr;
    g->MessageCount = 0;
    return 0;
}
