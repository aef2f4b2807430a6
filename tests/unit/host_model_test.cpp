// The document model: placement by paint order, deep copies, the journal that reverts a
// transaction's changes with the same objects and at the cost of the changes, and the steps that
// undo and redo finished transactions through the same journal.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "formats/NativeDocument.h"
#include "model/ArtMemory.h"
#include "model/ArtTable.h"
#include "model/JournalToggle.h"
#include "model/Document.h"

using namespace zvhost;

namespace {

PathArt* AddRect(Document& doc, ArtObject* prep, ai::int16 order, const std::string& name, double x)
{
    auto* p = static_cast<PathArt*>(doc.NewArt(kPathArt, order, prep));
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->name = name;
    std::vector<AIPathSegment> segments;
    for (auto pt : {AIRealPoint{x, 0}, AIRealPoint{x, 10}, AIRealPoint{x + 10, 10}, AIRealPoint{x + 10, 0}})
        segments.push_back({pt, pt, pt, true});
    p->segments = segments;
    p->closed = true;
    return p;
}

// Everything a revert must restore, with object identities.
std::string Snapshot(Document& doc)
{
    std::ostringstream out;
    for (Layer* layer : doc.Layers()) {
        out << "layer " << layer->title << " " << layer << " v" << layer->visible << "\n";
        Document::Walk(layer->group, [&](ArtObject* a) {
            out << "  " << a << " t" << a->type << " '" << a->name << "' a" << a->attributes << " p" << a->parent;
            if (a->type == kPathArt) {
                auto* p = static_cast<PathArt*>(a);
                out << " n" << p->segments.size() << " c" << p->closed << " f" << (int)p->style->fillPaint;
                for (const auto& s : p->segments) out << " " << s.p.h << "," << s.p.v;
            }
            if (a->type == kGroupArt) out << " clip" << static_cast<GroupArt*>(a)->clipped;
            out << " in" << a->inDocument << "\n";
            return true;
        });
    }
    for (CustomColor* c : doc.CustomColors()) out << "colour " << c->name << " " << c->definition.f.black << "\n";
    for (Swatch* s : doc.Swatches()) out << "swatch " << s->name << "\n";
    for (Gradient* g : doc.Gradients()) out << "gradient " << g->stops.size() << "\n";
    for (Symbol* y : doc.Symbols()) out << "symbol " << y->name << "\n";
    out << "current " << doc.CurrentLayer() << "\n";
    return out.str();
}

std::vector<std::string> ChildNames(ArtObject* parent)
{
    std::vector<std::string> names;
    for (ArtObject* c = parent->firstChild; c; c = c->next) names.push_back(c->name);
    return names;
}

TEST(DocumentModel, PaintOrdersPlaceArt)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    PathArt* b = AddRect(doc, layer->group, kPlaceInsideOnTop, "b", 0);
    AddRect(doc, b, kPlaceAbove, "a", 0);
    AddRect(doc, b, kPlaceBelow, "c", 0);
    AddRect(doc, layer->group, kPlaceInsideOnBottom, "d", 0);
    AddRect(doc, nullptr, kPlaceAboveAll, "top", 0);
    AddRect(doc, nullptr, kPlaceBelowAll, "bottom", 0);
    EXPECT_EQ(ChildNames(layer->group), (std::vector<std::string>{"top", "a", "b", "c", "d", "bottom"}));

    auto* group = doc.NewArt(kGroupArt, kPlaceBelow, b);
    AddRect(doc, group, kPlaceInsideOnBottom, "g1", 0);
    AddRect(doc, group, kPlaceInsideOnBottom, "g2", 0);
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(doc.LayerOf(group->firstChild), layer);

