// zvhost convert IN OUT: a native document, SVG drawing or PDF file to EPS (.eps), PDF (.pdf), an
// Inkscape SVG drawing (.svg) or to the native format.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/HostSetup.h"
#include "formats/EpsWriter.h"
#include "formats/NativeDocument.h"
#include "formats/PdfWriter.h"
#include "formats/SvgWriter.h"

namespace zvhost {

int ConvertCommand(const CommandLine& cl)
{
    if (cl.args.size() != 2) {
        std::fprintf(stderr, "zvhost: convert takes an input and an output file: zvhost convert IN OUT\n");
        return 2;
    }
    const std::string& in = cl.args[0];
    const std::string& out = cl.args[1];
    std::string inExt = LowerExtension(in), outExt = LowerExtension(out);

    // The output type is checked first, so that a wrong name costs no reading.
    if (outExt == ".png") {
        std::fprintf(stderr, "zvhost: for a PNG picture use: zvhost render %s -o %s\n", in.c_str(), out.c_str());
        return 2;
    }
    if (outExt != ".eps" && outExt != ".pdf" && outExt != ".svg" && outExt != ".json") {
        std::fprintf(stderr,
                     "zvhost: convert writes EPS (.eps), PDF (.pdf), SVG drawings (.svg) or native documents (.json), "
                     "not '%s'\n",
                     out.c_str());
        return 2;
    }
    if (inExt != ".json" && inExt != ".svg" && inExt != ".svgz" && inExt != ".pdf") {
        std::fprintf(stderr,
                     "zvhost: convert reads native documents (.json), SVG drawings (.svg, .svgz) and PDF files (.pdf); "
                     "'%s' is none of these\n",
                     in.c_str());
        return 2;
    }

    std::unique_ptr<Document> doc = ReadCommandDocument(in);
    if (!doc) return 2;
    std::vector<std::string> notes;
    HostError error = outExt == ".eps"   ? WriteEps(*doc, out, &notes)
                      : outExt == ".pdf" ? WritePdf(*doc, out, &notes)
                      : outExt == ".svg" ? WriteSvg(*doc, out, &notes)
                                         : WriteNativeDocument(*doc, out);
    for (const std::string& n : notes) std::fprintf(stderr, "zvhost: note: %s\n", n.c_str());
    if (error) {
        ReportError(error);
        return 1;
    }
    return 0;
}

}  // namespace zvhost
