// The host command "Colors6" (Invert Colors): the fill and stroke of the selected art become their
// negatives, as light: gray and RGB invert component by component; CMYK goes through RGB (the
// inks on white paper), is inverted there and comes back with full black generation, so paper
// white becomes solid black and black becomes white. Custom colours, patterns and "none" stay: a
// spot ink has no negative. A gradient is a document object other art may share, so the inverted
// art gets a new gradient with inverted stops and the original is left alone.
#include <map>
#include <string>
#include <vector>

#include "AICommandManager.h"
#include "base/Color.h"
#include "model/Art.h"
#include "model/Document.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"

namespace zvhost {
namespace {

class ColorInverter {
public:
    explicit ColorInverter(Document& doc) : fDoc(doc) {}

    // Inverts `color` in place; false when it stays as it is.
    bool Invert(AIColor& color)
    {
        switch (color.kind) {
        case kGrayColor: color.c.g.gray = 1 - color.c.g.gray; return true;
        case kThreeColor: {
            AIThreeColorStyle& rgb = color.c.rgb;
            rgb = {1 - rgb.red, 1 - rgb.green, 1 - rgb.blue};
            return true;
        }
        case kFourColor: {
            AIFourColorStyle& f = color.c.f;
            Rgb light = RgbFromCmyk({f.cyan, f.magenta, f.yellow, f.black});
            Cmyk ink = CmykFromRgb({1 - light.r, 1 - light.g, 1 - light.b});
            f = {(AIReal)ink.c, (AIReal)ink.m, (AIReal)ink.y, (AIReal)ink.k};
            return true;
        }
        case kGradient: {
            Gradient* inverted = InvertedGradient(static_cast<Gradient*>(color.c.b.gradient));
            if (!inverted) return false;
            color.c.b.gradient = inverted;
            return true;
        }
        default: return false;  // custom colours, patterns, none
        }
    }

private:
    // One new gradient per gradient inverted by this command, named after it.
    Gradient* InvertedGradient(const Gradient* source)
    {
        if (!source) return nullptr;
        auto it = fMade.find(source);
        if (it != fMade.end()) return it->second;
        Gradient* made = fDoc.NewGradient();
        made->name = FreeGradientName(source->name.empty() ? std::string("Gradient") : source->name);
        made->gradientType = source->gradientType;
        made->stops = source->stops;
        for (AIGradientStop& stop : made->stops) Invert(stop.color);
        fMade[source] = made;
        return made;
    }

    // "<base> inverted", numbered when the document has that name already (gradient names are
    // unique in a document).
    std::string FreeGradientName(const std::string& base) const
    {
        for (int n = 1;; ++n) {
            std::string name = base + " inverted" + (n > 1 ? " " + std::to_string(n) : std::string());
            bool taken = false;
            for (const Gradient* g : fDoc.Gradients()) taken = taken || g->name == name;
            if (!taken) return name;
        }
    }

    Document& fDoc;
    std::map<const Gradient*, Gradient*> fMade;
};

// Inverts the painted fill and stroke of `style`; false when nothing in it changed.
bool InvertStyle(ColorInverter& inverter, AIPathStyle& style)
{
    bool fill = style.fillPaint && inverter.Invert(style.fill.color);
    bool stroke = style.strokePaint && inverter.Invert(style.stroke.color);
    return fill || stroke;
}

// The paths and text in selected art: a selected group or compound path stands for everything in
// it, and a compound path with a selected member counts whole (its members share one paint).
void CollectPainted(ArtObject* art, bool inSelected, std::vector<ArtObject*>& painted)
{
    bool selected = inSelected || (art->attributes & kArtSelected);
    if (art->type == kCompoundPathArt)
        for (ArtObject* m = art->firstChild; m && !selected; m = m->next) selected = (m->attributes & kArtSelected) != 0;
    switch (art->type) {
    case kPathArt:
    case kTextFrameArt:
    case kLegacyTextArt:
        if (selected) painted.push_back(art);
        return;
    case kGroupArt:
    case kCompoundPathArt:
        for (ArtObject* c = art->firstChild; c; c = c->next) CollectPainted(c, selected, painted);
        return;
    default: return;  // symbols, plug-in art, images: no paint of their own here
    }
}

}  // namespace

ASErr InvertSelectedColors(Document* doc)
{
    if (!doc) return kNoDocumentErr;
    std::vector<ArtObject*> painted;
    for (Layer* layer : doc->Layers()) CollectPainted(layer->group, false, painted);
    ColorInverter inverter(*doc);
    bool changed = false;
    for (ArtObject* art : painted) {
        AIPathStyle style = art->type == kPathArt ? static_cast<PathArt*>(art)->style.get() : static_cast<TextArt*>(art)->style;
        if (!InvertStyle(inverter, style)) continue;
        doc->SetStyle(art, style);
        changed = true;
    }
    if (changed) MarkModified(doc);
    return kNoErr;
}

}  // namespace zvhost
