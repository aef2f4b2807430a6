// Work that spans documents: copy and paste through the host's clipboard, the events that open a
// new document and save one as a file, the command "Colors6" that inverts colours, and the art
// style summary that tells whether art has live effects.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>
#include <sstream>
#include <vector>

#include "AIActionManager.h"
#include "AIArtStyle.h"
#include "AICommandManager.h"
#include "AIMenu.h"
#include "HostSuiteDocument.h"
#include "base/FindProgram.h"
#include "unit/TempFiles.h"

// Drives the host the way a plug-in would: each test loads a document from JSON text, calls the
// host's suites, then looks straight into the document objects to see what the calls did. The
// tests share the fixture's host, its current document and its open message. The order of messages
// matters, since a save puts its file in place only when the message ends. The helpers turn art
// into comparable text, check that references stay inside one document, and hand a written PDF to
// an outside checker.
extern char** environ;

using namespace zvhost;

namespace {

// Adds four suites to those the base fixture offers. The pointers are null until SetUp has run, so
// nothing may call through them earlier.
class DocumentJobs : public HostSuiteDocumentTest {
protected:
    void SetUp() override
    {
        HostSuiteDocumentTest::SetUp();
        Acquire(kAIActionManagerSuite, kAIActionManagerSuiteVersion, actions);
        Acquire(kAICommandManagerSuite, kAICommandManagerSuiteVersion, commands);
        Acquire(kAIMenuSuite, kAIMenuSuiteVersion, menu);
        Acquire(kAIArtStyleSuite, kAIArtStyleSuiteVersion, artStyle);
    }

    // Ends the fixture's message (its changes committed, its files put in place) and opens the
    // next one.
    void NextMessage()
    {
        // Leaving comes before entering, so the calls that follow again run inside an open
        // message.
        host->LeaveMessage();
        host->EnterMessage();
    }

    // Opens one more document from native text; it becomes current.
    Document* Open(const std::string& text, const std::string& name)
    {
        // A parse failure is a null result with the reason in `error`. The checks are EXPECT
        // rather than ASSERT because ASSERT returns without a value and cannot stand in a function
        // that returns one, so callers must test for null themselves. The host takes ownership;
        // the fixture's `doc` is not changed here.
        HostError error;
        auto d = ReadNativeDocumentText(text, name, error);
        EXPECT_TRUE(d) << error.message;
        return d ? host->AddDocument(std::move(d)) : nullptr;
    }

    // Runs the command as a menu pick would: the name gives an id, and the id is invoked. An error
    // from either step is returned, so a command that is not registered shows up in the caller's
    // check.
    ASErr RunColors6()
    {
        AICommandID id = 0;
        if (ASErr err = commands->GetCommandIDFromName("Colors6", &id)) return err;
        return menu->InvokeMenuAction(id);
    }

    // Asks the suite rather than the document object. For a document not yet saved this is the
    // bare name, such as "card.ai"; after a save it is the full path.
    std::string FileSpecification()
    {
        ai::FilePath file;
        EXPECT_EQ(document->GetDocumentFileSpecification(file), kNoErr);
        return file.GetFullPathUTF8();
    }

    // `name` must belong to a path or a text frame, since whatever is not a text frame is cast to
    // PathArt. The result refers to the style held by the art, so the tests fetch it anew after
    // each command instead of keeping it.
    const AIPathStyle& StyleOf(const std::string& name)
    {
        ArtObject* a = Named(name);
        if (a->type == kTextFrameArt) return static_cast<TextArt*>(a)->style;
        return static_cast<PathArt*>(a)->style;
    }

