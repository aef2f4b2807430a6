/*
 * Turns text with a font, size, origin and matrix into glyph contours in page coordinates.
 * OutlineText decodes the lines, gives each character a face that has it, lets HarfBuzz shape each
 * run of one face, and places FreeType outlines that are cached per face in font units. The
 * functions after it only repack its input or output. LoadFace and GlyphContours use the shared
 * faces and expect gMutex to be held. Font lookup has a lock of its own, which may be taken inside
 * this one but never the other way round.
 */
#include "text/TextOutliner.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "geometry/Bezier.h"
#include "text/FontLookup.h"

namespace zvhost {

namespace {

// ------------------------------------------------------------------ faces

// A loaded face. It is set to one pixel per font unit, so that HarfBuzz positions and FreeType
// outlines come out in fine fixed-point font units without hinting.
struct Face {
    FontFile file;
    FT_Face ft = nullptr;
    // Holds its own reference to `ft` and reads from it, so the size set on `ft` also governs the
    // shaping results.
    hb_font_t* hb = nullptr;
    double unitsPerEm = 1000;
    double hbToUnits = 1;       // HarfBuzz position → font units
    double outlineToUnits = 1;  // FreeType outline coordinate → font units
    double lineHeight = 0;      // font units; 0 when the face gives none
    // Glyph contours in font units, outer contours clockwise, by glyph id.
    std::unordered_map<unsigned, std::vector<GlyphContour>> glyphs;

