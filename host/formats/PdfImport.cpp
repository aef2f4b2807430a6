/*
 * Turns page 1 of a PDF into a Document by letting poppler draw it into an ImportDevice. One
 * internal reader serves both public entry points: it opens the input, gives each optional content
 * group a layer slot, rewrites the page's content so that groups are marked by slot index, draws,
 * then adds the layers still lacking. The order matters because markers and slots share the same
 * indices. Poppler's error callback is global, so a mutex is held throughout and messages gather
 * in a list local to the call. A failure sets the error and returns null.
 */
#include "formats/PdfImport.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include <Annot.h>
#include <Catalog.h>
#include <Error.h>
#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <OptionalContent.h>
#include <PDFDoc.h>
#include <Page.h>

#include "AIUnicodeString.h"
#include "formats/PdfContentRewrite.h"
#include "formats/PdfImportDevice.h"
#include "formats/PdfImportWarnings.h"

namespace zvhost {

namespace pdf {

std::string PdfTextToUtf8(const std::string& s)
{
    std::string out;
    // The bytes FE FF at the start mark big-endian UTF-16; the loop starts after them and drops an
    // odd last byte.
    if (s.size() >= 2 && (unsigned char)s[0] == 0xFE && (unsigned char)s[1] == 0xFF) {
        for (size_t i = 2; i + 1 < s.size(); i += 2) {
            unsigned cp = (unsigned char)s[i] << 8 | (unsigned char)s[i + 1];
            // A high surrogate is joined with the unit after it: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600. The extra step of 2 keeps the low half from being read
            // again as a character.
            if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < s.size()) {
                unsigned lo = (unsigned char)s[i + 2] << 8 | (unsigned char)s[i + 3];
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
            ai::AppendUTF8(out, cp);
        }
        return out;
    }
    // Without the mark, each byte is taken as the code point of the same number.
    for (unsigned char c : s) ai::AppendUTF8(out, c);
    return out;
}

}  // namespace pdf

namespace {

// poppler reports syntax problems through one global callback; while a file is read they are
// gathered here.
std::mutex gErrorMutex;
// Points into the running ReadPdf's own list, and is null between reads; it is set and cleared
// with gErrorMutex held.
std::vector<std::string>* gErrorSink = nullptr;

// Keeps four categories of message and drops the others. The callback stays installed after a
// read, so the null check is what makes it ignore messages that come between reads.
void CollectError(ErrorCategory category, Goffset pos, const char* msg)
{
    if (!gErrorSink || !msg) return;
    if (category == errSyntaxError || category == errSyntaxWarning || category == errIO || category == errUnimplemented) {
        std::string m = msg;
        if (m.find("Unexpected MC Type") != std::string::npos) return;  // the importer's own layer markers
        if (pos >= 0) m += " (at byte " + std::to_string(pos) + ")";
        gErrorSink->push_back(m);
    }
}

// Called by poppler for each annotation before drawing it. False means "do not draw", so no
// annotation reaches the device; links and popups are left out of the count that becomes a
// warning.
bool SkipAnnotation(Annot* annot, void* data)
{
    if (annot->getType() != Annot::typeLink && annot->getType() != Annot::typePopup) ++*static_cast<int*>(data);
    return false;
}

// Gives the second half of a sentence: the caller puts the path and a colon before it.
std::string OpenError(int code)
{
    switch (code) {
    case errOpenFile: return "cannot be opened";
    case errBadCatalog: return "is damaged: its catalog (the document's root) cannot be read";
    case errDamaged: return "is damaged: its cross-reference table cannot be read or rebuilt";
    case errEncrypted: return "is encrypted with a password (zvhost does not import encrypted PDF files)";
    case errPermission: return "does not permit its content to be read";
    default: return "is not a readable PDF file (poppler error " + std::to_string(code) + ")";
    }
}

// Reads page 1 of the file `path`, or of `data` (named `path`) when it is given.
std::unique_ptr<Document> ReadPdf(const std::string& path, const std::string* data, HostError& error,
                                  std::vector<std::string>& warnings)
{
    // Held until the function returns, so imports run one at a time; a second one would otherwise
    // replace the sink of the first.
    std::lock_guard<std::mutex> lock(gErrorMutex);
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    std::vector<std::string> syntaxErrors;
    gErrorSink = &syntaxErrors;
    setErrorCallback(CollectError);
    // Clears the sink on every way out. Locals are destroyed in reverse order, so the PDFDoc
    // closes first and may still report, then the sink is cleared, and only then do the message
    // list and the lock go.
    struct Unset {
        ~Unset() { gErrorSink = nullptr; }
    } unset;

    pdf::Warnings warn(warnings);
    std::deque<std::string> rewrittenContent;  // declared first: the document reads it until it is closed
    bool rebuilt = false;
    auto onRebuilt = [&rebuilt] { rebuilt = true; };
    // The document owns the stream; the stream reads `data`, which outlives the document.
    auto pdfDoc = data ? std::make_unique<PDFDoc>(new MemStream(data->data(), 0, (Goffset)data->size(), Object(objNull)),
                                                  std::optional<GooString>(), std::optional<GooString>(), nullptr, onRebuilt)
                       : std::make_unique<PDFDoc>(std::make_unique<GooString>(path), std::optional<GooString>(),
                                                  std::optional<GooString>(), nullptr, onRebuilt);
    if (!pdfDoc->isOk()) {
        const int code = pdfDoc->getErrorCode();
        // Only a file that cannot be opened counts as an I/O error; the other codes are blamed on
        // the input.
        error = HostError{code == errOpenFile ? ErrorKind::Io : ErrorKind::BadInput, path + ": " + OpenError(code)};
        if (!syntaxErrors.empty()) error.message += " (" + syntaxErrors.front() + ")";
        return nullptr;
    }
    int pages = pdfDoc->getNumPages();
    Page* page = pages >= 1 ? pdfDoc->getPage(1) : nullptr;
    if (!page || !page->isOk()) {
        error = HostError{ErrorKind::BadInput, path + ": is damaged: it has no readable page"};
        if (!syntaxErrors.empty()) error.message += " (" + syntaxErrors.front() + ")";
        return nullptr;
    }
    if (rebuilt) warn.Warn("damage", "the file's cross-reference table is damaged; it was rebuilt by scanning the file");
    if (pages > 1) warn.Warn("pages", std::to_string(pages) + " pages; only page 1 imported");

    // Optional content groups: one layer slot each (by object number), then "Layer 1".
    std::vector<pdf::LayerSlot> slots;
    std::map<Ref, int> groups;
    if (OCGs* ocgs = pdfDoc->getCatalog()->getOptContentConfig(); ocgs && ocgs->isOk()) {
        std::vector<std::pair<Ref, OptionalContentGroup*>> list;
        for (const auto& [ref, group] : ocgs->getOCGs()) list.emplace_back(ref, group.get());
        // Sorted so that slot order follows object numbers and not the order in which poppler's
        // container happens to yield the groups.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::set<Ref> locked;
        Object catalog = pdfDoc->getXRef()->getCatalog();
        if (catalog.isDict()) {
            Object properties = catalog.dictLookup("OCProperties");
            Object d = properties.isDict() ? properties.dictLookup("D") : Object();
            if (d.isDict()) {
                Object l = d.dictLookup("Locked");
                // arrayGetNF returns the entry unresolved, which keeps the reference that
                // identifies the group; a resolved entry would be just its dictionary. If Locked
                // is missing or not an array, the loop does not run.
                for (int i = 0; l.isArray() && i < l.arrayGetLength(); ++i)
                    if (l.arrayGetNF(i).isRef()) locked.insert(l.arrayGetNF(i).getRef());
            }
        }
        for (auto& [ref, group] : list) {
            pdf::LayerSlot slot;
            // A group with no name, or an empty one, is titled by its object number: object 12
            // becomes "Layer 12".
            slot.title = group->getName() ? pdf::PdfTextToUtf8(group->getName()->toStr()) : std::string();
            if (slot.title.empty()) slot.title = "Layer " + std::to_string(ref.num);
            // Has to be read before the state is forced to On below, or every layer would come out
            // visible.
            slot.visible = group->getState() == OptionalContentGroup::On;
            slot.locked = locked.count(ref) != 0;
            // Hidden groups are drawn too: their content goes to a hidden layer.
            group->setState(OptionalContentGroup::On);
            // The size before push_back is the index this slot is about to get, and the number by
            // which the rewritten content refers to the group.
            groups.emplace(ref, (int)slots.size());
            slots.push_back(slot);
        }
    }
    pdf::LayerSlot loose;
    loose.title = "Layer 1";
    // Must stay the last slot: the loop that adds layers for empty groups recognises it by its
    // position.
    slots.push_back(loose);

    auto doc = std::make_unique<Document>();
    doc->path = path;
    size_t slash = path.rfind('/');
    doc->fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    try {
        pdf::RewritePageContent(pdfDoc.get(), page, groups, warn, rewrittenContent);

        // Device resolution: fine enough for exact glyph outlines, small enough for its bitmap.
        bool turned = page->getRotate() % 180 != 0;
        // Crop box sizes are given before rotation, so a quarter turn swaps width and height.
        double w = turned ? page->getCropHeight() : page->getCropWidth();
        double h = turned ? page->getCropWidth() : page->getCropHeight();
        if (!(w > 0 && h > 0)) {
            error = HostError{ErrorKind::BadInput, path + ": page 1 has an empty crop box"};
            return nullptr;
        }
        // Limits the bitmap to about 40 million pixels and the resolution to 288 dpi. An A4 page
        // of 595 x 842 points would allow about 643 dpi and gets 288; one of 2000 x 2000 points
        // gets 72 * sqrt(10), about 228.
        double dpi = std::clamp(72.0 * std::sqrt(40e6 / (w * h)), 1.0, 288.0);

        pdf::ImportDevice device(*doc, warn, slots);
        device.startDoc(pdfDoc.get());
        int annotations = 0;
        // The flags choose the crop box over the media box, clip to it, and draw as for the
        // screen, not for print.
        pdfDoc->displayPage(&device, 1, dpi, dpi, 0, false, true, false, pdf::ImportDevice::AbortCheck, &device,
                            SkipAnnotation, &annotations);
        // A non-empty reason means that drawing was broken off, so the partly filled document is
        // discarded.
        if (!device.Stopped().empty()) {
            error = HostError{ErrorKind::BadInput, path + ": page 1 " + device.Stopped() + "; the file was not imported"};
            return nullptr;
        }
        if (annotations)
            warn.Warn("annotations", std::to_string(annotations) +
                                         " annotations (comments, form fields, stamps) on page 1 (not imported)");
        doc->artboards = {{AIRealRect{0, (AIReal)device.pageHeight, (AIReal)device.pageWidth, 0}}};
        // RGB needs RGB colours and no CMYK at all; a page with both, or with neither, becomes a
        // CMYK document.
        doc->colorModel = device.Colors().sawRgb && !device.Colors().sawCmyk ? kDocRGBColor : kDocCMYKColor;
    } catch (const std::bad_alloc&) {
        error = HostError{ErrorKind::Io, path + ": not enough memory to read the file"};
        return nullptr;
    } catch (const std::runtime_error& e) {
        error = HostError{ErrorKind::BadInput, path + ": " + e.what()};
        return nullptr;
    }

    // Groups with no content on the page still become (empty) layers, at the bottom.
    for (pdf::LayerSlot& slot : slots) {
        // Slots that already have a layer are skipped, and so is the final "Layer 1" slot, which
        // is not wanted when nothing was drawn outside the groups.
        if (slot.layer || &slot == &slots.back()) continue;
        slot.layer = doc->InsertLayer(nullptr, kPlaceBelowAll, slot.title);
        if (!slot.layer) continue;
        slot.layer->title = slot.title;
        slot.layer->visible = slot.visible;
        slot.layer->editable = !slot.locked;
    }
    // Reached when the page has neither groups nor artwork; the document still gets one layer to
    // be current.
    if (doc->Layers().empty()) {
        Layer* layer = doc->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
        if (layer) layer->title = "Layer 1";
    }
    if (!doc->Layers().empty()) doc->SetCurrentLayer(doc->Layers().front());
    // The messages are folded into one warning with their number and the first text, so a badly
    // damaged file does not flood the list.
    if (!syntaxErrors.empty())
        warn.Warn("syntax", std::to_string(syntaxErrors.size()) + " syntax problems in the file were worked around (first: " +
                                syntaxErrors.front() + ")");
    warn.Finish();
    return doc;
}

}  // namespace

// The null pointer selects reading from disk.
std::unique_ptr<Document> ReadPdfDocument(const std::string& path, HostError& error, std::vector<std::string>& warnings)
{
    return ReadPdf(path, nullptr, error, warnings);
}

// The choice hangs on the pointer, not the length, so empty data is still parsed as a PDF and
// `path` is never opened. The bytes are not copied for poppler and must stay unchanged during the
// call.
std::unique_ptr<Document> ReadPdfDocumentData(const std::string& data, const std::string& path, HostError& error,
                                              std::vector<std::string>& warnings)
{
    return ReadPdf(path, &data, error, warnings);
}

}  // namespace zvhost
