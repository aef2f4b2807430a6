// Names and defaults shared by the native document reader and writer (not for other users: the
// public entry points are in NativeDocument.h).
#pragma once
#include <string>
#include <string_view>

#include "model/Document.h"

namespace zvhost::native {

struct NamedCode {
    const char* name;
    int code;
};

// Art node "type" names and their art types.
extern const NamedCode kArtTypeNames[];
extern const int kArtTypeNameCount;
const char* ArtTypeName(int type);  // null for a type the format has no name for

extern const NamedCode kCapNames[];    // butt, round, projecting
extern const NamedCode kJoinNames[];   // miter, round, bevel
extern const NamedCode kColorModelNames[];  // gray, rgb, cmyk
// Code of `name` in a table of `count` entries, or -1.
int CodeOf(const NamedCode* table, int count, std::string_view name);
const char* NameOf(const NamedCode* table, int count, int code);
// "a, b or c" for messages.
std::string NameList(const NamedCode* table, int count);

bool IsBlendModeName(std::string_view name);

// The artboard of a file that lists none (US Letter).
constexpr AIRealRect kDefaultArtboard{0, 792, 612, 0};

// A "style" object's fields default to UnpaintedPathStyle() (model/Art.h); a document without a
// "currentStyle" has DefaultPathStyle(), a black stroke.
bool SameColor(const AIColor& a, const AIColor& b);
bool SameStyle(const AIPathStyle& a, const AIPathStyle& b);

constexpr AIRealMatrix kIdentity{1, 0, 0, 1, 0, 0};
inline bool SameMatrix(const AIRealMatrix& a, const AIRealMatrix& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// The first bytes of every PNG file.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace zvhost::native
