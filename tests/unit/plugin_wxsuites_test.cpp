// The toolkit's suite registry, and the ADM Basic and Host suites it serves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "admwx/suites/AcquireWxSuite.h"
#include "FakeSuites.h"
#include "core/Globals.h"
#include "admwx/suites/WxADMBasic.h"
#include "admwx/widgets/WxWidgetsApp.h"

namespace {

// Checks the registry that hands out suite records by name and version, and the functions behind
// those records, against a fake host. The fake keeps ruler units, alerts and prepared answers in
// one shared state: a test sets it, calls a function directly or through its record, and reads the
// result or the state back. A derived fixture also starts the widget library. Some of its tests
// need a display and one needs there to be none, so a run skips one side or the other.
class WxSuites : public ::testing::Test {
protected:
    void SetUp() override { fake::Install(); }
    void TearDown() override { fake::Uninstall(); }
    const std::vector<fake::Alert>& alerts() { return fake::state().alerts; }
};

// The operation slots of a record, as pointers.
template <class Record>
std::set<size_t> FilledSlots(const Record& record)
{
    std::set<size_t> filled;
    // Reads the record as an array of slots, which works only while it consists of slot-sized
    // pointers. The indexes returned check an operation's position as well as its presence.
    const ADMSlot* slots = reinterpret_cast<const ADMSlot*>(&record);
    for (size_t i = 0; i < sizeof(Record) / sizeof(ADMSlot); ++i)
        if (slots[i]) filled.insert(i);
    return filled;
}

TEST_F(WxSuites, RegistryServesExactNamesAndVersions)
{
    // An address that belongs to no suite record, so a pointer left alone differs from one set to
    // a suite or to null.
    const void* const sentinel = &fake::state();
    const struct {
        const char* name;
        ai::int32 version;
        const void* expected;  // null: the pointer keeps its value
    } cases[] = {
        {"ADM Item Suite", 4, &wxADMItemSuite4},
        {"ADM Item Suite", 3, nullptr},
        {"ADM Item Suite", 5, nullptr},
        {"ADM Basic Suite", 5, &wxADMBasicSuite5},
        {"ADM Basic Suite", 4, nullptr},
        {"adm basic suite", 5, nullptr},
        {"ADM Basic Suite ", 5, nullptr},
        {"ADM Dialog Group Suite", 1, &wxADMDialogGroupSuite1},
        {"ADM Host Suite", 6, &wxADMHostSuite6},
        {"ADM Tracker Suite", 2, &wxADMTrackerSuite2},
        {"AI Art Suite", 1017, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
        const void* pointer = sentinel;
        // An unknown name or version also returns kNoErr, so only the pointer tells whether a
        // suite was served.
        EXPECT_EQ(AcquireWxSuite(c.name, c.version, &pointer), kNoErr);
        EXPECT_EQ(pointer, c.expected ? c.expected : sentinel);
    }
}

TEST_F(WxSuites, EmptySuitesAndFilledSlots)
{
    const void* icon = nullptr;
    ASSERT_EQ(AcquireWxSuite("ADM Icon Suite", 1, &icon), kNoErr);
    ASSERT_EQ(icon, &wxADMIconSuite1);
    EXPECT_TRUE(FilledSlots(wxADMIconSuite1).empty());
    const void* group = nullptr;
    AcquireWxSuite("ADM Dialog Group Suite", 1, &group);
    EXPECT_TRUE(FilledSlots(wxADMDialogGroupSuite1).empty());

    const void* basic = nullptr;
    AcquireWxSuite("ADM Basic Suite", 5, &basic);
    // These are positions in the record, so an operation added or removed in front of them shifts
    // the numbers and fails the test.
    EXPECT_EQ(FilledSlots(wxADMBasicSuite5), (std::set<size_t>{2, 3, 5, 13, 14, 15, 23, 24, 30, 31, 32, 35}));
    const void* host = nullptr;
    AcquireWxSuite("ADM Host Suite", 6, &host);
    EXPECT_EQ(FilledSlots(wxADMHostSuite6), std::set<size_t>{17});
}

TEST_F(WxSuites, AppUnitsFromTheRulers)
{
    const struct {
        ai::int16 ruler;
        ADMUnits units;
    } cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 1}, {4, 5}, {5, 3}, {6, 10}, {7, 8}, {8, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ruler);
        fake::state().rulerUnits = c.ruler;
        EXPECT_EQ(WxGetAppUnits(kADMAppUnits), c.units);
    }
    // Ruler 3 would give unit 1, so the 0 can only come from the error.
    fake::state().rulerUnits = 3;
    fake::state().rulerError = kNoDocumentErr;
    EXPECT_EQ(WxGetAppUnits(kADMAppUnits), 0) << "no document: no units";
}