    AIActionManagerSuite* actions = nullptr;
    AICommandManagerSuite* commands = nullptr;
    AIMenuSuite* menu = nullptr;
    AIArtStyleSuite* artStyle = nullptr;
};

// A parameter block, deleted at the end of a test.
struct Block {
    // Borrowed, not owned: the destructor calls through it, so the suite must outlive the block.
    AIActionManagerSuite* suite;
    AIActionParamValueRef ref = nullptr;
    explicit Block(AIActionManagerSuite* s) : suite(s) { EXPECT_EQ(suite->NewActionParamValue(&ref), kNoErr); }
    // Runs as well when an ASSERT leaves the test early or a loop goes on to its next case, so no
    // path needs its own clean-up.
    ~Block() { suite->DeleteActionParamValue(ref); }
};

// Types, names and anchors of a tree in pre-order: what a paste must keep.
std::string Geometry(const ArtObject* root)
{
    std::ostringstream out;
    // Walk takes a mutable root, hence the cast; the callback only reads. Each bracket is closed
    // before the children are visited, so the text gives order but not depth.
    Document::Walk(const_cast<ArtObject*>(root), [&out](ArtObject* a) {
        out << "[" << a->type << " " << a->name;
        if (a->type == kPathArt) {
            const auto* p = static_cast<const PathArt*>(a);
            out << (p->closed ? " closed" : " open");
            // Anchor, in handle and out handle, in that order. The last segment of path "a" in
            // kSource gives " 10,10/12,8/8,12". The corner flag and the style are left out, so
            // equal text says nothing about colours.
            for (const AIPathSegment& s : p->segments)
                out << " " << s.p.h << "," << s.p.v << "/" << s.in.h << "," << s.in.v << "/" << s.out.h << "," << s.out.v;
        }
        out << "]";
        return true;
    });
    return out.str();
}

// Every colour, gradient and symbol the art of `d` (symbol definitions included) refers to
// belongs to `d`.
void ExpectOnlyOwnReferences(Document& d)
{
    // Compared by address, not by name: a colour of the same name in another document would pass a
    // name check and still be a foreign reference. The element type is void so that colours,
    // gradients and symbols fit one set.
    std::set<const void*> own;
    for (CustomColor* c : d.CustomColors()) own.insert(c);
    for (Gradient* g : d.Gradients()) own.insert(g);
    for (Symbol* s : d.Symbols()) own.insert(s);
    // `c.c` is a union, so `kind` must be tested before a member is read. Grey, RGB and CMYK
    // colours refer to nothing and pass.
    auto color = [&](const AIColor& c, const std::string& where) {
        if (c.kind == kCustomColor) {
            EXPECT_TRUE(own.count(c.c.c.color)) << where;
        }
        if (c.kind == kGradient) {
            EXPECT_TRUE(own.count(c.c.b.gradient)) << where;
        }
    };
    auto walk = [&](ArtObject* root) {
        Document::Walk(root, [&](ArtObject* a) {
            if (a->type == kPathArt) {
                color(static_cast<PathArt*>(a)->style->fill.color, a->name);
                color(static_cast<PathArt*>(a)->style->stroke.color, a->name);
            }
            if (a->type == kSymbolArt) {
                EXPECT_TRUE(own.count(static_cast<SymbolArt*>(a)->symbol)) << a->name;
            }
            return true;
        });
    };
    for (Layer* layer : d.Layers()) walk(layer->group);
    // A symbol's definition hangs under no layer, so the walk over the layers does not reach it.
    for (Symbol* s : d.Symbols()) walk(s->art);
    // Gradient stops and swatches hold colours outside the art tree and need loops of their own.
    for (Gradient* g : d.Gradients())
        for (const AIGradientStop& stop : g->stops) color(stop.color, "gradient " + g->name);
    for (Swatch* s : d.Swatches()) color(s->color, "swatch " + s->name);
}

// Gold is reached in four ways: from a gradient stop, a swatch, the path inside a symbol, and the
// fill of "inner". Path "b" is not selected and must stay behind, while "inst" has no mark of its
// own and travels as a child of "g". The third segment of "a" has handles, so a paste that dropped
// them would be noticed.
const char* kSource = R"({"format": "zvdoc", "version": 1, "file": "source.ai",
  "customColors": [{"name": "Gold", "cmyk": [0, 0.2, 0.6, 0.1], "spot": true},
                   {"name": "CutContour", "cmyk": [0, 1, 0, 0], "spot": true}],
  "gradients": [{"name": "g1", "stops": [{"color": {"custom": "Gold", "tint": 0}, "ramp": 0},
                                          {"color": {"gray": 1}, "ramp": 100}]}],
  "swatches": [{"name": "Gold swatch", "color": {"custom": "Gold", "tint": 0}}],
  "symbols": [{"name": "star", "art": {"type": "group", "children": [
      {"type": "path", "name": "ray", "style": {"fill": {"custom": "Gold", "tint": 0}}, "segments": [{"p": [0, 0]}, {"p": [1, 1]}]}]}}],
  "layers": [{"title": "Layer 1", "art": [
    {"type": "path", "name": "a", "selected": true, "closed": true, "style": {"fill": {"cmyk": [0.1, 0.2, 0.3, 0.4]}},
     "segments": [{"p": [0, 0]}, {"p": [0, 10]}, {"p": [10, 10], "in": [12, 8], "out": [8, 12], "corner": false}]},
    {"type": "path", "name": "b", "segments": [{"p": [5, 5]}]},
    {"type": "group", "name": "g", "selected": true, "children": [
      {"type": "path", "name": "inner", "selected": true,
       "style": {"fill": {"custom": "Gold", "tint": 0.25}, "stroke": {"custom": "CutContour", "tint": 0}},
       "segments": [{"p": [1, 2]}, {"p": [3, 4]}]},
      {"type": "symbol", "name": "inst", "symbol": "star"}]},
    {"type": "path", "name": "grad", "selected": true, "style": {"fill": {"gradient": "g1"}},
     "segments": [{"p": [20, 20]}, {"p": [30, 20]}]}]}]})";

