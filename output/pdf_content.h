// The content of PDF pages: each page's recording as its content stream, compressed as it is
// written, in the recording's order: lines as paths, each ellipse shape one Form XObject placed
// wherever it is drawn, texts in the embedded fonts, each on its opaque white cell.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/pdf_writer.h"

namespace kelvaro {

class PdfFonts;
class TextMeasurer;

// One ellipse shape, drawn relative to its covered area's top left.
struct PdfForm {
    std::string name;
    std::string content;
    double bbox[4];
};

// The content of the pages of one file; the shapes are shared by its pages.
class PdfContent {
public:
    PdfContent(const TextMeasurer& measurer, PdfFonts& fonts);
    ~PdfContent();
    PdfContent(const PdfContent&) = delete;
    PdfContent& operator=(const PdfContent&) = delete;

    // The page's content stream, compressed; nothing when it cannot be compressed.
    std::optional<std::string> write(const Recording& recording, const PdfPage& page);
    // The shapes of the pages written so far.
    const std::vector<PdfForm>& forms() const;

private:
    class PageWriter;
    std::unique_ptr<PageWriter> writer_;
};

}  // namespace kelvaro
