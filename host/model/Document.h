// A document held by the host: layers of art, colours, swatches, gradients, symbols, artboards,
// and the journal that undoes a transaction's changes.
//
// Every change goes through a Document method, which records a toggle in the journal while a
// transaction is open: applied, a toggle puts back the other state of what it changed (the value
// before or after, the object linked or not). Revert() applies the toggles newest first: its cost
// is that of the changes, not of the document. Objects that leave the document (deleted art,
// layers, colours) stay alive until EndTransaction(), so handles taken before a change are still
// valid after a revert, and a revert puts the same objects back.
//
// A document that keeps steps (KeepSteps) keeps each finished transaction's journal as an undo
// step instead of forgetting it: UndoStep() applies a step's toggles newest first, RedoStep()
// oldest first, again at the cost of the step's changes. What a kept step may bring back stays
// owned by the document (out of it, so IsValid refuses it as a handle) until no kept step refers
// to it; then it is freed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "AIArt.h"
#include "AICustomColor.h"
#include "AIDocument.h"
#include "AIGradient.h"
#include "AISwatchList.h"
#include "model/Art.h"
#include "model/ArtTable.h"
#include "model/JournalToggle.h"

struct _t_AILayerOpaque {};
struct _t_AICustomColor {};
struct _t_AIGradient {};
struct _t_AISwatch {};
struct _t_AISwatchList {};
struct _t_AIDocument {};

namespace zvhost {

class Layer : public _t_AILayerOpaque {
public:
    std::string title;
    bool visible = true, preview = true, editable = true, printed = true, isTemplate = false;
    GroupArt* group = nullptr;  // the layer's art; its first child is the frontmost object
    bool inDocument = false;
};

class CustomColor : public _t_AICustomColor {
public:
    std::string name;
    AICustomColor definition{};
    bool inDocument = false;
};

class Gradient : public _t_AIGradient {
public:
    std::string name;
    ai::int16 gradientType = kLinearGradient;
    std::vector<AIGradientStop> stops;
    bool inDocument = false;
};

class Swatch : public _t_AISwatch {
public:
    std::string name;
    AIColor color{};
    bool inDocument = false;
};

struct Symbol {
    std::string name;
    GroupArt* art = nullptr;  // the symbol's definition, outside the layers
};

struct ArtboardRecord {
    AIRealRect bounds;  // left, top, right, bottom (top > bottom)
};

class Document : public _t_AIDocument, public _t_AISwatchList {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // ---- settings (journaled)
    std::string path;      // the file it was read from, "" for a new document
    std::string fileName;  // the name it reports ("card.ai")
    ai::int16 rulerUnits = kPointsUnits;
    ai::int32 colorModel = kDocCMYKColor;
    bool modified = false;
    bool isolationMode = false;
    std::vector<ArtboardRecord> artboards;
    AIPathStyle currentStyle;  // the style new paths get
    std::string fileFormat;    // the format a save uses ("" = the one it was read in)

    // ---- transactions
    void BeginTransaction();
    // Closes the transaction: forgets the journal and frees what left the document. A document
    // that keeps steps keeps the journal as a step instead (see below).
    void EndTransaction();
    bool InTransaction() const { return fInTransaction; }
    // Undoes every change since the transaction began (or since the last revert). Objects made
    // in that span are freed: a revert forgets its journal, so nothing can bring them back, and
    // a command that builds and reverts many times must not hold every round's objects.
    void Revert();
    size_t JournalSize() const { return fJournal.size(); }
    // Records a toggle (used by the methods below; callers with their own fields may use it): a
    // function that, applied, undoes the change, and applied again makes it again.
    void Record(JournalToggle toggle);
    // Sets a field of an object the document owns, journaling the old value (the toggle swaps
    // the field with the value it holds).
    template <class T>
    void Set(T& field, const T& value)
    {
        if (fInTransaction) Record([&field, other = field]() mutable { std::swap(field, other); });
        field = value;
    }

    // ---- steps: finished transactions kept for undo and redo (off by default)
    // On: each transaction that changed something becomes a step when it ends (or joins the
    // group open, below). Off: the steps are dropped and transactions end as without steps.
    void KeepSteps(bool on);
    bool KeepingSteps() const { return fKeepSteps; }
    // Transactions ending between these two calls make one step named `name`; a transaction
    // ending outside a group makes a step named by SetStepName.
    void BeginStepGroup(const std::string& name);
    void EndStepGroup();
    void SetStepName(const std::string& name) { fStepName = name; }
    // Both false inside a transaction, while a group holds changes not yet a step, and when
    // there is no step to move over.
    bool UndoStep();
    bool RedoStep();
    bool CanUndoStep() const { return !fInTransaction && fPending.journal.empty() && fDone > 0; }
    bool CanRedoStep() const { return !fInTransaction && fPending.journal.empty() && fDone < fSteps.size(); }
    std::string UndoName() const { return fDone > 0 ? fSteps[fDone - 1].name : std::string(); }
    std::string RedoName() const { return fDone < fSteps.size() ? fSteps[fDone].name : std::string(); }
    size_t StepCount() const { return fSteps.size(); }
    // Names the state the steps have brought the document to: equal numbers, the same state
    // (a window compares it with the number at the last save).
    unsigned long StepState() const { return fDone > 0 ? fSteps[fDone - 1].serial : fBaseSerial; }
    static constexpr size_t kMaxSteps = 30;