// Has its own CutContour, cyan where the source's is magenta, so a paste that overwrote it can be
// told from one that reused it. "old" starts selected to show that a paste takes the selection
// away from other art.
const char* kTarget = R"({"format": "zvdoc", "version": 1, "file": "target.ai",
  "customColors": [{"name": "CutContour", "cmyk": [1, 0, 0, 0], "spot": true}],
  "layers": [{"title": "Layer 1", "art": [
    {"type": "path", "name": "old", "selected": true, "segments": [{"p": [50, 50]}]}]}]})";

}  // namespace

TEST_F(DocumentJobs, PasteIntoAnotherDocumentAfterTheSourceClosedKeepsArtAndResolvesColoursByName)
{
    Load(kSource);
    Document* source = doc;
    // The expected text is taken now, because "a" loses its segments below and the source document
    // is then closed.
    std::vector<std::string> copied;
    for (const char* name : {"a", "g", "grad"}) copied.push_back(Geometry(Named(name)));
    ASSERT_EQ(document->Copy(), kNoErr);
    // The clipboard holds copies: changing the source afterwards changes nothing pasted.
    doc->SetSegments(static_cast<PathArt*>(Named("a")), {});

    // The documents are exchanged between messages: the copy belongs to the source's message, the
    // paste to one opened with the target current.
    host->LeaveMessage();
    Document* target = Open(kTarget, "target.json");
    ASSERT_TRUE(target);
    ASSERT_TRUE(host->CloseDocument(source));
    ASSERT_EQ(host->CurrentDocument(), target);
    // Open leaves `doc` alone, so without this line it would still point at the closed source.
    doc = target;
    host->EnterMessage();
    CustomColor* targetCut = target->FindCustomColor("CutContour");
    // Taken after the new message has begun and before the paste, as the state that the undo must
    // bring back.
    const std::string before = Snapshot();

    ASSERT_EQ(document->Paste(), kNoErr);

    // On top of the layer, in the order copied, with the same anchors.
    std::vector<std::string> order;
    for (ArtObject* a = target->Layers()[0]->group->firstChild; a; a = a->next) order.push_back(a->name);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "g", "grad", "old"}));
    EXPECT_EQ((std::vector<std::string>{Geometry(Named("a")), Geometry(Named("g")), Geometry(Named("grad"))}), copied);

    // Exactly the pasted art is selected.
    std::set<ArtObject*> pasted, selected;
    for (const char* name : {"a", "g", "grad"})
        Document::Walk(Named(name), [&pasted](ArtObject* a) { return pasted.insert(a).second; });
    Document::Walk(target->Layers()[0]->group, [&selected](ArtObject* a) {
        if (a->attributes & kArtSelected) selected.insert(a);
        return true;
    });
    // Comparing whole sets catches both mistakes: pasted art left unselected, and "old" still
    // selected.
    EXPECT_EQ(selected, pasted);

    // A colour the target lacked is defined there; one it has by name is its own.
    CustomColor* gold = target->FindCustomColor("Gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->definition.flag, kCustomSpotColor);
    EXPECT_FLOAT_EQ(gold->definition.f.magenta, 0.2f);
    EXPECT_FLOAT_EQ(gold->definition.f.yellow, 0.6f);
    // The target's CutContour plus the new Gold. A third entry would mean that CutContour had been
    // added again under its own or another name.
    EXPECT_EQ(target->CustomColors().size(), 2u);
    const AIPathStyle& inner = StyleOf("inner");
    EXPECT_EQ(inner.fill.color.c.c.color, gold);
    EXPECT_FLOAT_EQ(inner.fill.color.c.c.tint, 0.25f);
    // The pointer is the one found before the paste, so the stroke was bound to the existing
    // colour and not to a fresh copy of it.
    EXPECT_EQ(inner.stroke.color.c.c.color, targetCut);
    EXPECT_FLOAT_EQ(targetCut->definition.f.cyan, 1.0f);  // the target's definition stays

    // The gradient, the symbol and the swatch came along, each referring to the target's Gold.
    auto* gradient = static_cast<Gradient*>(StyleOf("grad").fill.color.c.b.gradient);
    ASSERT_EQ(target->Gradients().size(), 1u);
    EXPECT_EQ(gradient, target->Gradients()[0]);
    EXPECT_EQ(gradient->name, "g1");
    EXPECT_EQ(gradient->stops[0].color.c.c.color, gold);
    ASSERT_EQ(target->Symbols().size(), 1u);
    EXPECT_EQ(static_cast<SymbolArt*>(Named("inst"))->symbol, target->Symbols()[0]);
    EXPECT_EQ(target->Symbols()[0]->name, "star");
    // No copied art refers to the swatch; what ties it to the art is the colour Gold.
    ASSERT_EQ(target->Swatches().size(), 1u);
    EXPECT_EQ(target->Swatches()[0]->name, "Gold swatch");
    ExpectOnlyOwnReferences(*target);
    EXPECT_TRUE(target->modified);

    // Undo gives the target back as it was; pasting twice then defines Gold once.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
    // The clipboard outlives both the first paste and its undo, so no new copy is needed. The undo
    // took Gold and g1 away; the first of these pastes defines them again and the second has to
    // find them, which keeps the counts at 2 and 1.
    ASSERT_EQ(document->Paste(), kNoErr);
    ASSERT_EQ(document->Paste(), kNoErr);
    EXPECT_EQ(target->CustomColors().size(), 2u);
    EXPECT_EQ(target->Gradients().size(), 1u);
    ExpectOnlyOwnReferences(*target);
}