    // Index 0 is the font's missing glyph, so it means the character is not covered.
    bool Has(char32_t c) const { return FT_Get_Char_Index(ft, c) != 0; }
};

// The faces and HarfBuzz buffer are shared by every call; one call outlines at a time. Faces are
// kept for the life of the process: loading a face is what makes outlining slow.
std::mutex gMutex;
FT_Library gLibrary = nullptr;
bool gLibraryTried = false;
std::unordered_map<std::string, std::unique_ptr<Face>>* gFaces = nullptr;  // null entry: failed to load
hb_buffer_t* gBuffer = nullptr;

// Glyph contours kept per face before the cache is emptied (a CJK face has tens of thousands).
constexpr size_t kMaxCachedGlyphs = 20000;

// The returned face belongs to gFaces and stays valid, as entries are never removed. A file that
// cannot be used is stored as null, so later calls return null without opening it again.
Face* LoadFace(const FontFile& file)
{
    if (file.Empty()) return nullptr;
    if (!gLibraryTried) {
        // Set before the attempt, so that a FreeType that fails to start is not started again on
        // each call.
        gLibraryTried = true;
        if (FT_Init_FreeType(&gLibrary) != 0) gLibrary = nullptr;
        gFaces = new std::unordered_map<std::string, std::unique_ptr<Face>>();
        gBuffer = hb_buffer_create();
    }
    if (!gLibrary) return nullptr;
    std::string key = file.Key();
    auto it = gFaces->find(key);
    if (it != gFaces->end()) return it->second.get();

    std::unique_ptr<Face> face;
    FT_Face ft = nullptr;
    if (FT_New_Face(gLibrary, file.path.c_str(), file.index, &ft) == 0) {
        FT_UShort upem = ft->units_per_EM;
        // At 72 dpi one point is one pixel, so a size of `upem` points makes one font unit one
        // pixel. The size is given in 64ths of a point, hence the factor: 1000 units per em are
        // passed as 64000.
        if (FT_IS_SCALABLE(ft) && upem > 0 && FT_Set_Char_Size(ft, 0, (FT_F26Dot6)upem * 64, 72, 72) == 0 &&
            ft->size->metrics.x_scale > 0) {
            face = std::make_unique<Face>();
            face->file = file;
            face->ft = ft;
            face->unitsPerEm = upem;
            face->hb = hb_ft_font_create_referenced(ft);
            // The same flags as in GlyphContours, so that advances and outlines are both unhinted
            // and fit each other.
            hb_ft_font_set_load_flags(face->hb, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            int xScale = 0, yScale = 0;
            hb_font_get_scale(face->hb, &xScale, &yScale);
            face->hbToUnits = xScale > 0 ? upem / (double)xScale : 1.0;
            // x_scale is a 16.16 factor from font units to 64ths of a pixel. At one pixel per unit
            // it is 64 * 65536, so this gives 1/64.
            face->outlineToUnits = 65536.0 / (double)ft->size->metrics.x_scale;
            face->lineHeight = ft->height > 0 ? (double)ft->height : 0.0;
        } else {
            // A face that opened but cannot be scaled is closed here, as no Face has taken it
            // over.
            FT_Done_Face(ft);
        }
    }
    // Taken before the move below, which leaves `face` null.
    Face* raw = face.get();
    gFaces->emplace(key, std::move(face));
    return raw;
}

// ------------------------------------------------------------------ glyph contours

bool Same(AIRealPoint a, AIRealPoint b) { return a.h == b.h && a.v == b.v; }

// Builds contours from FreeType's outline walk.
struct ContourBuilder {
    double scale = 1;  // outline coordinate → font units
    std::vector<GlyphContour> contours;
    GlyphContour current;

    AIRealPoint Point(const FT_Vector* v) const { return AIRealPoint{v->x * scale, v->y * scale}; }
    AIRealPoint Last() const { return current.back().p; }

    // Ends the contour being built: MoveTo calls it for the one before, and GlyphContours calls it
    // once more after the walk, since nothing follows the last contour.
    void Finish()
    {
        // FreeType closes every contour with a line back to its start: fold the end onto it.
        if (current.size() >= 2 && Same(current.back().p, current.front().p)) {
            // The last anchor is dropped, but the handle by which the curve arrives there has to
            // live on in the first anchor, or the closing curve would change shape.
            current.front().in = current.back().in;
            current.pop_back();
        }
        // A single anchor is kept only when one of its handles lies away from it, which makes a
        // loop; a lone move with nothing drawn is dropped.
        bool curved = current.size() == 1 && (!Same(current[0].in, current[0].p) || !Same(current[0].out, current[0].p));
        if (current.size() >= 2 || curved) contours.push_back(std::move(current));
        // After the move the vector's content is unspecified, and the other methods rely on it
        // being empty between contours.
        current.clear();
    }
    // A cubic is split over two anchors: `out` is the leaving handle of the last anchor, `in` the
    // arriving handle of the new one.
    void Add(AIRealPoint out, AIRealPoint in, AIRealPoint to)
    {
        if (current.empty()) return;
        // A line of no length adds nothing.
        if (Same(to, Last()) && Same(out, Last()) && Same(in, to)) return;
        current.back().out = out;
        current.push_back(AIPathSegment{to, in, to, true});
    }

    // The callbacks are static because FreeType takes plain function pointers; the builder comes
    // back through `user`. Returning 0 lets the walk go on.
    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* b = static_cast<ContourBuilder*>(user);
        b->Finish();
        AIRealPoint p = b->Point(to);
        // Handles lying on the anchor mean no curve on that side. The corner flag is provisional:
        // SetCorners sets it for good.
        b->current.push_back(AIPathSegment{p, p, p, true});
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        auto* b = static_cast<ContourBuilder*>(user);
        if (b->current.empty()) return 0;
        AIRealPoint p = b->Point(to);
        b->Add(b->Last(), p, p);
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* b = static_cast<ContourBuilder*>(user);
        if (b->current.empty()) return 0;
        // The cubic that traces the same quadratic: handles two thirds of the way to the control.
        AIRealPoint p0 = b->Last(), c = b->Point(control), p = b->Point(to);
        // With start (0,0), control (3,3) and end (6,0), the handles become (2,2) and (4,2).
        AIRealPoint c1{p0.h + 2.0 / 3.0 * (c.h - p0.h), p0.v + 2.0 / 3.0 * (c.v - p0.v)};
        AIRealPoint c2{p.h + 2.0 / 3.0 * (c.h - p.h), p.v + 2.0 / 3.0 * (c.v - p.v)};
        b->Add(c1, c2, p);
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* b = static_cast<ContourBuilder*>(user);
        if (b->current.empty()) return 0;
        b->Add(b->Point(c1), b->Point(c2), b->Point(to));
        return 0;
    }
};

// Reversing the order alone would bend the curves: the handle that left an anchor now arrives at
// it, so each pair is swapped too.
void ReverseContour(GlyphContour& c)
{
    std::reverse(c.begin(), c.end());
    for (AIPathSegment& s : c) std::swap(s.in, s.out);
}

// An anchor is smooth when the curve leaves it in the direction it arrives.
void SetCorners(GlyphContour& c)
{
    size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        AIPathSegment& s = c[i];
        // The index wraps round the closed contour; adding `n` first keeps the unsigned value from
        // going below zero. For four anchors, index 0 gives 3. A contour of one anchor is its own
        // neighbour.
        const AIPathSegment& prev = c[(i + n - 1) % n];
        const AIPathSegment& next = c[(i + 1) % n];
        // The direction comes from the nearest point that differs from the anchor: its own handle,
        // then the neighbour's handle, then the neighbour itself. A straight side has its handles
        // on the anchors and so falls through to the neighbour.
        AIRealPoint from = !Same(s.in, s.p) ? s.in : !Same(prev.out, s.p) ? prev.out : prev.p;
        AIRealPoint to = !Same(s.out, s.p) ? s.out : !Same(next.in, s.p) ? next.in : next.p;
        double ux = s.p.h - from.h, uy = s.p.v - from.v, vx = to.h - s.p.h, vy = to.v - s.p.v;
        double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        // The cross product over both lengths is the sine of the turn, so up to about 0.06 degrees
        // counts as straight on. A full turn back also has a sine of 0; the positive dot product
        // rules it out. A side of no length makes a corner.
        bool smooth = lu > 0 && lv > 0 && std::fabs(ux * vy - uy * vx) <= 1e-3 * lu * lv && ux * vx + uy * vy > 0;
        s.corner = smooth ? 0 : 1;
    }
}

// The reference points into the cache, which a later call may empty, so copy the contours before
// asking for another glyph.
const std::vector<GlyphContour>& GlyphContours(Face& face, unsigned glyph)
{
    auto it = face.glyphs.find(glyph);
    if (it != face.glyphs.end()) return it->second;
    if (face.glyphs.size() >= kMaxCachedGlyphs) face.glyphs.clear();

    ContourBuilder b;
    b.scale = face.outlineToUnits;
    // A glyph that fails to load or is not an outline is cached as an empty list: it draws nothing
    // and is not loaded again.
    if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face.ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline& outline = face.ft->glyph->outline;
        FT_Outline_Funcs funcs = {&ContourBuilder::MoveTo, &ContourBuilder::LineTo, &ContourBuilder::ConicTo,
                                  &ContourBuilder::CubicTo, 0, 0};
        if (FT_Outline_Decompose(&outline, &funcs, &b) == 0) {
            b.Finish();
            // PostScript-style faces wind their outer contours counter-clockwise: turn them round.
            if (FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_POSTSCRIPT)
                for (GlyphContour& c : b.contours) ReverseContour(c);
            // Comes after the walk is complete, as each anchor is judged by both of its
            // neighbours.
            for (GlyphContour& c : b.contours) SetCorners(c);
        } else {
            // Contours gathered before the walk failed are dropped, so half a glyph is never
            // drawn.
            b.contours.clear();
        }
    }
    return face.glyphs.emplace(glyph, std::move(b.contours)).first->second;
}

