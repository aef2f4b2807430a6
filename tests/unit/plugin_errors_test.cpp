// Error frames, and the alerts that turn error codes and cautions into translated texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AIUnicodeString.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "FakeSuites.h"
#include "core/Globals.h"
#include "core/Language.h"

namespace {

// Runs code inside error frames and checks which recovery sees a raised code, what the frame
// returns, and which alert text a code or caution becomes. The fixture installs the fake suites
// before a test and afterwards requires the frame chain to be empty, because gExceptionContext is
// shared and an open frame would carry over into the next test. The alert tests build on that
// fixture: they write and load a language file, trigger an alert, then read back what the fakes
// recorded.
class ErrorFrames : public ::testing::Test {
protected:
    void SetUp() override { fake::Install(); }
    void TearDown() override
    {
        EXPECT_EQ(gExceptionContext.innermost, nullptr) << "a frame was left open";
        fake::Uninstall();
        fake::RemoveLanguageFiles();
    }
};

TEST_F(ErrorFrames, ExceptionZeroDoesNothingOutsideAFrame)
{
    bool after = false;
    Exception(0);
    after = true;
    EXPECT_TRUE(after);
    EXPECT_EQ(gExceptionContext.innermost, nullptr);
}

TEST_F(ErrorFrames, ExceptionZeroDoesNotLeaveTheBody)
{
    int steps = 0;
    bool recovered = false;
    ASErr result = RunInErrorFrame(
        [&] {
            ++steps;
            Exception(0);
            ++steps;
        },
        [&](ASErr) { recovered = true; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(recovered);
}

// The inner function opens its own frame, raises, and recovers; its caller goes on.
ASErr InnerRaising(ASErr code, ASErr* seenByRecovery)
{
    // The raised code comes back twice, through the recovery's argument and as the frame's result,
    // so callers can compare the two.
    return RunInErrorFrame([&] { Exception(code); }, [&](ASErr c) { *seenByRecovery = c; });
}

TEST_F(ErrorFrames, RaiseReachesOnlyTheInnermostRecovery)
{
    ASErr innerSaw = 0, outerSaw = 0;
    bool outerContinued = false;
    ASErr returned = 0;
    ASErr outer = RunInErrorFrame(
        [&] {
            returned = InnerRaising(kErrNoData2, &innerSaw);
            outerContinued = true;
        },
        [&](ASErr c) { outerSaw = c; });
    EXPECT_EQ(innerSaw, kErrNoData2);
    EXPECT_EQ(returned, kErrNoData2);
    EXPECT_TRUE(outerContinued);
    EXPECT_EQ(outerSaw, 0);
    EXPECT_EQ(outer, 0);
}

TEST_F(ErrorFrames, OuterFrameCatchesACodeRaisedAgain)
{
    ASErr innerSaw = 0, outerSaw = 0;
    bool afterReraise = false;
    ASErr outer = RunInErrorFrame(
        [&] {
            // The inner frame has closed by the time its result is passed to Exception, so this
            // raise belongs to the outer frame. Had the inner body succeeded, the result 0 would
            // raise nothing and the body would go on.
            Exception(InnerRaising(kErrTaperFrameOver, &innerSaw));
            afterReraise = true;
        },
        [&](ASErr c) { outerSaw = c; });
    EXPECT_EQ(innerSaw, kErrTaperFrameOver);
    EXPECT_EQ(outerSaw, kErrTaperFrameOver);
    EXPECT_EQ(outer, kErrTaperFrameOver);
    EXPECT_FALSE(afterReraise);
}

// A code raised with no frame open goes to the unframed-raise handler (the test programs' one
// fails the test; here one that records it) and the caller goes on; inside a frame the handler
// is not involved.
ASErr sUnframedCode = 0;
TEST_F(ErrorFrames, CodeRaisedWithoutAFrameIsLost)
{
    // The setter hands back the handler it replaces. It is put back at the end, since otherwise
    // later tests would quietly record an unframed raise instead of failing on it.
    UnframedRaiseHandler strict = SetUnframedRaiseHandler([](ASErr code) { sUnframedCode = code; });
    sUnframedCode = 0;
    bool continued = false;
    EXPECT_NO_THROW({
        Exception(kErrNoData2);
        continued = true;
    });
    EXPECT_TRUE(continued);
    EXPECT_EQ(sUnframedCode, kErrNoData2);

    // Cleared so that a handler call during the framed raise below would show.
    sUnframedCode = 0;
    EXPECT_EQ(RunInErrorFrame([] { Exception(kErrNoData2); }), kErrNoData2);
    EXPECT_EQ(sUnframedCode, 0);
    SetUnframedRaiseHandler(strict);
}

TEST_F(ErrorFrames, ForeignExceptionsCloseTheFrameOnTheirWay)
{
    // Only raised codes become a result; another exception type passes through to the caller, and
    // the frame must still unlink itself during unwinding.
    EXPECT_THROW(RunInErrorFrame([] { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_EQ(gExceptionContext.innermost, nullptr);
}

// ---- alerts ----

class Alerts : public ErrorFrames {
protected:
    // Loads an English table holding the given lines.
    void LoadTable(const std::string& lines)
    {
        fake::WriteLanguageFile("English.tfd", lines);
        // A failed ASSERT returns from this helper only, so the calling test would still run on
        // without its table.
        ASSERT_TRUE(LoadLanguageFile("ENGLISH"));
    }
    const std::vector<fake::Alert>& alerts() { return fake::state().alerts; }
};

struct ErrorAlertCase {
    const char* name;
    ASErr code;
    bool withTable;
    const char* expected;
};

// It has no row for <kUnknownErrorMsg>; the case that expects the bare tag depends on that.
const char kTable[] =
    "[ERRORS]\n"
    "<kNoDataError2Msg>=There is nothing to output.\n"
    "<kNoDocumentErrMsg>=Open a document first.\n"
    "<kErrorMsg>=Error %d occurred.\n";

TEST_F(Alerts, ErrorAlertTexts)
{
    const ErrorAlertCase cases[] = {
        {"known code, translated", kErrNoData2, true, "There is nothing to output."},
        {"host code with a row", kNoDocumentErr, true, "Open a document first."},
        {"known code missing from the file shows its tag", kErrUnknown, true, "<kUnknownErrorMsg>"},
        {"language file missing: plain English, no table", kErrLanguageFileNotFound, false,
         "The language file used by Zelvane is not found."},
        {"unknown code numbered", 12345, true, "Error 12345 occurred."},
        {"menu group code has no row", kErrNoMenuGroup, true, "Error 1045252436 occurred."},
        {"unknown code without a table keeps the number", 12345, false, "<kErrorMsg> 12345"},
    };
    for (const ErrorAlertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes for each case keep the alert count at one and stop a table loaded by an
        // earlier case from serving the cases that need none.
        fake::Uninstall();
        fake::Install();
        if (c.withTable) LoadTable(kTable);
        ErrorAlert(c.code);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].kind, fake::Alert::kError);
        EXPECT_EQ(alerts()[0].text, c.expected);
    }
}

TEST_F(Alerts, NumberedTextWithAStrayConversionIsNotFormattedBlindly)
{
    // With printf rules %s would take the number 4242 as a string pointer, so the text must appear
    // with %s left as it is and the number still shown.
    LoadTable("<kErrorMsg>=Error %s at %d\n");
    ErrorAlert(4242);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].text.find("4242"), std::string::npos);
    EXPECT_EQ(alerts()[0].text.find("Error %s"), 0u);
}

TEST_F(Alerts, LongNumberedTextIsCutAtACharacterBoundary)
{
    std::string longJapanese;
    // 60 characters make 180 bytes, over the 127 allowed. The nearest whole character ends at 42 ×
    // 3 = 126 bytes, so a plain cut at 127 would leave one stray byte of the next.
    for (int i = 0; i < 60; ++i) longJapanese += "\xE3\x82\xA8";  // "エ", three bytes each
    fake::WriteLanguageFile("Japanese.tfd", "<kErrorMsg>=" + longJapanese + "%d\n");
    ASSERT_TRUE(LoadLanguageFile("JAPANESE"));
    ErrorAlert(99);
    ASSERT_EQ(alerts().size(), 1u);
    const std::string& shown = alerts()[0].text;
    EXPECT_LE(shown.size(), 127u);
    EXPECT_EQ(shown.size() % 3, 0u) << "a character was split";
    EXPECT_EQ(longJapanese.compare(0, shown.size(), shown), 0) << "shown as UTF-8, not re-read as Mac Roman";
}

TEST_F(Alerts, ToolRecoveryShowsEverythingButTheSilentStops)
{
    LoadTable(kTable);
    // The recovery decides only whether an alert appears; the frame returns the raised code either
    // way.
    auto tool = [](ASErr raised) { return RunInErrorFrame([&] { Exception(raised); }, ErrorAlertUnlessSilent); };

    EXPECT_EQ(tool(kErrUserCanceled), kErrUserCanceled);
    EXPECT_EQ(tool(kHostStoppedErr), kHostStoppedErr);
    EXPECT_TRUE(alerts().empty());
    const struct {
        ASErr code;
        bool silent;
    } cases[] = {{kErrUserCanceled, true}, {129, true}, {kNoErr, false}, {kErrNoData2, false}, {kCanceledErr, false}};
    for (const auto& c : cases) EXPECT_EQ(IsSilentStop(c.code), c.silent) << c.code;

    EXPECT_EQ(tool(kErrNoData2), kErrNoData2);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "There is nothing to output.");
}

TEST_F(Alerts, MessageShowsTheTranslatedCaution)
{
    LoadTable("<kPathNotSelectMsg>=Select a path.\n");
    Message(CautionPathNotSelect);
    Message(static_cast<CautionID>(9));  // no row: nothing shown
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, fake::Alert::kMessage);
    EXPECT_EQ(alerts()[0].text, "Select a path.");
}

