// The PDF writer: the pages' content (pdf_content.h) and fonts (pdf_fonts.h) by hand, the file's
// object structure through qpdf.
#include "output/pdf_writer.h"

// qpdf's smart pointers as std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "output/pdf_content.h"
#include "output/pdf_fonts.h"
#include "output/pdf_numbers.h"

namespace kelvaro {
namespace {

class PdfWriter {
public:
    // fonts_ is declared before content_, so it is constructed first and already exists when
    // content_ takes its reference.
    PdfWriter(const TextMeasurer& measurer, const PdfFontSource& fonts) : fonts_(fonts), content_(measurer, fonts_) {}

    // The file of the recording on the page; empty when its content cannot be compressed.
    std::string write(const Recording& recording, const PdfPage& page) {
        // The content comes first; when it fails, nothing of the file is built.
        const std::optional<std::string> content = content_.write(recording, page);
        if (!content) return std::string();
        QPDF pdf;
        pdf.emptyPDF();

        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        // Each form is its own stream under its name in /XObject, so the content can draw it by
        // name wherever it is placed.
        for (const PdfForm& form : content_.forms()) {
            QPDFObjectHandle stream = pdf.newStream(form.content);
            QPDFObjectHandle dict = stream.getDict();
            dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
            dict.replaceKey("/BBox", pdfRealArray({form.bbox[0], form.bbox[1], form.bbox[2], form.bbox[3]}));
            xobjects.replaceKey("/" + form.name, stream);
        }
        QPDFObjectHandle fontDict = QPDFObjectHandle::newDictionary();
        // Runs after content_.write, which was given fonts_, so the font objects are built from
        // whatever was shaped up to now.
        fonts_.addFontObjects(pdf, fontDict);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        resources.replaceKey("/Font", fontDict);

        QPDFObjectHandle contents = pdf.newStream();
        // The data is stored as it comes, with /FlateDecode declared on it, because it arrives
        // already compressed.
        contents.replaceStreamData(*content, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());

        QPDFObjectHandle pageDict = QPDFObjectHandle::newDictionary();
        pageDict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // Twips to points: a page 12240 twips wide gives a MediaBox 612 points wide.
        pageDict.replaceKey("/MediaBox",
                            pdfRealArray({0, 0, page.widthTwips * kPointsPerTwip, page.heightTwips * kPointsPerTwip}));
        pageDict.replaceKey("/Resources", resources);
        pageDict.replaceKey("/Contents", contents);
        // false adds the page after any existing ones; the empty file has none, so it is the only
        // page.
        pdf.addPage(pdf.makeIndirectObject(pageDict), false);

        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Creator", QPDFObjectHandle::newString("Kelvaro"));
        info.replaceKey("/Producer", QPDFObjectHandle::newString("Kelvaro"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setDecodeLevel(qpdf_dl_none);  // the content stays as we compressed it
        // Streams made unfiltered, such as the font programs and the ToUnicode map, are compressed
        // by the writer.
        writer.setCompressStreams(true);
        // The file ID is derived from the content, so the same recording and page give the same
        // bytes.
        writer.setDeterministicID(true);
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    }

private:
    PdfFonts fonts_;
    PdfContent content_;
};

}  // namespace

std::string writePdf(const Recording& recording, const PdfPage& page, const TextMeasurer& measurer,
                     const PdfFontSource& fonts) {
    try {
        // A fresh writer for each call, so no embedded font is shared between files.
        return PdfWriter(measurer, fonts).write(recording, page);
    } catch (const std::exception&) {
        // Any std::exception gives the same empty result as content that cannot be compressed.
        return std::string();  // qpdf reports what it cannot do by exceptions
    }
}

}  // namespace kelvaro
