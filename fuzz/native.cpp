// The native document reader on arbitrary bytes. A document it accepts is written back to text,
// which must read again and then write the same bytes (the writer puts only what differs from
// the defaults, in a fixed order). It is also written as SVG, which the SVG importer must read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ByteSink.h"
#include "formats/NativeDocument.h"
#include "formats/SvgImport.h"
#include "formats/SvgWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zvhost;
    HostError error;
    auto doc = ReadNativeDocumentText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!doc) {
        if (!error) std::abort();  // a refusal always says why
        return 0;
    }
    std::string text;
    if (NativeDocumentText(*doc, text)) return 0;
    HostError again;
    auto reread = ReadNativeDocumentText(text, "fuzz.json", again);
    if (!reread) {
        std::fprintf(stderr, "written document does not read again: %s\n%s\n", again.message.c_str(), text.c_str());
        std::abort();
    }
    std::string text2;
    if (NativeDocumentText(*reread, text2) || text2 != text) {
        std::fprintf(stderr, "written twice, different text:\n%s\n----\n%s\n", text.c_str(), text2.c_str());
        std::abort();
    }
    // A drawing the SVG writer makes is one the importer reads.
    std::string svg;
    StringSink sink(svg);
    if (WriteSvgTo(*doc, "fuzz.svg", sink)) return 0;
    HostError svgError;
    std::vector<std::string> warnings;
    if (!ReadSvgDocumentText(svg, "fuzz.svg", svgError, warnings)) {
        std::fprintf(stderr, "written SVG does not read again: %s\n%s\n", svgError.message.c_str(), svg.c_str());
        std::abort();
    }
    return 0;
}
