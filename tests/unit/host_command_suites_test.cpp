// The host's operations that plug-ins reach by name: action events with parameter blocks (Action
// Manager suite), host commands (Command Manager suite, run through the Menu suite), menu items
// the host owns (Menu and SP Interface suites), and progress captions (User suite).
#include <cstring>
#include <functional>
#include <limits>

#include "AIActionManager.h"
#include "AICommandManager.h"
#include "AIMenu.h"
#include "AIUser.h"
#include "HostSuiteDocument.h"

using namespace zvhost;

namespace {

// Fixture with five suites and a document that holds a filled rectangle and an open arc. The paths
// are committed in SetUp, so a test that ends with UndoChanges takes back its own work and can
// compare the result with a snapshot taken at its start.
class CommandSuites : public HostSuiteDocumentTest {
protected:
    void SetUp() override
    {
        // The base class goes first: it provides the host, the document and the path and style
        // suites used below.
        HostSuiteDocumentTest::SetUp();
        Acquire(kAIActionManagerSuite, kAIActionManagerSuiteVersion, actions);
        Acquire(kAICommandManagerSuite, kAICommandManagerSuiteVersion, commands);
        Acquire(kAIMenuSuite, kAIMenuSuiteVersion, menu);
        Acquire(kSPInterfaceSuite, kSPInterfaceSuiteVersion, spInterface);
        Acquire(kAIUserSuite, kAIUserSuiteVersion, user);
        // A document committed by an earlier message: two paths, one of them curved.
        a = Rect(20, -5, 30, 0);
        // The rectangle is a mere starting shape. Its first two segments are overwritten with the
        // arc, the two from index 2 on are deleted, and the path is opened, which leaves one curve
        // from (0,0) to (10,0).
        b = Rect(0, 0, 1, 1);
        // Each segment gives its point, the incoming handle and the outgoing handle. The curve's
        // control points are thus (0,0), (0,10), (10,10) and (10,0).
        AIPathSegment arc[2] = {{{0, 0}, {0, 0}, {0, 10}, false}, {{10, 0}, {10, 10}, {10, 0}, false}};
        EXPECT_EQ(path->SetPathSegments(b, 0, 2, arc), kNoErr);
        EXPECT_EQ(path->DeletePathSegments(b, 2, 2), kNoErr);
        EXPECT_EQ(path->SetPathClosed(b, false), kNoErr);
        for (AIArtHandle p : {a, b}) {
            AIPathStyle s{};
            // The style is read before it is written, so its other fields keep their values. With
            // the stroke off, the expected bounds are those of the outline alone.
            EXPECT_EQ(style->GetPathStyle(p, &s), kNoErr);
            s.strokePaint = false;
            s.fillPaint = true;
            EXPECT_EQ(style->SetPathStyle(p, &s), kNoErr);
        }
        // Leaving the message commits the paths, and entering a new one gives the test an undo
        // step of its own.
        host->LeaveMessage();
        host->EnterMessage();
    }

    AIActionManagerSuite* actions = nullptr;
    AICommandManagerSuite* commands = nullptr;
    AIMenuSuite* menu = nullptr;
    SPInterfaceSuite* spInterface = nullptr;
    AIUserSuite* user = nullptr;
    AIArtHandle a = nullptr, b = nullptr;
};

// Deletes a parameter block at the end of a test.
struct Block {
    AIActionManagerSuite* suite;
    AIActionParamValueRef ref = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    explicit Block(AIActionManagerSuite* s) : suite(s) { EXPECT_EQ(suite->NewActionParamValue(&ref), kNoErr); }
    ~Block()
    {
        // The reference is still null if the block could not be created, and then there is nothing
        // to delete.
        if (ref) suite->DeleteActionParamValue(ref);
    }
};

}  // namespace

