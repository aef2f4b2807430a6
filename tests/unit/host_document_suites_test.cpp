// The document side of the host: layers, undo, documents and their list, file formats and
// writing, colours, swatches, gradients, artboards, isolation mode, and the transaction the host
// opens around each plug-in message.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "HostDocumentFixture.h"
#include "unit/TempFiles.h"
#include "formats/FormatRegistry.h"

using DocumentSuites = HostDocumentTest;
using namespace zvhost;

namespace {

// Writes the gray, cyan, magenta, custom colour handle and tint fields whatever the kind says, so
// a change in one of them shows in the text even when the kind stays the same.
std::string Color(const AIColor& c)
{
    std::ostringstream o;
    o << c.kind << ":" << c.c.g.gray << "/" << c.c.f.cyan << "," << c.c.f.magenta << "/" << c.c.c.color << "@"
      << c.c.c.tint;
    return o.str();
}

// Everything a revert must restore (object identities included), except the five layer flags.
std::string Snapshot(const Document& d)
{
    // Pointers are printed as addresses on purpose. Two snapshots are equal only if the same
    // objects sit in the same places, so an undo that rebuilt equal copies would fail the
    // comparison.
    std::ostringstream out;
    out << "units " << d.rulerUnits << " format '" << d.fileFormat << "' modified " << d.modified << " style "
        << d.currentStyle.stroke.width << " current " << d.CurrentLayer() << "\n";
    // Layers are written in list order, so inserting, deleting or moving one changes the text as
    // well as retitling it.
    for (Layer* layer : d.Layers()) {
        out << "layer " << layer << " '" << layer->title << "'\n";
        Document::Walk(layer->group, [&](ArtObject* a) {
            out << "  " << a << " t" << a->type << " p" << a->parent << " '" << a->name << "' a" << a->attributes
                << " tags" << a->tags.dump();
            // The type decides the cast: the path fields may be read only once the object is known
            // to be a kPathArt, and likewise for the group below.
            if (a->type == kPathArt) {
                auto* p = static_cast<PathArt*>(a);
                // The casts to int make the stream print numbers, which it would not do if the
                // flag type were a character type.
                out << " closed" << p->closed << " clip" << (int)p->style->clip << " fill" << (int)p->style->fillPaint
                    << Color(p->style->fill.color) << " w" << p->style->stroke.width;
                // Only the anchor points are written. The count, order and position of the
                // segments are compared, their direction handles are not.
                for (const AIPathSegment& s : p->segments) out << " " << s.p.h << "," << s.p.v;
            }
            if (a->type == kGroupArt) out << " clipped" << static_cast<GroupArt*>(a)->clipped;
            out << "\n";
            return true;
        });
    }
    for (CustomColor* c : d.CustomColors())
        out << "colour " << c << " " << c->name << " " << c->definition.f.cyan << " " << c->definition.flag << "\n";
    for (Swatch* s : d.Swatches()) out << "swatch " << s << " " << s->name << " " << Color(s->color) << "\n";
    // Stops are written in order with ramp point, midpoint and colour, so editing one stop in
    // place changes the text although the gradient's address stays the same.
    for (Gradient* g : d.Gradients()) {
        out << "gradient " << g << " " << g->name << " " << g->gradientType;
        for (const AIGradientStop& s : g->stops) out << " [" << s.rampPoint << " " << s.midPoint << " " << Color(s.color) << "]";
        out << "\n";
    }
    return out.str();
}

std::string TempDir() { return MakeTestFolder("zvdocsuites"); }

}  // namespace

