// Drawing in the dialog toolkit, in the real host: the drawer's colours, shapes, texts and
// resource pictures read back from the pixels of off-screen images, the images' pixel access,
// the picture radio button's tile (painted into a bitmap and, in a shown dialog, read back from
// the screen), and the pictures of the plug-in bundle at the sizes the dialogs use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "admwx/suites/AcquireWxSuite.h"
#include "core/Globals.h"
#include "HostFixture.h"
#include "core/Suites.h"
#include "admwx/widgets/WxADMDialog.h"
#include "admwx/widgets/WxADMDrawer.h"
#include "admwx/widgets/WxADMImage.h"
#include "admwx/widgets/WxADMItem.h"
#include "admwx/widgets/WxWidgetsApp.h"
#include "admwx/widgets/wxBitmapRadioButton.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 254};
// In a probe: any colour but white (a slanted line's anti-aliased pixels).
const Rgb kMarked{-1, -1, -1};

Rgb At(const wxImage& image, int x, int y) { return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }
Rgb Of(const wxColour& c) { return Rgb{c.Red(), c.Green(), c.Blue()}; }

template <class Record>
std::vector<size_t> FilledSlots(const Record& record)
{
    std::vector<size_t> filled;
    const ADMSlot* slots = reinterpret_cast<const ADMSlot*>(&record);
    for (size_t i = 0; i < sizeof(Record) / sizeof(ADMSlot); ++i)
        if (slots[i]) filled.push_back(i);
    return filled;
}

TEST(DrawingSuites, FilledSlotsOfDrawerAndImage)
{
    const void* p = nullptr;
    ASSERT_EQ(AcquireWxSuite("ADM Drawer Suite", 7, &p), kNoErr);
    EXPECT_EQ(p, &wxADMDrawerSuite7);
    EXPECT_EQ(FilledSlots(wxADMDrawerSuite7), (std::vector<size_t>{1, 2, 15, 17, 19, 21, 24, 25, 26, 27, 28, 30, 31,
                                                                   34, 37, 38, 46, 49, 51, 53, 63}));
    ASSERT_EQ(AcquireWxSuite("ADM Image Suite", 1, &p), kNoErr);
    EXPECT_EQ(FilledSlots(wxADMImageSuite1), (std::vector<size_t>{0, 1, 6, 7, 8, 9}));
    ASSERT_EQ(AcquireWxSuite("ADM Icon Suite", 1, &p), kNoErr);
    EXPECT_TRUE(FilledSlots(wxADMIconSuite1).empty());
}

// The plug-in in the host with the toolkit's suites acquired and a display.
class DialogDrawing : public PluginInHost {
protected:
    void SetUp() override
    {
        PluginInHost::SetUp();
        ASSERT_EQ(StartHost(), kNoErr);
        if (!WxGuiAvailable()) GTEST_SKIP() << "no X display";
        fScope = std::make_unique<PluginMessageScope>(*fHost);
        ASSERT_NE(sADMDrawer, nullptr);
        ASSERT_NE(sADMImage, nullptr);
    }
    void TearDown() override
    {
        for (ADMImageRef image : fImages) sADMImage->Destroy(image);
        fScope.reset();
        if (!fTemp.empty()) fs::remove_all(fTemp);
        PluginInHost::TearDown();
    }

    // A new image with an open drawer, filled with `fill`; the drawer colour is black afterwards.
    ADMDrawerRef Canvas(int width, int height, const ADMRGBColor& fill = {0xFFFF, 0xFFFF, 0xFFFF})
    {
        ADMImageRef image = sADMImage->Create(width, height);
        EXPECT_NE(image, nullptr);
        fImages.push_back(image);
        ADMDrawerRef d = sADMImage->BeginADMDrawer(image);
        sADMDrawer->SetRGBColor(d, &fill);
        ADMRect all{0, 0, width, height};
        sADMDrawer->FillRect(d, &all);
        sADMDrawer->SetADMColor(d, kADMBlackColor);
        return d;
    }
    // The pixels of the last canvas, read from its bitmap (the drawer stays open).
    wxImage Pixels() { return ToWxADMImage(fImages.back())->ADM_CopyPixels(); }

