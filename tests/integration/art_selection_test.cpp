// Collecting, walking and selecting art, and the taper tool's print-bounds helpers, run by the
// real plug-in code against documents held by the real host.
#include <memory>
#include <string>
#include <vector>

#include "art/ArtSelector.h"
#include "core/ExceptionFrame.h"
#include "HostFixture.h"
#include "core/Suites.h"
#include "art/PrintBounds.h"
#include "model/Document.h"

namespace {

using zvhost::Document;
using zvhost::Layer;

// Builders for small art trees, plus readers for the results. The builders edit the host's
// document directly and need no message scope; Members goes through the plug-in's suite pointers,
// so it may only be called while a PluginMessageScope is alive. Each builder appends at the bottom
// of its parent, so the order of the calls in a test is the front-to-back order that walks and
// sets are compared with.
class ArtSelection : public PluginWithDocument {
protected:
    // A filled, unstroked closed rectangle at the bottom of `parent` (so children are made front
    // to back); its bounds are exactly the rectangle.
    PathArt* Rect(ArtObject* parent, double l, double b, double r, double t)
    {
        // The arguments run left, bottom, right, top, whereas an AIRealRect initializer runs left,
        // top, right, bottom. Take care when moving numbers from one to the other.
        auto* p = static_cast<PathArt*>(fDoc->NewArt(kPathArt, kPlaceInsideOnBottom, parent));
        std::vector<AIPathSegment> segs;
        // The corners go left-bottom, left-top, right-top, right-bottom. Both handles sit on the
        // anchor point, which keeps the edges straight and the bounds equal to the corners.
        for (AIRealPoint pt : {AIRealPoint{l, b}, AIRealPoint{l, t}, AIRealPoint{r, t}, AIRealPoint{r, b}})
            segs.push_back({pt, pt, pt, true});
        fDoc->SetSegments(p, segs);
        p->closed = true;
        AIPathStyle style = zvhost::DefaultPathStyle();
        style.fillPaint = true;
        style.fill.color = zvhost::GrayColor(1);
        style.strokePaint = false;
        fDoc->SetStyle(p, style);
        return p;
    }
    // For tests where only the place in the tree matters: these rectangles all lie on top of each
    // other at 0..10.
    PathArt* Rect(ArtObject* parent) { return Rect(parent, 0, 0, 10, 10); }

    ArtObject* Group(ArtObject* parent) { return fDoc->NewArt(kGroupArt, kPlaceInsideOnBottom, parent); }

    ArtObject* Compound(ArtObject* parent, int members)
    {
        ArtObject* c = fDoc->Adopt(std::make_unique<CompoundPathArt>(), kPlaceInsideOnBottom, parent);
        // Members are 10 wide and start 20 apart, so they never touch: three of them cover 0..10,
        // 20..30 and 40..50.
        for (int i = 0; i < members; ++i) Rect(c, 20.0 * i, 0, 20.0 * i + 10, 10);
        return c;
    }

    // The second argument is the mask of bits to change and the third their new values, so hidden
    // and locked bits stay as they were. It also selects hidden art, which SetDeepAttr would leave
    // out.
    void Select(ArtObject* art, bool on = true) { fDoc->SetAttributes(art, kArtSelected, on ? kArtSelected : 0); }
    // Reads the host's own object and not a plug-in suite, so a check does not depend on the code
    // under test.
    static bool IsSelected(const ArtObject* art) { return (art->attributes & kArtSelected) != 0; }

    static std::vector<AIArtHandle> Members(AIArtSet set)
    {
        std::vector<AIArtHandle> out;
        size_t n = 0;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_EQ(sAIArtSet->CountArtSet(set, &n), kNoErr);
        for (size_t i = 0; i < n; ++i) {
            AIArtHandle a = nullptr;
            EXPECT_EQ(sAIArtSet->IndexArtSet(set, i, &a), kNoErr);
            out.push_back(a);
        }
        return out;
    }