// Builds a document, commits it by ending the message, changes it in a new message and expects one
// undo call to bring back the same text. The round is then run a second time inside the same
// message to show that the journal starts over after an undo.
TEST_F(DocumentSuites, UndoRevertsEveryChangeOfTheMessageButNotTheLayerFlags)
{
    // A document committed by an earlier message.
    AILayerHandle second = nullptr;
    // Placed below everything, so the layer the fixture made stays at index 0 and is the one
    // Layer(0) returns later.
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelowAll, &second), kNoErr);
    ASSERT_EQ(layers->SetLayerTitle(second, ai::UnicodeString("Second")), kNoErr);
    AIArtHandle g = NewGroup();
    AIArtHandle p = Rect(0, 0, 10, 10, kPlaceInsideOnTop, g);
    // Drawn outside the group g; this is the object that is disposed of later and must come back
    // under the same handle.
    AIArtHandle q = Rect(5, 5, 6, 6);
    AICustomColorHandle spot = nullptr;
    AICustomColor def{kCustomFourColor, {1, 0, 1, 0}, {0, 0, 0}, kCustomSpotColor};
    ASSERT_EQ(colors->NewCustomColor(&def, ai::UnicodeString("CutContour"), &spot), kNoErr);
    AIGradientHandle grad = nullptr;
    ASSERT_EQ(gradients->NewGradient(&grad), kNoErr);
    AISwatchListRef list = nullptr;
    ASSERT_EQ(swatches->GetSwatchList(nullptr, &list), kNoErr);
    // One swatch exists before the commit, so the swatch inserted later at the count goes to index
    // 1 and undo has to remove that one alone.
    ASSERT_NE(swatches->InsertNthSwatch(list, 0), nullptr);
    // The setup calls leave the document changed. Clearing the flag here makes "modified 0" part
    // of the baseline, which undo must restore too.
    ASSERT_EQ(document->SetDocumentModified(false), kNoErr);
    // Leaving the message commits the setup and entering a new one opens an empty journal. Without
    // this pair the undo would also take back the layer, art and colours made above.
    host->LeaveMessage();
    host->EnterMessage();
    // Taken after the new message has begun, so the text describes exactly the state that
    // UndoChanges has to return to.
    const std::string before = Snapshot(*doc);
    AILayerHandle first = Layer(0);

    // Run twice with the same captured handles. The second run works only because the undo revives
    // the original objects: q and second are deleted here and must be usable again. A failing
    // ASSERT leaves just the lambda, not the test, so the checks after the call still run.
    auto changeEverything = [&] {
        AIArtHandle fresh = Rect(20, 20, 30, 30);
        ASSERT_EQ(art->SetArtName(fresh, ai::UnicodeString("new")), kNoErr);
        // A disposed object has to stay recoverable until the message ends, since undo must put
        // back this very object.
        ASSERT_EQ(art->DisposeArt(q), kNoErr);
        // Moves p out of g to the place just above it, which changes both its parent and its
        // position among its siblings.
        ASSERT_EQ(art->ReorderArt(p, kPlaceAbove, g), kNoErr);
        ASSERT_EQ(art->SetArtUserAttr(g, kArtLocked | kArtSelected, kArtLocked | kArtSelected), kNoErr);
        ASSERT_EQ(art->SetArtUserAttr(p, kArtIsClipMask, kArtIsClipMask), kNoErr);
        ASSERT_EQ(art->SetArtName(p, ai::UnicodeString("renamed")), kNoErr);
        // SetTag takes the address of the value, here of a string pointer, so the pointer needs a
        // variable of its own.
        const char* v = "";
        ASSERT_EQ(tags->SetTag(p, "ZelvaneExtractFrameTag", "string", &v), kNoErr);
        AIPathStyle s{};
        // Read, change, write back: the fields not touched here keep the values the path already
        // had.
        ASSERT_EQ(style->GetPathStyle(p, &s), kNoErr);
        s.fillPaint = true;
        s.fill.color.kind = kCustomColor;
        // The fill now points at the spot colour that is redefined further down, so a colour
        // object and an object using it change in the same message.
        s.fill.color.c.c = {spot, 0};
        ASSERT_EQ(style->SetPathStyle(p, &s), kNoErr);
        AIPathSegment extra{{3, 3}, {3, 3}, {3, 3}, true};
        // The rectangle's four corners have indices 0 to 3, so inserting at 4 appends the new
        // point at the end.
        ASSERT_EQ(path->InsertPathSegments(p, 4, 1, &extra), kNoErr);
        ASSERT_EQ(path->SetPathClosed(p, false), kNoErr);
        ASSERT_EQ(group->SetGroupClipped(g, true), kNoErr);
        AICustomColorHandle made = nullptr;
        ASSERT_EQ(colors->NewCustomColor(&def, ai::UnicodeString("HST_EM_01"), &made), kNoErr);
        AICustomColor redefined = def;
        // Cyan drops from 1 to 0.25. The definition is changed in place and the handle stays, so
        // undo must restore the contents of a living object.
        redefined.f.cyan = 0.25;
        ASSERT_EQ(colors->SetCustomColor(spot, &redefined), kNoErr);
        // An index equal to the count is accepted and appends.
        AISwatchRef sw = swatches->InsertNthSwatch(list, swatches->CountSwatches(list));
        ASSERT_NE(sw, nullptr);
        ASSERT_EQ(swatches->SetSwatchName(sw, ai::UnicodeString("CutContour")), kNoErr);
        ASSERT_EQ(swatches->SetSwatchColor(sw, &s.fill.color), kNoErr);
        AIGradientStop stop{};
        // The stop is read first so that its midpoint survives; only the colour and the ramp point
        // are changed before it is written back.
        ASSERT_EQ(gradients->GetNthGradientStop(grad, 0, &stop), kNoErr);
        stop.color = s.fill.color;
        stop.rampPoint = 30;
        ASSERT_EQ(gradients->SetNthGradientStop(grad, 0, &stop), kNoErr);
        AIGradientHandle grad2 = nullptr;
        ASSERT_EQ(gradients->NewGradient(&grad2), kNoErr);
        AILayerHandle added = nullptr;
        ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAboveAll, &added), kNoErr);
        // Making the new layer current changes the layer pointer printed in the snapshot's first
        // row.
        ASSERT_EQ(layers->SetCurrentLayer(added), kNoErr);
        // The layer just added on top has index 0, so Layer(1) is now the layer that was first
        // before the change.
        ASSERT_EQ(layers->SetLayerTitle(Layer(1), ai::UnicodeString("Retitled")), kNoErr);
        // Deletes a layer that was committed by the earlier message, the opposite case of the
        // layer added above: undo has to bring it back with the same address and title.
        ASSERT_EQ(layers->DeleteLayer(second), kNoErr);
        AIFileFormatHandle eps = nullptr;
        // Index 0 is the EPS format, an order that the format list test in this suite also checks.
        ASSERT_EQ(formats->GetNthFileFormat(0, &eps), kNoErr);
        ASSERT_EQ(document->SetDocumentFileFormat(eps), kNoErr);
        ASSERT_EQ(document->SetDocumentRulerUnits(kMillimetersUnits), kNoErr);
        AIPathStyle cur{};
        // The current path style belongs to the document and not to an art object, so it is a
        // separate thing for undo to restore.
        ASSERT_EQ(style->GetCurrentPathStyle(&cur), kNoErr);
        cur.stroke.width = 9;
        ASSERT_EQ(style->SetCurrentPathStyle(&cur), kNoErr);
    };
    changeEverything();
    // No call in the lambda sets the modified flag directly, so finding it true shows that the
    // edits themselves mark the document.
    AIBoolean modified = false;
    ASSERT_EQ(document->GetDocumentModified(&modified), kNoErr);
    EXPECT_TRUE(modified);
    // Guards the comparison after the undo: if the changes left no trace in the snapshot, that
    // comparison would pass without proving anything.
    ASSERT_NE(Snapshot(*doc), before);
    // The flags of a layer that stays are not journaled: they keep what the message set.
    ASSERT_EQ(layers->SetLayerVisible(first, false), kNoErr);
    ASSERT_EQ(layers->SetLayerPrinted(first, false), kNoErr);
    ASSERT_EQ(layers->SetLayerIsTemplate(first, true), kNoErr);

    // Takes back the changes journaled since the message began. The transaction itself stays open,
    // which the second round relies on.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(*doc), before);
    EXPECT_TRUE(art->ValidArt(q, true));  // the very same object is back
    // Starts at the opposite of the expected answer, so a getter that wrote nothing would fail the
    // check.
    AIBoolean flag = true;
    ASSERT_EQ(layers->GetLayerVisible(first, &flag), kNoErr);
    EXPECT_FALSE(flag);
    ASSERT_EQ(layers->GetLayerPrinted(first, &flag), kNoErr);
    EXPECT_FALSE(flag);
    ASSERT_EQ(layers->GetLayerIsTemplate(first, &flag), kNoErr);
    EXPECT_TRUE(flag);

    // Later changes are journaled again and reverted by the next call.
    ASSERT_EQ(layers->SetLayerVisible(first, true), kNoErr);
    ASSERT_EQ(layers->SetLayerPrinted(first, true), kNoErr);
    ASSERT_EQ(layers->SetLayerIsTemplate(first, false), kNoErr);
    // The second undo goes back to the point of the first one, where the modified flag was false.
    // Clearing it before the new baseline is taken makes the baseline agree with that state.
    ASSERT_EQ(document->SetDocumentModified(false), kNoErr);
    const std::string restored = Snapshot(*doc);
    // No message boundary lies between the two rounds, so this one shows that a journal used up by
    // an undo fills again.
    changeEverything();
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(*doc), restored);
}

