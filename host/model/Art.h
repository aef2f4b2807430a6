// Art objects of a document. A plug-in's AIArtHandle is a pointer to one of these. Objects are
// linked into a tree (first child = frontmost) and owned by their document, which keeps an object
// alive after it leaves the tree until the current transaction ends, so that handles stay valid
// and a revert can put the very same object back.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AIArt.h"
#include "AIColor.h"
#include "AIPath.h"
#include "AIRealMath.h"
#include "model/ArtMemory.h"
#include "model/SegmentList.h"

namespace zvhost {
class Document;
class Layer;
struct Symbol;
}  // namespace zvhost

struct ArtObject {
    explicit ArtObject(ai::int16 type) : type(type) {}
    virtual ~ArtObject() = default;
    ArtObject(const ArtObject&) = delete;
    ArtObject& operator=(const ArtObject&) = delete;
    // From the art memory (model/ArtMemory.h): objects made one after another lie side by side.
    // A delete through the virtual destructor passes the size of the object's own type.
    static void* operator new(size_t size) { return zvhost::AllocateArtMemory(size); }
    static void operator delete(void* memory, size_t size) noexcept { zvhost::FreeArtMemory(memory, size); }

    // The fields few calls read come first, and those that walks and handle checks read for every
    // object last, next to the path's own style and segments: a walk over a large drawing waits on
    // memory for each object it reaches, and then finds what it reads in one or two cache lines.
    std::string name;        // "" = the default name
    // Both null until set (most art has neither; an empty JSON object or array costs an allocation).
    nlohmann::json tags;     // name -> string, integer, real or boolean
    double opacity = 1.0;
    std::string blend = "normal";
    nlohmann::json effects;  // live effects, kept as read (listed by name)

    const ai::int16 type;     // AIArtType
    bool inDocument = false;  // linked into one of the document's layers
    ai::int32 attributes = 0;  // kArtSelected | kArtLocked | kArtHidden

    // Tree links, changed only by Document (which journals them).
    ArtObject* parent = nullptr;
    ArtObject* firstChild = nullptr;
    ArtObject* next = nullptr;  // behind
    zvhost::Layer* ownerLayer = nullptr;  // set on a layer's own group only
    ArtObject* prev = nullptr;  // in front
    ArtObject* lastChild = nullptr;

    bool IsContainer() const { return type == kGroupArt || type == kCompoundPathArt; }
};

namespace zvhost {

// A path's paint, shared between the copies of a path. A style record is large (every kind of
// colour, the dash) and an output copies thousands of paths that keep their paint, so copies
// share one record and a path that is given another style gets a record of its own. Reads see an
// AIPathStyle; a shared record never changes.
class SharedPathStyle {
public:
    SharedPathStyle();  // every field zero, shared by all paths made without a style
    SharedPathStyle(const AIPathStyle& style) : fStyle(std::make_shared<AIPathStyle>(style)) {}
    SharedPathStyle& operator=(const AIPathStyle& style)
    {
        fStyle = std::make_shared<AIPathStyle>(style);
        return *this;
    }
    const AIPathStyle& get() const { return *fStyle; }
    // The record to change in place, copied first when other paths share it. Not journaled: for
    // paths being built, before they are in a document.
    AIPathStyle& Edit()
    {
        if (fStyle.use_count() != 1) fStyle = std::make_shared<AIPathStyle>(*fStyle);
        return *fStyle;
    }
    operator const AIPathStyle&() const { return *fStyle; }
    const AIPathStyle* operator->() const { return fStyle.get(); }

private:
    friend class PathStyleCache;
    std::shared_ptr<AIPathStyle> fStyle;
};

// Gives paths made one after another the same record when their styles are the same to the byte:
// the paths of an imported drawing share a handful of styles. Holds the last 16 styles it saw.
class PathStyleCache {
public:
    SharedPathStyle Share(const AIPathStyle& style);

private:
    std::vector<SharedPathStyle> fRecent;  // most recently used first
};

}  // namespace zvhost

// A path (kPathArt), also a member of a compound path.
struct PathArt : ArtObject {
    PathArt() : ArtObject(kPathArt) {}
    zvhost::SharedPathStyle style;  // first: read with the links above for every path a walk meets
    zvhost::SegmentList segments;   // shared with the path's copies
    bool closed = false;
};

// A compound path: its members are PathArt children; the style lives on the members (all equal).
struct CompoundPathArt : ArtObject {
    CompoundPathArt() : ArtObject(kCompoundPathArt) {}
};

struct GroupArt : ArtObject {
    GroupArt() : ArtObject(kGroupArt) {}
    bool clipped = false;  // the first child that is a clipping path clips the rest
};

// Point text (kTextFrameArt) or legacy text (kLegacyTextArt).
struct TextArt : ArtObject {
    explicit TextArt(ai::int16 type) : ArtObject(type) {}
    std::string text;   // UTF-8; "\n" or "\r" break lines
    std::string font;   // family, optionally " Style" ("DejaVu Sans Bold")
    double size = 12.0;
    AIRealPoint origin{0, 0};  // baseline start of the first line
    AIRealMatrix matrix{1, 0, 0, 1, 0, 0};
    AIPathStyle style{};  // text paint

    // Takes `other`'s text, font, size, placement and paint (not its type, name or attributes).
    void CopyContent(const TextArt& other);
};

// Placed (kPlacedArt, a linked file) or raster art (kRasterArt, embedded pixels).
struct ImageArt : ArtObject {
    explicit ImageArt(ai::int16 type) : ArtObject(type) {}
    AIRealRect bounds{0, 0, 0, 0};
    std::string file;             // a linked file, resolved against the document's folder
    std::vector<unsigned char> png;  // embedded PNG data
};

struct SymbolArt : ArtObject {
    SymbolArt() : ArtObject(kSymbolArt) {}
    zvhost::Symbol* symbol = nullptr;
    AIRealMatrix matrix{1, 0, 0, 1, 0, 0};
};

// Plug-in art (kPluginArt): the art it shows (result) and the art it was made from (edit).
struct PluginArtObject : ArtObject {
    PluginArtObject() : ArtObject(kPluginArt) {}
    std::string pluginName;
    // The kind's own settings, kept while the document is open (an envelope: its warp, see
    // suites/Envelope.h); the saved result and edit art are what it shows and was made of.
    std::vector<double> parameters;
    ArtObject* result = nullptr;  // a group owned by the document, outside the tree
    ArtObject* edit = nullptr;
};

// Art the host keeps but does not model (meshes, mystery paths): its JSON as read.
struct OpaqueArt : ArtObject {
    explicit OpaqueArt(ai::int16 type) : ArtObject(type) {}
    nlohmann::json data;
    AIRealRect bounds{0, 0, 0, 0};
};

namespace zvhost {

// Default style of new paths: black 1 pt stroke, no fill.
// Nothing painted; a stroke, once painted, 1 pt wide with butt caps and mitred joins (limit 4), no
// dash; non-zero winding; not a clipping path; output resolution 800.
AIPathStyle UnpaintedPathStyle();
// A new path's style: UnpaintedPathStyle() with a black stroke.
AIPathStyle DefaultPathStyle();
AIColor NoColor();
AIColor GrayColor(double gray);
AIColor CMYKColor(double c, double m, double y, double k);

}  // namespace zvhost