// ------------------------------------------------------------------ text

// UTF-8 to code points, by line; invalid bytes become U+FFFD.
std::vector<std::u32string> DecodeLines(const std::string& s)
{
    // There is at least one line, even for an empty string, and a break at the end adds an empty
    // last line.
    std::vector<std::u32string> lines(1);
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = 0xFFFD;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) ok = ((unsigned char)s[i + k] >> 6) == 2;
        if (ok) {
            // The mask keeps the lead byte's payload bits. For E2 82 AC it is 0x0F, leaving 2;
            // adding six bits from each following byte gives 0x82 and then 0x20AC.
            char32_t v = len == 1 ? c : c & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) v = (v << 6) | ((unsigned char)s[i + k] & 0x3F);
            static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            // Refuses values written with more bytes than they need (C0 80 decodes to 0, below the
            // two-byte minimum of 0x80), values past the Unicode range, and surrogates.
            ok = v >= kMin[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
            if (ok) cp = v;
        }
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still found; a broken sequence can therefore give several U+FFFD.
        i += ok ? len : 1;
        if (cp == '\r' || cp == '\n') {
            // A carriage return followed by a line feed is one break, not two.
            if (cp == '\r' && i < s.size() && s[i] == '\n') ++i;
            lines.emplace_back();
        } else if (cp == '\t') {
            // Tabs become one space, and the other control characters are dropped by the next
            // test.
            lines.back().push_back(' ');
        } else if (cp >= 0x20 && cp != 0x7F) {
            lines.back().push_back(cp);
        }
    }
    return lines;
}