// Checks the order that the placement constants give, the flags of new layers, lookup by title,
// and a document that has lost its last layer.
TEST_F(DocumentSuites, LayersAreInsertedWithDefaultsAndFoundByExactTitle)
{
    AILayerHandle top = nullptr, below = nullptr, bottom = nullptr;
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAboveAll, &top), kNoErr);
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelowAll, &bottom), kNoErr);
    // Goes directly under top, which gives the order top, below, original, bottom and puts the
    // fixture's own layer at index 2.
    ASSERT_EQ(layers->InsertLayer(top, kPlaceBelow, &below), kNoErr);
    AILayerHandle original = doc->Layers()[2];
    std::vector<AILayerHandle> order;
    AILayerHandle l = nullptr;
    ASSERT_EQ(layers->GetFirstLayer(&l), kNoErr);
    // The same variable is handed in as the current layer and receives the next one. After the
    // last layer it becomes null, which ends the loop.
    while (l) {
        order.push_back(l);
        ASSERT_EQ(layers->GetNextLayer(l, &l), kNoErr);
    }
    EXPECT_EQ(order, (std::vector<AILayerHandle>{top, below, original, bottom}));

    // Pairs a getter with the value a new layer must report, so that one loop can check the five
    // flags.
    struct Flag {
        ASErr (*get)(AILayerHandle, AIBoolean*);
        bool want;
    } flags[] = {{layers->GetLayerVisible, true},  {layers->GetLayerPrinted, true},
                 {layers->GetLayerEditable, true}, {layers->GetLayerPreview, true},
                 {layers->GetLayerIsTemplate, false}};
    // The fixture's own layer is left out, because only layers made through InsertLayer are under
    // test.
    for (AILayerHandle made : {top, below, bottom})
        for (const Flag& f : flags) {
            // Preset to the wrong value, so the check passes only if the getter really writes its
            // result.
            AIBoolean v = !f.want;
            ASSERT_EQ(f.get(made, &v), kNoErr);
            EXPECT_EQ(bool(v), f.want);
        }

    ASSERT_EQ(layers->SetLayerTitle(below, ai::UnicodeString("Temp")), kNoErr);
    ASSERT_EQ(layers->SetLayerTitle(bottom, ai::UnicodeString("Temp")), kNoErr);  // titles need not be unique
    AILayerHandle found = nullptr;
    // Two layers bear this title. The search runs from the top, so below at index 1 is found
    // before bottom at index 3.
    ASSERT_EQ(layers->GetLayerByTitle(&found, ai::UnicodeString("Temp")), kNoErr);
    EXPECT_EQ(found, below);
    // Holds a layer before the call, so the null afterwards shows that a title without a match
    // clears the output and still answers kNoErr. Case counts: "temp" does not match "Temp".
    found = top;
    ASSERT_EQ(layers->GetLayerByTitle(&found, ai::UnicodeString("temp")), kNoErr);
    EXPECT_EQ(found, nullptr);

    AILayerHandle none = top;
    // With four layers the valid indices are 0 to 3. Index 4 gives an error and also sets the
    // output to null, unlike a title that is not found, which is no error.
    EXPECT_EQ(layers->GetNthLayer(4, &none), kBadParameterErr);
    EXPECT_EQ(none, nullptr);
    // Every layer may go; the document then has none for the rest of the message.
    for (AILayerHandle x : {top, below, original, bottom}) ASSERT_EQ(layers->DeleteLayer(x), kNoErr);
    ai::int32 count = -1;
    ASSERT_EQ(layers->CountLayers(&count), kNoErr);
    EXPECT_EQ(count, 0);
    // Having no current layer is reported as null with kNoErr, so callers must test the handle and
    // not only the result code.
    AILayerHandle current = top;
    ASSERT_EQ(layers->GetCurrentLayer(&current), kNoErr);
    EXPECT_EQ(current, nullptr);
    // New art needs a layer to live on. With none left the call is refused instead of making a
    // layer silently.
    AIArtHandle a = nullptr;
    EXPECT_NE(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &a), kNoErr);
}

