#include "formats/EpsWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "base/AtomicFile.h"
#include "base/OrderedWork.h"
#include "base/Color.h"
#include "formats/NumberText.h"
#include "formats/PaintColors.h"
#include "formats/PaintWalk.h"
#include "formats/PieceBounds.h"

namespace zvhost {

namespace {

// ---- text helpers

// A PostScript string literal: parentheses and backslashes escaped, bytes outside printable
// ASCII as octal escapes.
std::string PsString(const std::string& s)
{
    // For example a(b becomes (a\(b) and the byte 0xE9 becomes \351. The loop variable is unsigned
    // so that bytes above 127 land in the octal branch as positive numbers.
    std::string out = "(";
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back((char)c);
        } else if (c < 32 || c > 126) {
            // Room for a backslash, three octal digits and the terminator. The three digits are
            // fixed so that a digit following in the text is not taken as part of the escape.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back((char)c);
        }
    }
    out.push_back(')');
    return out;
}

// One line of DSC text: printable ASCII, at most `limit` bytes.
std::string DscText(const std::string& s, size_t limit)
{
    // A line break in the text also becomes '?', so a title cannot start a second DSC line. Each
    // byte is replaced on its own: a two-byte UTF-8 letter gives two question marks.
    std::string out;
    for (unsigned char c : s) {
        if (out.size() >= limit) break;
        out.push_back(c >= 32 && c <= 126 ? (char)c : '?');
    }
    return out;
}

// ASCII85 data ending in "~>", in lines of at most 75 characters. A line never starts with '%'
// (a leading space is added) so that DSC readers do not take image data for comments.
void AppendAscii85(std::string& out, const std::vector<unsigned char>& data)
{
    // The line length is carried across calls of put, so a group of five characters may be split
    // between two lines; ASCII85 decoding skips the white space.
    size_t lineLen = 0;
    auto put = [&](const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (lineLen >= 75) {
                out.push_back('\n');
                lineLen = 0;
            }
            if (lineLen == 0 && s[i] == '%') {
                out.push_back(' ');
                ++lineLen;
            }
            out.push_back(s[i]);
            ++lineLen;
        }
    };
    size_t i = 0, n = data.size();
    for (; i + 4 <= n; i += 4) {
        uint32_t v = ((uint32_t)data[i] << 24) | ((uint32_t)data[i + 1] << 16) | ((uint32_t)data[i + 2] << 8) |
                     data[i + 3];
        // The short form z stands for four zero bytes, so it is used only for full groups. A zero
        // tail below is written out as '!' characters instead.
        if (v == 0) {
            put("z", 1);
            continue;
        }
        char c[5];
        for (int k = 4; k >= 0; --k) {
            // The remainder gives the last base 85 digit first, so the group is filled from its
            // end. Bytes 0 0 0 1 give v = 1 and the characters !!!!".
            c[k] = (char)('!' + v % 85);
            v /= 85;
        }
        put(c, 5);
    }
    // One to three bytes left over are padded with zeros, and one character more than there are
    // bytes is written, which tells the decoder how many to keep. A single byte 255 gives the two
    // characters rr.
    if (i < n) {
        unsigned char last[4] = {0, 0, 0, 0};
        size_t rest = n - i;
        for (size_t k = 0; k < rest; ++k) last[k] = data[i + k];
        uint32_t v = ((uint32_t)last[0] << 24) | ((uint32_t)last[1] << 16) | ((uint32_t)last[2] << 8) | last[3];
        char c[5];
        for (int k = 4; k >= 0; --k) {
            c[k] = (char)('!' + v % 85);
            v /= 85;
        }
        put(c, rest + 1);
    }
    put("~>", 2);
    out.push_back('\n');
}

// ---- colours

enum Plate : unsigned { kPlateC = 1, kPlateM = 2, kPlateY = 4, kPlateK = 8 };

// What the text written so far has set in the PostScript graphics state. The setters of EpsSink
// compare against it, so each one that writes a command must also record it here.
struct GState {
    std::string color;  // the last colour-setting command
    bool overprint = false;
    StrokeParameters stroke;
};

// What the measuring walk keeps of a graphics state: enough to make its GState, the colour and
// stroke parameters last set, without making their text.
struct MeasuredGState {
    bool overprint = false;
    bool colored = false, stroked = false;
    AIColor color{};
    AIStrokeStyle stroke{};
    double strokeScale = 1;
    // A walk over one chunk of the document starts inside states it does not know: each part of a
    // state it keeps (overprint, colour, stroke) is either set by the chunk's walk (-1) or that
    // part of the chunk's starting state of this index, resolved once the chunks before are done.
    int overprintFrom = -1, colorFrom = -1, strokeFrom = -1;
};

// `m` with the parts it inherits taken from `start`, the states at the start of its chunk.
MeasuredGState Resolved(const MeasuredGState& m, const std::vector<MeasuredGState>& start)
{
    MeasuredGState r = m;
    if (m.overprintFrom >= 0) r.overprint = start[(size_t)m.overprintFrom].overprint;
    if (m.colorFrom >= 0) {
        const MeasuredGState& from = start[(size_t)m.colorFrom];
        r.colored = from.colored;
        r.color = from.color;
    }
    if (m.strokeFrom >= 0) {
        const MeasuredGState& from = start[(size_t)m.strokeFrom];
        r.stroked = from.stroked;
        r.stroke = from.stroke;
        r.strokeScale = from.strokeScale;
    }
    r.overprintFrom = r.colorFrom = r.strokeFrom = -1;
    return r;
}

// Where a piece of the body starts: the walk's place, and the graphics states there.
struct PieceStart {
    PaintPlace place;
    std::vector<MeasuredGState> states;
};

// Where a piece of the body ends: after `shapes` shapes, or in front of `until` (a child of a
// layer's group), or at the end of the document.
struct PieceEnd {
    size_t shapes = SIZE_MAX;
    const ArtObject* until = nullptr;
};