    static std::vector<ArtObject*> Children(const ArtObject* parent)
    {
        std::vector<ArtObject*> out;
        // Direct children only, front to back; grandchildren are not entered.
        for (ArtObject* c = parent->firstChild; c; c = c->next) out.push_back(c);
        return out;
    }

};

// ---------------------------------------------------------------- walking

TEST_F(ArtSelection, NextArtInGroupWalksPreOrderInsideTheRootOnly)
{
    // layer: G [ A [ A1, A2 [ A2a ] ], B ], C
    ArtObject* g = Group(fLayer->group);
    ArtObject* a = Group(g);
    ArtObject* a1 = Rect(a);
    ArtObject* a2 = Group(a);
    ArtObject* a2a = Rect(a2);
    ArtObject* b = Rect(g);
    ArtObject* c = Rect(fLayer->group);
    ArtObject* top = fLayer->group;

    // The tree is complete before the scope opens. From here on the test acts as plug-in code
    // inside a message.
    PluginMessageScope scope(*fHost);
    struct Case {
        // `root` limits the walk and `art` is where it stands. The same leaf A2a gives B when the
        // root is G, but null when the root is A or A2, since climbing must stop at the root.
        const char* what;
        ArtObject *root, *art, *next;
    } cases[] = {
        {"root's first child", g, g, a},
        {"into a nested group", a, a2, a2a},
        {"last leaf of a nested group: the outermost ancestor's sibling", g, a2a, b},
        {"last leaf, walk of the inner group ends", a, a2a, nullptr},
        {"last leaf, walk of the innermost group ends", a2, a2a, nullptr},
        {"last child of the root ends the walk", g, b, nullptr},
        {"the layer's walk goes on past G", top, b, c},
        {"a leaf root has nothing after itself", b, b, nullptr},
    };
    for (const Case& k : cases) {
        // Starts as a non-null junk pointer, so the cases that expect null prove that the function
        // wrote it.
        AIArtHandle next = reinterpret_cast<AIArtHandle>(0x1);
        EXPECT_EQ(NextArtInGroup(k.root, k.art, &next), kNoErr) << k.what;
        EXPECT_EQ(next, k.next) << k.what;
    }

    // The whole walk of G, starting with G itself.
    std::vector<AIArtHandle> walk;
    // `art` is both the input and the output of the call, so NextArtInGroup has to be done with
    // its argument before it stores the result. The loop ends when null comes back after B; C,
    // which lies beside G, must not turn up.
    for (AIArtHandle art = g; art;) {
        walk.push_back(art);
        ASSERT_EQ(NextArtInGroup(g, art, &art), kNoErr);
    }
    EXPECT_EQ(walk, (std::vector<AIArtHandle>{g, a, a1, a2, a2a, b}));
}

// Covers the two ways SetDeepAttr treats a subtree, the given object included: selecting passes
// over hidden and locked objects, while another attribute such as kArtHidden reaches them too.
TEST_F(ArtSelection, SetDeepAttrSelectsAllButHiddenAndLockedArt)
{
    // G [ P1, H (hidden), S [ L (locked), P2 ] ], and Q beside G.
    ArtObject* g = Group(fLayer->group);
    ArtObject* p1 = Rect(g);
    ArtObject* hidden = Rect(g);
    ArtObject* sub = Group(g);
    ArtObject* locked = Rect(sub);
    ArtObject* p2 = Rect(sub);
    ArtObject* q = Rect(fLayer->group);
    fDoc->SetAttributes(hidden, kArtHidden, kArtHidden);
    fDoc->SetAttributes(locked, kArtLocked, kArtLocked);

    PluginMessageScope scope(*fHost);
    // The last argument is an on/off value, not a bit pattern as in Document::SetAttributes: 1
    // turns the named attribute on.
    ASSERT_EQ(SetDeepAttr(g, kArtSelected, 1), kNoErr);
    struct Expect {
        const char* what;
        ArtObject* art;
        bool selected;
    } selected[] = {{"G", g, true},           {"P1", p1, true}, {"hidden", hidden, false}, {"S", sub, true},
                    {"locked", locked, false}, {"P2", p2, true}, {"Q outside G", q, false}};
    // The locked path does not end the walk: P2, which comes after it in the same group, is still
    // selected. Q stays unselected because it is a sibling of G.
    for (const Expect& e : selected) EXPECT_EQ(IsSelected(e.art), e.selected) << e.what;

    // Other attributes are set on everything, locked or hidden; value 0 clears.
    ASSERT_EQ(SetDeepAttr(sub, kArtHidden, 1), kNoErr);
    EXPECT_TRUE(sub->attributes & kArtHidden);
    EXPECT_TRUE(locked->attributes & kArtHidden);
    EXPECT_TRUE(p2->attributes & kArtHidden);
    // P1 is in G but outside S, so hiding S must not touch it.
    EXPECT_FALSE(p1->attributes & kArtHidden);
    // Clears both the path hidden at the start and the three objects hidden just above, which
    // shows that a hidden group is still entered when the attribute is not selection.
    ASSERT_EQ(SetDeepAttr(g, kArtHidden, 0), kNoErr);
    for (ArtObject* art : {g, p1, hidden, sub, locked, p2}) EXPECT_FALSE(art->attributes & kArtHidden);
    EXPECT_TRUE(locked->attributes & kArtLocked);  // other bits untouched

    EXPECT_EQ(SetDeepAttr(nullptr, kArtSelected, 1), kNoErr);
}

// ---------------------------------------------------------------- selection sets

TEST_F(ArtSelection, SelectedArtAndSelectedPathsInSetOrder)
{
    // G (selected) [ P1 (selected), P2 ], P3 (selected), C (selected) [ M1 (selected), M2 ]
    ArtObject* g = Group(fLayer->group);
    ArtObject* p1 = Rect(g);
    // P2 stays unselected, so it must be missing from the sets although its parent and its sibling
    // are in them.
    Rect(g);
    ArtObject* p3 = Rect(fLayer->group);
    ArtObject* c = Compound(fLayer->group, 2);
    ArtObject* m1 = c->firstChild;
    // Selecting a group or compound here marks only that object. P2 and M2 get nothing from their
    // selected parents.
    for (ArtObject* art : {g, p1, p3, c, m1}) Select(art);

    PluginMessageScope scope(*fHost);
    AIArtSet set = nullptr;
    size_t count = 0;
    // The caller owns the set that comes back and must free it with DisposeArtSet, which also
    // nulls the variable so that it can be filled again below.
    ASSERT_EQ(GetSelectedArt(&set, &count), kNoErr);
    EXPECT_EQ(count, 5u);
    // Document order, each parent ahead of its children: G, then P1 inside it, then P3, C and C's
    // member M1.
    EXPECT_EQ(Members(set), (std::vector<AIArtHandle>{g, p1, p3, c, m1}));
    ASSERT_EQ(DisposeArtSet(&set), kNoErr);
    EXPECT_EQ(set, nullptr);

    // Of the five selected objects G and C drop out as containers. M1 stays, because a member of a
    // compound counts as a path of its own.
    ASSERT_EQ(GetSelectedPath(&set, &count), kNoErr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Members(set), (std::vector<AIArtHandle>{p1, p3, m1}));
    ASSERT_EQ(DisposeArtSet(&set), kNoErr);

    EXPECT_EQ(GetSelectedPathCount(), 3u);
    std::vector<AIArtHandle> paths{g};  // cleared first
    ASSERT_EQ(GetSelectedPathVector(paths), kNoErr);
    EXPECT_EQ(paths, (std::vector<AIArtHandle>{p1, p3, m1}));

    // Freeing a null set is fine.
    EXPECT_EQ(DisposeArtSet(&set), kNoErr);
}

TEST_F(ArtSelection, WithoutADocumentFailuresReachTheCaller)
{
    // fDoc and fLayer belong to the document being replaced here, so the rest of this test leaves
    // them alone.
    fHost->SetCurrentDocument(nullptr);
    PluginMessageScope scope(*fHost);
    bool continued = false;
    // GetSelectedPathCount returns a count and has no room for an error code. Its failure leaves
    // through the error frame instead, and RunInErrorFrame hands it back as a value.
    ASSERT_EQ(RunInErrorFrame([&] {
                  GetSelectedPathCount();
                  continued = true;
              }),
              kNoDocumentErr);
    // Still false, so the lambda was left at the failing call and did not go on with a count of
    // zero.
    EXPECT_FALSE(continued);
    // Junk in both outputs shows that a failing GetSelectedArt resets them to null and 0, so a
    // caller that disposes the set afterwards never sees a stray handle.
    AIArtSet set = reinterpret_cast<AIArtSet>(0x1);
    size_t count = 7;
    EXPECT_EQ(GetSelectedArt(&set, &count), kNoDocumentErr);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(RenewalSelectState(), kNoDocumentErr);
}

TEST_F(ArtSelection, SelectedCompoundKeepsOnlyCompoundsWhoseFirstMemberIsSelected)
{
    ArtObject* firstOnly = Compound(fLayer->group, 3);
    ArtObject* laterOnly = Compound(fLayer->group, 3);
    ArtObject* all = Compound(fLayer->group, 2);
    ArtObject* none = Compound(fLayer->group, 2);
    // Sits one level down in a group of its own, to show that the search is not limited to the
    // layer's direct children.
    ArtObject* nested = Compound(Group(fLayer->group), 2);
    Select(firstOnly->firstChild);
    // The second and third members and the compound itself are selected, yet it must be left out,
    // because only the first member decides.
    Select(laterOnly->firstChild->next);
    Select(laterOnly->lastChild);
    Select(laterOnly);
    for (ArtObject* m = all->firstChild; m; m = m->next) Select(m);
    Select(nested->firstChild);
    (void)none;

    PluginMessageScope scope(*fHost);
    AIArtSet set = nullptr;
    size_t count = 0;
    ASSERT_EQ(GetSelectedCompound(&set, &count), kNoErr);
    EXPECT_EQ(count, 3u);
    // Three of the five compounds, in document order. `all` appears once although both its members
    // are selected.
    EXPECT_EQ(Members(set), (std::vector<AIArtHandle>{firstOnly, all, nested}));
    DisposeArtSet(&set);
}

TEST_F(ArtSelection, DeselectAllThenReselectArtSkipsArtThatLeftTheDocument)
{
    ArtObject* g = Group(fLayer->group);
    ArtObject* p1 = Rect(g);
    ArtObject* p2 = Rect(g);
    ArtObject* p3 = Rect(fLayer->group);
    ArtObject* hidden = Rect(fLayer->group);
    fDoc->SetAttributes(hidden, kArtHidden, kArtHidden);
    for (ArtObject* art : {g, p1, p2, p3, hidden}) Select(art);

    PluginMessageScope scope(*fHost);
    AIArtSet set = nullptr;
    size_t count = 0;
    // The set remembers the selection, hidden path included, and is the only record of it once
    // DeselectAll has run.
    ASSERT_EQ(GetSelectedArt(&set, &count), kNoErr);
    ASSERT_EQ(DeselectAll(), kNoErr);
    for (ArtObject* art : {g, p1, p2, p3, hidden}) EXPECT_FALSE(IsSelected(art));
    EXPECT_EQ(GetSelectedPathCount(), 0u);

    // P2 leaves the document while the set still holds its handle. The open scope keeps the
    // disposed object readable, which is also what makes the IsSelected(p2) check below possible.
    ASSERT_EQ(sAIArt->DisposeArt(p2), kNoErr);
    ASSERT_EQ(ReselectArt(set), kNoErr);
    for (ArtObject* art : {g, p1, p3, hidden}) EXPECT_TRUE(IsSelected(art));
    EXPECT_FALSE(IsSelected(p2));
    // P1, P3 and the hidden path. G is selected again too but is not a path, and P2 is gone.
    EXPECT_EQ(GetSelectedPathCount(), 3u);
    EXPECT_EQ(RenewalSelectState(), kNoErr);
    DisposeArtSet(&set);
}

TEST_F(ArtSelection, SelectArtInLayerSelectsTheLayerGroupAndItsFrontmostObject)
{
    ArtObject* front = Rect(fLayer->group);
    ArtObject* back = Rect(fLayer->group);
    Layer* empty = fDoc->InsertLayer(nullptr, kPlaceBelowAll, "Empty");

    PluginMessageScope scope(*fHost);
    // Selects two entries of the layer's art: index 0, the layer's group, and index 1, the object
    // at the very front. That is why `back` stays unselected, and why a layer without art fails.
    ASSERT_EQ(SelectArtInLayer(fLayer), kNoErr);
    EXPECT_TRUE(IsSelected(fLayer->group));
    EXPECT_TRUE(IsSelected(front));
    EXPECT_FALSE(IsSelected(back));

    // Only the layer's group in its set: index 1 is the host's index error.
    EXPECT_EQ(SelectArtInLayer(empty), kBadParameterErr);
}

// ---------------------------------------------------------------- the taper tool's print bounds

struct BoundsCase {
    const char* what;
    AIRealRect expected;
};

TEST_F(ArtSelection, PrintBoundsOfAClippedImageIsItsClipRectangle)
{
    ArtObject* clipGroup = Group(fLayer->group);
    // Clipping takes two marks: this flag on the group, and `clip` in the style of the path that
    // does the clipping, set below.
    static_cast<GroupArt*>(clipGroup)->clipped = true;
    PathArt* clip = Rect(clipGroup, 20, 30, 30, 40);
    AIPathStyle style = clip->style;
    style.fillPaint = false;
    style.clip = true;
    fDoc->SetStyle(clip, style);
    auto image = std::make_unique<ImageArt>(kRasterArt);
    // The image reaches 20 or more beyond the clip on every side, so if it were measured, no edge
    // could match: left would be -20 and not 20.
    image->bounds = AIRealRect{-20, 90, 80, -10};  // 100 x 100 around the clip
    fDoc->Adopt(std::move(image), kPlaceInsideOnBottom, clipGroup);

    PluginMessageScope scope(*fHost);
    // Not zero beforehand, so the result must replace the rectangle and not merely extend it.
    AIRealRect r{1, 1, 1, 1};
    ASSERT_EQ(art::GetPrintBounds(fLayer, &r), kNoErr);
    EXPECT_DOUBLE_EQ(r.left, 20);
    EXPECT_DOUBLE_EQ(r.bottom, 30);
    EXPECT_DOUBLE_EQ(r.right, 30);
    EXPECT_DOUBLE_EQ(r.top, 40);

    bool found = false;
    // The group is asked directly here. `found` tells a clipping path from none, and the width is
    // 30 - 20 = 10.
    ASSERT_EQ(art::GetClipPathBounds(clipGroup, &found, &r), kNoErr);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(r.right - r.left, 10);
}

TEST_F(ArtSelection, PrintBoundsSkipsOnlyTheClippedGroupAndGoesOnAfterIt)
{
    // Outer [ Clipped [ clip 0..10, image -45..55 ], P 200..210 ], and a group that claims to be
    // clipped but has no clipping path: it is entered, so its image counts.
    ArtObject* outer = Group(fLayer->group);
    ArtObject* clipped = Group(outer);
    static_cast<GroupArt*>(clipped)->clipped = true;
    PathArt* clip = Rect(clipped, 0, 0, 10, 10);
    AIPathStyle style = clip->style;
    style.clip = true;
    fDoc->SetStyle(clip, style);
    auto image = std::make_unique<ImageArt>(kPlacedArt);
    // Counting this image would pull the left edge from 0 to -45.
    image->bounds = AIRealRect{-45, 55, 55, -45};
    fDoc->Adopt(std::move(image), kPlaceInsideOnBottom, clipped);
    // Comes after the clipped group in the same parent. If the walk ended at the clip instead of
    // going on, the right edge would be 10 and not 210.
    Rect(outer, 200, 200, 210, 210);

    PluginMessageScope scope(*fHost);
    AIRealRect r{};
    ASSERT_EQ(art::GetPrintBounds(fLayer, &r), kNoErr);
    EXPECT_DOUBLE_EQ(r.left, 0);
    EXPECT_DOUBLE_EQ(r.bottom, 0);
    EXPECT_DOUBLE_EQ(r.right, 210);
    EXPECT_DOUBLE_EQ(r.top, 210);

    // The group flag alone does not hide the contents. With no clipping path the image at
    // -300..-290 is measured, so left becomes -300 while right stays 210 from P.
    ArtObject* noClipPath = Group(fLayer->group);
    static_cast<GroupArt*>(noClipPath)->clipped = true;
    auto big = std::make_unique<ImageArt>(kRasterArt);
    big->bounds = AIRealRect{-300, 5, -290, -5};
    fDoc->Adopt(std::move(big), kPlaceInsideOnBottom, noClipPath);
    ASSERT_EQ(art::GetPrintBounds(fLayer, &r), kNoErr);
    EXPECT_DOUBLE_EQ(r.left, -300);
    EXPECT_DOUBLE_EQ(r.right, 210);

    Layer* empty = fDoc->InsertLayer(nullptr, kPlaceBelowAll, "Empty");
    // A layer without art is no error: the call succeeds and overwrites these values with an
    // all-zero rectangle.
    r = AIRealRect{1, 2, 3, 4};
    ASSERT_EQ(art::GetPrintBounds(empty, &r), kNoErr);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
}

// The tools differ in how hidden and locked objects count for the print bounds.
TEST_F(ArtSelection, PrintBoundsOptionsForHiddenAndLockedArt)
{
    // Front to back: three hidden paths, a hidden group holding a visible path, a locked path and
    // a plain one.
    auto hide = [&](ArtObject* art) { fDoc->SetAttributes(art, kArtHidden, kArtHidden); };
    // Every object has its own horizontal range, so the left and right edges alone tell which ones
    // were counted. Their order matters as well, since kPassedOver depends on what follows a
    // hidden object.
    hide(Rect(fLayer->group, -50, 0, -45, 10));
    hide(Rect(fLayer->group, -20, 0, -15, 10));
    hide(Rect(fLayer->group, -80, 0, -75, 10));
    ArtObject* hiddenGroup = Group(fLayer->group);
    hide(hiddenGroup);
    Rect(hiddenGroup, 300, 0, 310, 10);
    PathArt* locked = Rect(fLayer->group, 200, 0, 210, 10);
    fDoc->SetAttributes(locked, kArtLocked, kArtLocked);
    Rect(fLayer->group, 0, 0, 10, 10);

    // Measuring everything gives -80..310. Skipping hidden art with its contents leaves the locked
    // path and the plain one, 0..210. Passing over drops the paths at -50 and -80 but still counts
    // the one at -20 and the path inside the hidden group, hence -20..310.
    struct Case {
        const char* what;
        art::PrintBoundsOptions options;
        double left, right;
        bool stillLocked;
    } cases[] = {
        {"everything measured", {art::HiddenArt::kMeasured, false}, -80, 310, true},
        {"hidden skipped with contents", {art::HiddenArt::kSkippedWithContents, false}, 0, 210, true},
        // The second hidden path and the hidden group's contents follow a passed-over object.
        {"hidden passed over, locks opened", {art::HiddenArt::kPassedOver, true}, -20, 310, false},
    };
    // All cases share one document, and the one that opens locks really clears the bit on
    // `locked`. It has to stay last, because the others expect the path to be locked still.
    for (const Case& c : cases) {
        PluginMessageScope scope(*fHost);
        AIRealRect r{};
        ASSERT_EQ(art::GetPrintBounds(fLayer, &r, c.options), kNoErr) << c.what;
        EXPECT_DOUBLE_EQ(r.left, c.left) << c.what;
        EXPECT_DOUBLE_EQ(r.right, c.right) << c.what;
        EXPECT_EQ((locked->attributes & kArtLocked) != 0, c.stillLocked) << c.what;
    }
}

// Numbers are tried from 1 and the first title not in use wins, so a gap is filled: with only
// Layer2 present the result is Layer1. Titles must match whole: "ZV_Taper_Layer" and
// "ZV_Taper_Layer1 copy" take no number, and only the real Layer1 pushes the last case to 2.
TEST_F(ArtSelection, CreateLayerTakesTheFirstFreeNumber)
{
    struct Case {
        std::vector<std::string> existing;
        std::string expected;
    } cases[] = {
        {{}, "ZV_Taper_Layer1"},
        {{"ZV_Taper_Layer1", "ZV_Taper_Layer2"}, "ZV_Taper_Layer3"},
        {{"ZV_Taper_Layer2"}, "ZV_Taper_Layer1"},
        {{"ZV_Taper_Layer", "ZV_Taper_Layer1 copy", "ZV_Taper_Layer1"}, "ZV_Taper_Layer2"},
    };
    for (const Case& k : cases) {
        auto doc = std::make_unique<Document>();
        // Taken before the document moves into the host, which owns it from then on.
        Document* d = doc.get();
        for (const std::string& t : k.existing) d->InsertLayer(nullptr, kPlaceBelowAll, t);
        fHost->SetCurrentDocument(std::move(doc));
        // Opened after the new document is current, because the scope puts the documents that are
        // open at that moment into a transaction.
        PluginMessageScope scope(*fHost);
        AILayerHandle made = nullptr;
        ASSERT_EQ(art::CreateLayer("ZV_Taper_Layer", &made), kNoErr);
        ASSERT_EQ(d->Layers().size(), k.existing.size() + 1);
        // Layers() lists from the top, so index 0 also checks that the new layer was put above the
        // existing ones.
        Layer* top = d->Layers()[0];
        EXPECT_EQ(static_cast<_t_AILayerOpaque*>(top), made);
        EXPECT_EQ(top->title, k.expected);
        EXPECT_TRUE(top->visible);
    }
}

TEST_F(ArtSelection, CopyObjectInGroupCopiesWhatIsNotInsideACopiedParent)
{
    // G (selected) [ P1 (selected), P2 (selected) ], P3 (selected), H [ Q (selected) ]
    ArtObject* g = Group(fLayer->group);
    ArtObject* p1 = Rect(g);
    ArtObject* p2 = Rect(g);
    ArtObject* p3 = Rect(fLayer->group, 50, 0, 60, 10);
    ArtObject* h = Group(fLayer->group);
    // Q is selected but its parent H is not, so no copied parent brings Q along and it needs a
    // copy of its own.
    ArtObject* q = Rect(h, 80, 0, 90, 10);
    for (ArtObject* art : {g, p1, p2, p3, q}) Select(art);
    Layer* work = fDoc->InsertLayer(nullptr, kPlaceAboveAll, "work");
    Rect(work->group, 0, 0, 1, 1);  // existing art of the working layer stays behind the copies

    PluginMessageScope scope(*fHost);
    AIArtSet set = nullptr;
    size_t count = 0;
    ASSERT_EQ(GetSelectedArt(&set, &count), kNoErr);
    struct Expect {
        const char* what;
        ArtObject* art;
        bool needed;
    } needs[] = {{"group in the layer", g, true},   {"child of a copied group", p1, false},
                 {"second child", p2, false},        {"path in the layer", p3, true},
                 {"child of an unselected group", q, true}, {"the layer's group", fLayer->group, false}};
    // An object needs copying when it is in the set and its parent is not. P1 and P2 are in the
    // set too, but arrive inside the copy of G.
    for (const Expect& e : needs) EXPECT_EQ(art::IsNeedsArt(e.art, set), e.needed) << e.what;

    AIArtHandle group = nullptr;
    ASSERT_EQ(art::CopyObjectInGroup(set, work, &group), kNoErr);
    DisposeArtSet(&set);
    ASSERT_NE(group, nullptr);
    // The new group is in front of the rectangle that was already in the working layer.
    EXPECT_EQ(work->group->firstChild, group);
    EXPECT_EQ(group->type, kGroupArt);
    std::vector<ArtObject*> copies = Children(group);
    // Five selected objects give three copies: G with its contents, P3 and Q. H is not recreated,
    // so Q's copy lies directly in the new group.
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->type, kGroupArt);
    // P1 and P2 once each, as children of the copied G.
    EXPECT_EQ(Children(copies[0]).size(), 2u);
    AIRealRect b{};
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(copies[i]->type, kPathArt);
    // The copies are new objects with no link to their sources, so the left edge identifies them:
    // 50 for P3, 80 for Q.
    ASSERT_EQ(sAIArt->GetArtBounds(copies[1], &b), kNoErr);
    EXPECT_DOUBLE_EQ(b.left, 50);  // P3 before Q: the stacking is kept
    ASSERT_EQ(sAIArt->GetArtBounds(copies[2], &b), kNoErr);
    EXPECT_DOUBLE_EQ(b.left, 80);
    EXPECT_EQ(Children(fLayer->group).size(), 3u);  // the originals stay
}