// Selecting a layer reaches nested art but stops at a hidden group; deselecting clears the layer's
// own group as well.
TEST_F(DocumentSuites, SelectingALayerSelectsItsVisibleArtDeeply)
{
    AIArtHandle g = NewGroup();
    AIArtHandle inner = Rect(0, 0, 1, 1, kPlaceInsideOnTop, g);
    AIArtHandle hiddenGroup = NewGroup();
    AIArtHandle underHidden = Rect(0, 0, 1, 1, kPlaceInsideOnTop, hiddenGroup);
    // Only the group gets the hidden flag, not the rectangle inside it. The rectangle must be
    // skipped because of its parent, not because of a flag of its own.
    ASSERT_EQ(art->SetArtUserAttr(hiddenGroup, kArtHidden, kArtHidden), kNoErr);
    ASSERT_EQ(layers->SelectArtOnLayer(Layer(0)), kNoErr);
    AIArtSet set = nullptr;
    ASSERT_EQ(artSet->NewArtSet(&set), kNoErr);
    ASSERT_EQ(artSet->SelectedArtSet(set), kNoErr);
    // The group comes before its child, and neither hiddenGroup nor its content is in the set.
    EXPECT_EQ(SetContents(set), (std::vector<AIArtHandle>{g, inner}));
    // Starts at 1, so the 0 read back must come from the call.
    ai::int32 attr = 1;
    ASSERT_EQ(art->GetArtUserAttr(underHidden, kArtSelected, &attr), kNoErr);
    EXPECT_EQ(attr, 0);

    // Selects through the attribute of the layer's group instead of the layer call, to show that
    // DeselectArtOnLayer undoes a selection whichever way it was made.
    ASSERT_EQ(art->SetArtUserAttr(LayerGroup(0), kArtSelected, kArtSelected), kNoErr);
    ASSERT_EQ(layers->DeselectArtOnLayer(Layer(0)), kNoErr);
    ASSERT_EQ(artSet->SelectedArtSet(set), kNoErr);
    EXPECT_TRUE(SetContents(set).empty());
    AIBoolean has = false;
    // Asks for art, not for selected art, so the answer stays true after the deselection.
    ASSERT_EQ(layers->LayerHasArt(Layer(0), &has), kNoErr);
    EXPECT_TRUE(has);
    // The set was created by this test, so the test has to dispose of it.
    artSet->DisposeArtSet(&set);
}

// In isolation mode a layer may be locked but not unlocked, and leaving the mode lifts the
// restriction.
TEST_F(DocumentSuites, IsolationModeRefusesToMakeLayersEditable)
{
    EXPECT_FALSE(isolation->IsInIsolationMode());
    // Set straight on the model, since the suite calls used here only query the mode and leave it.
    doc->isolationMode = true;
    EXPECT_TRUE(isolation->IsInIsolationMode());
    // Locking first matters: the layer is then not editable when the refused call comes, so the
    // check below can see that the refusal changed nothing.
    EXPECT_EQ(layers->SetLayerEditable(Layer(0), false), kNoErr);
    EXPECT_EQ(layers->SetLayerEditable(Layer(0), true), kBadParameterErr);
    AIBoolean editable = true;
    ASSERT_EQ(layers->GetLayerEditable(Layer(0), &editable), kNoErr);
    EXPECT_FALSE(editable);
    ASSERT_EQ(isolation->ExitIsolationMode(), kNoErr);
    EXPECT_FALSE(isolation->IsInIsolationMode());
    EXPECT_EQ(layers->SetLayerEditable(Layer(0), true), kNoErr);
}

