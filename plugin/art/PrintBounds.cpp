/*
 * Builds a numbered working layer, copies members of an art set into a group on it, measures the
 * area that a layer or the visible document covers, and draws a rectangle on given bounds.
 * GetMaxBounds calls GetPrintBounds for each visible layer; that walks the layer's art tree and
 * asks GetClipPathBounds about each clipped group it measures. Both collect rectangles through
 * TakeBounds, where a flag, not the rectangle's value, tells whether anything was measured yet.
 * Host calls run inside RunInErrorFrame, so a failing one ends the function's work and its code
 * becomes the result.
 */
#include "art/PrintBounds.h"

#include <cstdio>

#include "art/ArtSelector.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"

namespace art {

namespace {

// The object after `art` in the pre-order walk of `root` when `art`'s contents are skipped: its
// next sibling, or the next sibling of its nearest ancestor below `root` that has one.
ASErr NextArtSkippingContents(AIArtHandle root, AIArtHandle art, AIArtHandle* next)
{
    *next = nullptr;
    return RunInErrorFrame([&] {
        AIArtHandle current = art;
        // Stopping at root keeps the walk inside the tree: for art equal to root the loop never
        // runs and *next stays null, so root's own siblings are not entered.
        while (current && current != root) {
            AIArtHandle sibling = nullptr;
            Exception(sAIArt->GetArtSibling(current, &sibling));
            if (sibling) {
                *next = sibling;
                return;
            }
            // No sibling left, so climb one level and look again. With root holding A(a1, a2) and
            // B, starting from a2 climbs to A and returns B.
            AIArtHandle parent = nullptr;
            Exception(sAIArt->GetArtParent(current, &parent));
            current = parent;
        }
    });
}

// Takes `bounds` into `total`: the first rectangle replaces it, later ones are united with it.
void TakeBounds(const AIRealRect& bounds, bool* any, AIRealRect* total)
{
    // The flag is needed because uniting with the initial (0, 0, 0, 0) would pull the origin in:
    // art from x = 100 to 200 would measure 0 to 200.
    if (!*any) {
        *total = bounds;
        *any = true;
    } else {
        AIRealRect united;
        sAIRealMath->AIRealRectUnion(total, &bounds, &united);
        *total = united;
    }
}

}  // namespace

ASErr CreateLayer(const char* baseName, AILayerHandle* layer, ai::int16 paintOrder)
{
    return RunInErrorFrame([&] {
        char title[300];
        for (int n = 1;; n++) {
            std::snprintf(title, sizeof title, "%s%d", baseName, n);
            AILayerHandle existing = nullptr;
            Exception(sAILayer->GetLayerByTitle(&existing, ai::UnicodeString(title)));
            // A gap in the numbering is reused: with titles ending in 1 and 3 present, the loop
            // stops at n = 2.
            if (!existing) break;
        }
        AILayerHandle made = nullptr;
        Exception(sAILayer->InsertLayer(nullptr, paintOrder, &made));
        *layer = made;
        // The caller already holds the handle here, so a layer whose titling or showing fails can
        // still be found and removed.
        Exception(sAILayer->SetLayerTitle(made, ai::UnicodeString(title)));
        Exception(sAILayer->SetLayerVisible(made, true));
    });
}

ASErr CopyObjectInGroup(AIArtSet set, AILayerHandle layer, AIArtHandle* group)
{
    return RunInErrorFrame([&] {
        AIArtHandle top = nullptr, made = nullptr;
        Exception(sAIArt->GetFirstArtOfLayer(layer, &top));
        Exception(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, top, &made));
        *group = made;
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; i++) {
            AIArtHandle art = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &art));
            // An object whose parent is in the set arrives with that parent's duplicate; copying
            // it again would double it.
            if (!IsNeedsArt(art, set)) continue;
            AIArtHandle copy = nullptr;
            // Each copy goes below the previous ones, so set members A, B, C end up with A on top
            // and C at the bottom.
            Exception(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, made, &copy));
        }
    });
}