// Five kinds of value are stored side by side and read back. Then one is overwritten with another
// kind, and a table of refused calls must leave the rest as it was.
TEST_F(CommandSuites, ParameterBlocksKeepOneValueOfAnyKindPerKey)
{
    Block block(actions);
    AIActionParamValueRef p = block.ref;
    const ActionParamKeyID ofst = ActionKey("ofst"), join = ActionKey("join"), name = ActionKey("Nm  "),
                           keep = ActionKey("keep"), cnt = ActionKey("cnt ");
    // The key packs its four letters with the first in the highest byte: o, f, s and t are 0x6f,
    // 0x66, 0x73 and 0x74.
    ASSERT_EQ(ofst, 0x6f667374u);
    ASSERT_EQ(actions->SetReal(p, ofst, 2.5), kNoErr);
    ASSERT_EQ(actions->SetEnumerated(p, join, "round", 1), kNoErr);
    ASSERT_EQ(actions->SetString(p, name, "Ränder"), kNoErr);
    ASSERT_EQ(actions->SetBoolean(p, keep, true), kNoErr);
    ASSERT_EQ(actions->SetInteger(p, cnt, 3), kNoErr);

    AIReal r = 0;
    ai::int32 i = 0, e = 0;
    AIBoolean yes = false;
    char text[16] = {}, enumName[8] = {};
    ASSERT_EQ(actions->GetReal(p, ofst, &r), kNoErr);
    ASSERT_EQ(actions->GetEnumerated(p, join, enumName, sizeof enumName, &e), kNoErr);
    ASSERT_EQ(actions->GetString(p, name, text, sizeof text), kNoErr);
    ASSERT_EQ(actions->GetBoolean(p, keep, &yes), kNoErr);
    ASSERT_EQ(actions->GetInteger(p, cnt, &i), kNoErr);
    // An exact comparison works because 2.5 has an exact binary form.
    EXPECT_EQ(r, 2.5);
    EXPECT_STREQ(enumName, "round");
    EXPECT_EQ(e, 1);
    EXPECT_STREQ(text, "Ränder");
    EXPECT_TRUE(yes);
    EXPECT_EQ(i, 3);

    // A setter replaces the value, whatever its kind.
    ASSERT_EQ(actions->SetInteger(p, ofst, 7), kNoErr);
    ASSERT_EQ(actions->GetInteger(p, ofst, &i), kNoErr);
    EXPECT_EQ(i, 7);

    // This reference was valid once. After the deletion each use of it below must be refused, a
    // second deletion included.
    AIActionParamValueRef gone = nullptr;
    ASSERT_EQ(actions->NewActionParamValue(&gone), kNoErr);
    ASSERT_EQ(actions->DeleteActionParamValue(gone), kNoErr);
    // Room for five characters and the terminator, too little for the stored name. The x's are
    // there so that the empty string expected below shows that the buffer was written to.
    char small[6] = "xxxxx";
    // The calls are lambdas, so they run in the loop below and not while the table is built. The
    // "integer read as real" case depends on `ofst` having been overwritten with the integer 7
    // above.
    const struct {
        const char* what;
        std::function<ASErr()> call;
        ASErr expected;
    } refused[] = {
        {"missing key", [&] { return actions->GetReal(p, ActionKey("none"), &r); }, kNotFoundErr},
        {"integer read as real", [&] { return actions->GetReal(p, ofst, &r); }, kWrongTypeErr},
        {"string read as enumerated", [&] { return actions->GetEnumerated(p, name, text, sizeof text, &e); }, kWrongTypeErr},
        {"string too long", [&] { return actions->GetString(p, name, small, sizeof small); }, kBadParameterErr},
        {"deleted block read", [&] { return actions->GetBoolean(gone, keep, &yes); }, kBadParameterErr},
        {"deleted block written", [&] { return actions->SetBoolean(gone, keep, true); }, kBadParameterErr},
        {"deleted twice", [&] { return actions->DeleteActionParamValue(gone); }, kBadParameterErr},
        {"null string", [&] { return actions->SetString(p, name, nullptr); }, kBadParameterErr},
        {"null enumerated name", [&] { return actions->SetEnumerated(p, join, nullptr, 0); }, kBadParameterErr},
        {"real not finite", [&] { return actions->SetReal(p, ofst, std::numeric_limits<double>::infinity()); }, kBadParameterErr},
        {"no output", [&] { return actions->GetInteger(p, cnt, nullptr); }, kBadParameterErr},
    };
    for (const auto& c : refused) EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_STREQ(small, "");  // nothing of a string that does not fit
    ASSERT_EQ(actions->GetString(p, name, text, sizeof text), kNoErr);  // refusals changed nothing
    EXPECT_STREQ(text, "Ränder");
}

