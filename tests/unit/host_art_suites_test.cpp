// The Art, Art Set, Group, Path, Path Style, Tag and Transform Art suites over a host document,
// called as the plug-in calls them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostDocumentFixture.h"

using ArtSuites = HostDocumentTest;

namespace {
// Reads back the attribute bits picked out by mask. It uses EXPECT because a fatal ASSERT may only
// appear in a function returning void. The -1 start value has every bit set, so a failed call that
// leaves v untouched does not pass for 0 or for a single flag.
ai::int32 Attr(AIArtSuite* art, AIArtHandle a, ai::int32 mask)
{
    ai::int32 v = -1;
    EXPECT_EQ(art->GetArtUserAttr(a, mask, &v), kNoErr);
    return v;
}
}  // namespace

// Sets list art front to back: layers from the top down, each layer's own group first, then its
// tree in pre-order; they are snapshots that keep disposed members.
TEST_F(ArtSuites, SetsListArtInPaintOrderAsSnapshots)
{
    AILayerHandle bottom = nullptr;
    ASSERT_EQ(layers->InsertLayer(Layer(0), kPlaceBelow, &bottom), kNoErr);
    AIArtHandle g = NewGroup();
    // Each rectangle goes in at the back of its parent, so creation order is also paint order: p1
    // is listed before p2, and p3 after the whole of g.
    AIArtHandle p1 = Rect(0, 0, 1, 1, kPlaceInsideOnBottom, g);
    AIArtHandle p2 = Rect(0, 0, 2, 2, kPlaceInsideOnBottom, g);
    AIArtHandle p3 = Rect(0, 0, 3, 3);
    AIArtHandle p4 = Rect(0, 0, 4, 4, kPlaceInsideOnTop, LayerGroup(1));
    // Each parent comes directly before its children, and all of the upper layer before the lower
    // one. The checks below compare against this order, so a change to the setup above has to be
    // mirrored here.
    std::vector<AIArtHandle> all = {LayerGroup(0), g, p1, p2, p3, LayerGroup(1), p4};

    AIArtSet set = nullptr;
    ASSERT_EQ(artSet->NewArtSet(&set), kNoErr);
    // The spec holds an art type, a mask of attributes to test and the values they must have. With
    // kAnyArt and an empty mask nothing is filtered out, so the layers' own groups are listed as
    // well.
    AIArtSpec any{kAnyArt, 0, 0};
    ASSERT_EQ(artSet->MatchingArtSet(&any, 1, set), kNoErr);
    EXPECT_EQ(SetContents(set), all);

    for (AIArtHandle a : all) ASSERT_EQ(art->SetArtUserAttr(a, kArtSelected, kArtSelected), kNoErr);
    AIArtSet selected = nullptr;
    ASSERT_EQ(artSet->NewArtSet(&selected), kNoErr);
    ASSERT_EQ(artSet->SelectedArtSet(selected), kNoErr);
    EXPECT_EQ(SetContents(selected), all);

    AIArtSet layerSet = nullptr;
    ASSERT_EQ(artSet->NewArtSet(&layerSet), kNoErr);
    ASSERT_EQ(artSet->LayerArtSet(Layer(0), layerSet), kNoErr);
    // Layer 0 accounts for the first five entries: its group, g, p1, p2 and p3. The last valid
    // index is therefore 4, which is why index 5 is used further down as the first one out of
    // range.
    EXPECT_EQ(SetContents(layerSet), std::vector<AIArtHandle>(all.begin(), all.begin() + 5));

    // A snapshot: disposing a member leaves it listed, answering ValidArt false.
    ASSERT_EQ(art->DisposeArt(p3), kNoErr);
    EXPECT_EQ(SetContents(set), all);
    EXPECT_FALSE(art->ValidArt(p3, true));
    // The disposed object also left the selection.
    ASSERT_EQ(artSet->SelectedArtSet(selected), kNoErr);
    // The same set is filled a second time. Its size falls from seven to six, so filling a set
    // replaces the old contents instead of adding to them.
    std::vector<AIArtHandle> now = SetContents(selected);
    EXPECT_EQ(std::count(now.begin(), now.end(), p3), 0);
    EXPECT_EQ(now.size(), all.size() - 1);

    // Starts as a real handle, so the null found afterwards shows that the failing call cleared
    // the output itself.
    AIArtHandle out = p1;
    EXPECT_EQ(artSet->IndexArtSet(layerSet, 5, &out), kBadParameterErr);
    EXPECT_EQ(out, nullptr);

    // DisposeArtSet takes the address of the handle and nulls it, so the caller's variable does
    // not keep pointing at a set that is gone.
    for (AIArtSet* s : {&set, &selected, &layerSet}) {
        EXPECT_EQ(artSet->DisposeArtSet(s), kNoErr);
        EXPECT_EQ(*s, nullptr);
    }
}

