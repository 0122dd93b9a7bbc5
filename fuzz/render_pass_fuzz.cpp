// The whole pass as kelvaro-render runs it: a data file, then sheet texts, series styles, a
// catalogue paper of any numbers and a paper choice, the canvas pass, the export picture and the
// printer's pass, and the EMF, WMF, SVG and PDF writers over the recordings.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>

#include "document/data_file_reader.h"
#include "fuzz_document.h"
#include "fuzz_pdf_fonts.h"
#include "output/emf_writer.h"
#include "output/export_picture.h"
#include "output/pdf_writer.h"
#include "output/picture_conversion.h"
#include "output/print_geometry.h"
#include "output/svg_writer.h"
#include "output/wmf_writer.h"
#include "render/render_graph.h"
#include "render/text_measurer.h"
#include "settings/sheet_commit.h"
#include "settings/style_table.h"
#include "settings/workspace.h"

using namespace kelvaro;

namespace {

// Runs the writers over one picture only to exercise them; their bytes are dropped. A picture
// without a recording writes nothing. EMF and SVG take the recording directly, while WMF is
// written only when toClassicMetafile gives a classic picture, and then with that picture's own
// extents.
void writeFiles(const Picture& picture, const TextMeasurer& measurer) {
    if (!picture.recording) return;
    writeEmf(*picture.recording, measurer);
    writeSvg(*picture.recording, 200, 300, measurer);
    if (std::optional<Picture> classic = toClassicMetafile(picture))
        writeWmf(*classic->recording, classic->xExt, classic->yExt);
}

// Builds a catalogue paper from the input: a name of up to 16 bytes, six float measures, and a
// ruling kind drawn from 0 to 2 only.
PaperRecord fuzzedPaper(FuzzedDataProvider& in) {
    PaperRecord p;
    p.name = in.ConsumeRandomLengthString(16);
    p.paperWidth = in.ConsumeFloatingPoint<float>();
    p.paperHeight = in.ConsumeFloatingPoint<float>();
    p.kind = static_cast<RulingKind>(in.ConsumeIntegralInRange<std::int16_t>(0, 2));
    p.marginLeft = in.ConsumeFloatingPoint<float>();
    p.marginTop = in.ConsumeFloatingPoint<float>();
    p.marginRight = in.ConsumeFloatingPoint<float>();
    p.marginBottom = in.ConsumeFloatingPoint<float>();
    // As the catalogue reader takes them: finite numbers, line counts of 16 bits.
    for (float* v : {&p.paperWidth, &p.paperHeight, &p.marginLeft, &p.marginTop, &p.marginRight, &p.marginBottom})
        if (!std::isfinite(*v)) *v = 0;
    // Line counts run from -2 to 400, so negative and zero counts reach the renderer as well as
    // large ones.
    p.verticalLines = in.ConsumeIntegralInRange<std::int16_t>(-2, 400);
    p.horizontalLines = in.ConsumeIntegralInRange<std::int16_t>(-2, 400);
    return p;
}

}  // namespace