// What ends the file after the body, however the body was made.
const char kTrailer[] = "%%Trailer\nend\nshowpage\n%%EOF\n";

// Leaves ZVDict open: Header adds the spot colour definitions to it and then writes the end that
// closes it. The names are the commands that the sink puts in the body, so the two must change
// together.
const char kProlog[] =
    "%%BeginResource: procset zvhost_eps 1.0 0\n"
    "/ZVDict 60 dict def ZVDict begin\n"
    "/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def\n"
    "/n /newpath load def /f /fill load def /F /eofill load def /s /stroke load def\n"
    "/W /clip load def /Y /eoclip load def /q /gsave load def /Q /grestore load def\n"
    "/g /setgray load def /k /setcmykcolor load def /rg /setrgbcolor load def\n"
    "/w /setlinewidth load def /J /setlinecap load def /j /setlinejoin load def\n"
    "/M /setmiterlimit load def /d /setdash load def /O /setoverprint load def\n"
    "/cm /concat load def /sp /strokepath load def /sh /shfill load def\n";

// The file is made in two walks over the document. The first measures what the header declares
// (the bounding box, the process plates, the spot colours in the order of first use) and collects
// the notes, making no text. The second makes the text and hands it to the output in pieces, so
// that a file is never held whole in memory.
//
// A large body is made in pieces on several threads: the measuring walk notes where each piece
// starts (the walk's place and the graphics states there, which decide what a piece may leave
// out as already set), and each piece is made by a sink of its own (MakePiece), which reads the
// document and the spot colours found but changes nothing shared.
//
// The measuring walk is itself made in chunks on the threads when the layers hold several
// children (MeasureInChunks): a chunk starts in front of one of them and ends in front of the
// next chunk's, measures its own bounding box, and keeps the states it inherits from the chunks
// before as references to the states at its start, resolved when the chunks are gathered in order
// (the spot colours numbered in order of first use, the notes in order). Otherwise one walk notes
// the pieces; it leaves the bounding box out and makes no outlines (it reads no segments), and
// the pieces' bounds are measured on the other threads as it finds where they start (PieceBounds).
class EpsSink : public PaintSink, public PaintPlaceListener {
public:
    // The measuring walk's sink.
    EpsSink(const Document& doc, std::vector<std::string>* notes, size_t pieceShapes)
        : fDoc(doc), fNotes(notes), fPieceShapes(pieceShapes)
    {
        fStates.emplace_back();
        fMeasured.emplace_back();
    }

    // Before the measuring walk: the bounding box is measured by `pieceBounds` instead, each piece
    // as soon as its start is noted (the first one now).
    void MeasureBoundsIn(PieceBounds& pieceBounds)
    {
        fMeasureBounds = false;
        fPieceBounds = &pieceBounds;
        pieceBounds.Add(nullptr);
    }

    // A sink that makes the piece of the body starting at `start` (the first piece when null),
    // with the spot colours `measured` found, into `buffer` (the memory of an earlier piece).
    EpsSink(const EpsSink& measured, const PieceStart* start, std::string&& buffer)
        : fDoc(measured.fDoc), fNotes(nullptr), fMode(kCollecting), fBody(std::move(buffer)), fMeasuredSpots(&measured)
    {
        // Room for a piece up front: a buffer that grew by doubling on each thread would leave
        // each thread's heap holding its outgrown copies.
        fBody.reserve(kPiece + (kPiece >> 2));
        if (!start) {
            fStates.emplace_back();
            return;
        }
        for (const MeasuredGState& m : start->states) {
            GState& st = fStates.emplace_back();
            st.overprint = m.overprint;
            if (m.colored) {
                char cmd[kColorRoom];
                st.color.assign(cmd, (size_t)(ColorCommand(cmd, m.color) - cmd));
            }
            if (m.stroked) st.stroke = ResolveStroke(m.stroke, m.strokeScale);
        }
    }

    // A measuring walk over one chunk of the document (and, with `start` null and one state, the
    // sink the chunks are gathered in), starting at `start` inside `depth` graphics states (the
    // page's and those of the clips around the start) that it does not know. It measures the
    // bounding box from there and keeps its notes itself.
    EpsSink(const Document& doc, size_t pieceShapes, size_t depth, const PaintPlace* start)
        : fDoc(doc), fNotes(&fOwnNotes), fPieceShapes(pieceShapes)
    {
        for (size_t k = 0; k < depth; ++k) {
            fStates.emplace_back();
            MeasuredGState& m = fMeasured.emplace_back();
            if (start) m.overprintFrom = m.colorFrom = m.strokeFrom = (int)k;
        }
        if (start) bounds.EnterAt(*start);
    }

    // Takes in what the walk over the next chunk found, chunks in order: its spot colours (in
    // order of first use), plates, notes and failure, and its pieces, with their states resolved
    // against `states` (the states at the chunk's start, which become those at its end). The
    // chunk's start `start` begins a piece unless it is the document's; the chunk's last piece
    // ends in front of `until`, the others after their number of shapes.
    void TakeChunk(EpsSink& chunk, const PaintPlace* start, const ArtObject* until,
                   std::vector<MeasuredGState>& states)
    {
        for (const CustomColor* cc : chunk.fSpots) SpotIndex(cc);
        fPlates |= chunk.fPlates;
        for (const std::string& note : chunk.fOwnNotes) Note(note);
        if (!error && chunk.error) error = chunk.error;
        if (start) fPieceStarts.push_back(PieceStart{*start, states});
        for (PieceStart& next : chunk.fPieceStarts) {
            fPieceEnds.push_back(PieceEnd{fPieceShapes, nullptr});
            for (MeasuredGState& m : next.states) m = Resolved(m, states);
            fPieceStarts.push_back(std::move(next));
        }
        fPieceEnds.push_back(PieceEnd{SIZE_MAX, until});
        for (MeasuredGState& m : chunk.fMeasured) m = Resolved(m, states);
        states = std::move(chunk.fMeasured);
        fShapes += chunk.fShapes;
    }

