/*
 * Keeps one process-wide table of file formats, from which callers list the formats or find one by
 * name. The first use of the table, whichever function makes it, fills in the EPS, PDF and SVG
 * writers. A format registered later goes after them, unless its name is taken; then only that
 * entry's writer is replaced.
 */
#include "formats/FormatRegistry.h"

#include <memory>

#include "formats/EpsWriter.h"
#include "formats/PdfWriter.h"
#include "formats/SvgWriter.h"

namespace zvhost {

namespace {

// The name plug-ins ask for (AIFileFormat.h's kAIEPSFileFormatName).
const char kEpsFormatName[] = "Adobe Illustrator EPSF";
// The name of the PDF format (kAIPDFFileFormatName).
const char kPdfFormatName[] = "PDF File Format";

// `list` points at what `owned` holds; as each format is a separate allocation, those pointers
// survive vector growth and moving the Registry.
struct Registry {
    std::vector<std::unique_ptr<_t_AIFileFormat>> owned;
    std::vector<_t_AIFileFormat*> list;
};

void Add(Registry& r, const std::string& name, FormatWriter write)
{
    for (_t_AIFileFormat* f : r.list)
        if (f->name == name) {
            f->write = std::move(write);
            return;
        }
    r.owned.push_back(std::make_unique<_t_AIFileFormat>(_t_AIFileFormat{name, std::move(write)}));
    r.list.push_back(r.owned.back().get());
}

// The host's own writers.
void RegisterBuiltInFormats(Registry& r)
{
    Add(r, kEpsFormatName, [](const Document& doc, const std::string& path, ByteSink& out) {
        return WriteEpsTo(doc, path, out);
    });
    // The PDF is built whole in memory before it goes to `out`, so a failed build writes nothing.
    Add(r, kPdfFormatName, [](const Document& doc, const std::string& path, ByteSink& out) {
        std::string data;
        if (HostError error = PdfFileData(doc, path, data)) return error;
        return out.Write(data);
    });
    Add(r, kSvgFormatName, [](const Document& doc, const std::string& path, ByteSink& out) {
        return WriteSvgTo(doc, path, out);
    });
}

Registry& TheRegistry()
{
    static Registry r = [] {
        Registry made;
        RegisterBuiltInFormats(made);
        return made;
    }();
    return r;
}

}  // namespace

void RegisterFileFormat(const std::string& name, FormatWriter write) { Add(TheRegistry(), name, std::move(write)); }

const std::vector<_t_AIFileFormat*>& FileFormats() { return TheRegistry().list; }

_t_AIFileFormat* FindFileFormat(const std::string& name)
{
    for (_t_AIFileFormat* f : TheRegistry().list)
        if (f->name == name) return f;
    return nullptr;
}

}  // namespace zvhost