// fontconfig keeps its configuration, made at the first match, where the leak checker cannot see
// it: what it holds is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Each run starts from a fresh workspace and appends 0 to 2 fuzzed papers. It then reads a data
// file, applies up to 12 sheet or style edits, and finally runs the canvas, export and print
// passes in that order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Workspace& ws = freshWorkspace();
    initializeWorkspace(ws);
    for (int i = in.ConsumeIntegralInRange(0, 2); i > 0; --i) ws.graph.papers.push_back(fuzzedPaper(in));
    writeSheetCaptions(ws);
    ws.document.state.appendBase = -1;
    const std::string bytes = in.ConsumeRandomLengthString(8192);
    // A data file of up to 8192 bytes. Unsupported, abandoned and failed reads end the run before
    // settleAfterRead, and every other outcome goes on.
    ReadResult read = readDataBytes(ws.document, bytes);
    if (read.outcome == ReadOutcome::UnsupportedFormat || read.outcome == ReadOutcome::Abandoned ||
        read.outcome == ReadOutcome::ReadError)
        return 0;
    settleAfterRead(ws, read);

    // The loop stops once the input is spent, because the provider then gives only its minimum
    // values and would repeat the same edit.
    for (int i = in.ConsumeIntegralInRange(0, 12); i > 0 && in.remaining_bytes() > 0; --i) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const int row = in.ConsumeIntegralInRange(0, kSheetRows - 1);
            commitSheetValue(ws, row, in.ConsumeRandomLengthString(48));
            break;
        }
        case 1: {
            const int column = in.ConsumeIntegralInRange(1, 6);
            const int item = in.ConsumeIntegralInRange(0, 24);
            // Row 1 to lastColumn + 1, one for each column of the table. chooseStyleItem is called
            // only when recordValueForItem accepts the column and item pair.
            const int row = in.ConsumeIntegralInRange<int>(0, ws.document.table.lastColumn) + 1;
            if (recordValueForItem(column, item)) chooseStyleItem(ws.document, ws.styles, row, column, item);
            break;
        }
        case 2: {
            const int column = in.ConsumeIntegralInRange(1, 6);
            const int item = in.ConsumeIntegralInRange(0, 24);
            // The item must lie inside that column's menu list, so applyToAllSeries gets only
            // items the menu offers.
            if (static_cast<std::size_t>(item) < allSeriesMenuItems(column).size())
                applyToAllSeries(ws.document, ws.styles, column, item);
            break;
        }
        default: {
            // A paper is chosen only when the list has entries, and the index stays in 0 to papers
            // - 1.
            const std::size_t papers = paperListItems(ws.graph).size();
            if (papers > 0)
                commitSheetChoice(ws, kRowPaper, in.ConsumeIntegralInRange<int>(0, static_cast<int>(papers) - 1));
            break;
        }
        }
    }

    FixedPitchMeasurer measurer;
    // keepPassResults stores the canvas pass's results before the export and print passes. Those
    // passes run only when there is a picture and no range error.
    RenderResult canvas = renderGraph(ws.document, ws.graph, measurer, canvasRenderTarget(ws.canvas));
    keepPassResults(ws.document, ws.graph, canvas);
    if (canvas.picture) writeFiles(*canvas.picture, measurer);
    if (!canvas.rangeError && canvas.picture) {
        ExportPictureResult exported = renderExportPicture(ws.document, ws.graph, measurer);
        if (exported.render.picture) writeFiles(*exported.render.picture, measurer);
        // As the print command and kelvaro-render's PDF: zoom 1, the paper as the page.
        static const FontconfigPdfFontSource fonts;
        ws.graph.printerOffsetLeftMm = 0;
        ws.graph.printerOffsetTopMm = 0;
        const PrintPaper paper = printPaper(ws.graph, ws.canvas.widthTwips, ws.canvas.heightTwips);
        const bool landscape = paper.orientation == PaperOrientation::Landscape;
        RenderTarget target;
        // A landscape paper swaps width and height for the page: a paper 100 by 200 twips gives a
        // page 200 wide and 100 high.
        target.pageWidthTwips = landscape ? paper.paperHeightTwips : paper.paperWidthTwips;
        target.pageHeightTwips = landscape ? paper.paperWidthTwips : paper.paperHeightTwips;
        target.printer = true;
        // The same 1.2 twips per pixel is passed to the PDF page below.
        target.twipsPerPixelX = target.twipsPerPixelY = 1.2;
        RenderResult printed = renderGraph(ws.document, ws.graph, measurer, printRequest(ws.graph, target));
        // An empty PDF from a print recording aborts the run.
        if (printed.picture && printed.picture->recording &&
            writePdf(*printed.picture->recording,
                     PdfPage{double(target.pageWidthTwips), double(target.pageHeightTwips), 1.2}, measurer, fonts)
                .empty())
            std::abort();
    }
    return 0;
}