    // A plug-in reference whose bundle is a temporary folder with the given PNG pictures.
    SPPluginRef PluginWithPictures(const std::vector<std::pair<int, wxImage>>& pictures)
    {
        fTemp = fs::temp_directory_path() / ("zv-pictures-" + std::to_string(::getpid()));
        fs::create_directories(fTemp / "Pictures.aip/Contents/Resources");
        for (const auto& p : pictures) {
            std::string file = (fTemp / "Pictures.aip/Contents/Resources" / (std::to_string(p.first) + ".png")).string();
            EXPECT_TRUE(p.second.SaveFile(file, wxBITMAP_TYPE_PNG)) << file;
        }
        return fHost->AddLinkedPlugin((fTemp / "Pictures.aip").string(), nullptr);
    }

    std::unique_ptr<PluginMessageScope> fScope;
    std::vector<ADMImageRef> fImages;
    fs::path fTemp;
};

TEST_F(DialogDrawing, ColourCodesAndRGBColours)
{
    ADMDrawerRef d = Canvas(4, 4);
    WxADMDrawer* drawer = ToWxADMDrawer(d);
    EXPECT_EQ(Of(WxColourOfADMColor(kADMBlackColor, nullptr)), kBlack);
    const Rgb background = Of(drawer->ADM_GetDC()->GetBackground().GetColour());
    const struct {
        ADMColor code;
        bool set;
        Rgb colour;
    } cases[] = {
        {-1, true, kWhite},           {0, true, kBlack},       {1, true, kWhite},        {2, true, {0, 192, 255}},
        {5, true, background},        {6, true, {128, 128, 128}}, {7, true, {128, 128, 128}}, {10, true, background},
        {16, true, kRed},             {254, true, kBlue},      {3, false, {}},           {255, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sADMDrawer->SetADMColor(d, kADMRedColor);
        sADMDrawer->SetADMColor(d, c.code);
        const wxColour& colour = drawer->ADM_GetWxColour();
        ASSERT_EQ(colour.IsOk(), c.set);
        if (!c.set) continue;
        EXPECT_EQ(Of(colour), c.colour);
        EXPECT_EQ(colour.Alpha(), 255);
        // The colour is what filling paints.
        ADMRect r{1, 1, 3, 3};
        sADMDrawer->FillRect(d, &r);
        EXPECT_EQ(At(Pixels(), 2, 2), c.colour);
    }
    // 16-bit components: their high bytes.
    ADMRGBColor rgb{0x12FF, 0xAB00, 0xFF80};
    sADMDrawer->SetRGBColor(d, &rgb);
    EXPECT_EQ(Of(drawer->ADM_GetWxColour()), (Rgb{0x12, 0xAB, 0xFF}));
}

// Shapes in black on white, probed at pixels inside, on and outside their edges.
TEST_F(DialogDrawing, LinesPolygonsRectanglesAndOvals)
{
    const ADMPoint triangle[] = {{5, 5}, {35, 5}, {5, 35}};
    // A five-pointed star drawn in one stroke: its centre is outside under the odd-even rule.
    const ADMPoint star[] = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
    struct Probe {
        int x, y;
        Rgb colour;
    };
    const struct {
        const char* what;
        std::function<void(ADMDrawerRef)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"open polygon: two segments, the last point not joined to the first",
         [&](ADMDrawerRef d) { sADMDrawer->DrawPolygon(d, triangle, 3); },
         {{20, 5, kBlack}, {20, 20, kMarked}, {5, 20, kWhite}, {10, 10, kWhite}, {25, 25, kWhite}}},
        {"filled triangle", [&](ADMDrawerRef d) { sADMDrawer->FillPolygon(d, triangle, 3); },
         {{10, 10, kBlack}, {6, 30, kBlack}, {30, 6, kBlack}, {25, 25, kWhite}}},
        {"filled star, odd-even", [&](ADMDrawerRef d) { sADMDrawer->FillPolygon(d, star, 5); },
         {{20, 7, kBlack}, {8, 16, kBlack}, {20, 20, kWhite}}},
        {"line", [](ADMDrawerRef d) {
             ADMPoint a{2, 30}, b{37, 30};
             sADMDrawer->DrawLine(d, &a, &b);
         },
         {{3, 30, kBlack}, {20, 30, kBlack}, {20, 29, kWhite}, {20, 31, kWhite}}},
        {"rectangle outline", [](ADMDrawerRef d) {
             ADMRect r{2, 2, 12, 8};
             sADMDrawer->DrawRect(d, &r);
         },
         {{7, 2, kBlack}, {2, 5, kBlack}, {11, 5, kBlack}, {7, 7, kBlack}, {7, 5, kWhite}, {7, 8, kWhite}}},
        {"filled rectangle, right and bottom excluded", [](ADMDrawerRef d) {
             ADMRect r{20, 20, 30, 25};
             sADMDrawer->FillRect(d, &r);
         },
         {{20, 20, kBlack}, {29, 24, kBlack}, {30, 22, kWhite}, {25, 25, kWhite}, {19, 22, kWhite}}},
        {"filled oval", [](ADMDrawerRef d) {
             ADMRect r{0, 0, 30, 20};
             sADMDrawer->FillOval(d, &r);
         },
         {{15, 10, kBlack}, {2, 10, kBlack}, {15, 1, kBlack}, {1, 1, kWhite}, {28, 18, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ADMDrawerRef d = Canvas(40, 40);
        c.draw(d);
        wxImage pixels = Pixels();
        for (const Probe& p : c.probes) {
            if (p.colour == kMarked) {
                EXPECT_LT(At(pixels, p.x, p.y).r, 200) << "at " << p.x << "," << p.y;
            } else {
                EXPECT_EQ(At(pixels, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
            }
        }
    }
}

TEST_F(DialogDrawing, SunkenAndRaisedRectanglesLeaveTheColourAlone)
{
    const Rgb grey{128, 128, 128};
    for (bool sunken : {true, false}) {
        SCOPED_TRACE(sunken ? "sunken" : "raised");
        ADMDrawerRef d = Canvas(20, 20, ADMRGBColor{0, 0, 0});
        sADMDrawer->SetADMColor(d, kADMRedColor);
        ADMRect r{0, 0, 10, 10};
        sunken ? sADMDrawer->DrawSunkenRect(d, &r) : sADMDrawer->DrawRaisedRect(d, &r);
        wxImage pixels = Pixels();
        const Rgb topLeft = sunken ? grey : kWhite, bottomRight = sunken ? kWhite : grey;
        EXPECT_EQ(At(pixels, 5, 0), topLeft) << "top edge, y = 0";
        EXPECT_EQ(At(pixels, 0, 5), topLeft) << "left edge, x = 0";
        EXPECT_EQ(At(pixels, 10, 5), bottomRight) << "right edge, x = 10";
        EXPECT_EQ(At(pixels, 5, 10), bottomRight) << "bottom edge, y = 10";
        EXPECT_EQ(At(pixels, 5, 5), kBlack) << "inside untouched";
        EXPECT_EQ(At(pixels, 15, 5), kBlack);
        EXPECT_EQ(Of(ToWxADMDrawer(d)->ADM_GetWxColour()), kRed);
    }
}

TEST_F(DialogDrawing, ResourcePicturesAtAPointAndCentred)
{
    // 20 x 10: the left half transparent, the right half opaque red.
    wxImage picture(20, 10);
    picture.SetRGB(wxRect(0, 0, 20, 10), 255, 0, 0);
    picture.SetAlpha();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture.SetAlpha(x, y, x < 10 ? 0 : 255);
    wxImage solid(20, 10);
    solid.SetRGB(wxRect(0, 0, 20, 10), 0, 0, 254);
    SPPluginRef plugin = PluginWithPictures({{777, picture}, {778, solid}});
    std::FILE* junk = std::fopen((fTemp / "Pictures.aip/Contents/Resources/779.png").c_str(), "w");
    ASSERT_NE(junk, nullptr);
    std::fputs("not a picture", junk);
    std::fclose(junk);

    // Centred in (0, 0, 41, 41): at (10, 15), 20 x 10.
    ADMDrawerRef d = Canvas(41, 41);
    ADMRect box{0, 0, 41, 41};
    sADMDrawer->DrawResPictureCentered(d, plugin, 778, &box);
    wxImage pixels = Pixels();
    EXPECT_EQ(At(pixels, 10, 15), kBlue);
    EXPECT_EQ(At(pixels, 29, 24), kBlue);
    EXPECT_EQ(At(pixels, 9, 15), kWhite);
    EXPECT_EQ(At(pixels, 10, 14), kWhite);
    EXPECT_EQ(At(pixels, 30, 24), kWhite);
    EXPECT_EQ(At(pixels, 29, 25), kWhite);

    // At a point, through the picture's transparency.
    d = Canvas(41, 41);
    ADMPoint at{3, 4};
    sADMDrawer->DrawResPicture(d, plugin, 777, &at);
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 3, 4), kWhite) << "transparent half";
    EXPECT_EQ(At(pixels, 12, 13), kWhite) << "transparent half";
    EXPECT_EQ(At(pixels, 13, 4), kRed);
    EXPECT_EQ(At(pixels, 22, 13), kRed);
    EXPECT_EQ(At(pixels, 23, 13), kWhite);
    EXPECT_EQ(At(pixels, 22, 14), kWhite);

    // Scaled by the scale factor: 40 x 20, centred at (0, 10).
    double scale = g->ScaleFactor;
    g->ScaleFactor = 2.0;
    d = Canvas(41, 41);
    sADMDrawer->DrawResPictureCentered(d, plugin, 778, &box);
    g->ScaleFactor = scale;
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 0, 10), kBlue);
    EXPECT_EQ(At(pixels, 39, 29), kBlue);
    EXPECT_EQ(At(pixels, 0, 9), kWhite);
    EXPECT_EQ(At(pixels, 39, 30), kWhite);

    // Picture 0, a missing file and a file that is not a PNG draw nothing.
    for (ADMInt32 id : {0, 780, 779}) {
        SCOPED_TRACE(id);
        d = Canvas(41, 41);
        sADMDrawer->DrawResPicture(d, plugin, id, &at);
        sADMDrawer->DrawResPictureCentered(d, plugin, id, &box);
        pixels = Pixels();
        int marked = 0;
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 41; ++x) marked += !(At(pixels, x, y) == kWhite);
        EXPECT_EQ(marked, 0);
    }
}