    // Impossible placements are refused, not guessed.
    EXPECT_EQ(doc.NewArt(kPathArt, kPlaceInsideOnTop, b), nullptr);       // a path holds no art
    EXPECT_EQ(doc.NewArt(kPathArt, kPlaceAbove, layer->group), nullptr);  // nothing beside a layer group
    ArtObject* inner = doc.NewArt(kGroupArt, kPlaceInsideOnTop, group);
    EXPECT_FALSE(doc.Reorder(group, kPlaceInsideOnTop, group));  // into itself
    EXPECT_FALSE(doc.Reorder(group, kPlaceInsideOnTop, inner));  // into its own contents
    EXPECT_TRUE(doc.Reorder(inner, kPlaceAbove, group));
    EXPECT_FALSE(doc.Reorder(layer->group, kPlaceInsideOnTop, group));
}

TEST(DocumentModel, DuplicateIsDeepAndKeepsAttributes)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    auto* group = static_cast<GroupArt*>(doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group));
    group->clipped = true;
    group->name = "g";
    group->tags["k"] = "v";
    PathArt* p = AddRect(doc, group, kPlaceInsideOnTop, "p", 5);
    doc.SetAttributes(p, kArtHidden | kArtSelected, kArtHidden | kArtSelected);

    auto* copy = static_cast<GroupArt*>(doc.Duplicate(group, kPlaceBelow, group));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->clipped);
    EXPECT_EQ(copy->tags["k"], "v");
    ASSERT_NE(copy->firstChild, nullptr);
    EXPECT_NE(copy->firstChild, p);
    EXPECT_EQ(copy->firstChild->attributes, kArtHidden | kArtSelected);
    EXPECT_EQ(static_cast<PathArt*>(copy->firstChild)->segments.size(), 4u);
    EXPECT_TRUE(doc.IsValid(copy->firstChild));
    // A layer's group copies as an ordinary group.
    auto* layerCopy = doc.Duplicate(layer->group, kPlaceInsideOnBottom, layer->group);
    ASSERT_NE(layerCopy, nullptr);
    EXPECT_EQ(layerCopy->ownerLayer, nullptr);
    EXPECT_EQ(ChildNames(layerCopy), (std::vector<std::string>{"g", "g"}));
}

// A copy shares its original's points until one of the two is given others; neither change
// reaches the other path, and a revert gives the copy its shared points back.
TEST(DocumentModel, CopiesShareSegmentsUntilOneIsChanged)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    PathArt* p = AddRect(doc, layer->group, kPlaceInsideOnTop, "p", 5);
    const std::vector<AIPathSegment> original = p->segments.ToVector();

    doc.BeginTransaction();
    auto* copy = static_cast<PathArt*>(doc.Duplicate(p, kPlaceAbove, p));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->segments.SharesWith(p->segments));

    std::vector<AIPathSegment> moved = original;
    for (AIPathSegment& s : moved) s.p.h += 100;
    doc.SetSegments(copy, moved);
    EXPECT_FALSE(copy->segments.SharesWith(p->segments));
    EXPECT_EQ(copy->segments[0].p.h, original[0].p.h + 100);
    EXPECT_EQ(p->segments.ToVector().size(), original.size());
    EXPECT_EQ(p->segments[0].p.h, original[0].p.h);

    doc.SetSegments(p, {});  // the original emptied: the copy keeps its own points
    EXPECT_TRUE(p->segments.empty());
    EXPECT_EQ(copy->segments.size(), original.size());

    doc.Revert();
    EXPECT_EQ(p->segments.size(), original.size());
    EXPECT_EQ(p->segments[0].p.h, original[0].p.h);
    doc.EndTransaction();
}