    // ---- layers (index 0 is the top layer)
    const std::vector<Layer*>& Layers() const { return fLayers; }
    int LayerIndex(const Layer* layer) const;  // -1 when not in the document
    // order: kPlaceAboveAll, kPlaceBelowAll (prep ignored), kPlaceAbove, kPlaceBelow (prep).
    Layer* InsertLayer(Layer* prep, ai::int16 paintOrder, const std::string& title = std::string());
    void DeleteLayer(Layer* layer);
    Layer* CurrentLayer() const { return fCurrentLayer; }
    void SetCurrentLayer(Layer* layer) { Set(fCurrentLayer, layer); }

    // ---- art
    // A new object of `type` placed by paint order relative to `prep` (a layer's group for the
    // inside orders). Paths get `currentStyle`. Returns null for an impossible placement.
    ArtObject* NewArt(ai::int16 type, ai::int16 paintOrder, ArtObject* prep);
    // Takes ownership of a detached object built by the caller (importers) and places it.
    ArtObject* Adopt(std::unique_ptr<ArtObject> art, ai::int16 paintOrder, ArtObject* prep);
    // Makes a detached object owned by the document without placing it (plug-in art results,
    // symbol definitions).
    ArtObject* AdoptDetached(std::unique_ptr<ArtObject> art);
    // Moves `art` (with its contents). False for an impossible move (into itself, a layer group
    // moved, ...).
    bool Reorder(ArtObject* art, ai::int16 paintOrder, ArtObject* prep);
    // A deep copy (children, style, name, tags, attributes) placed by paint order.
    ArtObject* Duplicate(const ArtObject* art, ai::int16 paintOrder, ArtObject* prep);
    // The same for art of another document (a copy and paste between documents). The copy's
    // references to colours, gradients and symbols still point where the original's do: the
    // caller resolves them in this document before the message ends.
    ArtObject* CopyFrom(const ArtObject* art, ai::int16 paintOrder, ArtObject* prep);
    // A deep copy of art of any document, owned by this one and kept outside the tree (a symbol
    // definition brought along with its instances).
    ArtObject* CopyDetached(const ArtObject* art);
    // Removes `art` and its contents from the document; the objects stay alive until the
    // transaction ends.
    void Dispose(ArtObject* art);
    bool IsValid(const ArtObject* art) const { return art && IsLive(art) && art->inDocument; }
    Layer* LayerOf(const ArtObject* art) const;
    void SetAttributes(ArtObject* art, ai::int32 mask, ai::int32 value);
    void SetSegments(PathArt* path, std::vector<AIPathSegment> segments);
    void SetStyle(ArtObject* art, const AIPathStyle& style);  // paths, text; compound: its members
    // Visits `root` and everything inside it in pre-order; return false from `f` to skip the
    // children of that object. A template, so that the visitor of a walk over every object of a
    // large drawing is inlined rather than called through a std::function per object.
    template <class F>
    static void Walk(ArtObject* root, F&& f)
    {
        ArtObject* a = root;
        while (a) {
            // The next sibling is asked for while `a` and its contents are visited: the objects
            // of a large drawing are far apart in memory for a walk that meets each once.
            if (ArtObject* next = a->next) {
                __builtin_prefetch(&next->type);
                __builtin_prefetch(&next->lastChild);
            }
            const bool enter = f(a);
            if (enter && a->firstChild) {
                a = a->firstChild;
                continue;
            }
            while (a != root && !a->next) a = a->parent;
            if (a == root) break;
            a = a->next;
        }
    }

    // ---- colours, swatches, gradients, symbols
    const std::vector<CustomColor*>& CustomColors() const { return fCustomColors; }
    CustomColor* FindCustomColor(const std::string& name) const;
    CustomColor* NewCustomColor(const std::string& name, const AICustomColor& definition);
    void DeleteCustomColor(CustomColor* color);
    const std::vector<Swatch*>& Swatches() const { return fSwatches; }
    Swatch* InsertSwatch(int index);  // index = count appends
    void RemoveSwatch(int index);
    const std::vector<Gradient*>& Gradients() const { return fGradients; }
    Gradient* NewGradient();  // linear, white to black
    void DeleteGradient(Gradient* gradient);
    const std::vector<Symbol*>& Symbols() const { return fSymbols; }
    Symbol* NewSymbol(const std::string& name, GroupArt* definition);

