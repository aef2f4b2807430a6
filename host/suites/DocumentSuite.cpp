// The AI Document suite: the current document's settings, file, format and writing, and copy
// and paste through the host's clipboard.
//
// The clipboard is a private document (Host::Clipboard): copying puts copies of the selected art
// there together with the colours, gradients, swatches and symbols they use, so that a paste
// works after the source closed and never leaves a pointer into another document. Both ways use
// one resolver, which replaces each reference by the receiving document's object of the same
// name, adding one made from the original when it has none.
#include <map>
#include <vector>

#include "AIDocument.h"
#include "formats/FormatRegistry.h"
#include "suites/ArtGeometry.h"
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
    if (file.IsEmpty()) return kBadParameterErr;
    return WriteDocumentFile(*doc, file.GetFullPathUTF8(), formatName);
}

// The model is always up to date; the selection needs no separate bookkeeping.
ASErr SyncDocument()
{
    ZV_REQUIRE_DOCUMENT(doc);
    return kNoErr;
}

// Replaces every reference of art copied from another document by the receiving document's
// object of the same name (a custom colour, a gradient, a symbol), made from the original when
// the receiver has none. The copies are fresh objects, so their fields change without a journal:
// a revert removes them whole. What the resolver adds to the document is journaled.
class ReferenceResolver {
public:
    explicit ReferenceResolver(Document& target) : fTarget(target) {}

    // The copy and everything in it, plug-in art's result and edit art included.
    void Resolve(ArtObject* copy)
    {
        Document::Walk(copy, [this](ArtObject* a) {
            switch (a->type) {
            case kPathArt: {
                AIPathStyle style = static_cast<PathArt*>(a)->style;
                ResolveStyle(style);
                static_cast<PathArt*>(a)->style = style;
                break;
            }
            case kTextFrameArt:
            case kLegacyTextArt: ResolveStyle(static_cast<TextArt*>(a)->style); break;
            case kSymbolArt: {
                auto* instance = static_cast<SymbolArt*>(a);
                instance->symbol = SymbolFor(instance->symbol);
                break;
            }
            case kPluginArt: {
                auto* plugin = static_cast<PluginArtObject*>(a);
                if (plugin->result) Resolve(plugin->result);
                if (plugin->edit) Resolve(plugin->edit);
                break;
            }
            default: break;
            }
            return true;
        });
    }

    // The source's swatches of the colours and gradients brought over, under their names, unless
    // the receiver has a swatch of that name.
    void CarrySwatches(const Document& source)
    {
        for (const Swatch* s : source.Swatches()) {
            const void* used = s->color.kind == kCustomColor ? static_cast<const void*>(s->color.c.c.color)
                               : s->color.kind == kGradient  ? static_cast<const void*>(s->color.c.b.gradient)
                                                             : nullptr;
            if (!used || !fDone.count(used) || s->name.empty()) continue;
            bool present = false;
            for (const Swatch* t : fTarget.Swatches()) present = present || t->name == s->name;
            if (present) continue;
            Swatch* made = fTarget.InsertSwatch((int)fTarget.Swatches().size());
            if (!made) continue;
            made->name = s->name;
            made->color = s->color;
            ResolveColor(made->color);
        }
    }

private:
    void ResolveStyle(AIPathStyle& style)
    {
        ResolveColor(style.fill.color);
        ResolveColor(style.stroke.color);
    }

    void ResolveColor(AIColor& color)
    {
        if (color.kind == kCustomColor) color.c.c.color = ColorFor(static_cast<CustomColor*>(color.c.c.color));
        else if (color.kind == kGradient) color.c.b.gradient = GradientFor(static_cast<Gradient*>(color.c.b.gradient));
    }

    template <class T>
    T* Done(const T* source) const
    {
        auto it = fDone.find(source);
        return it == fDone.end() ? nullptr : static_cast<T*>(it->second);
    }

    CustomColor* ColorFor(const CustomColor* source)
    {
        if (!source) return nullptr;
        if (CustomColor* done = Done(source)) return done;
        CustomColor* mine = fTarget.FindCustomColor(source->name);
        if (!mine) mine = fTarget.NewCustomColor(source->name, source->definition);
        fDone[source] = mine;
        return mine;
    }

    Gradient* GradientFor(const Gradient* source)
    {
        if (!source) return nullptr;
        if (Gradient* done = Done(source)) return done;
        Gradient* mine = nullptr;
        if (!source->name.empty())
            for (Gradient* g : fTarget.Gradients())
                if (g->name == source->name) mine = g;
        if (!mine) {
            mine = fTarget.NewGradient();
            mine->name = source->name;
            mine->gradientType = source->gradientType;
            mine->stops = source->stops;
            for (AIGradientStop& stop : mine->stops) ResolveColor(stop.color);
        }
        fDone[source] = mine;
        return mine;
    }