TEST(DocumentModel, RevertRestoresTheSameObjects)
{
    Document doc;
    Layer* l1 = doc.InsertLayer(nullptr, kPlaceAboveAll, "one");
    Layer* l2 = doc.InsertLayer(l1, kPlaceBelow, "two");
    PathArt* a = AddRect(doc, l1->group, kPlaceInsideOnBottom, "a", 0);
    PathArt* b = AddRect(doc, l1->group, kPlaceInsideOnBottom, "b", 20);
    auto* group = doc.NewArt(kGroupArt, kPlaceInsideOnTop, l2->group);
    PathArt* c = AddRect(doc, group, kPlaceInsideOnTop, "c", 40);
    doc.NewCustomColor("RawWhite", AICustomColor{kCustomFourColor, {0, 0, 0, 0}, {}, kCustomSpotColor});
    const std::string before = Snapshot(doc);

    doc.BeginTransaction();
    doc.Dispose(a);
    EXPECT_FALSE(doc.IsValid(a));
    doc.Reorder(c, kPlaceInsideOnTop, l1->group);
    doc.Duplicate(b, kPlaceAbove, b);
    AddRect(doc, nullptr, kPlaceAboveAll, "new", 60);
    doc.SetAttributes(b, kArtSelected | kArtLocked, kArtSelected | kArtLocked);
    doc.SetSegments(b, {});
    AIPathStyle filled = b->style;
    filled.fillPaint = true;
    doc.SetStyle(b, filled);
    Layer* temp = doc.InsertLayer(nullptr, kPlaceBelowAll, "Temp");
    AddRect(doc, temp->group, kPlaceInsideOnTop, "t", 0);
    doc.DeleteLayer(l2);
    doc.NewCustomColor("CutContour", AICustomColor{});
    doc.InsertSwatch(0);
    doc.NewGradient();
    doc.Set(doc.CustomColors()[0]->definition.f.black, 0.5);
    doc.Dispose(group);
    EXPECT_NE(Snapshot(doc), before);

    doc.Revert();
    EXPECT_EQ(Snapshot(doc), before);
    // Handles taken before the change are the objects in the document again.
    for (ArtObject* art : {(ArtObject*)a, (ArtObject*)b, (ArtObject*)c, group}) EXPECT_TRUE(doc.IsValid(art));

    // A second round in the same transaction is journaled afresh and reverts too.
    doc.Dispose(b);
    doc.Revert();
    EXPECT_EQ(Snapshot(doc), before);
    doc.EndTransaction();
    EXPECT_EQ(Snapshot(doc), before);
}

TEST(DocumentModel, EndingATransactionFreesWhatLeftAndKeepsTheRest)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    AddRect(doc, layer->group, kPlaceInsideOnTop, "keep", 0);
    PathArt* gone = AddRect(doc, layer->group, kPlaceInsideOnTop, "gone", 0);
    size_t count = doc.ArtCount();

    doc.BeginTransaction();
    doc.Dispose(gone);
    ArtObject* added = doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group);
    AddRect(doc, added, kPlaceInsideOnTop, "inside", 0);
    EXPECT_EQ(doc.ArtCount(), count + 2);  // the disposed path lives on until the end
    doc.EndTransaction();
    EXPECT_EQ(doc.ArtCount(), count + 1);  // - gone, + group, + inside

    // What a revert takes out of the tree is freed by the revert itself when it was made in the
    // transaction (nothing can bring it back); objects that were there before stay alive, and
    // handles to them stay valid, until the transaction ends.
    doc.BeginTransaction();
    ArtObject* first = layer->group->firstChild;
    for (int round = 0; round < 3; ++round) {
        ArtObject* group = doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group);
        for (int i = 0; i < 50; ++i) AddRect(doc, group, kPlaceInsideOnTop, "temp", i);
        doc.Duplicate(first, kPlaceAbove, first);
        doc.Dispose(first);
        EXPECT_EQ(doc.ArtCount(), count + 1 + 1 + 50 + 2);  // a group of 50, a copy of the group of one
        doc.Revert();
        EXPECT_EQ(doc.ArtCount(), count + 1);  // not 53 more each round: the disposed group is back
        EXPECT_TRUE(doc.IsValid(first));
    }
    doc.EndTransaction();
    EXPECT_EQ(doc.ArtCount(), count + 1);
}

