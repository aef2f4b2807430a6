#include "formats/DocumentReader.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <sys/stat.h>
#include <utility>

#include "base/AtomicFile.h"
#include "formats/NativeDocument.h"
#include "formats/PdfImport.h"
#include "formats/SvgImport.h"
#include "model/ArtMemory.h"

namespace zvhost {

std::unique_ptr<Document> ReadDocument(const std::string& path, HostError& error, std::vector<std::string>& warnings)
{
    // The drawing's objects side by side in the order they are made, for the walks that follow.
    OrderedArtScope ordered;
    // A drawing in a regular file is parsed as the file is read: a large one is never held whole
    // as text. A pipe can be read only once, so its text is read first and parsed from memory.
    struct stat st;
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular) {
        std::string head;
        if (!ReadFileHead(path, 512, head, &error)) return nullptr;
        if (LooksLikeSvg(head)) return ReadSvgDocument(path, error, warnings);
    }
    std::string text;
    if (!ReadWholeFile(path, text, &error)) return nullptr;
    if (!regular && LooksLikeSvg(std::string_view(text.data(), std::min<size_t>(text.size(), 512))))
        return ReadSvgDocumentText(std::move(text), path, error, warnings);
    size_t i = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    while (i < text.size() && std::isspace((unsigned char)text[i])) ++i;
    if (text.compare(i, 5, "%PDF-") == 0) return ReadPdfDocument(path, error, warnings);
    if (text.compare(i, 4, "%!PS") == 0) {
        error = HostError{ErrorKind::BadInput,
                          path + ": this is a PostScript/EPS file; zvhost reads native documents (.json), SVG drawings "
                                 "and PDF files (`zvhost render` draws EPS files)"};
        return nullptr;
    }
    if (i < text.size() && text[i] == '<') {
        // XML that does not start like SVG (a processing instruction of another kind, say): the
        // SVG reader says what it is.
        return ReadSvgDocumentText(std::move(text), path, error, warnings);
    }
    if (i < text.size() && text[i] != '{') {
        error = HostError{ErrorKind::BadInput,
                          path + ": not a document zvhost can read: expected a native document (JSON, starting with "
                                 "'{'), an SVG drawing (XML) or a PDF file (starting with %PDF-)"};
        return nullptr;
    }
    return ReadNativeDocumentText(text, path, error);
}

}  // namespace zvhost