    // The pieces after the first, in order: where they start.
    const std::deque<PieceStart>& PieceStarts() const { return fPieceStarts; }
    // Where each piece ends, when the chunks were measured apart (else empty: every piece but the
    // last ends after the shapes a piece has).
    const std::vector<PieceEnd>& PieceEnds() const { return fPieceEnds; }
    // The notes of a sink that keeps them itself.
    const std::vector<std::string>& OwnNotes() const { return fOwnNotes; }
    // The shapes the measuring walk met.
    size_t Shapes() const { return fShapes; }
    // The text made (kCollecting).
    std::string& Text() { return fBody; }

    void AtShape(size_t shape, const PaintPlace& place) override
    {
        fShapes = shape + 1;
        if (shape == 0 || shape % fPieceShapes != 0) return;
        fPieceStarts.push_back(PieceStart{place, fMeasured});
        if (fPieceBounds) fPieceBounds->Add(&fPieceStarts.back().place);
    }

    HostError error;  // the first failure that stops the writing
    BoundsTracker bounds;  // the measuring walk's, when it measures them

    // Ends the measuring walk: from here on the walk's text goes to `out`.
    void BeginWriting(ByteSink& out)
    {
        fMode = kStreaming;
        fOut = &out;
        fStates.assign(1, GState{});
        fBody.clear();
        fBody.reserve(kPiece + (kPiece >> 2));
    }

    // Hands the rest of the text and the trailer to the output.
    HostError EndWriting()
    {
        fBody += kTrailer;
        Spill(0);
        return error;
    }

    // Writes no text, only notes. An empty blend name counts as normal.
    void BeginArt(const ArtObject& art, const AIRealMatrix& /*m*/) override
    {
        if (art.opacity < 1 || (!art.blend.empty() && art.blend != "normal"))
            Note("opacity and blending modes cannot be written to PostScript; art is written opaque "
                 "with normal blending");
        if (!art.effects.empty()) Note("live effects are not written; art is written without them");
    }

    void PushClip(const Outline& clip, bool evenOdd) override
    {
        if (Measuring()) {
            if (fMeasureBounds) bounds.PushClip(clip);
            if (Pieced()) fMeasured.push_back(fMeasured.back());
        }
        fBody += "q\n";
        fStates.push_back(fStates.back());
        if (clip.Empty()) {
            fBody += "0 0 m W n\n";  // an empty clip path hides everything inside it
        } else {
            AppendOutline(clip);
            fBody += evenOdd ? "Y n\n" : "W n\n";
        }
        Spill();
    }

    void PopClip() override
    {
        if (Measuring()) {
            if (fMeasureBounds) bounds.PopClip();
            if (Pieced() && fMeasured.size() > 1) fMeasured.pop_back();
        }
        fBody += "Q\n";
        if (fStates.size() > 1) fStates.pop_back();
        Spill();
    }

    void PaintPath(const ArtObject& art, const Outline& outline, const AIPathStyle& style,
                   const AIRealMatrix& m) override
    {
        if (Measuring() && fMeasureBounds) bounds.AddPath(outline, style, m);
        if (outline.Empty()) return;
        const AIColor& fill = CheckPaint(style.fillPaint ? style.fill.color : kNoPaint, art);
        const AIColor& stroke = CheckPaint(style.strokePaint && style.stroke.width > 0 ? style.stroke.color : kNoPaint, art);
        bool hasFill = fill.kind != kNoneColor, hasStroke = stroke.kind != kNoneColor;
        if (!hasFill && !hasStroke) return;  // only its bounds count

        AppendOutline(outline);
        bool pathLeft = true;
        if (hasFill) {
            SetOverprint(style.fill.overprint);
            if (fill.kind == kGradient) {
                fBody += style.evenodd ? "q Y n\n" : "q W n\n";
                Shading(fill.c.b, m);
                fBody += "Q\n";
            } else {
                SetColor(fill);
                const char* op = style.evenodd ? "F" : "f";
                if (hasStroke) {
                    // gsave keeps the path for the stroke that follows.
                    fBody += "q ";
                    fBody += op;
                    fBody += " Q\n";
                } else {
                    fBody += op;
                    fBody += '\n';
                    pathLeft = false;
                }
            }
        }
        if (hasStroke) {
            SetStrokeParameters(style.stroke, LengthScale(m));
            SetOverprint(style.stroke.overprint);
            if (stroke.kind == kGradient) {
                fBody += "q sp W n\n";
                Shading(stroke.c.b, m);
                fBody += "Q\n";
            } else {
                SetColor(stroke);
                fBody += "s\n";
                pathLeft = false;
            }
        }
        if (pathLeft) fBody += "n\n";
        Spill();
    }

    void PaintImage(const ImageArt& image, const AIRealMatrix& m) override
    {
        if (Measuring() && fMeasureBounds) bounds.AddBox(ImageBounds(image, m));
        if (error) return;
        ImagePixels pixels;
        error = LoadImagePixels(image, fDoc.path, pixels);
        if (error) return;
        int w = pixels.width, h = pixels.height;
        const AIRealRect& r = image.bounds;
        double bw = r.right - r.left, bh = r.top - r.bottom;
        if (w <= 0 || h <= 0 || bw == 0 || bh == 0) return;
        if (Measuring()) {
            fPlates |= kPlateC | kPlateM | kPlateY | kPlateK;
            return;
        }
        // Pixels as R G B (with a leading mask sample where some are transparent).
        bool masked = pixels.translucent;
        std::vector<unsigned char> samples;
        samples.reserve((size_t)w * h * (masked ? 4 : 3));
        for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
            if (masked) samples.push_back(pixels.rgba[i + 3] >= 128 ? 255 : 0);
            samples.insert(samples.end(), pixels.rgba.begin() + (long)i, pixels.rgba.begin() + (long)i + 3);
        }
        fPlates |= kPlateC | kPlateM | kPlateY | kPlateK;