// Characters drawn with no glyph of their own that shape with the character before them:
// joiners, variation selectors, soft hyphen, zero-width spaces and marks.
bool IsInvisibleFormat(char32_t c)
{
    return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsMark(char32_t c)
{
    hb_unicode_general_category_t g = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// Glyphs are appended to what the caller has. Every failure comes before the first glyph is added,
// so false leaves `glyphs` unchanged. Text without characters succeeds without needing a font, and
// leaves `info` as it was.
bool OutlineText(const TextToOutline& text, std::vector<GlyphOutline>& glyphs, HostError* error,
                 TextOutlineInfo* info)
{
    auto fail = [error](ErrorKind kind, const std::string& what) {
        if (error) *error = HostError{kind, what};
        return false;
    };
    const AIRealMatrix& m = text.matrix;
    if (!Finite(text.size) || text.size <= 0 || text.size > 100000)
        return fail(ErrorKind::BadInput, "text size must be a number of points above 0 and at most 100000");
    if (!Finite(text.origin.h) || !Finite(text.origin.v))
        return fail(ErrorKind::BadInput, "text origin must be finite numbers");
    if (!Finite(m.a) || !Finite(m.b) || !Finite(m.c) || !Finite(m.d) || !Finite(m.tx) || !Finite(m.ty))
        return fail(ErrorKind::BadInput, "text matrix must be finite numbers");

    std::vector<std::u32string> lines = DecodeLines(text.text);
    bool anyCharacter = false;
    for (const auto& l : lines) anyCharacter = anyCharacter || !l.empty();
    if (!anyCharacter) return true;

    FontFile primaryFile = MatchFontName(text.font);
    std::lock_guard<std::mutex> lock(gMutex);
    Face* primary = LoadFace(primaryFile);
    if (!primary)
        return fail(ErrorKind::NotFound, "no font can be loaded for \"" + text.font + "\"" +
                                             (primaryFile.Empty() ? std::string(" (fontconfig knows no font)")
                                                                  : " (" + primaryFile.path + ")"));

    // In points, before the matrix applies. A face with 1000 units per em and a line height of
    // 1150 gives 13.8 at size 12; a face that states no height gets 1.2 times the size, here 14.4.
    double lineHeight = primary->lineHeight > 0 ? primary->lineHeight / primary->unitsPerEm * text.size : 1.2 * text.size;
    // Lists the faces in order of first use, the primary first. Later characters try these before
    // a new lookup, which keeps a passage in one fallback face where it can be.
    std::vector<Face*> used{primary};
    int missing = 0;
    // A mirroring matrix turns every contour round: turn them back.
    bool mirrored = m.a * m.d - m.b * m.c < 0;

    for (size_t li = 0; li < lines.size(); ++li) {
        const std::u32string& line = lines[li];
        // An empty line draws nothing but still counts in `li`, so the lines after it keep their
        // distance.
        if (line.empty()) continue;
        // The face of each character.
        std::vector<Face*> faceOf(line.size(), primary);
        for (size_t i = 0; i < line.size(); ++i) {
            char32_t c = line[i];
            // These take the face of the character before them, because a change of face would
            // split the run and shape them apart from their base. A mark does so only if that face
            // has it; otherwise it looks for a face like any other character. At the start of a
            // line a format character stays with the primary.
            if (IsInvisibleFormat(c) || (i > 0 && IsMark(c) && faceOf[i - 1]->Has(c))) {
                if (i > 0) faceOf[i] = faceOf[i - 1];
                continue;
            }
            if (primary->Has(c)) continue;
            Face* found = nullptr;
            for (Face* f : used)
                if (f->Has(c)) {
                    found = f;
                    break;
                }
            if (!found) {
                Face* f = LoadFace(MatchFallbackFont(primaryFile, c));
                if (f && f->Has(c)) {
                    found = f;
                    if (std::find(used.begin(), used.end(), f) == used.end()) used.push_back(f);
                }
            }
            // A character without a face is counted and stays with the primary, whose missing
            // glyph is skipped below while its width is kept.
            if (found) faceOf[i] = found;
            else ++missing;
        }

        double pen = 0;
        // The vertical axis points up, so lines go downwards: with a line height of 14.4 the third
        // line lies at -28.8.
        double baseline = -lineHeight * (double)li;
        for (size_t start = 0; start < line.size();) {
            Face* face = faceOf[start];
            size_t end = start + 1;
            while (end < line.size() && faceOf[end] == face) ++end;

            hb_buffer_reset(gBuffer);
            // The whole line is passed, with the run given as an offset and a length, so that
            // HarfBuzz sees the neighbouring characters as context, which joining scripts need.
            hb_buffer_add_utf32(gBuffer, reinterpret_cast<const uint32_t*>(line.data()), (int)line.size(),
                                (unsigned)start, (int)(end - start));
            hb_buffer_guess_segment_properties(gBuffer);
            hb_shape(face->hb, gBuffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(gBuffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(gBuffer, &count);

            double toPoints = text.size / face->unitsPerEm;  // font units → points
            // With size 12 and 1000 units per em a font unit is 0.012 points. An advance of 600
            // units arrives from HarfBuzz as 38400, and 38400 / 64 * 0.012 gives 7.2 points.
            double positionToPoints = face->hbToUnits * toPoints;
            for (unsigned g = 0; g < count; ++g) {
                // Offsets move this glyph alone; the advance moves the pen for those that follow,
                // so the position is worked out before the pen moves.
                double x0 = pen + pos[g].x_offset * positionToPoints;
                double y0 = baseline + pos[g].y_offset * positionToPoints;
                pen += pos[g].x_advance * positionToPoints;
                // After shaping, `codepoint` holds a glyph index, not a character. The test comes
                // after the pen has moved, so a missing glyph leaves its gap.
                if (infos[g].codepoint == 0) continue;  // the missing glyph draws nothing
                const std::vector<GlyphContour>& contours = GlyphContours(*face, infos[g].codepoint);
                if (contours.empty()) continue;
                // Font units → text space → page.
                AIRealMatrix t{m.a * toPoints,
                               m.b * toPoints,
                               m.c * toPoints,
                               m.d * toPoints,
                               text.origin.h + m.a * x0 + m.c * y0 + m.tx,
                               text.origin.v + m.b * x0 + m.d * y0 + m.ty};
                GlyphOutline out;
                // A copy is mapped, as the cached contours must stay in font units for the next
                // use of the glyph.
                out.contours = contours;
                for (GlyphContour& c : out.contours) {
                    for (AIPathSegment& s : c) {
                        s.p = Apply(t, s.p);
                        s.in = Apply(t, s.in);
                        s.out = Apply(t, s.out);
                    }
                    if (mirrored) ReverseContour(c);
                }
                glyphs.push_back(std::move(out));
            }
            start = end;
        }
    }

    // Reached only on success. The first font file is the primary's, even if every character was
    // drawn from a fallback face.
    if (info) {
        info->fontFiles.clear();
        for (Face* f : used) info->fontFiles.push_back(f->file.Key());
        info->family = primaryFile.family;
        info->fontFound = primaryFile.exact;
        info->missingCharacters = missing;
        info->lineHeight = lineHeight;
    }
    return true;
}

bool OutlineTextArt(const TextArt& text, std::vector<GlyphOutline>& glyphs, HostError* error, TextOutlineInfo* info)
{
    TextToOutline t;
    t.text = text.text;
    t.font = text.font;
    t.size = text.size;
    t.origin = text.origin;
    t.matrix = text.matrix;
    return OutlineText(t, glyphs, error, info);
}

// Drops the grouping by glyph: the contours of all glyphs are appended to one list, in drawing
// order.
bool OutlineTextArt(const TextArt& text, std::vector<GlyphContour>& contours, HostError* error)
{
    std::vector<GlyphOutline> glyphs;
    if (!OutlineTextArt(text, glyphs, error)) return false;
    for (GlyphOutline& g : glyphs)
        for (GlyphContour& c : g.contours) contours.push_back(std::move(c));
    return true;
}

// Success is a default HostError. The outlines are gathered in full first, so `out` gains nothing
// when outlining fails.
HostError AppendGlyphOutlines(const TextArt& text, Outline& out)
{
    std::vector<GlyphOutline> glyphs;
    HostError error;
    if (!OutlineTextArt(text, glyphs, &error)) return error;
    for (const GlyphOutline& g : glyphs)
        for (const GlyphContour& c : g.contours) AppendPathOutline(out, c, true);
    return {};
}

}  // namespace zvhost