TEST_F(ArtSuites, MatchingTestsOwnFlagsAndLayerGroupsMirrorTheirLayer)
{
    AIArtHandle lockedPath = Rect(0, 0, 1, 1);
    AIArtHandle plain = Rect(0, 0, 2, 2);
    AIArtHandle hiddenGroup = NewGroup();
    AIArtHandle insideHidden = Rect(0, 0, 3, 3, kPlaceInsideOnTop, hiddenGroup);
    ASSERT_EQ(art->SetArtUserAttr(lockedPath, kArtLocked, kArtLocked), kNoErr);
    ASSERT_EQ(art->SetArtUserAttr(hiddenGroup, kArtHidden, kArtHidden), kNoErr);

    AIArtSet set = nullptr;
    ASSERT_EQ(artSet->NewArtSet(&set), kNoErr);
    // Both flags are in the mask and both must read 0. That drops lockedPath for its lock and
    // hiddenGroup for its type, leaving the two paths whose own flags are clear.
    AIArtSpec visibleUnlockedPaths{kPathArt, kArtHidden | kArtLocked, 0};
    ASSERT_EQ(artSet->MatchingArtSet(&visibleUnlockedPaths, 1, set), kNoErr);
    // Only the object's own flags count: a path inside a hidden group still matches.
    EXPECT_EQ(SetContents(set), (std::vector<AIArtHandle>{plain, insideHidden}));

    // A layer that is not editable makes its group read as locked; not visible, as hidden.
    AIArtSpec locked{kAnyArt, kArtLocked, kArtLocked};
    ASSERT_EQ(layers->SetLayerEditable(Layer(0), false), kNoErr);
    ASSERT_EQ(artSet->MatchingArtSet(&locked, 1, set), kNoErr);
    // The layer's group matches through the layer's state and lockedPath through its own flag. The
    // other paths in the same layer do not match, because the layer's lock shows only on its
    // group.
    EXPECT_EQ(SetContents(set), (std::vector<AIArtHandle>{LayerGroup(0), lockedPath}));
    EXPECT_EQ(Attr(art, LayerGroup(0), kArtHidden), 0);
    ASSERT_EQ(layers->SetLayerVisible(Layer(0), false), kNoErr);
    EXPECT_EQ(Attr(art, LayerGroup(0), kArtHidden | kArtLocked), kArtHidden | kArtLocked);
    // Code that needs to know whether a path is really visible or editable has to look at its
    // layer and parents too: the path still reads 0 here while its layer is both hidden and
    // locked.
    EXPECT_EQ(Attr(art, plain, kArtHidden | kArtLocked), 0);

    // Two specs are OR-ed.
    AIArtSpec specs[2] = {{kGroupArt, 0, 0}, {kPathArt, kArtLocked, kArtLocked}};
    ASSERT_EQ(artSet->MatchingArtSet(specs, 2, set), kNoErr);
    // The result stays in paint order and is not grouped by spec: lockedPath, matched by the
    // second spec, sits between two groups matched by the first. The layer's group still matches
    // although it now reads hidden and locked, since the first spec has an empty mask.
    EXPECT_EQ(SetContents(set), (std::vector<AIArtHandle>{LayerGroup(0), lockedPath, hiddenGroup}));
    artSet->DisposeArtSet(&set);
}