        AIRealMatrix unit = Concat(AIRealMatrix{bw, 0, 0, bh, r.left, r.bottom}, m);
        fBody += "q\n[";
        AppendNumbers(fBody, {unit.a, unit.b, unit.c, unit.d, unit.tx});
        AppendNumber(fBody, unit.ty);
        fBody += "] cm\n/DeviceRGB setcolorspace\n";
        std::string size = "/Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                           " /BitsPerComponent 8 /ImageMatrix [" + std::to_string(w) + " 0 0 -" +
                           std::to_string(h) + " 0 " + std::to_string(h) + "]";
        if (masked) {
            // Pixel-interleaved mask: each pixel is its mask sample, then R G B.
            fBody += "<< /ImageType 3 /InterleaveType 1\n/DataDict << /ImageType 1 " + size +
                     " /Decode [0 1 0 1 0 1]\n/DataSource currentfile /ASCII85Decode filter >>\n"
                     "/MaskDict << /ImageType 1 " +
                     size + " /Decode [1 0] >>\n>> image\n";
        } else {
            fBody += "<< /ImageType 1 " + size +
                     " /Decode [0 1 0 1 0 1]\n/DataSource currentfile /ASCII85Decode filter >> image\n";
        }
        AppendAscii85(fBody, samples);
        fBody += "Q\n";
        Spill();
    }

    void Skip(const ArtObject& art, const std::string& why, const Box& box) override
    {
        if (Measuring() && fMeasureBounds) bounds.AddBox(box);
        Note(DescribeArt(art) + " is not written: " + why);
    }

    // The comments, prolog and setup in front of the art, from what the measuring walk found.
    std::string Header(const std::string& title, const Box& b)
    {
        std::string out;
        out += "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: zvhost (Zelvane host)\n";
        out += "%%Title: " + DscText(title, 200) + "\n";
        out += "%%CreationDate: " + CreationDate() + "\n";
        if (b.empty) {
            out += "%%BoundingBox: 0 0 0 0\n%%HiResBoundingBox: 0 0 0 0\n";
        } else {
            out += "%%BoundingBox: ";
            AppendNumbers(out, {std::floor(b.left), std::floor(b.bottom), std::ceil(b.right)});
            AppendNumber(out, std::ceil(b.top));
            out += "\n%%HiResBoundingBox: ";
            AppendNumbers(out, {b.left, b.bottom, b.right});
            AppendNumber(out, b.top);
            out += "\n";
        }
        out += "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n";
        if (fPlates) {
            out += "%%DocumentProcessColors:";
            if (fPlates & kPlateC) out += " Cyan";
            if (fPlates & kPlateM) out += " Magenta";
            if (fPlates & kPlateY) out += " Yellow";
            if (fPlates & kPlateK) out += " Black";
            out += "\n";
        }
        std::string cmykList, rgbList;
        for (size_t i = 0; i < fSpots.size(); ++i) {
            const CustomColor& cc = *fSpots[i];
            out += i == 0 ? "%%DocumentCustomColors: " : "%%+ ";
            out += PsString(cc.name) + "\n";
            std::string& list = cc.definition.kind == kCustomThreeColor ? rgbList : cmykList;
            list += list.empty() ? (&list == &rgbList ? "%%RGBCustomColor: " : "%%CMYKCustomColor: ") : "%%+ ";
            if (cc.definition.kind == kCustomThreeColor) {
                const AIThreeColorStyle& c = cc.definition.rgb;
                AppendNumbers(list, {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue)});
            } else {
                Cmyk c = AlternateCmyk(cc);
                AppendNumbers(list, {c.c, c.m, c.y, c.k});
            }
            list += PsString(cc.name) + "\n";
        }
        out += cmykList + rgbList;
        out += "%%EndComments\n%%BeginProlog\n";
        out += kProlog;
        for (size_t i = 0; i < fSpots.size(); ++i) {
            const CustomColor& cc = *fSpots[i];
            std::string n = std::to_string(i);
            out += "/ZVcs" + n + " [/Separation " + PsString(cc.name) + " cvn\n";
            if (cc.definition.kind == kCustomThreeColor) {
                // tint t → 1 - t (1 - c) per component
                const AIThreeColorStyle& c = cc.definition.rgb;
                out += "/DeviceRGB {";
                for (double v : {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue)}) {
                    out += "dup ";
                    AppendNumber(out, 1 - v);
                    out += " mul 1 exch sub exch ";
                }
                out += "pop}] def\n";
            } else {
                Cmyk c = AlternateCmyk(cc);
                out += "/DeviceCMYK {dup ";
                AppendNumber(out, c.c);
                out += " mul exch dup ";
                AppendNumber(out, c.m);
                out += " mul exch dup ";
                AppendNumber(out, c.y);
                out += " mul exch ";
                AppendNumber(out, c.k);
                out += " mul}] def\n";
            }
            out += "/S" + n + " {ZVcs" + n + " setcolorspace setcolor} bind def\n";
        }
        out += "end\n%%EndResource\n%%EndProlog\n%%BeginSetup\nZVDict begin\n"
               "0 g 1 w 0 J 0 j 10 M [] 0 d false O\n%%EndSetup\n";
        return out;
    }