// The box around the non-white pixels of an image.
wxRect Ink(const wxImage& pixels)
{
    int left = pixels.GetWidth(), top = pixels.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x)
            if (!(At(pixels, x, y) == kWhite)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

TEST_F(DialogDrawing, TextsAndTheirWidths)
{
    // The point of DrawText is the text's bottom edge: its top is one font height above.
    ADMDrawerRef d = Canvas(120, 40);
    wxDC* dc = ToWxADMDrawer(d)->ADM_GetDC();
    dc->SetFont(wxFont(wxFontInfo(wxSize(0, 12))));
    const int height = dc->GetFont().GetPixelSize().y;
    ASSERT_GT(height, 8);
    ADMPoint at{5, 20};
    sADMDrawer->DrawText(d, "Hg", &at);
    wxImage drawn = Pixels();
    auto reference = [&](int x, int y) {
        ADMDrawerRef r = Canvas(120, 40);
        ToWxADMDrawer(r)->ADM_GetDC()->SetFont(wxFont(wxFontInfo(wxSize(0, 12))));
        ToWxADMDrawer(r)->ADM_GetDC()->SetTextForeground(*wxBLACK);
        ToWxADMDrawer(r)->ADM_GetDC()->DrawText("Hg", x, y);
        return Pixels();
    };
    ASSERT_FALSE(Ink(drawn).IsEmpty());
    EXPECT_EQ(Ink(drawn), Ink(reference(5, 20 - height)));
    EXPECT_NE(Ink(drawn), Ink(reference(5, 21 - height))) << "a one-pixel shift must show";

    // DrawTextLeft: the top-left corner at the rectangle's; in the drawer's colour.
    d = Canvas(120, 40);
    ToWxADMDrawer(d)->ADM_GetDC()->SetFont(wxFont(wxFontInfo(wxSize(0, 12))));
    sADMDrawer->SetADMColor(d, kADMRedColor);
    ADMRect r{4, 6, 60, 30};
    sADMDrawer->DrawTextLeft(d, "Hg", &r);
    wxImage left = Pixels();
    EXPECT_EQ(Ink(left), Ink(reference(4, 6)));
    bool red = false;
    for (int x = 0; x < 120 && !red; ++x)
        for (int y = 0; y < 40 && !red; ++y) red = At(left, x, y).r > 200 && At(left, x, y).g < 60;
    EXPECT_TRUE(red) << "drawn in the drawer's colour";

    // DrawTextCentered: centred across the rectangle, at its top.
    d = Canvas(120, 40);
    ToWxADMDrawer(d)->ADM_GetDC()->SetFont(wxFont(wxFontInfo(wxSize(0, 12))));
    ADMRect wide{10, 4, 109, 39};
    sADMDrawer->DrawTextCentered(d, "Hg", &wide);
    wxRect ink = Ink(Pixels());
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR(ink.GetLeft() - 10, 109 - ink.GetRight(), 3) << "equal margins left and right";
    EXPECT_LT(ink.GetTop(), 4 + height / 2) << "aligned to the top, not centred vertically";

    // Widths: UTF-8 text decoded as such; font 2 is smaller than the default font.
    d = Canvas(10, 10);
    dc = ToWxADMDrawer(d)->ADM_GetDC();
    sADMDrawer->SetFont(d, kADMDefaultFont);
    ADMInt32 word = sADMDrawer->GetTextWidth(d, "caf\xC3\xA9 caf\xC3\xA9");
    EXPECT_EQ(word, dc->GetTextExtent(wxString::FromUTF8("caf\xC3\xA9 caf\xC3\xA9")).x);
    EXPECT_NE(word, dc->GetTextExtent(wxString::From8BitData("caf\xC3\xA9 caf\xC3\xA9")).x);
    EXPECT_EQ(dc->GetFont().GetPointSize(), wxSMALL_FONT->GetPointSize());
    sADMDrawer->SetFont(d, kADMPaletteFont);
    EXPECT_EQ(dc->GetFont().GetPointSize(), wxSMALL_FONT->GetPointSize() - 3);
    EXPECT_LT(sADMDrawer->GetTextWidth(d, "caf\xC3\xA9 caf\xC3\xA9"), word);
}

TEST_F(DialogDrawing, ImageBoundsPixelAccessAndDrawingImages)
{
    ADMRect bounds{};
    sADMDrawer->GetBoundsRect(Canvas(100, 50), &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 100);
    EXPECT_EQ(bounds.bottom, 50);

    EXPECT_EQ(sADMImage->Create(0, 5), nullptr);
    EXPECT_EQ(sADMImage->Create(5, -1), nullptr);
    sADMImage->Destroy(nullptr);

    // An odd width, so a row padding would show. Written through the open drawer's context and,
    // the second time, through a context of its own.
    const int w = 7, h = 3;
    auto pattern = [](int x, int y) { return Rgb{x * 30, y * 80 + 10, 200 - x * y}; };
    for (bool drawerOpen : {true, false}) {
        SCOPED_TRACE(drawerOpen ? "drawer open" : "no drawer");
        ADMImageRef image = sADMImage->Create(w, h);
        ASSERT_NE(image, nullptr);
        fImages.push_back(image);
        ADMDrawerRef d = sADMImage->BeginADMDrawer(image);
        sADMDrawer->SetADMColor(d, kADMBlueColor);
        ADMRect all{0, 0, w, h};
        sADMDrawer->FillRect(d, &all);
        if (!drawerOpen) sADMImage->EndADMDrawer(image);
        ADMBytePtr p = sADMImage->BeginBaseAddressAccess(image);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < w * h; ++i) ASSERT_EQ((Rgb{p[3 * i], p[3 * i + 1], p[3 * i + 2]}), kBlue) << i;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgb c = pattern(x, y);
                unsigned char* px = p + (y * w + x) * 3;
                px[0] = (unsigned char)c.r, px[1] = (unsigned char)c.g, px[2] = (unsigned char)c.b;
            }
        EXPECT_EQ(sADMImage->EndBaseAddressAccess(image), 0);
        sADMImage->EndADMDrawer(image);
        sADMImage->EndADMDrawer(image);  // a second end does nothing
        wxImage back = ToWxADMImage(image)->ConvertToImage();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(At(back, x, y), pattern(x, y)) << x << "," << y;
    }

    // The image drawn into another one at a point.
    ADMImageRef source = fImages.back();
    ADMDrawerRef target = Canvas(20, 10);
    ADMPoint at{4, 2};
    sADMDrawer->DrawADMImage(target, source, &at);
    wxImage pixels = Pixels();
    EXPECT_EQ(At(pixels, 4, 2), pattern(0, 0));
    EXPECT_EQ(At(pixels, 10, 4), pattern(6, 2));
    EXPECT_EQ(At(pixels, 3, 2), kWhite);
    EXPECT_EQ(At(pixels, 11, 4), kWhite);
    EXPECT_EQ(At(pixels, 4, 5), kWhite);

    // Ending an access that was never begun changes nothing and answers 0.
    ADMImageRef fresh = sADMImage->Create(2, 2);
    fImages.push_back(fresh);
    EXPECT_EQ(sADMImage->EndBaseAddressAccess(fresh), 0);
}