// A name that is not found is an ordinary answer, null without an error, while adding a colour
// under a name already taken is an error.
TEST_F(DocumentSuites, MissingNamesAnswerNullWithoutAnError)
{
    // Any pointer that is not null will do. It is not dereferenced here and only shows that the
    // lookup overwrites the output with null.
    AICustomColorHandle c = reinterpret_cast<AICustomColorHandle>(doc);
    ASSERT_EQ(colors->GetCustomColorByName(ai::UnicodeString("RawWhite"), &c), kNoErr);
    EXPECT_EQ(c, nullptr);
    AISwatchListRef list = nullptr;
    ASSERT_EQ(swatches->GetSwatchList(nullptr, &list), kNoErr);
    EXPECT_EQ(swatches->GetSwatchByName(list, ai::UnicodeString("CutContour")), nullptr);

    AICustomColor def{kCustomFourColor, {1, 0, 1, 0}, {0, 0, 0}, kCustomSpotColor};
    ASSERT_EQ(colors->NewCustomColor(&def, ai::UnicodeString("RawWhite"), &c), kNoErr);
    AICustomColorHandle again = nullptr;
    // The second colour has the same definition and the same name; the refusal keeps names unique,
    // so a lookup by name has one possible answer.
    EXPECT_EQ(colors->NewCustomColor(&def, ai::UnicodeString("RawWhite"), &again), kBadParameterErr);
    AICustomColorHandle found = nullptr;
    ASSERT_EQ(colors->GetCustomColorByName(ai::UnicodeString("RawWhite"), &found), kNoErr);
    EXPECT_EQ(found, c);
    // The name is passed by reference and may be rewritten in place. A plain name has to come out
    // unchanged.
    ai::UnicodeString name("RawWhite");
    ASSERT_EQ(colors->NormalizeCustomColorName(name), kNoErr);
    EXPECT_EQ(name.as_UTF8(), "RawWhite");

    // A swatch inserted at the count goes last and is found by its name.
    ASSERT_NE(swatches->InsertNthSwatch(list, 0), nullptr);
    // The list holds one swatch at this point, so the insertion index is 1, which the next check
    // reads back.
    AISwatchRef sw = swatches->InsertNthSwatch(list, swatches->CountSwatches(list));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(swatches->GetNthSwatch(list, 1), sw);
    ASSERT_EQ(swatches->SetSwatchName(sw, ai::UnicodeString("CutContour")), kNoErr);
    EXPECT_EQ(swatches->GetSwatchByName(list, ai::UnicodeString("CutContour")), sw);
    // Two swatches exist, so index 5 lies beyond the append position 2 and the insertion is
    // refused with null.
    EXPECT_EQ(swatches->InsertNthSwatch(list, 5), nullptr);
}

// A gradient needs a start and an end, so the suite refuses a deletion that would leave fewer than
// two stops.
TEST_F(DocumentSuites, NewGradientsHaveTwoStopsThatStayAtLeastTwo)
{
    AIGradientHandle g = nullptr;
    ASSERT_EQ(gradients->NewGradient(&g), kNoErr);
    ai::int16 n = 0;
    ASSERT_EQ(gradients->GetGradientLength(g, &n), kNoErr);
    EXPECT_EQ(n, 2);
    AIGradientStop s0{}, s1{};
    ASSERT_EQ(gradients->GetNthGradientStop(g, 0, &s0), kNoErr);
    ASSERT_EQ(gradients->GetNthGradientStop(g, 1, &s1), kNoErr);
    // Only the order of the two ramp points is required, not their exact values.
    EXPECT_LT(s0.rampPoint, s1.rampPoint);
    EXPECT_EQ(gradients->GetNthGradientStop(g, 2, &s0), kBadParameterErr);
    // Refused because the gradient has just two stops; the same call succeeds below once there are
    // three.
    EXPECT_EQ(gradients->DeleteGradientStop(g, 0), kBadParameterErr);
    // Inserting a copy of the last stop raises the length from 2 to 3, and the deletion that
    // follows brings it back to 2.
    ASSERT_EQ(gradients->InsertGradientStop(g, 1, &s1), kNoErr);
    EXPECT_EQ(gradients->DeleteGradientStop(g, 0), kNoErr);
    ASSERT_EQ(gradients->GetGradientLength(g, &n), kNoErr);
    EXPECT_EQ(n, 2);
}

TEST_F(DocumentSuites, FileSpecificationNamesTheDocumentEvenWhenNeverSaved)
{
    // A row gives the document's path and file name and the full path expected from them. In the
    // first row the folder comes from one and the name from the other: /work/in and card.ai give
    // /work/in/card.ai.
    struct Case {
        const char* path;
        const char* fileName;
        const char* want;
    } cases[] = {
        {"/work/in/card.json", "card.ai", "/work/in/card.ai"},
        {"", "hstpdf1", "hstpdf1"},
        {"/work/in/plain.json", "", "/work/in/plain.json"},
        {"", "", "Untitled-1"},
    };
    for (const Case& c : cases) {
        // Both fields are written directly on the model, so the rows need no saving or opening of
        // files.
        doc->path = c.path;
        doc->fileName = c.fileName;
        ai::FilePath file;
        ASSERT_EQ(document->GetDocumentFileSpecification(file), kNoErr);
        EXPECT_EQ(file.GetFullPathUTF8(), c.want);
    }
    // Only the name part is looked at here: the extension is cut off and card.ai becomes card.
    doc->fileName = "card.ai";
    ai::FilePath file;
    ASSERT_EQ(document->GetDocumentFileSpecification(file), kNoErr);
    EXPECT_EQ(file.GetFileNameNoExt().as_UTF8(), "card");
}