private:
    static constexpr size_t kPiece = 1 << 17;  // the text handed to the output at a time

    enum Mode {
        kMeasuring,  // the first walk: no text
        kStreaming,  // the text goes to the output in pieces
        kCollecting  // the text is kept (a piece of the body made on its own)
    };
    bool Measuring() const { return fMode == kMeasuring; }
    // Whether the measuring walk notes where pieces of the body start.
    bool Pieced() const { return fPieceShapes != SIZE_MAX; }

    // Hands the text made so far to the output once there is at least `atLeast` of it; while
    // measuring the text is dropped.
    void Spill(size_t atLeast = kPiece)
    {
        if (fMode == kCollecting || fBody.size() < atLeast) return;
        if (!Measuring() && !error) error = fOut->Write(fBody);
        fBody.clear();
    }

    // Both walks raise the same notes; the set lets each text through once, however many objects
    // or walks cause it.
    void Note(const std::string& note)
    {
        if (fNotes && fNoted.insert(note).second) fNotes->push_back(note);
    }

    static std::string CreationDate()
    {
        // SOURCE_DATE_EPOCH makes the output reproducible when it is set.
        std::time_t t = std::time(nullptr);
        // The value is used only if the whole string is a number of 0 or more; an empty one, 12x
        // or -5 leaves the current time in place.
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
            char* end = nullptr;
            long long v = std::strtoll(epoch, &end, 10);
            if (end != epoch && *end == '\0' && v >= 0) t = (std::time_t)v;
        }
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
        return buf;
    }

    static inline const AIColor kNoPaint{kNoneColor, {}};

    // Pattern paint and custom colours without a colour cannot be written: they paint nothing.
    const AIColor& CheckPaint(const AIColor& c, const ArtObject& art)
    {
        if (IsWritablePaint(c, art, fNote)) return c;
        if (!fNote.empty()) Note(fNote);
        return kNoPaint;
    }

    // Outlines add nothing to what the header declares, so their text is not even made while
    // measuring.
    void AppendOutline(const Outline& o)
    {
        if (!Measuring()) zvhost::AppendOutline(fBody, o);
    }

    // The spot colour's place among those used, by name; a colour object seen before is found
    // by its address (every painted path looks its colours up).
    int SpotIndex(const CustomColor* cc)
    {
        if (fMeasuredSpots) {
            // Every colour object a piece meets was met by the measuring walk, whose tables are
            // only read now.
            auto known = fMeasuredSpots->fSpotOfObject.find(cc);
            if (known != fMeasuredSpots->fSpotOfObject.end()) return known->second;
            auto named = fMeasuredSpots->fSpotIndex.find(cc->name);
            if (named != fMeasuredSpots->fSpotIndex.end()) return named->second;
        }
        auto known = fSpotOfObject.find(cc);
        if (known != fSpotOfObject.end()) return known->second;
        auto it = fSpotIndex.find(cc->name);
        int i = (int)fSpots.size();
        if (it != fSpotIndex.end()) {
            i = it->second;
        } else {
            fSpots.push_back(cc);
            fSpotIndex.emplace(cc->name, i);
        }
        fSpotOfObject.emplace(cc, i);
        return i;
    }

    // Any amount above zero counts, so a colour of pure black marks the black plate alone. Only
    // marks made before Header runs reach the file.
    void UseProcess(const Cmyk& c)
    {
        if (c.c > 0) fPlates |= kPlateC;
        if (c.m > 0) fPlates |= kPlateM;
        if (c.y > 0) fPlates |= kPlateY;
        if (c.k > 0) fPlates |= kPlateK;
    }

    // Records what a plain colour puts down: its process plates, or its spot colour's place in
    // the order of first use. False for a colour that is not plain.
    bool UseColor(const AIColor& c, PlainColor& pc)
    {
        if (!ResolvePlainColor(c, pc)) return false;
        if (pc.space == PlainColor::kSpot) SpotIndex(pc.spot);
        else UseProcess(pc.inks);
        return true;
    }

    static constexpr size_t kColorRoom = 4 * (kNumberRoom + 1) + 24;

    // Writes the command that sets a plain colour (grey, CMYK, RGB, custom) at `p`, which has
    // room for kColorRoom bytes; returns its end (`p` itself for a colour that is not plain).
    char* ColorCommand(char* p, const AIColor& c)
    {
        PlainColor pc;
        if (!UseColor(c, pc)) return p;
        auto put = [&](const char* s, size_t n) {
            std::memcpy(p, s, n);
            p += n;
        };
        switch (pc.space) {
        case PlainColor::kGray:
            p = FormatNumber(p, pc.values[0]);
            put(" g", 2);
            break;
        case PlainColor::kCmyk:
        case PlainColor::kRgb:
            for (double v : pc.values) {
                p = FormatNumber(p, v);
                *p++ = ' ';
            }
            if (pc.space == PlainColor::kCmyk) put("k", 1);
            else put("rg", 2);
            break;
        case PlainColor::kSpot:
            p = FormatNumber(p, pc.values[0]);
            put(" S", 2);
            p = std::to_chars(p, p + 12, SpotIndex(pc.spot)).ptr;
            break;
        }
        return p;
    }

    void SetColor(const AIColor& c)
    {
        if (Measuring()) {
            PlainColor pc;
            UseColor(c, pc);
            if (!Pieced()) return;
            MeasuredGState& st = fMeasured.back();
            st.colored = true;
            st.color = c;
            st.colorFrom = -1;
            return;
        }
        char cmd[kColorRoom];
        size_t length = (size_t)(ColorCommand(cmd, c) - cmd);
        std::string& current = fStates.back().color;
        if (current.size() == length && std::memcmp(current.data(), cmd, length) == 0) return;
        fBody.append(cmd, length);
        fBody += '\n';
        current.assign(cmd, length);
    }

    void SetOverprint(bool on)
    {
        if (Measuring() && Pieced()) {
            fMeasured.back().overprint = on;
            fMeasured.back().overprintFrom = -1;
        }
        GState& st = fStates.back();
        if (st.overprint == on) return;
        fBody += on ? "true O\n" : "false O\n";
        st.overprint = on;
    }

    void SetStrokeParameters(const AIStrokeStyle& s, double scale)
    {
        if (Measuring()) {
            if (!Pieced()) return;
            MeasuredGState& st = fMeasured.back();
            st.stroked = true;
            st.stroke = s;
            st.strokeScale = scale;
            st.strokeFrom = -1;
            return;
        }
        AppendStrokeChanges(fBody, fStates.back().stroke, ResolveStroke(s, scale));
    }

    // ---- gradients

    // The PostScript colour space of a gradient's colours.
    std::string ColorSpaceOf(const GradientColors& colors)
    {
        // Called on both walks, so the inks and spot colours of gradients are known before the
        // header is written.
        for (const Cmyk& k : colors.inks) UseProcess(k);
        switch (colors.space) {
        case GradientColors::kSeparation: return "ZVcs" + std::to_string(SpotIndex(colors.spots[0]));
        case GradientColors::kGray: return "/DeviceGray";
        case GradientColors::kRgb: return "/DeviceRGB";
        case GradientColors::kCmyk: return "/DeviceCMYK";
        case GradientColors::kDeviceN: break;
        }
        // [/DeviceN [names] /DeviceCMYK {tint transform}]: each component adds its alternate,
        // clipped at full ink.
        size_t n = colors.spots.size() + 4;
        std::string cs = "[/DeviceN [";
        for (const CustomColor* cc : colors.spots) {
            // The number is not needed here; the call lists the colour in the header.
            SpotIndex(cc);
            cs += PsString(cc->name) + " cvn\n";
        }
        // Gathers the n components into one array, which stays on the stack while the four inks
        // are worked out.
        cs += "/Cyan /Magenta /Yellow /Black]\n/DeviceCMYK {" + std::to_string(n) + " array astore";
        for (int plate = 0; plate < 4; ++plate) {
            // Starts this ink's sum at 0, with the array just below it, where 1 index finds it for
            // each component.
            cs += "\n0";
            for (size_t i = 0; i < n; ++i) {
                double coef = DeviceNCoefficient(colors, i, plate);
                if (coef == 0) continue;
                cs += " 1 index " + std::to_string(i) + " get ";
                AppendNumber(cs, coef);
                cs += " mul add";
            }
            // Parts of 0.3 and 0.8 add up to 1.1 and are cut to 1. The exch puts the array back on
            // top for the next ink, and the final pop drops it after the fourth.
            cs += " 1 min exch";
        }
        cs += " pop}]";
        return cs;
    }

    void AppendArray(std::string& s, const std::vector<double>& v)
    {
        s += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ' ';
            AppendNumber(s, v[i]);
        }
        s += ']';
    }

    // An exponential function from one colour to the next.
    void AppendSegment(std::string& s, const std::vector<double>& c0, const std::vector<double>& c1, double n)
    {
        // The exponent bends the blend to carry the mid point: with N = 2, half the way along
        // shows a quarter of the change, and N = 1 is even.
        s += "<< /FunctionType 2 /Domain [0 1] /C0 ";
        AppendArray(s, c0);
        s += " /C1 ";
        AppendArray(s, c1);
        s += " /N ";
        AppendNumber(s, n);
        s += " >>";
    }

    void Shading(const AIGradientStyle& gs, const AIRealMatrix& m)
    {
        const Gradient& g = *static_cast<const Gradient*>(gs.gradient);
        std::vector<AIGradientStop> stops = SortedStops(g);
        for (const AIGradientStop& s : stops)
            if (s.opacity < 1) {
                Note("gradient stop opacity cannot be written to PostScript; stops are written opaque");
                break;
            }
        GradientColors colors = ClassifyGradient(stops);
        std::string space = ColorSpaceOf(colors);
        if (Measuring()) return;  // the plates and spot colours are known
        GradientPlacement place = PlaceGradient(gs, g, m);
        if (place.degenerate) {
            // A gradient without extent shows its last colour.
            fBody += space + " setcolorspace ";
            for (double v : colors.components.back()) {
                AppendNumber(fBody, v);
                fBody += ' ';
            }
            fBody += "setcolor clippath f\n";
            return;
        }
        if (!IsIdentity(place.matrix)) {
            const AIRealMatrix& full = place.matrix;
            fBody += "[";
            AppendNumbers(fBody, {full.a, full.b, full.c, full.d, full.tx});
            AppendNumber(fBody, full.ty);
            fBody += "] cm\n";
        }
        fBody += place.radial ? "<< /ShadingType 3 /ColorSpace " : "<< /ShadingType 2 /ColorSpace ";
        fBody += space + "\n/Coords [";
        for (size_t i = 0; i + 1 < place.coords.size(); ++i) {
            AppendNumber(fBody, place.coords[i]);
            fBody += ' ';
        }
        AppendNumber(fBody, place.coords.back());
        fBody += "] /Extend [true true]\n/Function ";

        std::vector<GradientPiece> pieces = GradientPieces(stops);
        if (pieces.size() == 1) {
            AppendSegment(fBody, colors.components[pieces[0].a], colors.components[pieces[0].b], pieces[0].exponent);
        } else {
            fBody += "<< /FunctionType 3 /Domain [0 1] /Functions [\n";
            for (const GradientPiece& p : pieces) {
                AppendSegment(fBody, colors.components[p.a], colors.components[p.b], p.exponent);
                fBody += '\n';
            }
            fBody += "] /Bounds [";
            for (size_t i = 1; i < pieces.size(); ++i) {
                if (i > 1) fBody += ' ';
                AppendNumber(fBody, pieces[i].from);
            }
            fBody += "] /Encode [";
            for (size_t i = 0; i < pieces.size(); ++i) fBody += i ? " 0 1" : "0 1";
            fBody += "] >>";
        }
        fBody += "\n>> sh\n";
    }

    const Document& fDoc;
    std::vector<std::string>* fNotes;
    std::set<std::string> fNoted;
    std::string fNote;  // CheckPaint's
    Mode fMode = kMeasuring;
    ByteSink* fOut = nullptr;  // kStreaming's output
    std::string fBody;         // text not yet handed to the output
    std::vector<GState> fStates;
    size_t fPieceShapes = SIZE_MAX;           // measuring: the shapes in a piece of the body
    bool fMeasureBounds = true;               // measuring: the walk measures the bounding box
    std::vector<MeasuredGState> fMeasured;    // measuring: the graphics states
    std::deque<PieceStart> fPieceStarts;  // a deque: what PieceBounds is given stays where it is
    std::vector<PieceEnd> fPieceEnds;
    std::vector<std::string> fOwnNotes;
    size_t fShapes = 0;
    PieceBounds* fPieceBounds = nullptr;
    std::vector<const CustomColor*> fSpots;  // in order of first use
    std::map<std::string, int> fSpotIndex;
    std::unordered_map<const CustomColor*, int> fSpotOfObject;
    const EpsSink* fMeasuredSpots = nullptr;  // a piece's: the measuring walk's sink
    unsigned fPlates = 0;
};