TEST_F(Alerts, Message2FormatsTheNumber)
{
    LoadTable("<kTaperFrameRecomOverMsg>=Keep the design below %.1f mm.\n");
    // 12.5 is exact in binary, so the one-decimal text does not hang on rounding.
    Message2(CautionTaperFrameRecomOver, 12.5f);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, fake::Alert::kMessage);
    EXPECT_EQ(alerts()[0].text, "Keep the design below 12.5 mm.");
}

TEST_F(Alerts, YesNoMessageAnswers)
{
    // The doubled percent sign is shown as one, so this text goes through formatting although it
    // takes no number, and a translation must double its own percent signs.
    LoadTable("<kContainPrintOffArtMsg>=100%% of the art is hidden. Go on?\n");

    // Without a row the answer is yes, so the caller goes on; ids inside and below the range are
    // both tried.
    EXPECT_TRUE(YesNoMessage(static_cast<CautionID>(5)));
    EXPECT_TRUE(YesNoMessage(static_cast<CautionID>(-1)));
    EXPECT_TRUE(alerts().empty()) << "an id without a row asks nothing";

    fake::state().yesNoAnswer = false;
    EXPECT_FALSE(YesNoMessage(CautionContainPrintOffArt));
    fake::state().yesNoAnswer = true;
    EXPECT_TRUE(YesNoMessage(CautionContainPrintOffArt));

    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[0].kind, fake::Alert::kYesNo);
    EXPECT_EQ(alerts()[0].text, "100% of the art is hidden. Go on?");
}

TEST_F(Alerts, WesternTranslationsReachTheHostDecoded)
{
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the e of "es" would join \xE9. The single byte E9 must reach the alert as the UTF-8 pair C3
    // A9.
    LoadTable("<kNoDataError2Msg>=Donn\xE9" "es absentes\n");  // Windows code page é
    ErrorAlert(kErrNoData2);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "Donn\xC3\xA9" "es absentes");
}

}  // namespace
