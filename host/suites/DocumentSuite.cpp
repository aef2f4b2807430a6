// The AI Document suite: the current document's settings, file, format and writing.
#include "AIDocument.h"
#include "formats/FormatRegistry.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// Every operation here acts on the current document; without one it answers 'DOC?'.
#define ZV_REQUIRE_DOCUMENT(doc)          \
    Document* doc = CurrentDoc();         \
    if (!doc) return kNoDocumentErr

ASErr GetDocumentRulerUnits(ai::int16* units)
{
    if (!units) return kBadParameterErr;
    ZV_REQUIRE_DOCUMENT(doc);
    *units = doc->rulerUnits;
    return kNoErr;
}

ASErr SetDocumentRulerUnits(ai::int16 units)
{
    ZV_REQUIRE_DOCUMENT(doc);
    if (units < kUnknownUnits || units > kQUnits) return kBadParameterErr;
    doc->Set(doc->rulerUnits, units);
    return kNoErr;
}

ASErr GetDocument(AIDocumentHandle* document)
{
    if (!document) return kBadParameterErr;
    *document = nullptr;
    ZV_REQUIRE_DOCUMENT(doc);
    *document = HandleOf(doc);
    return kNoErr;
}

// The document's file as the user knows it: the name it reports ("card.ai") in the folder it
// was read from; a document never saved has just its name ("Untitled-1" when it has none).
ASErr GetDocumentFileSpecification(ai::FilePath& file)
{
    ZV_REQUIRE_DOCUMENT(doc);
    std::string spec;
    if (!doc->fileName.empty()) {
        size_t slash = doc->path.rfind('/');
        spec = slash == std::string::npos ? doc->fileName : doc->path.substr(0, slash + 1) + doc->fileName;
    } else if (!doc->path.empty()) {
        spec = doc->path;
    } else {
        spec = "Untitled-1";
    }
    file = ai::FilePath(spec);
    return kNoErr;
}

ASErr GetDocumentColorModel(ai::int32* model)
{
    if (!model) return kBadParameterErr;
    ZV_REQUIRE_DOCUMENT(doc);
    *model = doc->colorModel;
    return kNoErr;
}

ASErr GetDocumentModified(AIBoolean* modified)
{
    if (!modified) return kBadParameterErr;
    ZV_REQUIRE_DOCUMENT(doc);
    *modified = doc->modified;
    return kNoErr;
}

ASErr SetDocumentModified(AIBoolean modified)
{
    ZV_REQUIRE_DOCUMENT(doc);
    doc->Set(doc->modified, modified != 0);
    return kNoErr;
}

// Journaled like any change, so an output command's revert puts the user's format back.
ASErr SetDocumentFileFormat(AIFileFormatHandle format)
{
    ZV_REQUIRE_DOCUMENT(doc);
    bool known = false;
    for (_t_AIFileFormat* f : FileFormats()) known = known || f == format;
    if (!known) return kBadParameterErr;
    doc->Set(doc->fileFormat, format->name);
    return kNoErr;
}

// The writers take no parameters; "none" is all there is to set.
ASErr SetDocumentFileFormatParameters(void* /*parameters*/)
{
    ZV_REQUIRE_DOCUMENT(doc);
    return kNoErr;
}

// Writes a copy: the document keeps its own path, format and modified flag. Nothing is asked.
// During a plug-in message the file joins the message's job and reaches its folder when the
// message ends well (Host::WriteOutputFile).
// A failure is told to the user in an error alert that names the file and the reason; the answer
// kHostStoppedErr then ends the plug-in's command without a second, less precise alert.
ASErr WriteDocument(const ai::FilePath& file, const char* formatName, AIBoolean /*askForParameters*/)
{
    ZV_REQUIRE_DOCUMENT(doc);
    if (!formatName || file.IsEmpty()) return kBadParameterErr;
    _t_AIFileFormat* format = FindFileFormat(formatName);
    if (!format || !format->write) return kBadParameterErr;
    std::string path = file.GetFullPathUTF8();
    std::string contents;
    HostError error = format->write(*doc, path, contents);
    Host* host = CurrentHost();
    if (!error) error = host->WriteOutputFile(path, contents);
    if (error) {
        host->GetTranscript().AddNote("writeFailed", error.message);
        host->ShowAlert(AlertKind::Error, error.message);
        return kHostStoppedErr;
    }
    return kNoErr;
}

// The model is always up to date; the selection needs no separate bookkeeping.
ASErr SyncDocument()
{
    ZV_REQUIRE_DOCUMENT(doc);
    return kNoErr;
}

#undef ZV_REQUIRE_DOCUMENT

AIDocumentSuite sDocument = {
    ZV_SUITE_CALL(GetDocumentRulerUnits),
    ZV_SUITE_CALL(SetDocumentRulerUnits),
    ZV_SUITE_CALL(GetDocument),
    ZV_SUITE_CALL(GetDocumentFileSpecification),
    ZV_SUITE_CALL(GetDocumentColorModel),
    ZV_SUITE_CALL(GetDocumentModified),
    ZV_SUITE_CALL(SetDocumentModified),
    ZV_SUITE_CALL(SetDocumentFileFormat),
    ZV_SUITE_CALL(SetDocumentFileFormatParameters),
    ZV_SUITE_CALL(WriteDocument),
    ZV_SUITE_CALL(SyncDocument),
};

}  // namespace

void RegisterDocumentSuite(SuiteRegistry& registry)
{
    registry.Add(kAIDocumentSuite, kAIDocumentSuiteVersion, &sDocument);
}

}  // namespace zvhost