bool IsNeedsArt(AIArtHandle art, AIArtSet set)
{
    bool needed = false;
    ASErr error = RunInErrorFrame([&] {
        AILayerHandle layer = nullptr;
        AIArtHandle top = nullptr, parent = nullptr;
        Exception(sAIArt->GetLayerOfArt(art, &layer));
        Exception(sAIArt->GetFirstArtOfLayer(layer, &top));
        if (art == top) return;
        Exception(sAIArt->GetArtParent(art, &parent));
        needed = true;
        // Objects directly in the layer's group are accepted without searching the set. The
        // layer's group is itself refused above, so even when it is in the set its children must
        // be copied one by one.
        if (parent == top) return;
        size_t count = 0;
        Exception(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; i++) {
            AIArtHandle member = nullptr;
            Exception(sAIArtSet->IndexArtSet(set, i, &member));
            if (member == parent) {
                needed = false;
                return;
            }
        }
    });
    // A bool result cannot carry the error code, so it is raised again once the inner frame has
    // ended.
    if (error) {
        Exception(error);  // into the caller's frame
        return false;
    }
    return needed;
}

ASErr GetPrintBounds(AILayerHandle layer, AIRealRect* rect, const PrintBoundsOptions& options)
{
    *rect = AIRealRect{0, 0, 0, 0};
    return RunInErrorFrame([&] {
        AIArtHandle top = nullptr;
        Exception(sAIArt->GetFirstArtOfLayer(layer, &top));
        bool any = false;
        bool testHidden = options.hidden != HiddenArt::kMeasured;
        AIArtHandle art = top;
        while (art) {
            AIArtHandle next = nullptr;
            if (testHidden) {
                ai::int32 hidden = 0;
                Exception(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
                if (hidden) {
                    if (options.hidden == HiddenArt::kSkippedWithContents) {
                        Exception(NextArtSkippingContents(top, art, &next));
                    } else {
                        // Switches the test off for one object only. A hidden path directly inside
                        // a hidden group is therefore measured, while the group is not.
                        testHidden = false;
                        Exception(NextArtInGroup(top, art, &next));
                    }
                    art = next;
                    continue;
                }
            }
            // Turns the hidden test back on for the object after this one.
            testHidden = options.hidden != HiddenArt::kMeasured;
            // Comes after the hidden test, so hidden objects that are skipped or passed over keep
            // their locks.
            if (options.unlockLocked) {
                ai::int32 locked = 0;
                Exception(sAIArt->GetArtUserAttr(art, kArtLocked, &locked));
                if (locked) Exception(sAIArt->SetArtUserAttr(art, kArtLocked, 0));
            }
            ai::int16 type = kUnknownArt;
            Exception(sAIArt->GetArtType(art, &type));
            // A group's own bounds are not taken: they would include parts that a clipped group
            // inside it cuts away. Its contents are measured one by one instead.
            if (type == kGroupArt) {
                AIBoolean clipped = false;
                Exception(sAIGroup->GetGroupClipped(art, &clipped));
                if (clipped) {
                    bool found = false;
                    AIRealRect clip{};
                    Exception(GetClipPathBounds(art, &found, &clip));
                    // A clipped group without a clipping path among its direct children falls
                    // through, and its contents are walked like those of any other group.
                    if (found) {
                        // The clipping path is all that prints of the group.
                        TakeBounds(clip, &any, rect);
                        Exception(NextArtSkippingContents(top, art, &next));
                        art = next;
                        continue;
                    }
                }
            } else {
                AIRealRect bounds{};
                Exception(sAIArt->GetArtBounds(art, &bounds));
                TakeBounds(bounds, &any, rect);
            }
            Exception(NextArtInGroup(top, art, &next));
            art = next;
        }
    });
}

ASErr GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect)
{
    *found = false;
    return RunInErrorFrame([&] {
        AIArtHandle child = nullptr;
        Exception(sAIArt->GetArtFirstChild(group, &child));
        while (child) {
            ai::int16 type = kUnknownArt;
            Exception(sAIArt->GetArtType(child, &type));
            if (type == kPathArt || type == kCompoundPathArt) {
                AIBoolean isClip = false;
                Exception(sAIPath->GetPathIsClip(child, &isClip));
                if (isClip) {
                    AIRealRect bounds{};
                    Exception(sAIArt->GetArtBounds(child, &bounds));
                    // Here `found` doubles as the flag of TakeBounds: the first clipping path sets
                    // it and later ones widen the rectangle. Without one, *rect is left untouched.
                    TakeBounds(bounds, found, rect);
                }
            }
            AIArtHandle next = nullptr;
            Exception(sAIArt->GetArtSibling(child, &next));
            child = next;
        }
    });
}

