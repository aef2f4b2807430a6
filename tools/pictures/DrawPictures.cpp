// Draws the plug-in's pictures into a folder: the launcher buttons, the picture radio button
// tiles of the 2.5D and braille dialogs, the taper diagram and the radio button marks, each
// "<number>.png" as the dialogs look them up.
//
//   DrawPictures <folder>
//
// Flat shapes in a few inks on a transparent background, anti-aliased, drawn for 1x. The tile
// pictures are opaque and 8 pixels smaller than their 80 x 80 tile, so the tile's frame and its
// checked fill show around them.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};
Rgb Hex(unsigned v) { return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

const Rgb kInk = Hex(0x333a40);       // outlines and dark shapes
const Rgb kGrey = Hex(0x8a939b);
const Rgb kLight = Hex(0xdde2e6);
const Rgb kWhite = Hex(0xffffff);
const Rgb kCyan = Hex(0x00a0e0);
const Rgb kMagenta = Hex(0xe0007a);
const Rgb kYellow = Hex(0xf5c400);
const Rgb kGold = Hex(0xd4a017);
const Rgb kRelief = Hex(0xb7c4cf);    // clear emboss ink
const Rgb kReliefEdge = Hex(0x6f8496);
const Rgb kAccent = Hex(0x2f7fd0);

void Colour(cairo_t* cr, const Rgb& c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void Stroke(cairo_t* cr, const Rgb& c, double width)
{
    Colour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Fill(cairo_t* cr, const Rgb& c, bool keep = false)
{
    Colour(cr, c);
    keep ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

void Text(cairo_t* cr, const char* text, double cx, double baseline, double size, const Rgb& c, bool bold = true)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    Colour(cr, c);
    cairo_show_text(cr, text);
}

// An arrow from (x0, y0) to (x1, y1) with a filled head.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double width, double head)
{
    double a = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1 - std::cos(a) * head * 0.8, y1 - std::sin(a) * head * 0.8);
    Stroke(cr, c, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - std::cos(a - 0.45) * head, y1 - std::sin(a - 0.45) * head);
    cairo_line_to(cr, x1 - std::cos(a + 0.45) * head, y1 - std::sin(a + 0.45) * head);
    cairo_close_path(cr);
    Fill(cr, c);
}

// A two-headed dimension arrow.
void Dimension(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c)
{
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    Arrow(cr, mx, my, x0, y0, c, 1.0, 5);
    Arrow(cr, mx, my, x1, y1, c, 1.0, 5);
}

// ---- launcher buttons, 24 x 24 ----

void Frame(cairo_t* cr)  // extract frame: an offset outline around a shape
{
    RoundRect(cr, 3.5, 3.5, 17, 17, 4);
    cairo_set_dash(cr, nullptr, 0, 0);
    Stroke(cr, kCyan, 2);
    Circle(cr, 12, 12, 4.5);
    Fill(cr, kInk);
}

void Output(cairo_t* cr)  // print data for the RIP: a printer
{
    cairo_rectangle(cr, 7.5, 3.5, 9, 6);
    Fill(cr, kWhite, true);
    Stroke(cr, kInk, 1);
    RoundRect(cr, 2.5, 9.5, 19, 8, 2);
    Fill(cr, kInk);
    cairo_rectangle(cr, 6.5, 14.5, 11, 7);
    Fill(cr, kWhite, true);
    Stroke(cr, kInk, 1);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 8 + i * 3, 17, 2, 2);
        Fill(cr, i == 0 ? kCyan : i == 1 ? kMagenta : kYellow);
    }
    Circle(cr, 18.5, 12, 1);
    Fill(cr, kYellow);
}

void CutLine(cairo_t* cr)  // cut line: a dashed contour and a blade
{
    double dash[] = {3, 2};
    cairo_set_dash(cr, dash, 2, 0);
    Circle(cr, 11, 12, 7.5);
    Stroke(cr, kMagenta, 1.6);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, 15, 20);
    cairo_line_to(cr, 22, 13);
    cairo_line_to(cr, 22, 20);
    cairo_close_path(cr);
    Fill(cr, kInk);
}

void About(cairo_t* cr)
{
    Circle(cr, 12, 12, 9.5);
    Fill(cr, kAccent);
    Circle(cr, 12, 7.5, 1.6);
    Fill(cr, kWhite);
    RoundRect(cr, 10.6, 10.5, 2.8, 8, 1);
    Fill(cr, kWhite);
}