// ---- the picture radio button ----

class PictureRadioButton : public DialogDrawing {
protected:
    void SetUp() override
    {
        DialogDrawing::SetUp();
        if (IsSkipped()) return;
        fParent = new wxFrame(nullptr, wxID_ANY, "tiles");
        fParent->SetBackgroundColour(wxColour(200, 220, 240));
    }
    void TearDown() override
    {
        if (fParent) fParent->Destroy();
        DialogDrawing::TearDown();
    }
    // The tile painted into a bitmap of its size on a background of (200, 220, 240).
    wxImage Paint(wxBitmapRadioButton* tile)
    {
        wxBitmap bitmap(tile->GetClientSize().x, tile->GetClientSize().y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(200, 220, 240)));
        tile->PaintTile(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    static wxBitmap Solid(int w, int h, const wxColour& c)
    {
        wxImage image(w, h);
        image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
        return wxBitmap(image);
    }

    wxFrame* fParent = nullptr;
};

TEST_F(PictureRadioButton, TileFillFrameAndPictureForEachState)
{
    const Rgb background{200, 220, 240};
    const struct {
        bool enabled, checked, pictures;
        Rgb fill, picture;
    } cases[] = {
        {true, false, true, background, kRed},
        {true, true, true, {128, 128, 128}, {0, 128, 0}},
        {false, true, true, {160, 160, 160}, kBlue},
        {false, false, true, background, kBlue},
        {true, false, false, background, background},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.enabled ? "enabled" : "disabled") + (c.checked ? " checked" : " unchecked") +
                     (c.pictures ? "" : " no picture"));
        auto* tile = new wxBitmapRadioButton(fParent, wxID_ANY, "", wxPoint(0, 0), wxSize(40, 30));
        if (c.pictures) {
            tile->SetBitmap(Solid(21, 11, *wxRED));
            tile->SetBitmapSelected(Solid(21, 11, wxColour(0, 128, 0)));
            tile->SetBitmapDisabled(Solid(21, 11, wxColour(0, 0, 254)));
        }
        tile->SetValue(c.checked);
        tile->Enable(c.enabled);
        wxImage pixels = Paint(tile);
        ASSERT_EQ(pixels.GetWidth(), 40);
        // A 21 x 11 picture in a 40 x 30 tile: at (9, 9).
        EXPECT_EQ(At(pixels, 9, 9), c.picture);
        EXPECT_EQ(At(pixels, 29, 19), c.picture);
        EXPECT_EQ(At(pixels, 8, 9), c.fill);
        EXPECT_EQ(At(pixels, 9, 8), c.fill);
        EXPECT_EQ(At(pixels, 30, 19), c.fill);
        EXPECT_EQ(At(pixels, 29, 20), c.fill);
        EXPECT_EQ(At(pixels, 3, 15), c.fill);
        // The frame along the edges, grey when enabled, light grey when disabled.
        Rgb frame = At(pixels, 20, 0);
        Rgb expected = c.enabled ? Rgb{128, 128, 128} : Rgb{160, 160, 160};
        EXPECT_NEAR(frame.r, expected.r, 12);
        EXPECT_NEAR(frame.b, expected.b, 12);
        EXPECT_EQ(At(pixels, 0, 15), At(pixels, 20, 0));
        tile->Destroy();
    }

    // Hidden: only the background.
    auto* hidden = new wxBitmapRadioButton(fParent, wxID_ANY, "", wxPoint(0, 0), wxSize(40, 30));
    hidden->SetBitmap(Solid(21, 11, *wxRED));
    hidden->Hide();
    wxImage pixels = Paint(hidden);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if ((x == 0 || x == 39) && (y == 0 || y == 29)) continue;  // anti-aliased corners
            ASSERT_EQ(At(pixels, x, y), background) << x << "," << y;
        }
}

