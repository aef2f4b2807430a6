// zvhost render DOC -o OUT.png: a picture of a native document, SVG drawing or PDF file (imported
// and drawn by the host), or of an EPS file (drawn by Ghostscript).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FindProgram.h"
#include "cli/Commands.h"
#include "cli/HostSetup.h"
#include "formats/NativeDocument.h"
#include "formats/PngRender.h"
#include "formats/Separation.h"


namespace zvhost {

namespace {

// Takes the text only if strtod consumes all of it: "150" passes, "150px" stops at the p and
// fails. The value may be written even when the result is false, so callers look at the result
// first.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow through errno and never clears it, so an old error would otherwise
    // reject a good number. The isfinite test is needed as well, because strtod accepts "inf" and
    // "nan" without an error.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// Runs Ghostscript's png16m device on an EPS or PDF file (first page).
HostError RenderThroughGhostscript(const std::string& gs, const std::string& in, bool eps, double dpi,
                                   const std::string& out)
{
    // The picture goes to a temporary name beside the target, then is renamed over it.
    std::string dir = ".";
    size_t slash = out.rfind('/');
    // For /a.png the slash is at 0 and the substring would be empty, so the root is named
    // outright; out/a.png gives "out". Staying in the target's folder keeps the rename within one
    // directory, as rename() cannot cross file systems.
    if (slash != std::string::npos) dir = slash == 0 ? "/" : out.substr(0, slash);
    std::string tmp = dir + "/.zvrender-XXXXXX";
    // mkstemp fills in the X's in tmp itself and creates the file, empty; from here each way out
    // has to rename or unlink it.
    int fd = mkstemp(&tmp[0]);
    if (fd < 0) return HostError{ErrorKind::Io, "cannot write " + out + ": " + std::strerror(errno)};
    ::close(fd);
    // gs reads '%' in an output file name as a page number format: double it.
    std::string outArg = "-sOutputFile=";
    for (char c : tmp) {
        if (c == '%') outArg += '%';
        outArg += c;
    }
    char res[64];
    std::snprintf(res, sizeof res, "-r%g", dpi);
    std::vector<std::string> args = {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", res,
                                     "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-dFirstPage=1", "-dLastPage=1",
                                     outArg};
    if (eps) args.push_back("-dEPSCrop");
    // A file name that starts with '-' would be read as an option.
    args.push_back(in[0] == '-' ? "./" + in : in);
    HostError run = RunGhostscript(gs, args);
    struct stat st {};
    // The file has existed since mkstemp, so finding it proves nothing: only a size above zero
    // shows that something was drawn.
    bool made = ::stat(tmp.c_str(), &st) == 0 && st.st_size > 0;
    if (run || !made) {
        ::unlink(tmp.c_str());
        // An Io error is passed on as it is; any other failure, or a run without error that left
        // the file empty, is put down to the input.
        if (run.kind == ErrorKind::Io && run) return run;
        return HostError{ErrorKind::BadInput,
                         "Ghostscript could not read " + in + (run.message.empty() ? "" : ":\n" + run.message)};
    }
    ::chmod(tmp.c_str(), 0644);
    if (::rename(tmp.c_str(), out.c_str()) != 0) {
        // The message is built before unlink, which may change errno.
        HostError error{ErrorKind::Io, "cannot write " + out + ": " + std::strerror(errno)};
        ::unlink(tmp.c_str());
        return error;
    }
    return {};
}

}  // namespace

// Takes --dpi and --width out of argv and closes the gaps in place: prog render a.svg --dpi 150 -o
// b.png goes from 7 arguments to 5. kept never passes i, so no argument is overwritten before it
// is read. On an error argc keeps its old value while argv and out may already be partly changed.
HostError TakeRenderOptions(int& argc, char** argv, RenderCommandOptions& out)
{
    auto bad = [](const std::string& message) { return HostError{ErrorKind::BadInput, message}; };
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string name = a, value;
        bool hasValue = false;
        size_t eq = a.find('=');
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        if (name != "--dpi" && name != "--width") {
            argv[kept++] = argv[i];
            continue;
        }
        if (!hasValue) {
            // The next argument is taken whatever it looks like: "--dpi --width" gets past this
            // test and fails in ParseNumber.
            if (i + 1 >= argc) return bad(name + " needs a value");
            value = argv[++i];
        }
        double v = 0;
        if (name == "--dpi") {
            if (!ParseNumber(value, v) || v < 1 || v > 4800)
                return bad("--dpi takes a resolution from 1 to 4800 pixels per inch, not '" + value + "'");
            out.dpi = v;
        } else {
            // The floor test refuses 640.5, and the range is checked before the cast to int, so
            // the cast loses nothing.
            if (!ParseNumber(value, v) || v < 1 || v > kMaxRenderPixels || v != std::floor(v))
                return bad("--width takes a whole number of pixels from 1 to " + std::to_string(kMaxRenderPixels) +
                           ", not '" + value + "'");
            out.width = (int)v;
        }
        out.given = true;
    }
    // Keeps argv[argc] null, as it is for main; kept is at most argc, so the write stays inside
    // the array.
    argv[kept] = nullptr;
    argc = kept;
    return {};
}