void AutoTrace(cairo_t* cr)  // raster pixels traced by a smooth curve
{
    const int cells[][2] = {{0, 3}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (const auto& c : cells) {
        cairo_rectangle(cr, 3 + c[0] * 4.5, 4 + c[1] * 4.5, 4, 4);
        Fill(cr, kGrey);
    }
    cairo_move_to(cr, 2.5, 20);
    cairo_curve_to(cr, 5, 10, 10, 5, 21, 6);
    Stroke(cr, kAccent, 2);
    Circle(cr, 2.5, 20, 1.8);
    Circle(cr, 21, 6, 1.8);
    Fill(cr, kAccent);
}

void Setting(cairo_t* cr)  // a gear
{
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        double a = i * kPi / teeth - kPi / (teeth * 2);
        double r = i % 2 == 0 ? 10 : 7.5;
        double a2 = a + kPi / teeth;
        if (i == 0) cairo_move_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a));
        else cairo_line_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a));
        cairo_line_to(cr, 12 + r * std::cos(a2), 12 + r * std::sin(a2));
    }
    cairo_close_path(cr);
    Circle(cr, 12, 12, 3.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Fill(cr, kInk);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Subtract(cairo_t* cr)  // the front shape cut out of the back one
{
    cairo_save(cr);
    cairo_rectangle(cr, 3, 3, 13, 13);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 24, 24);
    Circle(cr, 16, 16, 6.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Fill(cr, kAccent);
    cairo_restore(cr);
    double dash[] = {2, 1.5};
    cairo_set_dash(cr, dash, 2, 0);
    Circle(cr, 16, 16, 6.5);
    Stroke(cr, kInk, 1);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Braille(cairo_t* cr)  // one braille cell, two columns of three dots
{
    const bool raised[6] = {true, false, true, true, false, true};
    for (int i = 0; i < 6; ++i) {
        double x = 8 + (i / 3) * 8, y = 5 + (i % 3) * 7;
        Circle(cr, x, y, 2.7);
        if (raised[i]) Fill(cr, kInk);
        else Stroke(cr, kGrey, 1);
    }
}

// A stack of layers seen from the side at an angle, front layer last.
void Layer(cairo_t* cr, double y, const Rgb& fill, const Rgb& edge)
{
    cairo_move_to(cr, 12, y);
    cairo_line_to(cr, 21.5, y + 4);
    cairo_line_to(cr, 12, y + 8);
    cairo_line_to(cr, 2.5, y + 4);
    cairo_close_path(cr);
    Fill(cr, fill, true);
    Stroke(cr, edge, 1);
}

void WhiteBlackLayers(cairo_t* cr)
{
    Layer(cr, 13, kInk, kInk);
    Layer(cr, 8.5, kMagenta, kInk);
    Layer(cr, 4, kWhite, kInk);
}

void MultiLayer(cairo_t* cr)
{
    Layer(cr, 14, kYellow, kInk);
    Layer(cr, 10, kMagenta, kInk);
    Layer(cr, 6, kCyan, kInk);
    Layer(cr, 2, kRelief, kInk);
}

void Relief25D(cairo_t* cr)  // a raised dome on a printed base
{
    cairo_rectangle(cr, 2, 17, 20, 4);
    Fill(cr, kCyan);
    cairo_move_to(cr, 5, 17);
    cairo_curve_to(cr, 6, 6, 18, 6, 19, 17);
    cairo_close_path(cr);
    Fill(cr, kRelief, true);
    Stroke(cr, kReliefEdge, 1.2);
    cairo_move_to(cr, 9, 12);
    cairo_curve_to(cr, 10, 10, 12, 9.5, 13, 9.5);
    Stroke(cr, kWhite, 1.4);
}

void CreateFoil(cairo_t* cr)  // a gold foil sheet with a highlight
{
    RoundRect(cr, 3, 5, 18, 14, 2);
    Fill(cr, kGold);
    cairo_move_to(cr, 8, 19);
    cairo_line_to(cr, 15, 5);
    cairo_line_to(cr, 18, 5);
    cairo_line_to(cr, 11, 19);
    cairo_close_path(cr);
    Colour(cr, kWhite, 0.6);
    cairo_fill(cr);
}

void FoilPattern(cairo_t* cr)  // a folder holding a pattern swatch
{
    cairo_move_to(cr, 2.5, 7.5);
    cairo_line_to(cr, 9, 7.5);
    cairo_line_to(cr, 11, 9.5);
    cairo_line_to(cr, 21.5, 9.5);
    cairo_line_to(cr, 21.5, 20.5);
    cairo_line_to(cr, 2.5, 20.5);
    cairo_close_path(cr);
    Fill(cr, kLight, true);
    Stroke(cr, kInk, 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            cairo_rectangle(cr, 7 + i * 4, 12 + j * 4, 3, 3);
            Fill(cr, (i + j) % 2 ? kGold : kInk);
        }
}

void Taper(cairo_t* cr)  // a cup: a cone cut short
{
    cairo_move_to(cr, 3.5, 5);
    cairo_line_to(cr, 20.5, 5);
    cairo_line_to(cr, 17, 21);
    cairo_line_to(cr, 7, 21);
    cairo_close_path(cr);
    Fill(cr, kLight, true);
    Stroke(cr, kInk, 1.2);
    cairo_save(cr);
    cairo_translate(cr, 12, 5);
    cairo_scale(cr, 8.5, 2);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    Fill(cr, kWhite, true);
    Stroke(cr, kInk, 1);
    cairo_rectangle(cr, 8, 11, 8, 5);
    Fill(cr, kMagenta);
}

void Watermark(cairo_t* cr)  // a drop over waves
{
    cairo_move_to(cr, 12, 2.5);
    cairo_curve_to(cr, 14, 7, 18, 10, 18, 14);
    cairo_curve_to(cr, 18, 17.5, 15.5, 20, 12, 20);
    cairo_curve_to(cr, 8.5, 20, 6, 17.5, 6, 14);
    cairo_curve_to(cr, 6, 10, 10, 7, 12, 2.5);
    cairo_close_path(cr);
    Fill(cr, kAccent);
    cairo_move_to(cr, 9, 14);
    cairo_curve_to(cr, 9, 16, 10, 17, 11.5, 17.5);
    Stroke(cr, kWhite, 1.3);
    cairo_move_to(cr, 2, 22);
    cairo_curve_to(cr, 5, 20, 7, 24, 10, 22);
    cairo_curve_to(cr, 13, 20, 15, 24, 18, 22);
    cairo_curve_to(cr, 20, 21, 21, 22, 22, 22);
    Stroke(cr, kCyan, 1.2);
}

// ---- tiles of the picture radio buttons, 72 x 72 on white ----

void TileBackground(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, 72, 72);
    Fill(cr, kWhite);
}

// The base the relief stands on: the printed colour layer.
void PrintedBase(cairo_t* cr, double y)
{
    cairo_rectangle(cr, 8, y, 56, 6);
    Fill(cr, kCyan);
    cairo_rectangle(cr, 8, y + 6, 56, 3);
    Fill(cr, kInk);
}

// Relief shapes in cross-section on the printed base: flat-topped, rounded, and pointed.
void ReliefShape(cairo_t* cr, int shape)
{
    TileBackground(cr);
    PrintedBase(cr, 52);
    switch (shape) {
    case 1:
        cairo_move_to(cr, 16, 52);
        cairo_line_to(cr, 20, 24);
        cairo_line_to(cr, 52, 24);
        cairo_line_to(cr, 56, 52);
        break;
    case 2:
        cairo_move_to(cr, 12, 52);
        cairo_curve_to(cr, 14, 14, 58, 14, 60, 52);
        break;
    default:
        cairo_move_to(cr, 12, 52);
        cairo_line_to(cr, 36, 16);
        cairo_line_to(cr, 60, 52);
        break;
    }
    cairo_close_path(cr);
    Fill(cr, kRelief, true);
    Stroke(cr, kReliefEdge, 1.5);
}

// Two layers numbered in the order they are printed: the first one at the bottom.
void Numbered(cairo_t* cr, const char* digit, double x, double y, const Rgb& c)
{
    Circle(cr, x, y, 7);
    Fill(cr, c);
    Text(cr, digit, x, y + 4, 10, kWhite);
}

// Print order of the relief: order 1 prints the colour first and the relief over it; order 2
// the relief first and the colour over the relief.
void ReliefOrder(cairo_t* cr, int order)
{
    TileBackground(cr);
    cairo_rectangle(cr, 6, 58, 60, 3);
    Fill(cr, kInk);
    if (order == 1) {
        cairo_rectangle(cr, 12, 52, 48, 6);
        Fill(cr, kCyan);
        cairo_move_to(cr, 18, 52);
        cairo_curve_to(cr, 20, 24, 52, 24, 54, 52);
        cairo_close_path(cr);
        Fill(cr, kRelief, true);
        Stroke(cr, kReliefEdge, 1.5);
        Numbered(cr, "1", 16, 16, kCyan);
        Numbered(cr, "2", 56, 16, kReliefEdge);
    } else {
        cairo_move_to(cr, 18, 58);
        cairo_curve_to(cr, 20, 30, 52, 30, 54, 58);
        cairo_close_path(cr);
        Fill(cr, kRelief, true);
        Stroke(cr, kReliefEdge, 1.5);
        // The colour printed over the relief follows its surface.
        cairo_move_to(cr, 12, 58);
        cairo_line_to(cr, 18, 58);
        cairo_curve_to(cr, 20, 30, 52, 30, 54, 58);
        cairo_line_to(cr, 60, 58);
        Colour(cr, kCyan);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        Numbered(cr, "1", 16, 16, kReliefEdge);
        Numbered(cr, "2", 56, 16, kCyan);
    }
}

// Braille composite order: order 1 prints the colour file first and the braille dots over it;
// order 2 the dots first and the colour over them. The standard mode's dots are clear, the
// high-speed mode's dots white.
void BrailleOrder(cairo_t* cr, int order, bool highSpeed)
{
    TileBackground(cr);
    cairo_rectangle(cr, 6, 58, 60, 3);
    Fill(cr, kInk);
    const Rgb dot = highSpeed ? kWhite : kRelief;
    auto dots = [&](double base, double radius) {
        for (int i = 0; i < 3; ++i) {
            double cx = 20 + i * 16;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, base, radius, kPi, 2 * kPi);
            cairo_close_path(cr);
            Fill(cr, dot, true);
            Stroke(cr, kReliefEdge, 1.3);
        }
    };
    if (order == 1) {
        cairo_rectangle(cr, 10, 52, 52, 6);
        Fill(cr, kMagenta);
        dots(52, 6);
        Numbered(cr, "1", 16, 24, kMagenta);
        Numbered(cr, "2", 56, 24, kReliefEdge);
    } else {
        dots(58, 6);
        for (int i = 0; i < 3; ++i) {
            double cx = 20 + i * 16;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, 58, 7.5, kPi, 2 * kPi);
            Colour(cr, kMagenta);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 10, 57);
        cairo_line_to(cr, 12.5, 57);
        cairo_move_to(cr, 27.5, 57);
        cairo_line_to(cr, 28.5, 57);
        cairo_move_to(cr, 43.5, 57);
        cairo_line_to(cr, 44.5, 57);
        cairo_move_to(cr, 59.5, 57);
        cairo_line_to(cr, 62, 57);
        Colour(cr, kMagenta);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Numbered(cr, "1", 16, 24, kReliefEdge);
        Numbered(cr, "2", 56, 24, kMagenta);
    }
}