constexpr unsigned kMaxEpsThreads = 8;

// Makes one piece of the body: the walk from where it starts, for as many shapes as a piece has
// (the last one to the end).
HostError MakePiece(const Document& doc, const EpsSink& measured, size_t pieceShapes, size_t piece,
                    std::string& text)
{
    const std::deque<PieceStart>& starts = measured.PieceStarts();
    EpsSink sink(measured, piece == 0 ? nullptr : &starts[piece - 1], std::move(text));
    PaintWalkOptions options;
    options.printedOnly = true;
    options.from = piece == 0 ? nullptr : &starts[piece - 1].place;
    if (!measured.PieceEnds().empty()) {
        options.shapes = measured.PieceEnds()[piece].shapes;
        options.until = measured.PieceEnds()[piece].until;
    } else if (piece < starts.size()) {
        options.shapes = pieceShapes;
    }
    PaintDocument(doc, options, sink);
    text = std::move(sink.Text());
    return sink.error;
}

// Where a chunk of the measuring walk starts: in front of a child of a layer's group (the walk
// goes into it from there), inside `depth` graphics states.
struct ChunkStart {
    PaintPlace place;
    const ArtObject* child;
    size_t depth;
};

// The starts of the chunks after the first (which starts with the document), at every
// `perChunk`-th child of the printed layers' groups in walk order (0: evenly spaced, four to eight
// chunks a thread when there are children enough: each chunk costs a hand-over between threads,
// and a few per thread even out their lengths); none when the document has fewer than two such
// children.
std::vector<ChunkStart> ChunkStarts(const Document& doc, unsigned threads, size_t perChunk)
{
    struct Top {
        size_t layer;
        const GroupArt* group;
        const ArtObject* child;
        bool clipped;
    };
    // Every `stride`-th child is kept. Unless the stride is given, once twice the chunks wanted
    // are kept every other one goes and the stride doubles: a layer of a million paths keeps a few
    // hundred.
    const size_t wanted = perChunk ? SIZE_MAX : 4 * (size_t)threads;
    size_t stride = perChunk ? perChunk : 1, seen = 0;
    std::vector<Top> tops;
    ForEachLayerChild(doc, true, [&](size_t layer, const GroupArt& group, const ArtObject& child, bool clipped) {
        if (seen++ % stride != 0) return;
        tops.push_back(Top{layer, &group, &child, clipped});
        if (tops.size() < 2 * wanted) return;
        for (size_t k = 0; 2 * k < tops.size(); ++k) tops[k] = tops[2 * k];
        tops.resize((tops.size() + 1) / 2);
        stride *= 2;
    });
    std::vector<ChunkStart> starts;
    for (size_t k = 1; k < tops.size(); ++k) {
        const Top& t = tops[k];
        // Inside the page's state, and the layer's clip when it lies inside it.
        starts.push_back(ChunkStart{PlaceBeforeLayerChild(t.layer, *t.group, *t.child, t.clipped), t.child,
                                    t.clipped ? 2u : 1u});
    }
    return starts;
}