    Symbol* SymbolFor(const Symbol* source)
    {
        if (!source) return nullptr;
        if (Symbol* done = Done(source)) return done;
        for (Symbol* s : fTarget.Symbols())
            if (s->name == source->name) {
                fDone[source] = s;
                return s;
            }
        ArtObject* definition = source->art ? fTarget.CopyDetached(source->art) : nullptr;
        Symbol* mine = fTarget.NewSymbol(source->name, static_cast<GroupArt*>(definition));
        // Known before its definition is resolved: a definition may show its own symbol.
        fDone[source] = mine;
        if (definition) Resolve(definition);
        return mine;
    }

    Document& fTarget;
    std::map<const void*, void*> fDone;  // the source's object -> the receiver's
};

// The selected objects that are not inside another selected object, front to back (layers from
// the top one, each in paint order). A compound path with a selected member counts whole: its
// members do not stand alone.
std::vector<ArtObject*> TopmostSelected(Document& doc)
{
    std::vector<ArtObject*> found;
    for (Layer* layer : doc.Layers())
        for (ArtObject* top = layer->group->firstChild; top; top = top->next)
            Document::Walk(top, [&found](ArtObject* a) {
                bool selected = (a->attributes & kArtSelected) != 0;
                if (a->type == kCompoundPathArt)
                    for (ArtObject* m = a->firstChild; m && !selected; m = m->next)
                        selected = (m->attributes & kArtSelected) != 0;
                if (!selected) return true;
                found.push_back(a);
                return false;
            });
    return found;
}

ASErr Copy()
{
    ZV_REQUIRE_DOCUMENT(doc);
    std::vector<ArtObject*> topmost = TopmostSelected(*doc);
    if (topmost.empty()) return kBadParameterErr;
    auto clipboard = std::make_unique<Document>();
    clipboard->colorModel = doc->colorModel;
    Layer* layer = clipboard->InsertLayer(nullptr, kPlaceAboveAll, "Clipboard");
    if (!layer) return kCantHappenErr;
    ReferenceResolver resolver(*clipboard);
    for (ArtObject* a : topmost) {
        ArtObject* copy = clipboard->CopyFrom(a, kPlaceInsideOnBottom, layer->group);
        if (!copy) return kCantHappenErr;
        resolver.Resolve(copy);
    }
    resolver.CarrySwatches(*doc);
    CurrentHost()->SetClipboard(std::move(clipboard));
    return kNoErr;
}

// The clipboard's art goes on top of the current layer in the order it was copied, and becomes
// the whole selection.
ASErr Paste()
{
    ZV_REQUIRE_DOCUMENT(doc);
    Document* clipboard = CurrentHost()->Clipboard();
    const ArtObject* first = clipboard && !clipboard->Layers().empty() ? clipboard->Layers()[0]->group->firstChild : nullptr;
    if (!first) return kNotFoundErr;
    Layer* layer = doc->CurrentLayer();
    if (!layer) return kBadParameterErr;
    for (Layer* l : doc->Layers()) DeselectDeep(doc, l->group);
    ReferenceResolver resolver(*doc);
    ArtObject* above = nullptr;
    for (const ArtObject* a = first; a; a = a->next) {
        ArtObject* copy = above ? doc->CopyFrom(a, kPlaceBelow, above) : doc->CopyFrom(a, kPlaceInsideOnTop, layer->group);
        if (!copy) return kCantHappenErr;
        resolver.Resolve(copy);
        Document::Walk(copy, [](ArtObject* pasted) {
            pasted->attributes |= kArtSelected;
            return true;
        });
        above = copy;
    }
    resolver.CarrySwatches(*clipboard);
    MarkModified(doc);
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
    ZV_SUITE_CALL(Copy),
    ZV_SUITE_CALL(Paste),
};

}  // namespace

ASErr WriteDocumentFile(Document& doc, const std::string& path, const char* formatName)
{
    if (!formatName || path.empty()) return kBadParameterErr;
    _t_AIFileFormat* format = FindFileFormat(formatName);
    if (!format || !format->write) return kBadParameterErr;
    Host* host = CurrentHost();
    HostError error =
        host->WriteOutputFile(path, [&](ByteSink& out) { return format->write(doc, path, out); });
    if (error) {
        host->GetTranscript().AddNote("writeFailed", error.message);
        host->ShowAlert(AlertKind::Error, error.message);
        return kHostStoppedErr;
    }
    return kNoErr;
}

void RegisterDocumentSuite(SuiteRegistry& registry)
{
    registry.Add(kAIDocumentSuite, kAIDocumentSuiteVersion, &sDocument);
}

}  // namespace zvhost