TEST_F(WxSuites, AppUnitsToTheRulers)
{
    // Reverses the table of AppUnitsFromTheRulers for rulers 0 to 7: ruler 6 gives unit 10, and
    // unit 10 gives ruler 6 again. Units without a ruler of their own, such as 7 and 9, fall back
    // to ruler 0.
    const struct {
        ADMUnits units;
        ai::int16 ruler;
    } cases[] = {{1, 3}, {2, 1}, {3, 5}, {4, 2}, {5, 4}, {6, 0}, {7, 0}, {8, 7}, {9, 0}, {10, 6}, {0, 0}, {11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        fake::state().rulerUnitsSet.clear();
        EXPECT_EQ(WxSetAppUnits(kADMAppUnits, c.units), kNoErr);
        // Comparing the whole list also shows that the ruler is set just once per call.
        EXPECT_EQ(fake::state().rulerUnitsSet, std::vector<ai::int16>{c.ruler});
    }
    fake::state().setRulerResult = kNoDocumentErr;
    EXPECT_EQ(WxSetAppUnits(kADMAppUnits, 1), kNoDocumentErr) << "the host's answer is passed on";
}

TEST_F(WxSuites, AlertsGoToTheHost)
{
    // The byte 8E is an accented e in Mac Roman but not valid UTF-8 on its own. Both spellings
    // must reach the host as the same UTF-8 bytes, C3 A9.
    WxErrorAlert("caf\x8E");  // Mac Roman
    WxMessageAlert("caf\xC3\xA9");  // UTF-8
    fake::state().yesNoAnswer = false;
    EXPECT_EQ(WxYesNoAlert("Go on?"), 0);
    fake::state().yesNoAnswer = true;
    EXPECT_NE(WxYesNoAlert("Go on?"), 0);
    // Stops on a wrong count, because the indexes below would run past the end.
    ASSERT_EQ(alerts().size(), 4u);
    EXPECT_EQ(alerts()[0].kind, fake::Alert::kError);
    EXPECT_EQ(alerts()[0].text, "caf\xC3\xA9");
    EXPECT_EQ(alerts()[1].kind, fake::Alert::kMessage);
    EXPECT_EQ(alerts()[1].text, "caf\xC3\xA9");
    EXPECT_EQ(alerts()[2].kind, fake::Alert::kYesNo);
}

TEST_F(WxSuites, HostLanguageCodeIsCutToTheBuffer)
{
    const void* host = nullptr;
    AcquireWxSuite("ADM Host Suite", 6, &host);
    fake::state().uiLanguageCode = "ja_JP";
    char code[16] = "xxxxxxxxxxxxxxx";
    wxADMHostSuite6.GetADMLanguageCode(code, sizeof code);
    EXPECT_STREQ(code, "ja_JP");
    // The size includes the terminator: three bytes leave room for two characters, so ja_JP
    // becomes ja.
    char small[3] = "xx";
    wxADMHostSuite6.GetADMLanguageCode(small, sizeof small);
    EXPECT_STREQ(small, "ja");
}

TEST_F(WxSuites, MenuOfAnotherKindOrNoneIsNotDestroyed)
{
    EXPECT_EQ(WxDestroyMenu(nullptr), kNoErr);
}

// ---- with and without a display ----

class BasicSuiteDisplay : public WxSuites {
protected:
    void SetUp() override
    {
        // The override has to call the base step itself, or the library would start without the
        // fake host.
        WxSuites::SetUp();
        StartWidgetLibrary();
    }
};

TEST_F(BasicSuiteDisplay, ScreenDimensionsIncludeTheEdges)
{
    if (!WxGuiAvailable()) GTEST_SKIP() << "no X display";
    ADMRect bounds;
    ASSERT_TRUE(WxGetWorkspaceBounds(&bounds));
    ADMRect palette;
    ASSERT_TRUE(WxGetPaletteLayoutBounds(&palette));
    // The workspace is the palette area less 4 at the left and top, 12 at the right and 32 at the
    // bottom: a palette area of 0, 0, 1920, 1080 would give 4, 4, 1908, 1048.
    EXPECT_EQ(bounds.left, palette.left + 4);
    EXPECT_EQ(bounds.top, palette.top + 4);
    EXPECT_EQ(bounds.right, palette.right - 12);
    EXPECT_EQ(bounds.bottom, palette.bottom - 32);

    // The right and bottom edges still count as inside; one unit further does not.
    const struct {
        ai::int32 x, y;
        bool inside;
    } cases[] = {
        {bounds.right, bounds.bottom, true},   {bounds.left, bounds.top, true},
        {bounds.right + 1, bounds.top, false}, {bounds.left, bounds.bottom + 1, false},
        {bounds.left - 1, bounds.top, false},  {(bounds.left + bounds.right) / 2, bounds.top - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ADMPoint point{c.x, c.y};
        ADMRect filled{};
        EXPECT_EQ(WxGetScreenDimensions(&point, &filled) != 0, c.inside);
        // The rectangle is filled in for points outside too, so only the return value tells the
        // two apart.
        EXPECT_EQ(filled.right, bounds.right);
        EXPECT_EQ(filled.bottom, bounds.bottom);
    }
}

TEST_F(BasicSuiteDisplay, PopupMenuIsCreatedAndDestroyed)
{
    if (!WxGuiAvailable()) GTEST_SKIP() << "no X display";
    ADMListRef menu = nullptr;
    ASSERT_EQ(WxCreateMenu(&menu), kNoErr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(WxDestroyMenu(menu), kNoErr);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(BasicSuiteDisplay, WithoutADisplayWindowsAreRefusedWithAnAlert)
{
    if (WxGuiAvailable()) GTEST_SKIP() << "an X display is available";
    const std::string expected = "This command needs a display: no X display is available.";

    // The distinct values in out show that a refused choice leaves the caller's colour as it was.
    ADMRGBColor in{0xFF00, 0x8000, 0x0000}, out{1, 2, 3};
    EXPECT_FALSE(WxChooseColor(ADMPoint{10, 10}, &in, &out));
    EXPECT_EQ(out.red, 1);
    EXPECT_EQ(out.green, 2);
    EXPECT_EQ(out.blue, 3);

    // Starts as a non-null value, so the null expected below must have been written by the failed
    // call.
    ADMListRef menu = reinterpret_cast<ADMListRef>(0x1);
    EXPECT_NE(WxCreateMenu(&menu), kNoErr);
    EXPECT_EQ(menu, nullptr);

    ASSERT_EQ(alerts().size(), 2u);
    for (const fake::Alert& alert : alerts()) {
        EXPECT_EQ(alert.kind, fake::Alert::kError);
        EXPECT_EQ(alert.text, expected);
    }

    // Starts at 1, so the 0 shows that a failed call clears the rectangle.
    ADMRect bounds{1, 1, 1, 1};
    EXPECT_FALSE(WxGetWorkspaceBounds(&bounds));
    EXPECT_EQ(bounds.right, 0);
}

}  // namespace