// What the dialog scenario saw.
int gNotifies = 0;
void CountNotify(ADMItemRef, ADMNotifierRef notifier)
{
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) ++gNotifies;
}
std::function<void(ADMDialogRef)> gBuild;
std::function<void(WxADMDialog*)> gAct;
ASErr BuildAndAct(ADMDialogRef dialog)
{
    gBuild(dialog);
    WxADMDialog* d = ToWxADMDialog(dialog);
    d->CallAfter([d] { gAct(d); });
    return kNoErr;
}

// The item in a shown dialog: a click on a checked tile keeps it checked and notifies; the
// item's picture reaches the tile, and the screen shows the tile as painted.
TEST_F(PictureRadioButton, ItemInAShownDialog)
{
    gNotifies = 0;
    bool keptChecked = false;
    wxImage painted, screen;
    gBuild = [](ADMDialogRef d) {
        ADMRect r{20, 20, 100, 100};
        ADMItemRef item = sADMItem->Create(d, 6, kADMPictureRadioButtonType, &r, nullptr, nullptr);
        sADMItem->SetNotifyProc(item, CountNotify);
        sADMItem->SetPictureID(item, 16081);
        sADMItem->SetSelectedPictureID(item, 16081);
        sADMItem->SetBooleanValue(item, true);
        // A second item: a dialog's only child would be stretched over the whole dialog.
        ADMRect label{120, 20, 200, 40};
        sADMItem->Create(d, 7, kADMTextStaticType, &label, nullptr, nullptr);
    };
    gAct = [&](WxADMDialog* d) {
        auto* tile = static_cast<wxBitmapRadioButton*>(d->FindWindow(6));
        // The toolkit unchecks a check box before reporting the click.
        tile->SetValue(false);
        wxCommandEvent click(wxEVT_CHECKBOX, tile->GetId());
        click.SetEventObject(tile);
        tile->ProcessWindowEvent(click);
        keptChecked = sADMItem->GetBooleanValue(sADMDialog->GetItem(ToADMDialogRef(d), 6));
        painted = Paint(tile);
        // Let the dialog reach the screen, then read the tile back from it. How long the X server
        // takes depends on the machine's load: read again until the tile's fill shows (at most
        // 5 s; what was read last is checked below either way).
        wxSize size = tile->GetClientSize();
        for (int i = 0; i < 500; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
            if (i < 20) continue;  // at least 0.2 s, as a person would see it
            wxBitmap grab(size.x, size.y, 24);
            {
                wxClientDC client(tile);
                wxMemoryDC memory(grab);
                memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
            }
            screen = grab.ConvertToImage();
            // Other tests' windows share the display and may cover the tile for a moment: every
            // point checked below must show the tile.
            if (screen.GetWidth() == 80 && At(screen, 2, 40) == At(painted, 2, 40) &&
                At(screen, 40, 40) == At(painted, 40, 40) && At(screen, 4, 4) == At(painted, 4, 4))
                break;
        }
        d->EndModal(5101);
    };
    EXPECT_EQ(sADMDialog->Modal(fPlugin, "tiles", 16079, 0, BuildAndAct, nullptr), 2);
    EXPECT_TRUE(keptChecked);
    EXPECT_EQ(gNotifies, 1);

    // Picture 16081 is 72 x 72 and opaque: at (4, 4) in the 80 x 80 tile, the checked fill around it.
    ASSERT_EQ(painted.GetWidth(), 80);
    EXPECT_EQ(At(painted, 2, 40), (Rgb{128, 128, 128}));
    EXPECT_EQ(At(painted, 4, 4), kWhite);
    EXPECT_EQ(At(painted, 75, 75), kWhite);
    EXPECT_EQ(At(painted, 76, 40), (Rgb{128, 128, 128}));
    ASSERT_EQ(screen.GetWidth(), 80);
    EXPECT_EQ(At(screen, 2, 40), (Rgb{128, 128, 128})) << "the tile, not the library's check box, is on the screen";
    EXPECT_EQ(At(screen, 40, 40), At(painted, 40, 40));
    EXPECT_EQ(At(screen, 4, 4), kWhite);
}