// The handle check remembers the last objects it found: an object freed right after it was
// checked must be refused, by a revert (made in the transaction) and by the end of a transaction
// (disposed in it) alike.
TEST(DocumentModel, AHandleCheckedJustBeforeItsObjectIsFreedIsRefused)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    PathArt* kept = AddRect(doc, layer->group, kPlaceInsideOnTop, "kept", 0);
    PathArt* disposed = AddRect(doc, layer->group, kPlaceInsideOnTop, "disposed", 0);

    doc.BeginTransaction();
    PathArt* made = AddRect(doc, layer->group, kPlaceInsideOnTop, "made", 0);
    ArtObject* group = doc.NewArt(kGroupArt, kPlaceInsideOnTop, layer->group);
    ASSERT_TRUE(doc.IsLive(made));
    ASSERT_TRUE(doc.IsLive(group));
    doc.Revert();
    EXPECT_FALSE(doc.IsLive(made));
    EXPECT_FALSE(doc.IsLive(group));
    EXPECT_TRUE(doc.IsLive(kept));

    doc.Dispose(disposed);
    ASSERT_TRUE(doc.IsLive(disposed));  // kept for a revert until the transaction ends
    doc.EndTransaction();
    EXPECT_FALSE(doc.IsLive(disposed));
    EXPECT_TRUE(doc.IsValid(kept));
}

// Objects a reader makes lie side by side in the order they are made; objects made outside a
// reader come from the heap; either kind is freed where it came from, whenever it is freed, and
// a freed cell is reused by the next object read of its size.
TEST(ArtMemory, ObjectsReadLieInOrderAndEachKindGoesBackWhereItCameFrom)
{
    if (!ArtMemoryCarvesInOrder()) GTEST_SKIP() << "under AddressSanitizer every object comes from the heap";
    auto outside = std::make_unique<PathArt>();
    std::vector<std::unique_ptr<ArtObject>> read;
    {
        OrderedArtScope ordered;
        for (int i = 0; i < 6; ++i) {
            if (i % 3 == 0) read.push_back(std::make_unique<GroupArt>());
            else read.push_back(std::make_unique<PathArt>());
        }
    }
    for (size_t i = 1; i < read.size(); ++i) {
        const size_t previous = read[i - 1]->type == kGroupArt ? sizeof(GroupArt) : sizeof(PathArt);
        const auto gap = reinterpret_cast<const char*>(read[i].get()) - reinterpret_cast<const char*>(read[i - 1].get());
        EXPECT_GE(gap, (ptrdiff_t)previous) << i;
        EXPECT_LT(gap, (ptrdiff_t)previous + 16) << i;
    }
    const ArtObject* freed = read[1].get();
    {
        OrderedArtScope ordered;
        read[1].reset();
        outside.reset();  // made on the heap, freed while a reader runs
        auto again = std::make_unique<PathArt>();
        EXPECT_EQ(again.get(), freed);
    }
    read.clear();  // read, freed after the reader
}

// Copies made outside a reader come from the heap and, freed, are kept for the next copy of their
// size; a reader's objects still come from its blocks in order and do not take them.
TEST(ArtMemory, ACopyFreedIsReusedByTheNextCopyOfItsSizeNotByAReader)
{
    if (!ArtMemoryCarvesInOrder()) GTEST_SKIP() << "under AddressSanitizer every object comes from the heap";
    auto copy = std::make_unique<PathArt>();
    const ArtObject* freed = copy.get();
    copy.reset();
    {
        OrderedArtScope ordered;
        auto first = std::make_unique<PathArt>(), second = std::make_unique<PathArt>();
        EXPECT_NE(first.get(), freed);
        EXPECT_NE(second.get(), freed);
    }
    auto group = std::make_unique<GroupArt>();  // another size: not that cell
    EXPECT_NE(group.get(), freed);
    auto again = std::make_unique<PathArt>();
    EXPECT_EQ(again.get(), freed);
}

