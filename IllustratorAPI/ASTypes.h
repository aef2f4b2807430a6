// Basic scalar types, geometry records and error codes shared by the host and its plug-ins.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ai {
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::int64_t int64;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
}  // namespace ai

typedef ai::int32 ASErr;
typedef ai::int32 AIErr;
typedef unsigned char ASBoolean;
typedef unsigned char AIBoolean;
typedef double AIReal;
typedef double AIDouble;

typedef struct _t_AIDocument* AIDocumentHandle;

struct AIRealPoint {
    AIReal h, v;
};
struct AIRealRect {
    AIReal left, top, right, bottom;  // y grows upwards: top > bottom
};
struct AIPoint {
    ai::int32 h, v;
};
struct AISize {
    AIReal width, height;
};

// Four-character codes, as the host spells its errors ('DOC?' and the like).
constexpr ASErr FourCharCode(const char (&s)[5])
{
    return (ASErr)(((ai::uint32)(unsigned char)s[0] << 24) | ((ai::uint32)(unsigned char)s[1] << 16) |
                   ((ai::uint32)(unsigned char)s[2] << 8) | (ai::uint32)(unsigned char)s[3]);
}

enum : ASErr {
    kNoErr = 0,
    kBadParameterErr = FourCharCode("PARM"),
    kOutOfMemoryErr = FourCharCode("!MEM"),
    kNoDocumentErr = FourCharCode("DOC?"),
    kCantHappenErr = FourCharCode("CANT"),
    kNotFoundErr = FourCharCode("!FND"),
    kWrongTypeErr = FourCharCode("TYPE"),
    kSuiteNotFoundErr = FourCharCode("S!Fd"),
    kNoWindowErr = FourCharCode("!WIN"),
    kCanceledErr = FourCharCode("STOP"),
    kUnimplementedErr = FourCharCode("!IMP"),
    // The host stopped the operation and has already told the user why (an error alert naming the
    // file and the reason); the plug-in ends the command without an alert of its own.
    kHostStoppedErr = 129,
};