TEST_F(DocumentJobs, CopyWithNothingSelectedAndPasteOfAnEmptyClipboardAreRefused)
{
    Load(R"({"format": "zvdoc", "version": 1, "layers": [{"art": [
        {"type": "path", "name": "p", "segments": [{"p": [0, 0]}]}]}]})");
    const std::string before = Snapshot();
    // The two refusals have different codes: an empty clipboard is kNotFoundErr, a copy without a
    // selection kBadParameterErr.
    EXPECT_EQ(document->Paste(), kNotFoundErr);
    EXPECT_EQ(document->Copy(), kBadParameterErr);
    EXPECT_EQ(document->Paste(), kNotFoundErr);  // the refused copy filled nothing
    EXPECT_EQ(Snapshot(), before);

    // A selected member of a compound path copies the whole compound path.
    Load(R"({"format": "zvdoc", "version": 1, "layers": [{"art": [
        {"type": "compound", "name": "c", "children": [
          {"type": "path", "name": "m1", "selected": true, "segments": [{"p": [0, 0]}]},
          {"type": "path", "name": "m2", "segments": [{"p": [1, 1]}]}]}]}]})");
    ASSERT_EQ(document->Copy(), kNoErr);
    ASSERT_EQ(document->Paste(), kNoErr);
    std::vector<AIArtHandle> top = Children(LayerGroup(0));
    // The original and its copy, the copy on top at index 0.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->type, kCompoundPathArt);
    // Equal text shows that m2 came along although only m1 was selected; a copy of m1 alone would
    // lack its bracket.
    EXPECT_EQ(Geometry(top[0]), Geometry(top[1]));
}