// Journal entries keep small toggles in place and larger ones on the heap; either kind survives
// the moves of a growing journal, runs each time it is applied, and is destroyed exactly once.
TEST(JournalToggle, SmallAndLargeTogglesRunAndAreDestroyedOnce)
{
    auto counter = std::make_shared<int>(0);
    std::vector<JournalToggle> journal;
    struct Large {
        std::shared_ptr<int> counter;
        char padding[64];
        void operator()() const { *counter += 100; }
    };
    for (int i = 0; i < 100; ++i) {
        if (i % 2) journal.emplace_back([counter] { *counter += 1; });
        else journal.emplace_back(Large{counter, {}});
    }
    EXPECT_EQ(counter.use_count(), 101);
    for (auto& toggle : journal) toggle();
    EXPECT_EQ(*counter, 50 * 1 + 50 * 100);
    std::vector<JournalToggle> moved;
    for (auto& toggle : journal) moved.push_back(std::move(toggle));
    journal.clear();  // moved-from entries hold nothing
    EXPECT_EQ(counter.use_count(), 101);
    moved.front() = std::move(moved.back());  // a large one replaced by a small one
    moved.pop_back();
    EXPECT_EQ(counter.use_count(), 100);
    for (auto& toggle : moved) toggle();
    EXPECT_EQ(*counter, 5050 + 50 * 1 + 49 * 100);
    moved.clear();
    EXPECT_EQ(counter.use_count(), 1);
}

// The table that checks handles places the objects of one memory page side by side: objects
// carved one after another (many per page, runs of neighbouring slots that meet and overlap) and
// objects from the heap must all be found, through growth, removals and the reuse of freed
// memory by new objects, and a removed object must be refused.
TEST(ArtTable, FindsEveryObjectItHoldsAndRefusesEveryOneItFreed)
{
    ArtTable table;
    std::vector<const ArtObject*> held, freed;
    auto add = [&](int n, bool ordered) {
        std::unique_ptr<OrderedArtScope> scope;
        if (ordered) scope = std::make_unique<OrderedArtScope>();
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<ArtObject> art;
            if (i % 4 == 0) art = std::make_unique<GroupArt>();
            else art = std::make_unique<PathArt>();
            held.push_back(table.Insert(std::move(art)));
        }
    };
    auto check = [&](const char* when) {
        EXPECT_EQ(table.Size(), held.size()) << when;
        const std::set<const ArtObject*> now(held.begin(), held.end());
        for (const ArtObject* a : held) {
            ASSERT_TRUE(table.Contains(a) && table.Holds(a)) << when;
        }
        for (const ArtObject* a : freed) {
            if (!now.count(a)) {
                ASSERT_FALSE(table.Contains(a) || table.Holds(a)) << when;
            }
        }
    };
    add(20000, true);
    add(3000, false);
    check("made");
    for (size_t i = 0; i < held.size(); i += 3) {
        freed.push_back(held[i]);
        ASSERT_TRUE(table.Erase(held[i]));
        EXPECT_FALSE(table.Erase(held[i]));
    }
    std::vector<const ArtObject*> kept;
    for (size_t i = 0; i < held.size(); ++i)
        if (i % 3 != 0) kept.push_back(held[i]);
    held = kept;
    check("after removals");
    add(12000, true);  // the freed cells are reused: the same addresses, held again
    add(2000, false);
    check("after reuse");
    EXPECT_FALSE(table.Contains(nullptr) || table.Holds(nullptr));
}

TEST(DocumentModel, RevertCostsTheChangesNotTheDocument)
{
    Document doc;
    Layer* layer = doc.InsertLayer(nullptr, kPlaceAboveAll, "L");
    std::vector<PathArt*> paths;
    for (int i = 0; i < 100000; ++i) paths.push_back(AddRect(doc, layer->group, kPlaceInsideOnBottom, "", i));
    doc.BeginTransaction();
    for (int i = 0; i < 10; ++i) doc.SetAttributes(paths[i * 9000], kArtSelected, kArtSelected);
    for (int i = 0; i < 10; ++i) doc.Dispose(paths[i * 9000 + 1]);
    EXPECT_LE(doc.JournalSize(), 40u);
    doc.Revert();
    EXPECT_EQ(paths[9000]->attributes, 0);
    EXPECT_TRUE(doc.IsValid(paths[9001]));
    doc.EndTransaction();
}

// The document as its native text and as the model holds it (object identities included).
std::string State(Document& doc)
{
    std::string text;
    HostError error = NativeDocumentText(doc, text);
    EXPECT_FALSE(error) << error.message;
    return text + "\n" + Snapshot(doc);
}