// The measuring walk in chunks on up to `threads` threads, gathered in order: the sink that holds
// what the walk found (pieces, spot colours, plates, notes, failure) and the bounding box. Null
// when the document does not divide into chunks.
std::unique_ptr<EpsSink> MeasureInChunks(const Document& doc, size_t pieceShapes, unsigned threads,
                                         size_t perChunk, Box& bounds)
{
    std::vector<ChunkStart> starts = ChunkStarts(doc, threads, perChunk);
    if (starts.empty()) return nullptr;
    const size_t chunks = starts.size() + 1;
    auto gathered = std::make_unique<EpsSink>(doc, pieceShapes, 1, nullptr);
    std::vector<std::unique_ptr<EpsSink>> walked(chunks);
    std::vector<MeasuredGState> states(1);  // the page's, at the document's start
    WalkOrderBounds united;
    bool nested = true;
    auto from = [&](size_t chunk) { return chunk == 0 ? nullptr : &starts[chunk - 1]; };
    HostError error = MakeInOrder(
        chunks, threads, 2 * (size_t)threads,
        [&](size_t chunk, std::string&) {
            const ChunkStart* start = from(chunk);
            auto sink = std::make_unique<EpsSink>(doc, pieceShapes, start ? start->depth : 1,
                                                  start ? &start->place : nullptr);
            PaintWalkOptions options;
            options.printedOnly = true;
            options.places = sink.get();
            options.from = start ? &start->place : nullptr;
            options.until = chunk < starts.size() ? starts[chunk].child : nullptr;
            PaintDocument(doc, options, *sink);
            walked[chunk] = std::move(sink);
            return HostError{};
        },
        [&](size_t chunk, std::string&) {
            std::unique_ptr<EpsSink> sink = std::move(walked[chunk]);
            const ChunkStart* start = from(chunk);
            // Each chunk begins inside as many states as the one before ended in (the clips of its
            // layer); anything else would be a walk this division does not understand.
            if (start && states.size() != start->depth) nested = false;
            if (!nested) return HostError{};
            united.Add(sink->bounds.Bounds());
            gathered->TakeChunk(*sink, start ? &start->place : nullptr,
                                chunk < starts.size() ? starts[chunk].child : nullptr, states);
            return HostError{};
        });
    if (error || !nested) return nullptr;
    bounds = united.Result(doc);
    return gathered;
}

