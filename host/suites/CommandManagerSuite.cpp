// The AI Command Manager suite (host commands by name) and the host's commands, which the Menu
// suite's InvokeMenuAction runs.
#include "AICommandManager.h"
#include "formats/PaintWalk.h"
#include "suites/Envelope.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr GetCommandIDFromName(const char* name, AICommandID* id)
{
    Host* host = CurrentHost();
    if (!host || !name || !id) return kBadParameterErr;
    *id = host->CommandID(name);
    if (!*id) return kUnknownCommandErr;
    return kNoErr;
}

AICommandManagerSuite sCommandManager = {
    ZV_SUITE_CALL(GetCommandIDFromName),
};

// The first artboard becomes the bounds of the selected art: selected objects (a selected
// container stands for everything in it) measured as GetArtBounds measures them.
ASErr FitArtboardToSelectedArt(Document* doc)
{
    Box bounds;
    for (Layer* layer : doc->Layers())
        Document::Walk(layer->group, [&bounds](ArtObject* a) {
            if (!(a->attributes & kArtSelected)) return true;
            bounds.Add(ArtOutputBounds(*a));
            return false;
        });
    if (bounds.empty) return kNoSelectionErr;
    std::vector<ArtboardRecord> artboards = doc->artboards;
    if (artboards.empty()) artboards.push_back({bounds.Rect()});
    else artboards[0].bounds = bounds.Rect();
    doc->Set(doc->artboards, artboards);
    MarkModified(doc);
    return kNoErr;
}

}  // namespace

void RegisterCommandManagerSuite(SuiteRegistry& registry)
{
    registry.Add(kAICommandManagerSuite, kAICommandManagerSuiteVersion, &sCommandManager);
}

void RegisterHostCommands(Host& host)
{
    host.RegisterCommand(kFitArtboardToSelectedArtCommand, FitArtboardToSelectedArt);
    host.RegisterCommand(kExpandEnvelopeCommand, ExpandSelectedEnvelopes);
    host.RegisterCommand(kInvertColorsCommand, InvertSelectedColors);
}

}  // namespace zvhost