struct StepFixture {
    Document doc;
    Document other;  // a second document, to copy from
    Layer *l1 = nullptr, *l2 = nullptr;
    PathArt *a = nullptr, *b = nullptr, *c = nullptr;
    ArtObject* group = nullptr;
    StepFixture()
    {
        l1 = doc.InsertLayer(nullptr, kPlaceAboveAll, "one");
        l2 = doc.InsertLayer(l1, kPlaceBelow, "two");
        a = AddRect(doc, l1->group, kPlaceInsideOnBottom, "a", 0);
        b = AddRect(doc, l1->group, kPlaceInsideOnBottom, "b", 20);
        group = doc.NewArt(kGroupArt, kPlaceInsideOnTop, l2->group);
        c = AddRect(doc, group, kPlaceInsideOnTop, "c", 40);
        doc.NewCustomColor("RawWhite", AICustomColor{kCustomFourColor, {0, 0, 0, 0}, {}, kCustomSpotColor});
        doc.InsertSwatch(0)->name = "first";
        doc.NewGradient()->name = "grey";
        Layer* o = other.InsertLayer(nullptr, kPlaceAboveAll, "other");
        AddRect(other, o->group, kPlaceInsideOnTop, "theirs", 80);
        doc.KeepSteps(true);
    }
};