ASErr GetMaxBounds(AIRealRect* rect, const PrintBoundsOptions& options)
{
    return RunInErrorFrame([&] {
        *rect = AIRealRect{0, 0, 0, 0};
        ai::int32 count = 0;
        Exception(sAILayer->CountLayers(&count));
        bool first = true;
        for (ai::int32 n = 0; n < count; ++n) {
            AILayerHandle layer = nullptr;
            Exception(sAILayer->GetNthLayer(n, &layer));
            AIBoolean visible = false;
            Exception(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) continue;
            AIRealRect b{};
            Exception(GetPrintBounds(layer, &b, options));
            // The first visible layer replaces the zero rectangle, so the origin is not drawn in
            // by the starting value.
            if (first) {
                *rect = b;
                first = false;
            } else {
                // Every visible layer counts, an empty one with its (0, 0, 0, 0) too.
                if (b.left < rect->left) rect->left = b.left;
                // Y points up, so the lower edge takes the minimum and the upper edge the maximum.
                if (b.bottom < rect->bottom) rect->bottom = b.bottom;
                if (b.right > rect->right) rect->right = b.right;
                if (b.top > rect->top) rect->top = b.top;
            }
        }
    });
}

void PaintWhite(AIPathStyle& style)
{
    style.fillPaint = true;
    // Clearing the whole colour first leaves all four inks at 0 and no values from the previous
    // colour; the kind is set afterwards because clearing resets it too.
    style.fill.color = AIColor{};
    style.fill.color.kind = kFourColor;
    style.strokePaint = false;
}

ASErr CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect, const BoundsPathOptions& options)
{
    return RunInErrorFrame([&] {
        AIArtHandle target = options.target, path = nullptr;
        if (!target) Exception(sAIArt->GetFirstArtOfLayer(layer, &target));
        Exception(sAIArt->NewArt(kPathArt, options.paintOrder, target, &path));
        const AIRealPoint corners[4] = {
            {rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}};
        AIPathSegment segments[4];
        // Both direction points lie on the anchor, which makes the sides straight, and each point
        // is a corner.
        for (int i = 0; i < 4; i++) segments[i] = AIPathSegment{corners[i], corners[i], corners[i], true};
        Exception(sAIPath->SetPathSegments(path, 0, 4, segments));
        Exception(sAIPath->SetPathClosed(path, true));
        AIPathStyle style{};
        // The path's current style is the starting point, so fields not changed below go back as
        // they were.
        Exception(sAIPathStyle->GetPathStyle(path, &style));
        if (options.fill) {
            style.fillPaint = true;
            style.fill.color = *options.fill;
            style.strokePaint = false;
        } else if (options.white) {
            PaintWhite(style);
        } else {
            style.fillPaint = false;
            style.strokePaint = false;
        }
        Exception(sAIPathStyle->SetPathStyle(path, &style));
        // Selecting comes last, when the outline and paint are complete; a failure in an earlier
        // step leaves the path without this selection.
        if (options.select) Exception(SetDeepAttr(path, kArtSelected, 1));
    });
}

}  // namespace art