// Writes copies through formats registered by the test and through the built-in ones, checking
// when a file appears on disk, what a failure leaves behind, and that the document keeps its own
// path and modified flag.
TEST_F(DocumentSuites, WriteDocumentUsesTheNamedWriterAndLeavesTheDocumentAlone)
{
    // The output depends on the document, one number for its layer count, so the test can tell
    // that the writer received the right document. Writing goes to the sink and the path is
    // ignored.
    RegisterFileFormat("Layer Count Text", [](const Document& d, const std::string&, ByteSink& out) {
        return out.Write(std::to_string(d.Layers().size()) + "\n");
    });
    RegisterFileFormat("Always Fails", [](const Document&, const std::string& path, ByteSink& out) {
        // Half a file made before the failure: none of it may stay behind.
        if (HostError error = out.Write(std::string(100000, 'x'))) return error;
        return HostError{ErrorKind::Io, "cannot write " + path + ": disk full"};
    });
    ai::int32 n = 0;
    ASSERT_EQ(formats->CountFileFormats(&n), kNoErr);
    std::vector<std::string> names;
    // Collects the names in index order, because the position of the first two formats is checked
    // as well.
    for (ai::int32 i = 0; i < n; ++i) {
        AIFileFormatHandle f = nullptr;
        const char* name = nullptr;
        ASSERT_EQ(formats->GetNthFileFormat(i, &f), kNoErr);
        ASSERT_EQ(formats->GetFileFormatName(f, &name), kNoErr);
        names.push_back(name);
    }
    // Must hold before names[0] and names[1] are read. A lower bound is used because formats
    // registered by other tests in the same process may be in the list too.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], kAIEPSFileFormatName);
    EXPECT_EQ(names[1], kAIPDFFileFormatName);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Layer Count Text"), 1);

    doc->path = "/somewhere/card.json";
    // Set to true beforehand, because writing a copy must not clear the flag the way saving the
    // document itself would.
    ASSERT_EQ(document->SetDocumentModified(true), kNoErr);
    std::string dir = TempDir();
    std::string out = dir + "/copy.txt";
    ASSERT_EQ(document->WriteDocument(ai::FilePath(out), "Layer Count Text", false), kNoErr);
    // The file reaches its folder when the message that wrote it ends well.
    EXPECT_FALSE(std::ifstream(out));
    // Ending the message with success is the step that puts the finished file into its folder;
    // until then nothing may be seen there.
    host->LeaveMessage();
    host->EnterMessage();
    std::ifstream in(out);
    std::string text;
    // Reading with getline drops the newline the writer added, which leaves "1" for the single
    // layer.
    std::getline(in, text);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(host->GetTranscript().FilesWritten(), std::vector<std::string>{out});
    EXPECT_EQ(doc->path, "/somewhere/card.json");
    AIBoolean modified = false;
    ASSERT_EQ(document->GetDocumentModified(&modified), kNoErr);
    EXPECT_TRUE(modified);

    // An unknown format name is refused as a bad parameter before a file comes into being.
    EXPECT_EQ(document->WriteDocument(ai::FilePath(dir + "/x"), "No Such Format", false), kBadParameterErr);
    EXPECT_NE(document->WriteDocument(ai::FilePath(dir + "/y"), "Always Fails", false), kNoErr);
    // The failure reaches the user with the file and the reason; the plug-in is told to stop
    // without an alert of its own.
    ASSERT_FALSE(host->GetTranscript().Alerts().empty());
    EXPECT_EQ(host->GetTranscript().Alerts().back().kind, zvhost::AlertKind::Error);
    EXPECT_EQ(host->GetTranscript().Alerts().back().text, "cannot write " + dir + "/y: disk full");
    // A further failed write in the same message gives the code that tells the plug-in to stop.
    EXPECT_EQ(document->WriteDocument(ai::FilePath(dir + "/y"), "Always Fails", false), kHostStoppedErr);
    // Still the one file from the earlier message: failed writes are not recorded as written.
    EXPECT_EQ(host->GetTranscript().FilesWritten().size(), 1u);
    // The folder is inspected only after the message has ended, so it would also show a file that
    // the end of the message had wrongly delivered.
    host->LeaveMessage();
    host->EnterMessage();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
    // Neither x nor y exists, and nothing is left of the 100000 bytes written before the failure.
    EXPECT_EQ(left, std::vector<std::string>{"copy.txt"});

    // The EPS format is the host's writer.
    Rect(0, 0, 10, 10);
    std::string eps = dir + "/copy.eps";
    ASSERT_EQ(document->WriteDocument(ai::FilePath(eps), kAIEPSFileFormatName, false), kNoErr);
    host->LeaveMessage();
    host->EnterMessage();
    std::ifstream epsIn(eps);
    std::string header;
    std::getline(epsIn, header);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // header begins with this text. What follows it is left open, and the header is printed on
    // failure.
    EXPECT_EQ(header.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u) << header;

    // So is the PDF format.
    std::string pdf = dir + "/copy.pdf";
    ASSERT_EQ(document->WriteDocument(ai::FilePath(pdf), kAIPDFFileFormatName, false), kNoErr);
    host->LeaveMessage();
    host->EnterMessage();
    std::ifstream pdfIn(pdf);
    std::getline(pdfIn, header);
    EXPECT_EQ(header, "%PDF-1.5");
}

