// The AI File Format suite (the formats the host writes) and the AI Document List suite (the
// open documents, and which one is current).
#include "AIFileFormat.h"
#include "formats/FormatRegistry.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// ---- file formats

ASErr CountFileFormats(ai::int32* count)
{
    if (!count) return kBadParameterErr;
    *count = (ai::int32)FileFormats().size();
    return kNoErr;
}

ASErr GetNthFileFormat(ai::int32 n, AIFileFormatHandle* format)
{
    if (!format) return kBadParameterErr;
    *format = nullptr;
    const auto& formats = FileFormats();
    if (n < 0 || n >= (ai::int32)formats.size()) return kBadParameterErr;
    *format = formats[(size_t)n];
    return kNoErr;
}

bool KnownFormat(AIFileFormatHandle format)
{
    for (_t_AIFileFormat* f : FileFormats())
        if (f == format) return true;
    return false;
}

ASErr GetFileFormatName(AIFileFormatHandle format, const char** name)
{
    if (!name || !KnownFormat(format)) return kBadParameterErr;
    *name = format->name.c_str();
    return kNoErr;
}

AIFileFormatSuite sFileFormat = {
    ZV_SUITE_CALL(CountFileFormats),
    ZV_SUITE_CALL(GetNthFileFormat),
    ZV_SUITE_CALL(GetFileFormatName),
};

// ---- document list

ASErr Count(ai::int32* count)
{
    if (!count) return kBadParameterErr;
    Host* h = CurrentHost();
    *count = h ? (ai::int32)h->Documents().size() : 0;
    return kNoErr;
}

ASErr GetNthDocument(AIDocumentHandle* document, ai::int32 n)
{
    if (!document) return kBadParameterErr;
    *document = nullptr;
    Host* h = CurrentHost();
    if (!h || n < 0 || n >= (ai::int32)h->Documents().size()) return kBadParameterErr;
    *document = HandleOf(h->Documents()[(size_t)n].get());
    return kNoErr;
}

// There is no window to bring to the front: both ways only change the current document.
ASErr Activate(AIDocumentHandle document, AIBoolean /*bringToFront*/)
{
    Document* doc = DocFromHandle(document);
    if (!doc) return kBadParameterErr;
    CurrentHost()->ActivateDocument(doc);
    return kNoErr;
}

// Closes without asking, whatever the modified flag says.
ASErr Close(AIDocumentHandle document)
{
    Document* doc = DocFromHandle(document);
    if (!doc) return kBadParameterErr;
    CurrentHost()->CloseDocument(doc);
    return kNoErr;
}

AIDocumentListSuite sDocumentList = {
    ZV_SUITE_CALL(Count),
    ZV_SUITE_CALL(GetNthDocument),
    ZV_SUITE_CALL(Activate),
    ZV_SUITE_CALL(Close),
};

}  // namespace

void RegisterFileFormatSuite(SuiteRegistry& registry)
{
    registry.Add(kAIFileFormatSuite, kAIFileFormatSuiteVersion, &sFileFormat);
    registry.Add(kAIDocumentListSuite, kAIDocumentListSuiteVersion, &sDocumentList);
}

}  // namespace zvhost
