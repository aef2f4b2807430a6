// The host's document events that plug-ins play through the Action Manager suite:
// "adobe_newDocument" opens an empty document of a given size and colour model under a file name,
// and "adobe_saveDocumentAs" writes the current document to a path in a named format and makes
// that path its file. Parameters are checked before anything changes, so a refused event leaves
// the documents as they were.
#include <cmath>
#include <memory>
#include <string>

#include "AIActionManager.h"
#include "app/ActionParams.h"
#include "app/Host.h"
#include "model/Document.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

constexpr ActionParamKeyID kNameKey = ActionKey("name");
constexpr ActionParamKeyID kColorModelKey = ActionKey("colr");
constexpr ActionParamKeyID kWidthKey = ActionKey("wdth");
constexpr ActionParamKeyID kHeightKey = ActionKey("heit");
constexpr ActionParamKeyID kFormatKey = ActionKey("frmt");

// The largest page side the host makes, in points.
constexpr double kMaxPageSide = 16383.0;

bool ValidSide(const double* side) { return side && std::isfinite(*side) && *side > 0 && *side <= kMaxPageSide; }

// 'name': the file name (no folder), 'colr': 1 RGB or 2 CMYK, 'wdth' and 'heit': the artboard in
// points. The document has one layer, "Layer 1", one artboard from the origin, points as its
// ruler units, and becomes current.
ASErr PlayNewDocument(Document* /*current*/, const ActionParams& params)
{
    const std::string* name = params.Get<std::string>(kNameKey);
    const double* model = params.Get<double>(kColorModelKey);
    const double* width = params.Get<double>(kWidthKey);
    const double* height = params.Get<double>(kHeightKey);
    if (!name || name->empty() || name->find('/') != std::string::npos) return kBadParameterErr;
    if (!model || (*model != 1.0 && *model != 2.0)) return kBadParameterErr;
    if (!ValidSide(width) || !ValidSide(height)) return kBadParameterErr;
    Host* host = CurrentHost();
    if (!host) return kCantHappenErr;
    auto doc = std::make_unique<Document>();
    doc->fileName = *name;
    doc->colorModel = *model == 2.0 ? kDocCMYKColor : kDocRGBColor;
    doc->rulerUnits = kPointsUnits;
    doc->artboards = {ArtboardRecord{{0, (AIReal)*height, (AIReal)*width, 0}}};
    if (!doc->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1")) return kCantHappenErr;
    host->AddDocument(std::move(doc));
    return kNoErr;
}

// 'name': the output path, 'frmt': a format the host writes ('bdoc' and 'gprm' are taken and
// not used: the writers have no options). The file joins the message's job like any written by
// WriteDocument; the document then has that file and counts as saved.
ASErr PlaySaveDocumentAs(Document* current, const ActionParams& params)
{
    if (!current) return kNoDocumentErr;
    const std::string* path = params.Get<std::string>(kNameKey);
    const std::string* format = params.Get<std::string>(kFormatKey);
    if (!path || path->empty() || path->back() == '/' || !format) return kBadParameterErr;
    if (ASErr error = WriteDocumentFile(*current, *path, format->c_str())) return error;
    size_t slash = path->rfind('/');
    current->Set(current->path, *path);
    current->Set(current->fileName, slash == std::string::npos ? *path : path->substr(slash + 1));
    current->Set(current->fileFormat, *format);
    current->Set(current->modified, false);
    return kNoErr;
}

}  // namespace

void RegisterDocumentActions(Host& host)
{
    host.RegisterActionEvent(kNewDocumentEvent, PlayNewDocument);
    host.RegisterActionEvent(kSaveDocumentAsEvent, PlaySaveDocumentAs);
}

}  // namespace zvhost