TEST_F(ArtSuites, NewArtTakesTheCurrentStyleAndLandsByPaintOrder)
{
    // The current style is read first and then edited, so the fields this test does not care about
    // keep valid values. Gray 0.25 and width 3 are the marks looked for on the new path below.
    AIPathStyle current{};
    ASSERT_EQ(style->GetCurrentPathStyle(&current), kNoErr);
    current.fillPaint = true;
    current.fill.color.kind = kGrayColor;
    current.fill.color.c.g.gray = 0.25;
    current.stroke.width = 3;
    ASSERT_EQ(style->SetCurrentPathStyle(&current), kNoErr);

    AIArtHandle middle = Rect(0, 0, 1, 1);
    AIArtHandle top = nullptr, bottom = nullptr;
    // The above-all and below-all orders take no reference object, hence the null. With middle
    // already in the layer, one new path lands in front of it and the other behind it.
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &top), kNoErr);
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceBelowAll, nullptr, &bottom), kNoErr);
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{top, middle, bottom}));

    // The start values are the opposite of what a new path should report, which is no segments and
    // open, so an output that was never written fails the checks.
    ai::int16 count = -1;
    AIBoolean closed = true;
    AIPathStyle got{};
    ASSERT_EQ(path->GetPathSegmentCount(top, &count), kNoErr);
    ASSERT_EQ(path->GetPathClosed(top, &closed), kNoErr);
    ASSERT_EQ(style->GetPathStyle(top, &got), kNoErr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(got.fillPaint);
    EXPECT_DOUBLE_EQ(got.fill.color.c.g.gray, 0.25);
    EXPECT_DOUBLE_EQ(got.stroke.width, 3);
    EXPECT_EQ(Attr(art, top, kArtSelected), 0);

    AIArtHandle g = NewGroup();
    AIBoolean clipped = true;
    ASSERT_EQ(group->GetGroupClipped(g, &clipped), kNoErr);
    EXPECT_FALSE(clipped);

    // Relative orders: 1 in front of prep, 2 behind it, 3/4 inside at the front/back.
    AIArtHandle a = nullptr, b = nullptr, c = nullptr, d = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceAbove, middle, &a), kNoErr);
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceBelow, middle, &b), kNoErr);
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, g, &c), kNoErr);
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, g, &d), kNoErr);
    // Above and below mean directly next to the reference: a and b enclose middle and stay inside
    // top and bottom. The group g comes last because NewGroup added it at the back after bottom
    // was made.
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{top, a, middle, b, bottom, g}));
    // Both were placed at the front of g, so the later one, d, comes before c.
    EXPECT_EQ(Children(g), (std::vector<AIArtHandle>{d, c}));
    // A path is no container.
    AIArtHandle bad = nullptr;
    EXPECT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, middle, &bad), kBadParameterErr);
    EXPECT_EQ(bad, nullptr);
}