// The handler is registered under a name and receives the current document and the parameters of
// the block. It is reached twice here, once with a name to set and once without parameters; the
// other two calls are refused before it runs.
TEST_F(CommandSuites, PlayingAnEventRunsTheRegisteredHandlerWithItsParameters)
{
    const std::string before = Snapshot();
    int runs = 0;
    host->RegisterActionEvent("test.rename", [&](Document* current, const ActionParams& params) -> ASErr {
        ++runs;
        EXPECT_EQ(current, doc);
        // Get gives a null pointer when the parameter is missing, which is the case in the call
        // without a block.
        const std::string* name = params.Get<std::string>(ActionKey("Nm  "));
        if (!name) return kBadParameterErr;
        // The change goes through the document's Set, so the undo at the end can take it back.
        current->Set(a->name, *name);
        return kNoErr;
    });
    Block block(actions);
    ASSERT_EQ(actions->SetString(block.ref, ActionKey("Nm  "), "renamed"), kNoErr);
    ASSERT_EQ(actions->PlayActionEvent("test.rename", kDialogOff, block.ref), kNoErr);
    EXPECT_EQ(a->name, "renamed");
    // The handler's answer is the call's answer: without parameters it refuses.
    EXPECT_EQ(actions->PlayActionEvent("test.rename", kDialogNone, nullptr), kBadParameterErr);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(actions->PlayActionEvent("test.unknown", kDialogNone, block.ref), kUnknownActionEventErr);
    // The address of a local int poses as a block. The call must be refused without reaching the
    // handler, hence the unchanged run count below.
    AIActionParamValueRef stranger = reinterpret_cast<AIActionParamValueRef>(&runs);
    EXPECT_EQ(actions->PlayActionEvent("test.rename", kDialogNone, stranger), kBadParameterErr);
    EXPECT_EQ(runs, 2);

    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandSuites, FitArtboardTakesTheExactBoundsOfTheSelection)
{
    AICommandID id = 0, again = 0;
    ASSERT_EQ(commands->GetCommandIDFromName(kFitArtboardToSelectedArtCommand, &id), kNoErr);
    ASSERT_EQ(commands->GetCommandIDFromName("Fit Artboard to selected Art", &again), kNoErr);
    EXPECT_GT(id, 0);
    EXPECT_EQ(again, id);

    const std::string unselected = Snapshot();
    // Without a selection the command refuses and leaves the document as it was.
    EXPECT_EQ(menu->InvokeMenuAction(id), kNoSelectionErr);
    EXPECT_EQ(Snapshot(), unselected);

    ASSERT_EQ(art->SetArtUserAttr(b, kArtSelected, kArtSelected), kNoErr);
    // The new message separates the selection of the arc from the fits that follow. The snapshot
    // below therefore includes the selection, and the undo stops there.
    host->LeaveMessage();
    host->EnterMessage();
    const std::string before = Snapshot();
    // The arc rises to 7.5, three quarters of its handles' height.
    ASSERT_EQ(menu->InvokeMenuAction(id), kNoErr);
    ASSERT_EQ(doc->artboards.size(), 1u);
    AIRealRect r = doc->artboards[0].bounds;
    // The handles reach y = 10, but the bounds follow the curve itself: its height is 30t(1-t),
    // which is 7.5 at t = 0.5. Its x runs from 0 to 10.
    EXPECT_DOUBLE_EQ(r.left, 0);
    EXPECT_DOUBLE_EQ(r.bottom, 0);
    EXPECT_DOUBLE_EQ(r.right, 10);
    EXPECT_DOUBLE_EQ(r.top, 7.5);

    ASSERT_EQ(art->SetArtUserAttr(a, kArtSelected, kArtSelected), kNoErr);
    ASSERT_EQ(menu->InvokeMenuAction(id), kNoErr);
    r = doc->artboards[0].bounds;
    // The union of the arc (x 0 to 10, y 0 to 7.5) and the rectangle (x 20 to 30, y -5 to 0), in
    // the order left, top, right, bottom.
    EXPECT_EQ((std::vector<double>{r.left, r.top, r.right, r.bottom}), (std::vector<double>{0, 7.5, 30, -5}));

    // No message boundary lies between the two fits, so one undo takes back both, together with
    // the selection of the rectangle.
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);

    // Starts at 5 to show that a failed lookup sets the output to 0. The name asked for differs
    // from the one found above in its capital S, so case counts.
    AICommandID none = 5;
    EXPECT_EQ(commands->GetCommandIDFromName("Fit Artboard to Selected Art", &none), kUnknownCommandErr);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(commands->GetCommandIDFromName(nullptr, &none), kBadParameterErr);
    EXPECT_EQ(menu->InvokeMenuAction(0), kUnknownCommandErr);
    EXPECT_EQ(menu->InvokeMenuAction(id + 100), kUnknownCommandErr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandSuites, HostMenuItemsAreListedAndRunBySendingAIGoToTheHost)
{
    const std::string before = Snapshot();
    ASErr answer = kNoErr;
    int runs = 0;
    // The handler captures `answer` by reference, which lets the test change what it returns
    // between messages. It locks the path only when it succeeds, so the cancelled run leaves no
    // change behind.
    AIMenuItemHandle item = host->RegisterHostMenuItem("Test Host Item", [&](Document* current) -> ASErr {
        ++runs;
        if (answer == kNoErr) current->SetAttributes(a, kArtLocked, kArtLocked);
        return answer;
    });

    ai::int32 count = 0;
    ASSERT_EQ(menu->CountMenuItems(&count), kNoErr);
    AIMenuItemHandle found = nullptr;
    // Finds the item as a plug-in would, by going through the list and comparing key names.
    for (ai::int32 n = 0; n < count && !found; ++n) {
        AIMenuItemHandle it = nullptr;
        const char* key = nullptr;
        ASSERT_EQ(menu->GetNthMenuItem(n, &it), kNoErr);
        ASSERT_EQ(menu->GetMenuItemKeyName(it, &key), kNoErr);
        if (std::strcmp(key, "Test Host Item") == 0) found = it;
    }
    ASSERT_EQ(found, item);
    SPPluginRef owner = nullptr;
    ASSERT_EQ(menu->GetMenuItemPlugin(item, &owner), kNoErr);
    ASSERT_EQ(owner, host->HostPlugin());
    // The comparison above would also hold for two null references, so the owner is checked
    // against null as well.
    ASSERT_NE(owner, nullptr);

    AIMenuMessage msg{};
    msg.menuItem = item;
    // Starts at -1, so a kNoErr afterwards must have been put there by the call.
    ASErr result = -1;
    ASSERT_EQ(spInterface->SendMessage(owner, kCallerAIMenu, kSelectorAIGoMenuItem, &msg, &result), kNoErr);
    EXPECT_EQ(result, kNoErr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(a->attributes & kArtLocked, kArtLocked);

    // The handler's answer is the message's result; an update runs nothing.
    answer = kCanceledErr;
    // Two answers are kept apart: the return value says that the message was delivered, the result
    // holds what the handler returned.
    ASSERT_EQ(spInterface->SendMessage(owner, kCallerAIMenu, kSelectorAIGoMenuItem, &msg, &result), kNoErr);
    EXPECT_EQ(result, kCanceledErr);
    // The handler would still answer kCanceledErr. The result kNoErr and the unchanged run count
    // show that it was not called.
    ASSERT_EQ(spInterface->SendMessage(owner, kCallerAIMenu, kSelectorAIUpdateMenuItem, &msg, &result), kNoErr);
    EXPECT_EQ(result, kNoErr);
    EXPECT_EQ(runs, 2);
    // An item that is not the host's is not run by the host.
    AIMenuMessage other{};
    // The message is zeroed, so its menu item is null.
    ASSERT_EQ(spInterface->SendMessage(owner, kCallerAIMenu, kSelectorAIGoMenuItem, &other, &result), kNoErr);
    EXPECT_EQ(result, kBadParameterErr);
    EXPECT_EQ(runs, 2);

    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(Snapshot(), before);
}

// A caption that repeats the one before it is not recorded again, even with an UpdateProgress in
// between. It is recorded anew after a different caption and a CloseProgress, and an empty caption
// adds no entry. Five calls thus leave three entries.
TEST_F(CommandSuites, EachNewProgressCaptionIsRecordedOnce)
{
    ASSERT_EQ(user->SetUndoProgressText(ai::UnicodeString("Writing layers")), kNoErr);
    user->UpdateProgress(1, 3);
    ASSERT_EQ(user->SetUndoProgressText(ai::UnicodeString("Writing layers")), kNoErr);
    ASSERT_EQ(user->SetUndoProgressText(ai::UnicodeString::FromUTF8("Schreibe Ebene 2")), kNoErr);
    user->CloseProgress();
    ASSERT_EQ(user->SetUndoProgressText(ai::UnicodeString("Writing layers")), kNoErr);
    ASSERT_EQ(user->SetUndoProgressText(ai::UnicodeString("")), kNoErr);
    const std::vector<std::string> expected = {"Writing layers", "Schreibe Ebene 2", "Writing layers"};
    EXPECT_EQ(host->GetTranscript().Progress(), expected);
    EXPECT_EQ(host->GetTranscript().ToJson()["progress"], nlohmann::json(expected));

    // A batch run prints each as a line of its own, ending a progress count first.
    BatchInteraction batch;
    testing::internal::CaptureStderr();
    batch.ProgressText("Writing layers");
    batch.ProgressText("Done");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zvhost: Writing layers\nzvhost: Done\n");
    // Quiet suppresses the caption lines on stderr altogether.
    batch.quiet = true;
    testing::internal::CaptureStderr();
    batch.ProgressText("Quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