// The files a command writes are one job: they reach the folder when its message ends well, all
// of them, and otherwise none.
TEST_F(DocumentSuites, TheFilesOfAMessageAppearTogetherOrNotAtAll)
{
    // Uses its own path as content, so the two good files differ from each other.
    RegisterFileFormat("Plain Text", [](const Document&, const std::string& path, ByteSink& out) {
        return out.Write(path);
    });
    // Fails without writing a byte, in contrast to a writer that breaks off halfway.
    RegisterFileFormat("Fails Once", [](const Document&, const std::string& path, ByteSink&) {
        return HostError{ErrorKind::Io, "cannot write " + path + ": No space left on device"};
    });
    // A row describes one way for a message to end after two files were written, and says whether
    // those two are kept.
    struct Case {
        const char* name;
        std::function<void(Host&)> during;  // after two good files
        ASErr answer;                       // what the plug-in answers
        bool kept;
    };
    // Either sign of failure is enough on its own: an error alert discards the files although the
    // plug-in answers kNoErr, and an error answer discards them without an alert. A mere message
    // alert does neither.
    const std::vector<Case> cases = {
        {"ends well", [](Host&) {}, kNoErr, true},
        {"a caution alert", [](Host& h) { h.ShowAlert(zvhost::AlertKind::Message, "note"); }, kNoErr, true},
        {"an error alert", [](Host& h) { h.ShowAlert(zvhost::AlertKind::Error, "broken"); }, kNoErr, false},
        {"an error answered", [](Host&) {}, kCantHappenErr, false},
        {"a third file fails", [this](Host&) {
             EXPECT_EQ(document->WriteDocument(ai::FilePath(TempDir() + "/c"), "Fails Once", false), kHostStoppedErr);
         }, kNoErr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row in a new message, so an alert or failure from the row before cannot
        // decide the fate of this row's files.
        host->LeaveMessage();
        host->EnterMessage();
        // The transcript keeps growing over the rows, so only the difference from this count
        // belongs to the current one.
        const size_t before = host->GetTranscript().FilesWritten().size();
        std::string dir = TempDir();
        ASSERT_EQ(document->WriteDocument(ai::FilePath(dir + "/a"), "Plain Text", false), kNoErr);
        ASSERT_EQ(document->WriteDocument(ai::FilePath(dir + "/b"), "Plain Text", false), kNoErr);
        c.during(*host);
        // The answer is handed over here, and this is where the files are either delivered
        // together or dropped together.
        host->LeaveMessage(c.answer);
        host->EnterMessage();
        const std::vector<std::string> expected = c.kept ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{};
        EXPECT_EQ(FolderNames(dir), expected);
        // The transcript has to agree with the folder: two more files when they are kept, none
        // when they are dropped.
        EXPECT_EQ(host->GetTranscript().FilesWritten().size() - before, c.kept ? 2u : 0u);
    }
}

// Opens a second document, switches between the two and closes one, checking that suite calls and
// undo act on whichever is current.
TEST_F(DocumentSuites, TheDocumentListActivatesAndClosesDocuments)
{
    // The layers are made before the host knows the document, so they are not part of the
    // message's journal and the undo below leaves them in place.
    auto second = std::make_unique<Document>();
    second->InsertLayer(nullptr, kPlaceAboveAll, "a");
    second->InsertLayer(nullptr, kPlaceAboveAll, "b");
    // Ownership passes to the host. The raw pointer is kept only to look at the document.
    Document* d2 = host->AddDocument(std::move(second));
    // A document opened during a message takes part in the message's transaction.
    EXPECT_TRUE(d2->InTransaction());
    ai::int32 count = 0;
    ASSERT_EQ(documents->Count(&count), kNoErr);
    EXPECT_EQ(count, 2);
    AIDocumentHandle h0 = nullptr, h1 = nullptr, current = nullptr;
    ASSERT_EQ(documents->GetNthDocument(&h0, 0), kNoErr);
    ASSERT_EQ(documents->GetNthDocument(&h1, 1), kNoErr);
    ASSERT_EQ(document->GetDocument(&current), kNoErr);
    // Adding a document also makes it the current one.
    EXPECT_EQ(current, h1);

    // Every suite follows the current document; undo acts on it alone.
    Rect(0, 0, 1, 1, kPlaceInsideOnTop, LayerGroup(0));
    ASSERT_EQ(documents->Activate(h0, false), kNoErr);
    // Drawn in the first document while the second one has a change of its own waiting in its
    // journal.
    AIArtHandle inFirst = Rect(0, 0, 2, 2);
    ai::int32 layerCount = 0;
    ASSERT_EQ(layers->CountLayers(&layerCount), kNoErr);
    // The two documents differ in layer count, one against two, so the number tells which one the
    // suite is looking at.
    EXPECT_EQ(layerCount, 1);
    ASSERT_EQ(documents->Activate(h1, true), kNoErr);
    ASSERT_EQ(layers->CountLayers(&layerCount), kNoErr);
    EXPECT_EQ(layerCount, 2);
    // The second document is current, so its rectangle disappears while the one drawn in the first
    // document during the same message stays valid.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_TRUE(Children(LayerGroup(0)).empty());
    EXPECT_TRUE(art->ValidArt(inFirst, true));

    // The document being closed is the current one, so the host must fall back to the one that
    // remains.
    ASSERT_EQ(documents->Close(h1), kNoErr);
    ASSERT_EQ(documents->Count(&count), kNoErr);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(document->GetDocument(&current), kNoErr);
    EXPECT_EQ(current, h0);
    // The handle of a closed document is refused with an error code.
    EXPECT_EQ(documents->Activate(h1, false), kBadParameterErr);
}

TEST_F(DocumentSuites, ArtboardListCountsTheCurrentDocumentsArtboards)
{
    // The fixture's document already has one artboard, so the count becomes 2 and the new one gets
    // index 1. The bounds run left, top, right, bottom, which makes 100 the top.
    doc->artboards.push_back({{0, 100, 50, 0}});
    AIArtboardListRef list = nullptr;
    ASSERT_EQ(artboards->GetArtboardList(&list), kNoErr);
    ai::int32 n = 0;
    ASSERT_EQ(artboards->GetCount(list, &n), kNoErr);
    EXPECT_EQ(n, 2);
    AIRealRect r{};
    ASSERT_EQ(artboards->GetArtboardBounds(list, 1, &r), kNoErr);
    EXPECT_DOUBLE_EQ(r.top, 100);
    EXPECT_EQ(artboards->GetArtboardBounds(list, 2, &r), kBadParameterErr);
    // A list obtained from GetArtboardList has to be released once; a second release of the same
    // list is recognised and refused.
    EXPECT_EQ(artboards->ReleaseArtboardList(list), kNoErr);
    EXPECT_EQ(artboards->ReleaseArtboardList(list), kBadParameterErr);
}

// ---- the transaction around plug-in messages

namespace {

// Shared by the test and the two plug-in entry points. These are plain functions without a context
// argument, so what they see has to be kept in a global.
struct MessageLog {
    SPPluginRef inner = nullptr;
    Document* doc = nullptr;
    bool outerInTransaction = false;
    size_t innerJournalAtEntry = 0;
    AIArtHandle outerArt = nullptr, innerArt = nullptr;
    // Both start as true, so a false at the end proves that the outer plug-in ran its checks after
    // the undo.
    bool validAfterUndo[2] = {true, true};
} gLog;

// Reads the basic suite from the start of the message, so the message must begin with
// SPMessageData. The pointer stays null if the call stores nothing.
template <class T>
T* AcquireFrom(void* message, const char* name, ai::int32 version)
{
    const void* p = nullptr;
    static_cast<SPMessageData*>(message)->basic->AcquireSuite(name, version, &p);
    return static_cast<T*>(const_cast<void*>(p));
}

ASErr InnerPlugin(const char* /*caller*/, const char* selector, void* message)
{
    // Other selectors are answered before gLog is touched. The plug-ins are started while gLog.doc
    // may still be null, and reading the journal then would crash.
    if (std::strcmp(selector, "Inner") != 0) return kNoErr;
    // Measured before this plug-in changes anything, so what is counted was put there by the outer
    // plug-in.
    gLog.innerJournalAtEntry = gLog.doc->JournalSize();
    auto* art = AcquireFrom<AIArtSuite>(message, kAIArtSuite, kAIArtSuiteVersion);
    art->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &gLog.innerArt);
    return kNoErr;
}

// Creates art, sends a message to the inner plug-in, which creates art too, and then undoes once.
// Validity is recorded inside the message, before its end frees the reverted objects.
ASErr OuterPlugin(const char* /*caller*/, const char* selector, void* message)
{
    if (std::strcmp(selector, "Outer") != 0) return kNoErr;
    gLog.outerInTransaction = gLog.doc->InTransaction();
    auto* art = AcquireFrom<AIArtSuite>(message, kAIArtSuite, kAIArtSuiteVersion);
    auto* undo = AcquireFrom<AIUndoSuite>(message, kAIUndoSuite, kAIUndoSuiteVersion);
    auto* sp = AcquireFrom<SPInterfaceSuite>(message, kSPInterfaceSuite, kSPInterfaceSuiteVersion);
    // Comes before the nested message, so that the inner plug-in finds a journal that is not
    // empty.
    art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &gLog.outerArt);
    SPInterfaceMessage inner{};
    ASErr result = 0;
    sp->SendMessage(gLog.inner, "Test", "Inner", &inner, &result);
    // One transaction: the revert takes back the inner plug-in's change as well.
    undo->UndoChanges();
    gLog.validAfterUndo[0] = art->ValidArt(gLog.outerArt, true);
    gLog.validAfterUndo[1] = art->ValidArt(gLog.innerArt, true);
    return kNoErr;
}

}  // namespace