TEST_F(ArtSuites, DuplicatesAreDeepAndALayerGroupCopyIsAnOrdinaryGroup)
{
    AIArtHandle g = NewGroup();
    AIArtHandle p = Rect(0, 0, 5, 5, kPlaceInsideOnTop, g);
    ASSERT_EQ(art->SetArtName(g, ai::UnicodeString("Original")), kNoErr);
    ASSERT_EQ(art->SetArtUserAttr(g, kArtHidden | kArtSelected, kArtHidden | kArtSelected), kNoErr);
    const char* value = "v";
    // A string tag is set through the address of the char pointer, not through the characters
    // themselves. Reading it back is different: GetTag fills a plain character buffer.
    ASSERT_EQ(tags->SetTag(p, "Mark", "string", &value), kNoErr);
    AIPathStyle s{};
    ASSERT_EQ(style->GetPathStyle(p, &s), kNoErr);
    s.stroke.width = 7;
    ASSERT_EQ(style->SetPathStyle(p, &s), kNoErr);

    AIArtHandle copy = nullptr;
    // The source is also the reference object, so the copy lands directly behind it, giving g,
    // copy.
    ASSERT_EQ(art->DuplicateArt(g, kPlaceBelow, g, &copy), kNoErr);
    ASSERT_NE(copy, g);
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{g, copy}));
    ai::UnicodeString name;
    ASBoolean isDefault = true;
    ASSERT_EQ(art->GetArtName(copy, name, &isDefault), kNoErr);
    EXPECT_EQ(name.as_UTF8(), "Original");
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(Attr(art, copy, kArtHidden | kArtSelected), kArtHidden | kArtSelected);
    std::vector<AIArtHandle> kids = Children(copy);
    ASSERT_EQ(kids.size(), 1u);
    // A different handle shows that the child was copied too and is not shared with the source
    // group. The checks that follow make sure the child's style, tag and four segments came along.
    EXPECT_NE(kids[0], p);
    AIPathStyle cs{};
    ASSERT_EQ(style->GetPathStyle(kids[0], &cs), kNoErr);
    EXPECT_DOUBLE_EQ(cs.stroke.width, 7);
    char buffer[8] = {};
    EXPECT_EQ(tags->GetTag(kids[0], "Mark", "string", buffer, sizeof buffer), kNoErr);
    EXPECT_STREQ(buffer, "v");
    ai::int16 n = 0;
    ASSERT_EQ(path->GetPathSegmentCount(kids[0], &n), kNoErr);
    EXPECT_EQ(n, 4);

    // The copy of a layer's group, put into another layer, is a plain group with a parent.
    AILayerHandle other = nullptr;
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelowAll, &other), kNoErr);
    AIArtHandle otherGroup = nullptr;
    ASSERT_EQ(art->GetFirstArtOfLayer(other, &otherGroup), kNoErr);
    AIArtHandle layerCopy = nullptr;
    // By now the layer's group holds g and its copy, which is why two children are expected in the
    // duplicate.
    ASSERT_EQ(art->DuplicateArt(LayerGroup(0), kPlaceInsideOnBottom, otherGroup, &layerCopy), kNoErr);
    AIArtHandle parent = nullptr;
    ASSERT_EQ(art->GetArtParent(layerCopy, &parent), kNoErr);
    EXPECT_EQ(parent, otherGroup);
    EXPECT_EQ(Children(layerCopy).size(), 2u);
    AILayerHandle layerOfCopy = nullptr;
    ASSERT_EQ(art->GetLayerOfArt(layerCopy, &layerOfCopy), kNoErr);
    EXPECT_EQ(layerOfCopy, other);
    // The layer's own group has no parent and still belongs to its layer.
    ASSERT_EQ(art->GetArtParent(LayerGroup(0), &parent), kNoErr);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(ArtSuites, ReorderMovesMembersOutOfCompoundsAndChildrenOutOfGroups)
{
    AIArtHandle compound = nullptr;
    ASSERT_EQ(art->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, LayerGroup(0), &compound), kNoErr);
    AIArtHandle m1 = Rect(0, 0, 10, 10, kPlaceInsideOnBottom, compound);
    AIArtHandle m2 = Rect(2, 2, 8, 8, kPlaceInsideOnBottom, compound);
    AIArtHandle g = NewGroup();
    AIArtHandle child = Rect(0, 0, 1, 1, kPlaceInsideOnTop, g);

    ai::int16 type = 0;
    ASSERT_EQ(art->GetArtType(m1, &type), kNoErr);
    EXPECT_EQ(type, kPathArt);
    AIArtHandle parent = nullptr;
    ASSERT_EQ(art->GetArtParent(m1, &parent), kNoErr);
    EXPECT_EQ(parent, compound);

    // The layer starts as compound(m1, m2), g(child). Moving each object in front of its own
    // parent lifts it one level, which gives m1, compound(m2), child, g.
    ASSERT_EQ(art->ReorderArt(m1, kPlaceAbove, compound), kNoErr);
    ASSERT_EQ(art->ReorderArt(child, kPlaceAbove, g), kNoErr);
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{m1, compound, child, g}));
    EXPECT_EQ(Children(compound), std::vector<AIArtHandle>{m2});
    EXPECT_TRUE(Children(g).empty());
    // Into another group, and not into itself.
    ASSERT_EQ(art->ReorderArt(m2, kPlaceInsideOnBottom, g), kNoErr);
    EXPECT_EQ(Children(g), std::vector<AIArtHandle>{m2});
    // Both moves would put a group inside itself, the first directly and the second through g,
    // which lies in the layer's group. The tree must stay free of cycles, so they are refused with
    // an error.
    EXPECT_EQ(art->ReorderArt(g, kPlaceInsideOnTop, g), kBadParameterErr);
    EXPECT_EQ(art->ReorderArt(LayerGroup(0), kPlaceInsideOnTop, g), kBadParameterErr);
}

TEST_F(ArtSuites, ContainersOnlyShowChildren)
{
    auto text = std::make_unique<TextArt>(kTextFrameArt);
    text->text = "A";
    ArtObject* t = doc->Adopt(std::move(text), kPlaceInsideOnTop, LayerGroup(0));
    auto plugin = std::make_unique<PluginArtObject>();
    // The raw pointer is taken before the move, because the unique_ptr is empty once the document
    // has adopted the object.
    auto* pluginRaw = plugin.get();
    ArtObject* pa = doc->Adopt(std::move(plugin), kPlaceInsideOnTop, LayerGroup(0));
    // The result group hangs on the plug-in object and not in the layer tree. It is given a path
    // so that there really is content to hold back: the child query must still answer null with
    // kNoErr, and the group must not turn up among the layer's children.
    pluginRaw->result = doc->AdoptDetached(std::make_unique<GroupArt>());
    doc->Adopt(std::make_unique<PathArt>(), kPlaceInsideOnTop, pluginRaw->result);
    for (AIArtHandle a : {t, pa}) {
        AIArtHandle child = LayerGroup(0);
        EXPECT_EQ(art->GetArtFirstChild(a, &child), kNoErr);
        EXPECT_EQ(child, nullptr);
    }
    EXPECT_EQ(Children(LayerGroup(0)), (std::vector<AIArtHandle>{pa, t}));
}