TEST(DocumentSteps, EveryKindOfChangeIsUndoneAndRedoneAsAStep)
{
    struct Case {
        const char* name;
        std::function<void(StepFixture&)> change;
    } cases[] = {
        {"dispose", [](StepFixture& f) { f.doc.Dispose(f.a); }},
        {"dispose a group", [](StepFixture& f) { f.doc.Dispose(f.group); }},
        {"reorder into another layer", [](StepFixture& f) { f.doc.Reorder(f.c, kPlaceInsideOnTop, f.l1->group); }},
        {"duplicate", [](StepFixture& f) { f.doc.Duplicate(f.b, kPlaceAbove, f.b); }},
        {"new art", [](StepFixture& f) { AddRect(f.doc, nullptr, kPlaceAboveAll, "new", 60); }},
        {"new group with contents",
         [](StepFixture& f) {
             ArtObject* g = f.doc.NewArt(kGroupArt, kPlaceAbove, f.a);
             AddRect(f.doc, g, kPlaceInsideOnTop, "inside", 5);
             f.doc.Reorder(f.b, kPlaceInsideOnBottom, g);
         }},
        {"copy from another document",
         [](StepFixture& f) { f.doc.CopyFrom(f.other.Layers()[0]->group->firstChild, kPlaceBelow, f.a); }},
        {"adopt", [](StepFixture& f) { f.doc.Adopt(std::make_unique<PathArt>(), kPlaceInsideOnTop, f.group); }},
        {"attributes", [](StepFixture& f) { f.doc.SetAttributes(f.b, kArtSelected | kArtLocked, kArtSelected); }},
        {"segments", [](StepFixture& f) { f.doc.SetSegments(f.b, {}); }},
        {"style",
         [](StepFixture& f) {
             AIPathStyle filled = f.b->style;
             filled.fillPaint = true;
             f.doc.SetStyle(f.b, filled);
         }},
        {"a field", [](StepFixture& f) { f.doc.Set(f.doc.CustomColors()[0]->definition.f.black, 0.5); }},
        {"new layer with art",
         [](StepFixture& f) {
             Layer* temp = f.doc.InsertLayer(f.l1, kPlaceBelow, "Temp");
             AddRect(f.doc, temp->group, kPlaceInsideOnTop, "t", 0);
             f.doc.SetCurrentLayer(temp);
         }},
        {"delete the current layer", [](StepFixture& f) { f.doc.DeleteLayer(f.l1); }},
        {"new and deleted colour",
         [](StepFixture& f) {
             f.doc.NewCustomColor("CutContour", AICustomColor{});
             f.doc.DeleteCustomColor(f.doc.CustomColors()[0]);
         }},
        {"swatches",
         [](StepFixture& f) {
             f.doc.InsertSwatch(1)->name = "second";
             f.doc.RemoveSwatch(0);
         }},
        {"gradients",
         [](StepFixture& f) {
             f.doc.NewGradient()->name = "fade";
             f.doc.DeleteGradient(f.doc.Gradients()[0]);
         }},
        {"symbol",
         [](StepFixture& f) { f.doc.NewSymbol("star", static_cast<GroupArt*>(f.doc.CopyDetached(f.group))); }},
        {"made and disposed in one step",
         [](StepFixture& f) {
             f.doc.Dispose(AddRect(f.doc, f.l2->group, kPlaceInsideOnTop, "brief", 0));
             f.doc.Dispose(f.c);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepFixture f;
        const std::string before = State(f.doc);
        f.doc.BeginTransaction();
        c.change(f);
        f.doc.EndTransaction();
        const std::string after = State(f.doc);
        ASSERT_NE(after, before);
        ASSERT_EQ(f.doc.StepCount(), 1u);
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(f.doc.UndoStep());
            EXPECT_EQ(State(f.doc), before);
            EXPECT_FALSE(f.doc.UndoStep());
            EXPECT_TRUE(f.doc.RedoStep());
            EXPECT_EQ(State(f.doc), after);
            EXPECT_FALSE(f.doc.RedoStep());
        }
    }
}

TEST(DocumentSteps, StepsInARowBackAndForthAndANewStepForgetsTheRedoSide)
{
    StepFixture f;
    Document& doc = f.doc;
    auto step = [&](const std::string& name, const std::function<void()>& change) {
        doc.BeginStepGroup(name);
        doc.BeginTransaction();
        change();
        doc.EndTransaction();
        doc.BeginTransaction();  // a second message of the same command joins its step
        doc.EndTransaction();
        doc.EndStepGroup();
    };
    std::vector<std::string> states = {State(doc)};
    const unsigned long opened = doc.StepState();
    step("Delete a", [&] { doc.Dispose(f.a); });
    states.push_back(State(doc));
    step("Move c", [&] { doc.Reorder(f.c, kPlaceInsideOnTop, f.l1->group); });
    states.push_back(State(doc));
    step("Delete the group", [&] { doc.Dispose(f.group); });
    states.push_back(State(doc));
    doc.BeginTransaction();  // no change, no step
    doc.EndTransaction();
    ASSERT_EQ(doc.StepCount(), 3u);
    EXPECT_EQ(doc.UndoName(), "Delete the group");

    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(doc.UndoStep());
        EXPECT_EQ(State(doc), states[(size_t)i]);
    }
    EXPECT_EQ(doc.StepState(), opened);
    EXPECT_EQ(doc.RedoName(), "Delete a");
    for (size_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(doc.RedoStep());
        EXPECT_EQ(State(doc), states[i]);
    }
    // Handles taken before the undo are the objects again after the redo.
    ASSERT_TRUE(doc.UndoStep());
    ASSERT_TRUE(doc.UndoStep());
    EXPECT_TRUE(doc.IsValid(f.group));
    ASSERT_TRUE(doc.RedoStep());
    EXPECT_TRUE(doc.IsValid(f.c));
    EXPECT_EQ(f.c->parent, f.l1->group);
    EXPECT_FALSE(doc.IsValid(f.a));  // out of the document, still owned for a step to bring back
    EXPECT_TRUE(doc.IsLive(f.a));

    // A new step after an undo: "Delete the group" cannot be redone any more. What it took out
    // is back in the document, so nothing is freed.
    const size_t count = doc.ArtCount();
    step("Select b", [&] { doc.SetAttributes(f.b, kArtSelected, kArtSelected); });
    EXPECT_FALSE(doc.CanRedoStep());
    EXPECT_EQ(doc.ArtCount(), count);
    EXPECT_TRUE(doc.IsValid(f.group));
    ASSERT_TRUE(doc.UndoStep());
    EXPECT_EQ(State(doc), states[2]);

    // A made object whose step is undone and then forgotten is freed with its contents.
    ASSERT_TRUE(doc.RedoStep());
    step("Make a group", [&] {
        ArtObject* g = doc.NewArt(kGroupArt, kPlaceInsideOnTop, f.l2->group);
        for (int i = 0; i < 20; ++i) AddRect(doc, g, kPlaceInsideOnTop, "made", i);
    });
    EXPECT_EQ(doc.ArtCount(), count + 21);
    ASSERT_TRUE(doc.UndoStep());
    EXPECT_EQ(doc.ArtCount(), count + 21);  // the redo can still bring them back
    step("Hide two", [&] { doc.Set(f.l2->visible, false); });
    EXPECT_EQ(doc.ArtCount(), count);
}