// ---- the taper diagram, 128 x 128 ----

// A cup seen from the side: the upper and lower diameters, the media height and the design's
// position above the bottom edge.
void TaperDiagram(cairo_t* cr)
{
    const double top = 22, bottom = 102, upperL = 22, upperR = 98, lowerL = 36, lowerR = 84;
    // Body.
    cairo_move_to(cr, upperL, top);
    cairo_line_to(cr, upperR, top);
    cairo_line_to(cr, lowerR, bottom);
    cairo_line_to(cr, lowerL, bottom);
    cairo_close_path(cr);
    Fill(cr, kLight, true);
    Stroke(cr, kInk, 1.5);
    cairo_save(cr);
    cairo_translate(cr, (upperL + upperR) / 2, top);
    cairo_scale(cr, (upperR - upperL) / 2, 5);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    Fill(cr, kWhite, true);
    Stroke(cr, kInk, 1.5);
    cairo_save(cr);
    cairo_translate(cr, (lowerL + lowerR) / 2, bottom);
    cairo_scale(cr, (lowerR - lowerL) / 2, 3.5);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    Stroke(cr, kInk, 1.5);
    // The design on the side, its bottom edge at the design position.
    const double designBottom = 78, designTop = 52;
    cairo_move_to(cr, 40, designTop);
    cairo_line_to(cr, 80, designTop);
    cairo_line_to(cr, 78, designBottom);
    cairo_line_to(cr, 42, designBottom);
    cairo_close_path(cr);
    Fill(cr, kMagenta);
    // Upper diameter (1), lower diameter (2), media height (3), design position (4).
    Dimension(cr, upperL, 8, upperR, 8, kAccent);
    Numbered(cr, "1", 60, 8, kAccent);
    Dimension(cr, lowerL, 117, lowerR, 117, kAccent);
    Numbered(cr, "2", 60, 117, kAccent);
    Dimension(cr, 112, top, 112, bottom, kAccent);
    Numbered(cr, "3", 112, 50, kAccent);
    cairo_move_to(cr, 80, designBottom);
    cairo_line_to(cr, 104, designBottom);
    Stroke(cr, kGrey, 0.8);
    Dimension(cr, 98, designBottom, 98, bottom, kAccent);
    Numbered(cr, "4", 88, 92, kAccent);
}