TEST_F(ArtSuites, DisposedArtIsInvalidUntilARevertBringsTheSameObjectBack)
{
    AIArtHandle kept = Rect(0, 0, 1, 1);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);  // the rectangle's creation reverted
    EXPECT_FALSE(art->ValidArt(kept, true));
    EXPECT_TRUE(Children(LayerGroup(0)).empty());

    kept = Rect(0, 0, 1, 1);
    // Ending the message fixes the point that the next undo goes back to. Without this pair of
    // calls the rectangle's creation would be reverted along with its disposal, as happened above.
    host->LeaveMessage();  // a message that created it ended
    host->EnterMessage();
    AIArtHandle g = NewGroup();
    AIArtHandle inner = Rect(0, 0, 2, 2, kPlaceInsideOnTop, g);
    ASSERT_EQ(art->DisposeArt(kept), kNoErr);
    ASSERT_EQ(art->DisposeArt(g), kNoErr);
    EXPECT_FALSE(art->ValidArt(kept, true));
    EXPECT_FALSE(art->ValidArt(inner, true));
    // A second disposal of the same handle is harmless.
    EXPECT_EQ(art->DisposeArt(kept), kNoErr);
    // Only the second message is reverted. The disposal of kept is taken back, so the old handle
    // works again, while g was created in that same message and therefore stays invalid.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_TRUE(art->ValidArt(kept, true));
    EXPECT_FALSE(art->ValidArt(g, true));
    EXPECT_EQ(Children(LayerGroup(0)), std::vector<AIArtHandle>{kept});
    // A layer's group is removed only with its layer.
    EXPECT_EQ(art->DisposeArt(LayerGroup(0)), kBadParameterErr);
}

TEST_F(ArtSuites, StyleAnswersForAnyArtAndCompoundPathsShareTheirMembersStyle)
{
    AIArtHandle compound = nullptr;
    ASSERT_EQ(art->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, LayerGroup(0), &compound), kNoErr);
    AIArtHandle m1 = Rect(0, 0, 10, 10, kPlaceInsideOnBottom, compound);
    AIArtHandle m2 = Rect(2, 2, 8, 8, kPlaceInsideOnBottom, compound);
    AIArtHandle g = NewGroup();
    Rect(0, 0, 1, 1, kPlaceInsideOnTop, g);

    AIPathStyle s{};
    for (AIArtHandle a : {g, LayerGroup(0)}) {
        // Both flags are set again on every pass, so finding them false shows that the call wrote
        // them and not that they were left over from the previous object.
        s.fillPaint = s.strokePaint = true;
        ASSERT_EQ(style->GetPathStyle(a, &s), kNoErr);
        EXPECT_FALSE(s.fillPaint);
        EXPECT_FALSE(s.strokePaint);
    }
    AIPathStyle red{};
    ASSERT_EQ(style->GetPathStyle(m1, &red), kNoErr);
    red.fillPaint = true;
    red.fill.color.kind = kFourColor;
    red.fill.color.c.f = {0, 1, 1, 0};
    red.evenodd = true;
    // The style is set once on the compound and must then read the same from the compound and from
    // both members.
    ASSERT_EQ(style->SetPathStyle(compound, &red), kNoErr);
    for (AIArtHandle a : {compound, m1, m2}) {
        AIPathStyle got{};
        ASSERT_EQ(style->GetPathStyle(a, &got), kNoErr);
        EXPECT_TRUE(got.fillPaint);
        EXPECT_EQ(got.fill.color.kind, kFourColor);
        EXPECT_DOUBLE_EQ(got.fill.color.c.f.magenta, 1);
        EXPECT_TRUE(got.evenodd);
    }
    // On a group it succeeds and changes nothing inside.
    ASSERT_EQ(style->SetPathStyle(g, &red), kNoErr);
    AIPathStyle child{};
    // The rectangle in g keeps its unfilled style, unlike the members of the compound above, so
    // styling a group's contents means visiting each path.
    ASSERT_EQ(style->GetPathStyle(Children(g)[0], &child), kNoErr);
    EXPECT_FALSE(child.fillPaint);
}