TEST_F(DocumentJobs, NewDocumentEventOpensADocumentOfTheGivenSizeColourModelAndName)
{
    struct Case {
        const char* what;
        const char* name;  // null: left out
        double colr, wdth, heit;
        ASErr expected;
    };
    // The rows pin the limits. A side of 16383 is accepted and 16384 refused, zero and negative
    // sides are refused, and 0.5 shows that sides need not be whole. A colour model of 1 means RGB
    // and 2 CMYK; 1.5 is refused rather than rounded to either.
    const Case cases[] = {
        {"CMYK", "hstpdf1", 2.0, 200, 100, kNoErr},
        {"RGB", "hstpdf2", 1.0, 16383, 0.5, kNoErr},
        {"grey colour model", "x", 0.0, 10, 10, kBadParameterErr},
        {"colour model between", "x", 1.5, 10, 10, kBadParameterErr},
        {"zero width", "x", 2.0, 0, 10, kBadParameterErr},
        {"negative height", "x", 2.0, 10, -10, kBadParameterErr},
        {"too wide", "x", 2.0, 16384, 10, kBadParameterErr},
        {"no name", nullptr, 2.0, 10, 10, kBadParameterErr},
        {"empty name", "", 2.0, 10, 10, kBadParameterErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new block for each case, so a value set for one cannot linger into the next; "no name"
        // depends on this.
        Block block(actions);
        if (c.name) {
            ASSERT_EQ(actions->SetString(block.ref, ActionKey("name"), c.name), kNoErr);
        }
        ASSERT_EQ(actions->SetReal(block.ref, ActionKey("colr"), c.colr), kNoErr);
        ASSERT_EQ(actions->SetReal(block.ref, ActionKey("wdth"), c.wdth), kNoErr);
        ASSERT_EQ(actions->SetReal(block.ref, ActionKey("heit"), c.heit), kNoErr);
        // Read afresh each time, because the documents made by earlier cases stay open and the
        // count grows.
        Document* previous = host->CurrentDocument();
        size_t open = host->Documents().size();
        ASSERT_EQ(actions->PlayActionEvent("adobe_newDocument", kDialogOff, block.ref), c.expected);
        if (c.expected != kNoErr) {
            // A refused event must neither leave a half-made document in the list nor change which
            // one is current.
            EXPECT_EQ(host->Documents().size(), open);
            EXPECT_EQ(host->CurrentDocument(), previous);
            continue;
        }
        ASSERT_EQ(host->Documents().size(), open + 1);
        Document* made = host->CurrentDocument();
        ASSERT_NE(made, previous);
        EXPECT_EQ(FileSpecification(), c.name);
        // Starts at a value that is no colour model, so a call that succeeded without writing its
        // result would fail the comparison.
        ai::int32 model = -1;
        ASSERT_EQ(document->GetDocumentColorModel(&model), kNoErr);
        EXPECT_EQ(model, c.colr == 2.0 ? kDocCMYKColor : kDocRGBColor);
        ai::int16 units = 0;
        ASSERT_EQ(document->GetDocumentRulerUnits(&units), kNoErr);
        EXPECT_EQ(units, kPointsUnits);
        ASSERT_EQ(made->artboards.size(), 1u);
        const AIRealRect& r = made->artboards[0].bounds;
        // The origin is the lower left corner with y growing upwards, so top is the height and
        // bottom 0: the first case gives left 0, top 100, right 200, bottom 0. The sizes are exact
        // in binary, which allows comparison without a tolerance.
        EXPECT_EQ((std::vector<double>{r.left, r.top, r.right, r.bottom}), (std::vector<double>{0, c.heit, c.wdth, 0}));
        ASSERT_EQ(made->Layers().size(), 1u);
        EXPECT_EQ(made->Layers()[0]->title, "Layer 1");
        EXPECT_EQ(made->CurrentLayer(), made->Layers()[0]);
        EXPECT_EQ(made->Layers()[0]->group->firstChild, nullptr);
    }
}

// qpdf's verdict on a file (its exit status; −1 when it could not run).
int QpdfCheck(const std::string& pdf)
{
    // Without qpdf the result is −1, which fails the caller's comparison with 0; the check is not
    // skipped silently.
    std::string qpdf = FindProgram("qpdf");
    if (qpdf.empty()) return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // These opens happen in the child only: its output and error streams go to /dev/null, and the
    // exit status alone carries the verdict.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // argv wants writable char pointers, so the arguments are held in local strings that live
    // until the spawn has returned.
    std::string check = "--check", path = pdf;
    char* argv[] = {&qpdf[0], &check[0], &path[0], nullptr};
    pid_t pid = 0;
    int started = posix_spawn(&pid, qpdf.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number directly. When it fails there is no child, and waiting
    // for one would be wrong.
    if (started != 0) return -1;
    int status = 0;
    // The order counts: `status` has meaning only once waitpid has reaped this very child. A child
    // ended by a signal has no exit status and gives −1 too.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(DocumentJobs, SaveAsEventWritesThroughTheMessagesJobAndTakesThePath)
{
    Load(R"({"format": "zvdoc", "version": 1, "file": "card.ai",
      "customColors": [{"name": "CutContour", "cmyk": [0, 1, 0, 0], "spot": true}],
      "layers": [{"art": [{"type": "path", "closed": true, "style": {"fill": {"custom": "CutContour", "tint": 0}},
        "segments": [{"p": [10, 10]}, {"p": [10, 50]}, {"p": [60, 50]}]}]}]})");
    // The flag is set beforehand so that both outcomes can be seen: a refusal keeps it, a save
    // clears it.
    ASSERT_EQ(document->SetDocumentModified(true), kNoErr);
    const std::string dir = MakeTestFolder("zvdocjobs");
    // A folder bearing the file's name lets the parameters pass and makes the writing itself fail.
    ASSERT_EQ(mkdir((dir + "/folder.pdf").c_str(), 0700), 0);
    // Plays one save with a block of its own. A null `format` leaves that parameter out
    // altogether, which differs from passing an unknown one.
    auto play = [&](const std::string& path, const char* format) {
        Block block(actions);
        EXPECT_EQ(actions->SetString(block.ref, ActionKey("name"), path.c_str()), kNoErr);
        if (format) {
            EXPECT_EQ(actions->SetString(block.ref, ActionKey("frmt"), format), kNoErr);
        }
        EXPECT_EQ(actions->SetBoolean(block.ref, ActionKey("bdoc"), false), kNoErr);
        EXPECT_EQ(actions->SetInteger(block.ref, ActionKey("gprm"), 0), kNoErr);
        return actions->PlayActionEvent("adobe_saveDocumentAs", kDialogOff, block.ref);
    };

    // Refusals leave the document's file and flag as they were.
    struct Refusal {
        const char* what;
        std::string path;
        const char* format;
        ASErr expected;
    };
    // The first three are turned down for their parameters, hence kBadParameterErr; the last fails
    // only at the file, hence kHostStoppedErr.
    const Refusal refusals[] = {
        {"unknown format", dir + "/a.pdf", "Portable Document", kBadParameterErr},
        {"no format", dir + "/a.pdf", nullptr, kBadParameterErr},
        {"a folder's name", dir + "/", "PDF File Format", kBadParameterErr},
        {"a folder in the way", dir + "/folder.pdf", "PDF File Format", kHostStoppedErr},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(play(r.path, r.format), r.expected);
        EXPECT_EQ(FileSpecification(), "card.ai");
        EXPECT_TRUE(doc->modified);
    }
    NextMessage();  // the refused write's alert ended that message's job

    const std::string pdf = dir + "/hstpdf1_01_33.pdf";
    ASSERT_EQ(play(pdf, "PDF File Format"), kNoErr);
    // The document takes the new path and drops its flag as soon as the event returns, while the
    // file appears at the end of the message.
    EXPECT_EQ(FileSpecification(), pdf);
    EXPECT_FALSE(doc->modified);
    EXPECT_NE(access(pdf.c_str(), F_OK), 0) << "placed before the message ended";
    host->LeaveMessage();
    ASSERT_EQ(access(pdf.c_str(), F_OK), 0);
    EXPECT_EQ(QpdfCheck(pdf), 0);
    // The whole listing is compared, so neither a leftover working file nor an a.pdf from the
    // refused saves can go unnoticed.
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"folder.pdf", "hstpdf1_01_33.pdf"}));
    // Leaves a message open again, as it was when the test began.
    host->EnterMessage();
}

