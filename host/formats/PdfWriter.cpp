/*
 * Builds a one-page PDF in memory and then hands the bytes to disk. WritePdf calls PdfFileData,
 * which picks a title and calls PdfDocumentData; there the paint walk drives a content sink, whose
 * resources, content stream and layers are hung on a page dictionary that qpdf serialises.
 * Failures travel back as HostError values, and the target is touched only once the bytes are
 * complete.
 */
#include "formats/PdfWriter.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <new>

#include "base/AtomicFile.h"
#include "formats/PaintColors.h"
#include "formats/PdfContent.h"
#include "formats/PaintWalk.h"

namespace zvhost {

namespace {

// The page's box: the first artboard, else what is written, else a US Letter page.
std::string MediaBox(const Document& doc, const PaintWalkOptions& options)
{
    double l = 0, b = 0, r = 612, t = 792;
    if (!doc.artboards.empty()) {
        const AIRealRect& a = doc.artboards.front().bounds;
        // An artboard's edges may come in either order, so they are sorted before use.
        l = std::min(a.left, a.right), r = std::max(a.left, a.right);
        b = std::min(a.bottom, a.top), t = std::max(a.bottom, a.top);
    } else if (Box box = DocumentOutputBounds(doc, options); !box.empty) {
        l = box.left, b = box.bottom, r = box.right, t = box.top;
    }
    // With left and right both 100, the right edge becomes 101.
    if (!(r > l)) r = l + 1;  // a page needs an area
    if (!(t > b)) t = b + 1;
    std::string s = "[";
    AppendNumbers(s, {l, b, r});
    AppendNumber(s, t);
    return s + "]";
}

HostError PdfDocumentData(const Document& doc, const std::string& title, std::string& data,
                          std::vector<std::string>* notes)
{
    // The same options serve the walk and the page box, so a layer that is not printed cannot
    // enlarge the page.
    PaintWalkOptions options;
    options.printedOnly = true;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.emptyPDF();
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        {
            PdfContentSink sink(doc, pdf, notes);
            // The walk has to finish before the sink is asked for its resources, content and
            // layers, which it gathers while painting.
            PaintDocument(doc, options, sink);
            if (sink.error) return sink.error;
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/MediaBox", QPDFObjectHandle::parse(MediaBox(doc, options)));
            page.replaceKey("/Resources", sink.Resources());
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, sink.Content()));
            QPDFObjectHandle layers = sink.OptionalContent();
            // The catalogue gets the entry only when the sink has layers to list.
            if (!layers.isNull()) pdf.getRoot().replaceKey("/OCProperties", layers);
        }
        QPDFPageDocumentHelper(pdf).addPage(pdf.makeIndirectObject(page), false);
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("zvhost (Zelvane host)"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setDeterministicID(true);  // the same document gives the same bytes
        writer.setCompressStreams(true);
        writer.setMinimumPDFVersion("1.5");  // optional content
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // The caller's string is assigned only here, so a failure leaves its old content alone.
        data.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::bad_alloc&) {
        return HostError{ErrorKind::Io, "not enough memory to make the PDF file"};
    } catch (const std::exception& e) {
        return HostError{ErrorKind::BadInput, std::string("the PDF file could not be made: ") + e.what()};
    }
    return {};
}

}  // namespace

HostError PdfFileData(const Document& doc, const std::string& path, std::string& data, std::vector<std::string>* notes)
{
    std::string title = doc.fileName;
    if (title.empty()) {
        // For "out/a.pdf" the title is "a.pdf"; a path without a slash is used whole.
        size_t slash = path.rfind('/');
        title = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    if (HostError error = PdfDocumentData(doc, title, data, notes))
        return InContext("cannot write " + path + ": ", error);
    return {};
}

HostError WritePdf(const Document& doc, const std::string& path, std::vector<std::string>* notes)
{
    std::string data;
    // An error here already names the file, so it is passed on unchanged.
    if (HostError error = PdfFileData(doc, path, data, notes)) return error;
    return WriteFileAtomically(path, data);
}

}  // namespace zvhost