// The clip flag of the style, the clip-mask attribute and GetPathIsClip are one state.
TEST_F(ArtSuites, ClipStateIsOneStateWhicheverWayItIsSet)
{
    AIArtHandle compound = nullptr;
    ASSERT_EQ(art->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, LayerGroup(0), &compound), kNoErr);
    Rect(0, 0, 10, 10, kPlaceInsideOnBottom, compound);
    Rect(2, 2, 8, 8, kPlaceInsideOnBottom, compound);
    AIArtHandle p = Rect(0, 0, 1, 1);

    enum Way { kByStyle, kByAttribute };
    // Eight combinations run: two targets, two ways of setting and two states. On comes before
    // off, so each off step has a set flag to clear.
    for (AIArtHandle target : {p, compound})
        for (Way way : {kByStyle, kByAttribute})
            for (bool on : {true, false}) {
                if (way == kByStyle) {
                    AIPathStyle s{};
                    ASSERT_EQ(style->GetPathStyle(target, &s), kNoErr);
                    s.clip = on;
                    ASSERT_EQ(style->SetPathStyle(target, &s), kNoErr);
                } else {
                    // The mask names the bit to change and the last argument gives its new value,
                    // so passing 0 clears the clip flag and leaves the other attributes alone.
                    ASSERT_EQ(art->SetArtUserAttr(target, kArtIsClipMask, on ? kArtIsClipMask : 0), kNoErr);
                }
                AIPathStyle s{};
                // Starts as the opposite of the expected state, so a call that succeeds without
                // writing it is caught.
                AIBoolean isClip = !on;
                ASSERT_EQ(style->GetPathStyle(target, &s), kNoErr);
                ASSERT_EQ(path->GetPathIsClip(target, &isClip), kNoErr);
                EXPECT_EQ(bool(s.clip), on) << "way " << way;
                EXPECT_EQ(bool(isClip), on) << "way " << way;
                EXPECT_EQ(Attr(art, target, kArtIsClipMask), on ? kArtIsClipMask : 0) << "way " << way;
            }
}

TEST_F(ArtSuites, BoundsIncludeStrokesImagesAndTheClipPathOfAClippedGroup)
{
    AIArtHandle stroked = Rect(0, 0, 10, 20);
    AIPathStyle s{};
    ASSERT_EQ(style->GetPathStyle(stroked, &s), kNoErr);
    s.strokePaint = true;
    // Half of the width falls outside the outline, so width 2 adds 1 on each side: the 0 to 10 by
    // 0 to 20 rectangle reports left -1, top 21, right 11 and bottom -1.
    s.stroke.width = 2;
    s.stroke.join = kAIRoundJoin;
    s.stroke.color.kind = kGrayColor;
    s.stroke.color.c.g.gray = 1;
    ASSERT_EQ(style->SetPathStyle(stroked, &s), kNoErr);
    AIArtHandle unpainted = Rect(30, 0, 40, 10);
    // The copy keeps width 2 and only turns the stroke off, which shows that the width of an
    // unpainted stroke adds nothing to the bounds.
    AIPathStyle none = s;
    none.strokePaint = false;
    ASSERT_EQ(style->SetPathStyle(unpainted, &none), kNoErr);
    // A clipped group: the clip path (first child) bounds what the group shows.
    AIArtHandle clipGroup = NewGroup();
    AIArtHandle clip = Rect(100, 100, 110, 110, kPlaceInsideOnBottom, clipGroup);
    AIArtHandle big = Rect(50, 50, 200, 200, kPlaceInsideOnBottom, clipGroup);
    ASSERT_EQ(style->SetPathStyle(big, &none), kNoErr);
    // Clipping takes two settings: the mask flag on the path and the clipped flag on the group.
    // The big rectangle from 50 to 200 must then not widen the group beyond 100 to 110.
    ASSERT_EQ(art->SetArtUserAttr(clip, kArtIsClipMask, kArtIsClipMask), kNoErr);
    ASSERT_EQ(group->SetGroupClipped(clipGroup, true), kNoErr);
    auto image = std::make_unique<ImageArt>(kRasterArt);
    image->bounds = {-5, 3, -1, -2};
    ArtObject* raster = doc->Adopt(std::move(image), kPlaceInsideOnTop, LayerGroup(0));
    // Hidden art has bounds too.
    AIArtHandle hidden = Rect(7, 7, 8, 9);
    ASSERT_EQ(style->SetPathStyle(hidden, &none), kNoErr);
    ASSERT_EQ(art->SetArtUserAttr(hidden, kArtHidden, kArtHidden), kNoErr);

    struct Case {
        AIArtHandle art;
        AIRealRect want;  // left, top, right, bottom
    } cases[] = {
        {stroked, {-1, 21, 11, -1}},
        {unpainted, {30, 10, 40, 0}},
        {clipGroup, {100, 110, 110, 100}},
        {raster, {-5, 3, -1, -2}},
        {hidden, {7, 9, 8, 7}},
    };
    for (const Case& c : cases) {
        AIRealRect r{};
        ASSERT_EQ(art->GetArtBounds(c.art, &r), kNoErr);
        EXPECT_NEAR(r.left, c.want.left, 1e-9);
        EXPECT_NEAR(r.top, c.want.top, 1e-9);
        EXPECT_NEAR(r.right, c.want.right, 1e-9);
        EXPECT_NEAR(r.bottom, c.want.bottom, 1e-9);
    }
    // The layer's group holds all of it (the hidden rectangle inside it does not count).
    AIRealRect all{};
    // The union takes left -5 and bottom -2 from the raster, and top and right 110 from the
    // clipped group. A right edge of 200 would mean that the clipped-away part of big had leaked
    // into the parent's bounds.
    ASSERT_EQ(art->GetArtBounds(LayerGroup(0), &all), kNoErr);
    EXPECT_NEAR(all.left, -5, 1e-9);
    EXPECT_NEAR(all.right, 110, 1e-9);
    EXPECT_NEAR(all.top, 110, 1e-9);
    EXPECT_NEAR(all.bottom, -2, 1e-9);
}