    // ---- measures
    size_t ArtCount() const { return fArt.Size(); }  // objects owned, in the tree or not
    // Whether `art` is an object this document owns (in the tree or kept for a revert).
    bool IsLive(const ArtObject* art) const { return fArt.Contains(art); }
    // Asks for the memory that checking and reading `art` will touch, for a handle a plug-in is
    // about to pass in: the table slot that checks it and the object's first lines. Reads nothing
    // itself, so `art` may be any value.
    void PrefetchArt(const ArtObject* art) const
    {
        fArt.Prefetch(art);
        __builtin_prefetch(art);
        __builtin_prefetch(reinterpret_cast<const char*>(art) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(art) + 128);
    }
    // The same and, when `art` is a live path, its style record (read in full by GetPathStyle).
    void PrefetchArtAndStyle(const ArtObject* art) const;

private:
    bool CanPlace(ai::int16 paintOrder, ArtObject* prep) const;
    void Link(ArtObject* art, ai::int16 paintOrder, ArtObject* prep);  // journaled
    void Unlink(ArtObject* art);                                       // journaled
    void MarkInDocument(ArtObject* art, bool in);     // journaled
    void MarkInDocumentRaw(ArtObject* art, bool in);  // not journaled; lists objects that leave
    ArtObject* Own(std::unique_ptr<ArtObject> art);
    ArtObject* CopyTree(const ArtObject* art);  // owned, detached, children linked
    void FreeTree(ArtObject* art);

    // What a step's toggles refer to: kept alive while any kept step refers to it.
    struct StepRefs {
        std::vector<ArtObject*> art;
        std::vector<Layer*> layers;
        std::vector<CustomColor*> colors;
        std::vector<Swatch*> swatches;
        std::vector<Gradient*> gradients;
        void Append(StepRefs& other);
        void Clear();
        bool Empty() const;
    };
    struct Step {
        std::string name;
        unsigned long serial = 0;
        std::vector<JournalToggle> journal;
        StepRefs refs;
    };
    // Noted while a transaction of a document keeping steps is open.
    void Touch(ArtObject* art)
    {
        if (fKeepSteps && fInTransaction && art) fRefs.art.push_back(art);
    }
    template <class T>
    void TouchIn(std::vector<T*>& list, T* x)
    {
        if (fKeepSteps && fInTransaction) list.push_back(x);
    }
    void FinishStep(const std::string& name);
    void DropStep(Step& step);  // the step forgotten: frees what only it could bring back
    void TryFreeArt(ArtObject* art);
    bool TryFreeLayer(Layer* layer);
    bool TreeReferenced(ArtObject* root) const;

    bool fInTransaction = false;
    std::vector<JournalToggle> fJournal;
    bool fKeepSteps = false;
    bool fGroupOpen = false;
    std::string fGroupName, fStepName;
    StepRefs fRefs;     // of the open transaction's journal
    Step fPending;      // the open group's transactions
    std::vector<Step> fSteps;  // oldest first; fSteps[0, fDone) are done, the rest undone
    size_t fDone = 0;
    unsigned long fSerial = 0, fBaseSerial = 0;
    std::unordered_map<const void*, int> fStepRefs;  // object → kept steps referring to it
    std::vector<Layer*> fLayers;
    Layer* fCurrentLayer = nullptr;
    std::vector<CustomColor*> fCustomColors;
    std::vector<Swatch*> fSwatches;
    std::vector<Gradient*> fGradients;
    std::vector<Symbol*> fSymbols;
    // Every art object the document owns. Objects that left the tree during a transaction are
    // listed in fLeft and freed when it ends, unless a revert brought them back or they are
    // held outside the tree on purpose (symbol definitions, plug-in art results). A document
    // keeping steps frees them instead when the last step referring to them is dropped.
    ArtTable fArt;
    std::vector<ArtObject*> fLeft;
    PathStyleCache fStyles;         // styles set one after another share a record when equal
    std::vector<ArtObject*> fMade;  // objects made since the transaction began or was last reverted
    std::unordered_set<const ArtObject*> fHeld;
    std::vector<std::unique_ptr<Layer>> fOwnedLayers;
    std::vector<std::unique_ptr<CustomColor>> fOwnedColors;
    std::vector<std::unique_ptr<Swatch>> fOwnedSwatches;
    std::vector<std::unique_ptr<Gradient>> fOwnedGradients;
    std::vector<std::unique_ptr<Symbol>> fOwnedSymbols;
};

}  // namespace zvhost