TEST_F(ArtSelection, CreateBoundsPathIsAnUnpaintedSelectedRectangle)
{
    ArtObject* existing = Rect(fLayer->group);
    // Left -5, top 40, right 25, bottom 10.
    const AIRealRect rect{-5, 40, 25, 10};
    struct Case {
        ai::int16 order;
        bool first;  // placed in front of the existing art
    } cases[] = {{kPlaceInsideOnTop, true}, {kPlaceInsideOnBottom, false}};
    for (const Case& k : cases) {
        PluginMessageScope scope(*fHost);
        // The options are the placing order, the object it refers to (null, as both orders here
        // are relative to the layer) and whether the path gets selected.
        ASSERT_EQ(art::CreateBoundsPath(fLayer, rect, {k.order, nullptr, true}), kNoErr);
        // The first path is still there in the second round, so the layer then reads: first path,
        // `existing`, second path. Looking at the end that matches the order finds the new one
        // each time.
        ArtObject* made = k.first ? fLayer->group->firstChild : fLayer->group->lastChild;
        ASSERT_NE(made, existing);
        ASSERT_EQ(made->type, kPathArt);
        auto* path = static_cast<PathArt*>(made);
        EXPECT_TRUE(path->closed);
        EXPECT_FALSE(path->style->fillPaint);
        EXPECT_FALSE(path->style->strokePaint);
        EXPECT_TRUE(IsSelected(path));
        // Left-bottom, left-top, right-top, right-bottom: the same order in which Rect lays out
        // its corners.
        const AIRealPoint corners[] = {{-5, 10}, {-5, 40}, {25, 40}, {25, 10}};
        // Stops here on another count, since the loop below indexes four segments.
        ASSERT_EQ(path->segments.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const AIPathSegment& s = path->segments[i];
            EXPECT_EQ(s.p.h, corners[i].h) << i;
            EXPECT_EQ(s.p.v, corners[i].v) << i;
            // Both handles on the anchor point mean straight edges.
            EXPECT_EQ(s.in.h, s.p.h);
            EXPECT_EQ(s.in.v, s.p.v);
            EXPECT_EQ(s.out.h, s.p.h);
            EXPECT_EQ(s.out.v, s.p.v);
        }
    }
}

TEST_F(ArtSelection, CreateBoundsPathNextToAnObjectUnselected)
{
    ArtObject* back = Rect(fLayer->group);
    ArtObject* front = Rect(fLayer->group);
    // After the swap `front` is the path made first, and the names agree with the stacking.
    std::swap(back, front);  // made at the bottom in turn: the first one is in front
    PluginMessageScope scope(*fHost);
    // kPlaceBelow is relative to the object given, so the new path lands directly behind `front`
    // and still ahead of `back`, at index 1 of three. The final false leaves it unselected.
    ASSERT_EQ(art::CreateBoundsPath(fLayer, AIRealRect{0, 5, 5, 0}, {kPlaceBelow, front, false}), kNoErr);
    std::vector<ArtObject*> children = Children(fLayer->group);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], front);
    EXPECT_EQ(children[2], back);
    ASSERT_EQ(children[1]->type, kPathArt);
    EXPECT_FALSE(IsSelected(children[1]));
    EXPECT_FALSE(static_cast<PathArt*>(children[1])->style->fillPaint);
}

}  // namespace