HostError WriteEpsDocument(const Document& doc, const std::string& title, ByteSink& out,
                           std::vector<std::string>* notes, const EpsThreading& threading)
{
    // Beyond a few threads the pieces are made faster than the output takes them: more would
    // only hold more memory.
    unsigned threads = threading.threads ? threading.threads : std::min(AvailableCores(), kMaxEpsThreads);
    size_t pieceShapes = std::max<size_t>(threading.pieceShapes, 1);
    // On two or three cores the threads pay only on larger documents. A document of fewer objects
    // than that is not measured for pieces at all (it paints fewer shapes, unless symbols repeat
    // art, and is then just written by one walk).
    size_t leastShapes = threads >= 4 ? threading.minShapes : 4 * threading.minShapes;
    bool inPieces = threads > 1 && doc.ArtCount() >= leastShapes;
    EpsSink sink(doc, notes, inPieces ? pieceShapes : SIZE_MAX);
    PaintWalkOptions options;
    options.printedOnly = true;
    Box bounds;
    // The measuring walk in chunks of the layers' art on all the threads, when the document divides
    // into them.
    std::unique_ptr<EpsSink> chunked =
        inPieces ? MeasureInChunks(doc, pieceShapes, threads, threading.chunkChildren, bounds) : nullptr;
    size_t shapes = 0;
    if (chunked) {
        if (notes) notes->insert(notes->end(), chunked->OwnNotes().begin(), chunked->OwnNotes().end());
        if (chunked->error) return chunked->error;
        shapes = chunked->Shapes();
    } else {
        // The calling thread walks; the others measure the pieces behind it. Declared after the
        // sink, whose piece starts they read: on a failure the helpers are stopped before those go.
        std::unique_ptr<PieceBounds> pieceBounds;
        if (inPieces) {
            pieceBounds = std::make_unique<PieceBounds>(doc, pieceShapes, threads - 1);
            sink.MeasureBoundsIn(*pieceBounds);
        }
        options.places = inPieces ? &sink : nullptr;
        options.outlines = !inPieces;
        PaintDocument(doc, options, sink);
        if (sink.error) return sink.error;
        shapes = (sink.PieceStarts().size() + 1) * pieceShapes;
        bounds = pieceBounds ? pieceBounds->Result() : sink.bounds.Bounds();
    }
    EpsSink& measured = chunked ? *chunked : sink;
    size_t pieces = measured.PieceStarts().size() + 1;
    // Too small a document for threads to pay: one walk writes the body as it goes.
    bool oneWalk = shapes < leastShapes || pieces < 2;
    if (HostError error = out.Write(measured.Header(title, bounds))) return error;
    if (oneWalk) {
        measured.BeginWriting(out);
        options.places = nullptr;
        options.outlines = true;
        PaintDocument(doc, options, measured);
        return measured.EndWriting();
    }
    // Two pieces per thread wait at most (a piece is some tens of kilobytes). Pieces take unequal
    // times (gradients, clips, long paths): with one piece per thread to spare, the threads that
    // finish early would wait for a slow one to be used before they could start the next.
    HostError error = MakeInOrder(
        pieces, threads, 2 * (size_t)threads,
        [&](size_t piece, std::string& text) { return MakePiece(doc, measured, pieceShapes, piece, text); },
        [&](size_t, std::string& text) { return out.Write(text); });
    if (error) return error;
    return out.Write(kTrailer, sizeof kTrailer - 1);
}

}  // namespace

HostError EpsDocumentText(const Document& doc, const std::string& title, std::string& text,
                          std::vector<std::string>* notes, const EpsThreading& threading)
{
    std::string made;
    StringSink out(made);
    if (HostError error = WriteEpsDocument(doc, title, out, notes, threading)) return error;
    text = std::move(made);
    return {};
}

HostError WriteEpsTo(const Document& doc, const std::string& path, ByteSink& out, std::vector<std::string>* notes,
                     const EpsThreading& threading)
{
    std::string title = doc.fileName;
    if (title.empty()) {
        size_t slash = path.rfind('/');
        title = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // The output's own failures name the file already; the art's (an image that cannot be
    // read) are put in its context.
    bool outputFailed = false;
    struct Watch : ByteSink {
        ByteSink& to;
        bool& failed;
        Watch(ByteSink& t, bool& f) : to(t), failed(f) {}
        HostError Write(const void* data, size_t size) override
        {
            HostError error = to.Write(data, size);
            if (error) failed = true;
            return error;
        }
    } watch(out, outputFailed);
    HostError error = WriteEpsDocument(doc, title, watch, notes, threading);
    if (error && !outputFailed) return InContext("cannot write " + path + ": ", error);
    return error;
}

// The lambda passes its error back to WriteFileAtomically, so a failure in the art reaches the
// code that handles the file.
HostError WriteEps(const Document& doc, const std::string& path, std::vector<std::string>* notes)
{
    return WriteFileAtomically(path, [&](ByteSink& out) { return WriteEpsTo(doc, path, out, notes); });
}

}  // namespace zvhost