TEST_F(DocumentJobs, Colors6InvertsProcessColoursOfTheSelectionAndLeavesSpotsAlone)
{
    // One piece of art for each kind of colour, plus cases about reach: "inside" is changed
    // through its selected group, "member" through its own mark although the compound is not
    // selected, while "sharing" and "unselected" must stay as they are.
    Load(R"({"format": "zvdoc", "version": 1,
      "customColors": [{"name": "Spot", "cmyk": [0, 1, 1, 0], "spot": true}],
      "gradients": [{"name": "g1", "stops": [{"color": {"gray": 0}, "ramp": 0}, {"color": {"cmyk": [0, 0, 0, 0]}, "ramp": 100}]}],
      "layers": [{"art": [
        {"type": "path", "name": "white", "selected": true, "style": {"fill": {"cmyk": [0, 0, 0, 0]}, "stroke": {"gray": 0}}},
        {"type": "path", "name": "black", "selected": true, "style": {"fill": {"cmyk": [0, 0, 0, 1]}}},
        {"type": "path", "name": "tint", "selected": true, "style": {"fill": {"cmyk": [0.2, 0.4, 0, 0]}}},
        {"type": "path", "name": "gray", "selected": true, "style": {"fill": {"gray": 0.25}}},
        {"type": "path", "name": "rgb", "selected": true, "style": {"fill": {"rgb": [0.25, 0.5, 1]}}},
        {"type": "path", "name": "spot", "selected": true, "style": {"fill": {"custom": "Spot", "tint": 0.3}}},
        {"type": "path", "name": "none", "selected": true},
        {"type": "text", "name": "text", "selected": true, "text": "A", "style": {"fill": {"rgb": [1, 1, 1]}}},
        {"type": "group", "name": "group", "selected": true, "children": [
          {"type": "path", "name": "inside", "style": {"fill": {"gray": 0.125}}}]},
        {"type": "compound", "name": "compound", "children": [
          {"type": "path", "name": "member", "selected": true, "style": {"fill": {"gray": 1}}}]},
        {"type": "path", "name": "graded", "selected": true, "style": {"fill": {"gradient": "g1"}}},
        {"type": "path", "name": "sharing", "style": {"fill": {"gradient": "g1"}}},
        {"type": "path", "name": "unselected", "style": {"fill": {"gray": 0.125}}}]}]})");
    NextMessage();
    // Rounded to four decimals, because values such as 0.2 have no exact binary form. The grey and
    // RGB samples are exact fractions such as 0.25 and 0.125 and need no rounding.
    auto cmyk = [&](const char* name) {
        const AIFourColorStyle& f = StyleOf(name).fill.color.c.f;
        return std::vector<double>{std::round(f.cyan * 1e4) / 1e4, std::round(f.magenta * 1e4) / 1e4,
                                   std::round(f.yellow * 1e4) / 1e4, std::round(f.black * 1e4) / 1e4};
    };
    auto rgb = [&](const char* name) {
        const AIThreeColorStyle& c = StyleOf(name).fill.color.c.rgb;
        return std::vector<double>{c.red, c.green, c.blue};
    };
    auto gray = [&](const char* name) { return (double)StyleOf(name).fill.color.c.g.gray; };
    Gradient* g1 = doc->Gradients()[0];
    const std::string before = Snapshot();

    ASSERT_EQ(RunColors6(), kNoErr);
    // No ink is light (1, 1, 1), which inverts to (0, 0, 0); that is written as black alone, not
    // as four full inks.
    EXPECT_EQ(cmyk("white"), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(StyleOf("white").stroke.color.c.g.gray, 1);
    EXPECT_EQ(cmyk("black"), (std::vector<double>{0, 0, 0, 0}));
    // Light (0.8, 0.6, 1) inverts to (0.2, 0.4, 0): black 0.6 carries the rest.
    EXPECT_EQ(cmyk("tint"), (std::vector<double>{0.5, 0, 1, 0.6}));
    EXPECT_DOUBLE_EQ(gray("gray"), 0.75);
    EXPECT_EQ(rgb("rgb"), (std::vector<double>{0.75, 0.5, 0}));
    EXPECT_EQ(rgb("text"), (std::vector<double>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(gray("inside"), 0.875);
    EXPECT_DOUBLE_EQ(gray("member"), 0);
    EXPECT_DOUBLE_EQ(gray("unselected"), 0.125);
    // A spot keeps both its colour and its tint: 0.3 must not become 0.7.
    EXPECT_EQ(StyleOf("spot").fill.color.c.c.color, doc->FindCustomColor("Spot"));
    EXPECT_FLOAT_EQ(StyleOf("spot").fill.color.c.c.tint, 0.3f);
    EXPECT_FALSE(StyleOf("none").fillPaint);
    // The shared gradient stays; the selected art gets an inverted one of its own.
    auto* inverted = static_cast<Gradient*>(StyleOf("graded").fill.color.c.b.gradient);
    EXPECT_EQ(StyleOf("sharing").fill.color.c.b.gradient, g1);
    ASSERT_NE(inverted, g1);
    ASSERT_EQ(doc->Gradients().size(), 2u);
    // The native text refers to gradients by name, so the new one needs a name different from
    // g1's.
    EXPECT_NE(inverted->name, g1->name);
    EXPECT_DOUBLE_EQ(g1->stops[0].color.c.g.gray, 0);
    // Stops are inverted by the same rules as plain fills: grey 0 becomes 1, and CMYK white
    // becomes black 1.
    EXPECT_DOUBLE_EQ(inverted->stops[0].color.c.g.gray, 1);
    EXPECT_DOUBLE_EQ(inverted->stops[1].color.c.f.black, 1);
    EXPECT_TRUE(doc->modified);

    // Twice is the identity for these colours; undo reverts.
    ASSERT_EQ(RunColors6(), kNoErr);
    EXPECT_EQ(cmyk("white"), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(cmyk("black"), (std::vector<double>{0, 0, 0, 1}));
    // Back from (0.5, 0, 1, 0.6): light is (0.5 × 0.4, 1 × 0.4, 0) = (0.2, 0.4, 0), inverted (0.8,
    // 0.6, 1). The inks are then 0.2, 0.4 and 0, so nothing moves to black.
    EXPECT_EQ(cmyk("tint"), (std::vector<double>{0.2, 0.4, 0, 0}));
    EXPECT_DOUBLE_EQ(gray("gray"), 0.25);
    // Both runs happened in the same message, and this one undo has to take back the pair, the
    // added gradient included.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);

    // Nothing selected: nothing changes, and no error.
    ASSERT_EQ(layers->DeselectArtOnLayer(Layer(0)), kNoErr);
    NextMessage();
    const std::string unselected = Snapshot();
    // Unlike Copy, which refuses an empty selection with an error, the command treats it as
    // success.
    EXPECT_EQ(RunColors6(), kNoErr);
    EXPECT_EQ(Snapshot(), unselected);
}

TEST_F(DocumentJobs, ArtStyleSummaryCountsLiveEffectsInItsHighHalf)
{
    Load(R"({"format": "zvdoc", "version": 1, "layers": [{"art": [
        {"type": "path", "name": "two", "effects": [{"name": "Drop Shadow"}, {"name": "Feather", "radius": 2}],
         "style": {"fill": {"gray": 1}, "stroke": {"gray": 0}}},
        {"type": "path", "name": "one", "effects": [{"name": "Drop Shadow"}]},
        {"type": "path", "name": "plain", "style": {"fill": {"gray": 1}}}]}]})");
    struct Case {
        const char* art;
        ai::int32 filter, expected;
    };
    // A filter of −1 has all bits set and lets every kind of entry through. Two effects give 2 ×
    // 65536, so shifting right by 16 bits yields the count. The low half is 0 even for "two",
    // which has a fill and a stroke, and a filter without the effect bit gives 0 altogether.
    const Case cases[] = {
        {"two", -1, 2 * 65536},
        {"two", kArtStyleEffectEntries, 2 * 65536},
        {"two", kArtStyleFillEntries | kArtStyleStrokeEntries, 0},
        {"two", 0, 0},
        {"one", -1, 65536},
        {"plain", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.art) + " " + std::to_string(c.filter));
        AIArtStyleHandle style = nullptr;
        ASSERT_EQ(artStyle->GetArtStyle(Named(c.art), &style), kNoErr);
        // Starts at −1 because several cases expect 0; a result never written would otherwise
        // pass.
        ai::int32 summary = -1;
        ASSERT_EQ(artStyle->GetArtStyleSummary(style, c.filter, &summary), kNoErr);
        EXPECT_EQ(summary, c.expected);
    }
    // A real address that the host never handed out as a style. It must be refused as unknown,
    // which a mere test for null would not do. The const_cast is there because reinterpret_cast
    // cannot remove const.
    AIArtStyleHandle stranger = reinterpret_cast<AIArtStyleHandle>(const_cast<Case*>(cases));
    ai::int32 summary = 0;
    EXPECT_EQ(artStyle->GetArtStyleSummary(stranger, -1, &summary), kBadParameterErr);
    EXPECT_EQ(artStyle->GetArtStyleSummary(nullptr, -1, nullptr), kBadParameterErr);
}