TEST_F(ArtSuites, PathSegmentsGrowInsertReverseAndMeasure)
{
    AIArtHandle p = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &p), kNoErr);
    AIPathSegment seg[4];
    AIRealPoint pts[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};  // clockwise (y up)
    // The fields are the point, its in handle, its out handle and the corner flag. With both
    // handles on the point the sides are straight, so the closed square has area 100 and length
    // 40.
    for (int i = 0; i < 4; ++i) seg[i] = {pts[i], pts[i], pts[i], true};
    ASSERT_EQ(path->SetPathSegments(p, 0, 3, seg), kNoErr);            // grows an empty path
    ASSERT_EQ(path->InsertPathSegments(p, 3, 1, seg + 3), kNoErr);     // index = count appends
    ASSERT_EQ(path->SetPathClosed(p, true), kNoErr);
    AIReal area = 0, length = 0;
    ASSERT_EQ(path->GetPathArea(p, &area), kNoErr);
    EXPECT_NEAR(area, 100, 1e-9);
    ASSERT_EQ(path->GetPathLength(p, &length, 1.0), kNoErr);
    EXPECT_NEAR(length, 40, 1e-9);

    // Reversing runs the other way round and swaps the handles.
    AIPathSegment curved = seg[1];
    curved.in = {-1, 9};
    curved.out = {1, 11};
    ASSERT_EQ(path->SetPathSegments(p, 1, 1, &curved), kNoErr);
    // Segment i moves to place 3 - i, so the result starts at the old last point (10, 0) and the
    // curved segment goes from index 1 to index 2.
    ASSERT_EQ(path->ReversePathSegments(p), kNoErr);
    AIPathSegment back[4];
    ASSERT_EQ(path->GetPathSegments(p, 0, 4, back), kNoErr);
    EXPECT_DOUBLE_EQ(back[0].p.h, 10);
    EXPECT_DOUBLE_EQ(back[0].p.v, 0);
    EXPECT_DOUBLE_EQ(back[2].in.h, 1);   // the old out handle
    EXPECT_DOUBLE_EQ(back[2].out.h, -1);  // the old in handle
    ASSERT_EQ(path->GetPathArea(p, &area), kNoErr);
    EXPECT_LT(area, 0);  // now counter-clockwise

    // A circle of radius 10 from four standard arcs: area near pi r^2, length near 2 pi r.
    const double k = 0.5522847498 * 10;
    AIPathSegment circle[4] = {
        {{10, 0}, {10, -k}, {10, k}, false},
        {{0, 10}, {k, 10}, {-k, 10}, false},
        {{-10, 0}, {-10, k}, {-10, -k}, false},
        {{0, -10}, {-k, -10}, {k, -10}, false},
    };
    // Emptying the path does not open it: the full circumference measured below includes the arc
    // from the last point back to the first, which an open path would lack.
    ASSERT_EQ(path->DeletePathSegments(p, 0, 4), kNoErr);
    ASSERT_EQ(path->InsertPathSegments(p, 0, 4, circle), kNoErr);
    ASSERT_EQ(path->GetPathArea(p, &area), kNoErr);
    EXPECT_NEAR(std::fabs(area), M_PI * 100, 0.2);
    EXPECT_LT(area, 0);  // counter-clockwise
    ASSERT_EQ(path->GetPathLength(p, &length, 1.0), kNoErr);
    EXPECT_NEAR(length, 2 * M_PI * 10, 0.05);

    // Three segments from index 2 would need index 4, and the path ends at 3. A write may extend
    // the path, as at the start of this test, but starting at 5 would leave a gap after the four
    // segments, so that is refused as well.
    EXPECT_EQ(path->GetPathSegments(p, 2, 3, back), kBadParameterErr);
    EXPECT_EQ(path->SetPathSegments(p, 5, 1, seg), kBadParameterErr);
    ai::int16 n = 0;
    EXPECT_EQ(path->GetPathSegmentCount(LayerGroup(0), &n), kWrongTypeErr);
}