// ---- radio button marks, 13 x 13 ----

void RadioMark(cairo_t* cr, bool enabled, bool on)
{
    Circle(cr, 6.5, 6.5, 5.8);
    Fill(cr, enabled ? kWhite : Hex(0xeeeeee), true);
    Stroke(cr, enabled ? Hex(0x6c757d) : Hex(0xb4b9be), 1.1);
    if (on) {
        Circle(cr, 6.5, 6.5, 3);
        Fill(cr, enabled ? kAccent : Hex(0xa8b0b8));
    }
}

struct Picture {
    int number;
    int width, height;
    std::function<void(cairo_t*)> draw;
};

std::vector<Picture> AllPictures()
{
    std::vector<Picture> p = {
        {129, 24, 24, Frame},      {130, 24, 24, Output},           {131, 24, 24, CutLine},
        {132, 24, 24, About},      {133, 24, 24, AutoTrace},        {134, 24, 24, Setting},
        {135, 24, 24, Subtract},   {136, 24, 24, Braille},          {137, 24, 24, WhiteBlackLayers},
        {138, 24, 24, MultiLayer}, {139, 24, 24, Relief25D},        {140, 24, 24, CreateFoil},
        {141, 24, 24, FoilPattern}, {142, 24, 24, Taper},           {143, 24, 24, Watermark},
        {16087, 128, 128, TaperDiagram},
    };
    for (int shape = 1; shape <= 3; ++shape)
        p.push_back({16080 + shape, 72, 72, [shape](cairo_t* cr) { ReliefShape(cr, shape); }});
    for (int order = 1; order <= 2; ++order)
        p.push_back({16083 + order, 72, 72, [order](cairo_t* cr) { ReliefOrder(cr, order); }});
    for (int order = 1; order <= 2; ++order) {
        p.push_back({16089 + order, 72, 72, [order](cairo_t* cr) { BrailleOrder(cr, order, true); }});
        p.push_back({16091 + order, 72, 72, [order](cairo_t* cr) { BrailleOrder(cr, order, false); }});
    }
    p.push_back({9996, 13, 13, [](cairo_t* cr) { RadioMark(cr, false, true); }});
    p.push_back({9997, 13, 13, [](cairo_t* cr) { RadioMark(cr, false, false); }});
    p.push_back({9998, 13, 13, [](cairo_t* cr) { RadioMark(cr, true, true); }});
    p.push_back({9999, 13, 13, [](cairo_t* cr) { RadioMark(cr, true, false); }});
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: DrawPictures <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "DrawPictures: %s: expected an existing folder\n", folder.c_str());
        return 2;
    }
    for (const Picture& picture : AllPictures()) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        picture.draw(cr);
        cairo_destroy(cr);
        std::string path = folder + "/" + std::to_string(picture.number) + ".png";
        cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "DrawPictures: %s: cannot write the picture (%s)\n", path.c_str(),
                         cairo_status_to_string(status));
            return 1;
        }
    }
    return 0;
}