// ---- the bundle's pictures ----

TEST(BundlePictures, EveryPictureTheDialogsUseAtItsSize)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    struct Expected {
        int first, last, size;
        bool opaque;  // tiles fill their frame; the others sit on the dialog
    };
    const Expected groups[] = {
        {129, 143, 24, false},    // launcher buttons
        {16081, 16085, 72, true},  // 2.5D shapes and orders, in 80 x 80 tiles
        {16087, 16087, 128, false},  // taper diagram
        {16090, 16093, 72, true},  // braille composite orders, in 80 x 80 tiles
        {9996, 9999, 13, false},   // radio button marks
    };
    const std::string folder = std::string(ZV_PLUGINS_DIR) + "/ZelvaneAI.aip/Contents/Resources/";
    for (const Expected& group : groups)
        for (int number = group.first; number <= group.last; ++number) {
            std::string file = folder + std::to_string(number) + ".png";
            SCOPED_TRACE(file);
            wxImage image;
            ASSERT_TRUE(image.LoadFile(file, wxBITMAP_TYPE_PNG));
            EXPECT_EQ(image.GetWidth(), group.size);
            EXPECT_EQ(image.GetHeight(), group.size);
            int opaque = 0, inked = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x) {
                    bool visible = !image.HasAlpha() || image.GetAlpha(x, y) > 0;
                    opaque += !image.HasAlpha() || image.GetAlpha(x, y) == 255;
                    inked += visible && !(At(image, x, y) == kWhite);
                }
            const int area = group.size * group.size;
            if (group.opaque) {
                EXPECT_EQ(opaque, area);
            } else {
                ASSERT_TRUE(image.HasAlpha());
                EXPECT_EQ(image.GetAlpha(0, 0), 0) << "a transparent corner";
            }
            EXPECT_GT(inked, area / 20) << "something is drawn";
        }
}

}  // namespace