TEST_F(ArtSuites, TagsAreTypedAndAbsenceIsDistinguishable)
{
    AIArtHandle p = Rect(0, 0, 1, 1);
    AIBoolean has = true;
    ASSERT_EQ(tags->HasTag(p, "ZVTag", &has), kNoErr);
    EXPECT_FALSE(has);
    char text[4] = "xyz";
    EXPECT_EQ(tags->GetTag(p, "ZVTag", "string", text, sizeof text), kNotFoundErr);

    const char* value = "abcdef";
    ASSERT_EQ(tags->SetTag(p, "ZVTag", "string", &value), kNoErr);
    ASSERT_EQ(tags->HasTag(p, "ZVTag", &has), kNoErr);
    EXPECT_TRUE(has);
    // A string is cut to the caller's buffer and always terminated.
    ASSERT_EQ(tags->GetTag(p, "ZVTag", "string", text, sizeof text), kNoErr);
    EXPECT_STREQ(text, "abc");
    ai::int32 number = 0;
    // The tag exists but holds a string. Asking for another type gives kWrongTypeErr, which lets a
    // caller tell this case from a missing tag.
    EXPECT_EQ(tags->GetTag(p, "ZVTag", "integer", &number, sizeof number), kWrongTypeErr);
    ai::int32 seven = 7;
    ASSERT_EQ(tags->SetTag(p, "Count", "integer", &seven), kNoErr);
    ASSERT_EQ(tags->GetTag(p, "Count", "integer", &number, sizeof number), kNoErr);
    EXPECT_EQ(number, 7);

    ASSERT_EQ(tags->RemoveTag(p, "ZVTag"), kNoErr);
    ASSERT_EQ(tags->HasTag(p, "ZVTag", &has), kNoErr);
    EXPECT_FALSE(has);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);  // also undoes the rectangle: take a fresh one
    p = Rect(0, 0, 1, 1);
    // The object and the value pointer are both valid here, so the unknown type name is what gets
    // the call refused.
    EXPECT_EQ(tags->SetTag(p, "T", "colour", &seven), kBadParameterErr);
}

TEST_F(ArtSuites, TransformMovesContentsAndScalesStrokesOnlyWhenAsked)
{
    AIArtHandle g = NewGroup();
    AIArtHandle p = Rect(0, 0, 10, 10, kPlaceInsideOnTop, g);
    AIRealMatrix m{};
    // The order matters: scaling first leaves the offset unscaled. The corner (10, 10) goes to 10
    // * 2 + 5 = 25 and 10 * 3 - 1 = 29, and it gets there although the transform is applied to the
    // group and not to the path.
    math->AIRealMatrixSetScale(&m, 2, 3);
    math->AIRealMatrixConcatTranslate(&m, 5, -1);  // scale, then move
    ASSERT_EQ(transform->TransformArt(g, &m, 4.0, kTransformObjects), kNoErr);
    AIPathSegment s[4];
    ASSERT_EQ(path->GetPathSegments(p, 0, 4, s), kNoErr);
    EXPECT_DOUBLE_EQ(s[2].p.h, 25);
    EXPECT_DOUBLE_EQ(s[2].p.v, 29);
    AIPathStyle st{};
    ASSERT_EQ(style->GetPathStyle(p, &st), kNoErr);
    EXPECT_DOUBLE_EQ(st.stroke.width, 1);  // line scale ignored without kScaleLines
    // The new width comes from the line scale argument, 1 * 4 = 4, and not from the matrix factors
    // 2 and 3.
    ASSERT_EQ(transform->TransformArt(p, &m, 4.0, kTransformObjects | kScaleLines), kNoErr);
    ASSERT_EQ(style->GetPathStyle(p, &st), kNoErr);
    EXPECT_DOUBLE_EQ(st.stroke.width, 4);
}