TEST(DocumentSteps, TheBoundDropsTheOldestStepAndFreesWhatOnlyItHeld)
{
    StepFixture f;
    Document& doc = f.doc;
    auto step = [&](const std::function<void()>& change) {
        doc.BeginTransaction();
        change();
        doc.EndTransaction();
    };
    ArtObject* big = doc.NewArt(kGroupArt, kPlaceInsideOnTop, f.l1->group);
    for (int i = 0; i < 100; ++i) AddRect(doc, big, kPlaceInsideOnTop, "big", i);
    const size_t count = doc.ArtCount();
    step([&] { doc.Dispose(big); });
    step([&] { doc.DeleteLayer(f.l2); });  // the layer record and its art go when this step does
    EXPECT_EQ(doc.ArtCount(), count);
    for (size_t i = 2; i < Document::kMaxSteps; ++i)
        step([&] { doc.SetAttributes(f.b, kArtLocked, (i % 2) ? kArtLocked : 0); });
    EXPECT_EQ(doc.StepCount(), Document::kMaxSteps);
    EXPECT_EQ(doc.ArtCount(), count);
    step([&] { doc.SetAttributes(f.b, kArtSelected, kArtSelected); });
    EXPECT_EQ(doc.StepCount(), Document::kMaxSteps);
    EXPECT_EQ(doc.ArtCount(), count - 101);  // the group of 100, freed once
    EXPECT_FALSE(doc.IsLive(big));
    step([&] { doc.SetAttributes(f.b, kArtSelected, 0); });
    EXPECT_EQ(doc.ArtCount(), count - 101 - 3);  // the layer's group, c's group and c
    // Every step left can be undone and redone.
    const std::string now = State(doc);
    while (doc.UndoStep()) {
    }
    EXPECT_EQ(doc.StepCount(), Document::kMaxSteps);
    while (doc.RedoStep()) {
    }
    EXPECT_EQ(State(doc), now);
}

TEST(DocumentSteps, RevertInsideATransactionIsUnchangedAndMakesNoStep)
{
    StepFixture f;
    Document& doc = f.doc;
    const std::string before = State(doc);
    const size_t count = doc.ArtCount();
    doc.BeginTransaction();
    for (int round = 0; round < 3; ++round) {
        ArtObject* g = doc.NewArt(kGroupArt, kPlaceInsideOnTop, f.l1->group);
        for (int i = 0; i < 10; ++i) AddRect(doc, g, kPlaceInsideOnTop, "temp", i);
        doc.Dispose(f.a);
        doc.Revert();
        EXPECT_EQ(doc.ArtCount(), count);
        EXPECT_TRUE(doc.IsValid(f.a));
    }
    doc.EndTransaction();
    EXPECT_EQ(State(doc), before);
    EXPECT_EQ(doc.StepCount(), 0u);
    // Steps off: what only the steps held is freed, and transactions end as before.
    doc.BeginTransaction();
    doc.Dispose(f.a);
    doc.EndTransaction();
    EXPECT_EQ(doc.ArtCount(), count);
    doc.KeepSteps(false);
    EXPECT_EQ(doc.ArtCount(), count - 1);
    EXPECT_FALSE(doc.UndoStep());
}

}  // namespace