TEST_F(DocumentSuites, EachTopLevelMessageIsOneTransaction)
{
    // The message sent below has to be the outermost one. Inside the fixture's own message it
    // would join that transaction and not open one.
    host->LeaveMessage();  // now outside any message, as the host is between commands
    ASSERT_FALSE(doc->InTransaction());
    // The entry function is passed in directly, so the path serves as a name and no such file has
    // to exist.
    SPPlugin* outer = host->AddLinkedPlugin("/nonexistent/Outer.aip", OuterPlugin);
    SPPlugin* inner = host->AddLinkedPlugin("/nonexistent/Inner.aip", InnerPlugin);
    ASSERT_EQ(host->StartPlugin(outer), kNoErr);
    ASSERT_EQ(host->StartPlugin(inner), kNoErr);
    // Reset after both plug-ins have started, so nothing recorded by an earlier run can satisfy
    // the checks.
    gLog = MessageLog{};
    gLog.inner = inner;
    gLog.doc = doc;

    SPInterfaceMessage msg{};
    ASSERT_EQ(host->SendMessage(outer, "Test", "Outer", &msg), kNoErr);
    EXPECT_TRUE(gLog.outerInTransaction);
    ASSERT_NE(gLog.outerArt, nullptr);
    ASSERT_NE(gLog.innerArt, nullptr);
    EXPECT_GT(gLog.innerJournalAtEntry, 0u);  // the outer message's journal was still there
    // False for both objects: the nested message did not commit its part when it returned, so the
    // outer undo could still reach it.
    EXPECT_FALSE(gLog.validAfterUndo[0]);
    EXPECT_FALSE(gLog.validAfterUndo[1]);
    // The transaction ended with the message: nothing journaled, reverted objects freed.
    EXPECT_FALSE(doc->InTransaction());
    // The address serves as a key to look up and is not dereferenced, since the object behind it
    // is gone by now.
    EXPECT_FALSE(doc->IsLive(gLog.outerArt));
    EXPECT_FALSE(doc->IsLive(gLog.innerArt));

    // A transaction the host (or a panel callback) opened itself is left to its owner.
    doc->BeginTransaction();
    // The transaction is already open here, so SendMessage must neither close it nor empty its
    // journal. The entry for the inner plug-in's new group is still there afterwards.
    ASSERT_EQ(host->SendMessage(inner, "Test", "Inner", &msg), kNoErr);
    EXPECT_TRUE(doc->InTransaction());
    EXPECT_GT(doc->JournalSize(), 0u);
    // Whoever began the transaction ends it, here the test.
    doc->EndTransaction();
}