int RenderCommand(const CommandLine& cl, const RenderCommandOptions& options)
{
    if (cl.args.size() != 1) {
        std::fprintf(stderr, "zvhost: render takes one document: zvhost render DOC -o OUT.png [--dpi N | --width N]\n");
        return 2;
    }
    const std::string& in = cl.args[0];
    if (!cl.renderOut) {
        std::fprintf(stderr, "zvhost: render needs the picture's file: -o OUT.png\n");
        return 2;
    }
    const std::string& out = *cl.renderOut;
    if (LowerExtension(out) != ".png") {
        std::fprintf(stderr, "zvhost: render writes PNG pictures; '%s' does not end in .png\n", out.c_str());
        return 2;
    }
    std::string ext = LowerExtension(in);
    // Documents, SVG and PDF are imported and drawn by the host, so the picture shows what the
    // plug-in's commands will see; EPS and PostScript are drawn by Ghostscript.
    if (ext == ".json" || ext == ".svg" || ext == ".svgz" || ext == ".pdf") {
        std::unique_ptr<Document> doc = ReadCommandDocument(in);
        if (!doc) return 2;
        RenderOptions ro;
        ro.dpi = options.dpi;
        ro.width = options.width;
        // An unreadable document has already ended the command with 2; a picture that cannot be
        // made ends it with 1.
        if (HostError error = RenderPng(*doc, out, ro)) {
            ReportError(error);
            return 1;
        }
        return 0;
    }
    if (ext == ".eps" || ext == ".ps") {
        // Tested first so that a missing file is reported with the system's reason, not as a
        // Ghostscript failure.
        if (::access(in.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "zvhost: cannot read %s: %s\n", in.c_str(), std::strerror(errno));
            return 2;
        }
        if (options.width > 0) {
            std::fprintf(stderr, "zvhost: --width applies to native documents; give --dpi for %s\n", in.c_str());
            return 2;
        }
        std::string gs = FindProgram("gs");
        if (gs.empty()) {
            std::fprintf(stderr,
                         "zvhost: drawing %s needs Ghostscript (the gs program), which is not installed "
                         "(Debian package ghostscript)\n",
                         in.c_str());
            return 2;
        }
        if (HostError error = RenderThroughGhostscript(gs, in, true, options.dpi, out)) {
            ReportError(error);
            return 2;
        }
        return 0;
    }
    std::fprintf(stderr,
                 "zvhost: render draws native documents (.json), SVG drawings (.svg), PDF files (.pdf) and EPS files (.eps, .ps); "
                 "'%s' is none of these\n",
                 in.c_str());
    return 2;
}

}  // namespace zvhost
