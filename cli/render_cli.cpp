// kelvaro-render's run: the read, the actions and the output.
#include "cli/render_cli.h"

#include "cli/render_print.h"
#include "cli/render_report.h"
#include "document/atomic_file.h"
#include "document/data_file_open.h"
#include "document/data_file_writer.h"
#include "document/number_text.h"
#include "cli/fit_options.h"
#include "formula/formula_document.h"
#include "formula/formula_engine.h"
#include "output/export_picture.h"
#include "output/print_geometry.h"
#include "output/qt/graph_printing.h"
#include "output/qt/pdf_font_files.h"
#include "output/qt/picture_files.h"
#include "output/raster_limits.h"
#include "output/svg_writer.h"
#include "paper/paper_catalogue.h"
#include "render/qt/painter_playback.h"
#include "render/qt/qt_text_measurer.h"
#include "render/render_graph.h"
#include "settings/page_geometry.h"
#include "settings/sheet_commit.h"
#include "settings/style_table.h"
#include "settings/units.h"
#include "settings/workspace.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace kelvaro {
namespace {

// Applies one action as the window's editors would; returns an error text or "".
std::string applyAction(Workspace& ws, const RenderAction& a) {
    switch (a.kind) {
    case RenderActionKind::SetRow: {
        SheetCommitResult r = commitSheetValue(ws, a.row, a.text);
        if (!r.accepted) return "row " + std::to_string(a.row) + " does not take '" + a.text + "'";
        return std::string();
    }
    case RenderActionKind::FitFormula:
    case RenderActionKind::FitStart:
    case RenderActionKind::FitBounds: {
        if (a.column > ws.document.table.lastColumn)
            return "column " + std::to_string(a.column) + " is not in the document";
        SeriesRecord& record = ws.document.records[static_cast<std::size_t>(a.column + 1)];
        if (a.kind == RenderActionKind::FitFormula) {
            const FormulaNames names = formulaParameterNames(a.text);
            if (names.fault) return "--fit " + std::to_string(a.column) + ": " + describeFault(*names.fault);
            record.userFit.formula = a.text;
            record.style = LineStyle::FormulaFit;
        } else {
            mergeFitParameters(record.userFit, a.fitParameters, a.kind == RenderActionKind::FitBounds);
        }
        return std::string();
    }
    case RenderActionKind::SeriesItem: {
        if (a.column > ws.document.table.lastColumn)
            return "column " + std::to_string(a.column) + " is not in the document";
        if (!recordValueForItem(a.field, a.item))
            return "item " + std::to_string(a.item) + " is not in the list of " + styleFieldName(a.field);
        chooseStyleItem(ws.document, ws.styles, a.column + 1, a.field, a.item);
        return std::string();
    }
    case RenderActionKind::AllSeriesItem: {
        if (static_cast<std::size_t>(a.item) >= allSeriesMenuItems(a.field).size())
            return "item " + std::to_string(a.item) + " is not in the menu of " + styleFieldName(a.field);
        applyToAllSeries(ws.document, ws.styles, a.field, a.item);
        return std::string();
    }
    case RenderActionKind::Zoom: {
        ZoomChange z = changeZoom(ws.graph, ws.canvas, a.text, true);
        ws.canvas = z.canvas;
        return std::string();
    }
    case RenderActionKind::Paper: {
        if (static_cast<std::size_t>(a.item) >= paperListItems(ws.graph).size())
            return "paper " + std::to_string(a.item) + " is not in the paper list";
        SheetCommitResult r = commitSheetChoice(ws, kRowPaper, a.item);
        if (!r.accepted) return "paper " + std::to_string(a.item) + " is not taken";
        return std::string();
    }
    }
    return std::string();
}

// The picture's page as PDF bytes; nothing when the file could not be made.
std::optional<std::string> encodePdf(const Recording& recording, const PdfPage& page, const TextMeasurer& measurer) {
    QtPdfFontSource fonts;
    std::string bytes = writePdf(recording, page, measurer, fonts);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// Pixels of a page side at 96 dpi, at least one; unbounded, so that the raster limit sees it.
double pagePixels(double twips) { return std::max(1.0, std::round(twips / kScreenTwipsPerPixel)); }

// The page as PNG bytes; nothing when the encoder failed.
std::optional<std::string> encodePng(const Recording& recording, double widthTwips, double heightTwips) {
    const int widthPx = static_cast<int>(pagePixels(widthTwips));
    const int heightPx = static_cast<int>(pagePixels(heightTwips));
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(Qt::white);
    {
        // Lines as the canvas draws them: whole pixels in their own colour; smooth text.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        playRecording(painter, recording, QRectF(0, 0, widthPx, heightPx));
    }
    const QByteArray bytes = pngOfImage(std::move(image));
    if (bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

}  // namespace

namespace {

// DATA into the document as the open command reads it; the exit status of a read that failed.
int readDocument(Workspace& ws, const RenderOptions& options, std::ostream& err) {
    OpenResult opened = openDataFile(ws.document, options.dataPath);
    const ReadResult& read = opened.read;
    for (const UserMessage& m : read.messages) err << m.title << ": " << m.text << "\n";
    switch (read.outcome) {
    case ReadOutcome::FileNotFound:
    case ReadOutcome::CannotOpen:
        err << "kelvaro-render: cannot open '" << options.dataPath << "': " << read.errorDetail << "\n";
        return kRenderBadArguments;
    case ReadOutcome::ReadError:
        err << "kelvaro-render: cannot read '" << options.dataPath << "': " << read.errorDetail << "\n";
        return kRenderReadFailed;
    case ReadOutcome::UnsupportedFormat:
    case ReadOutcome::Abandoned:
        return kRenderReadFailed;
    default:
        break;
    }
    // The document holds only part of the file: writing it over that file would lose the rest.
    if (!options.outputPath.empty() && read.stoppedEarly && sameFile(options.dataPath, options.outputPath)) {
        err << "kelvaro-render: '" << options.outputPath << "' is the input, read only in part; writing it would lose "
            << "the rest of its lines (choose another output)\n";
        return kRenderBadArguments;
    }
    settleAfterRead(ws, read);
    return kRenderSuccess;
}

// The converter's data from --formula, --const and --x into the document, as the dialog's OK puts
// a new document; the converter's message and kRenderFormulaError when something is wrong.
int formulaDocument(Workspace& ws, const RenderOptions& options, std::ostream& err) {
    FormulaInput input;
    input.formulas = options.formulas;
    input.constantLines = options.formulaConstants;
    input.range.spacing = options.formulaXLog ? XSpacing::Logarithmic : XSpacing::Linear;
    const std::string& x = options.formulaX;
    const std::size_t first = x.find(':');
    const std::size_t second = first == std::string::npos ? first : x.find(':', first + 1);
    std::string problem;
    const std::optional<int> count =
        second == std::string::npos ? std::nullopt : parseInt(x.substr(second + 1));
    if (!count) {
        problem = "--x は 開始:終了:点数 の形で書いてください。";
    } else {
        input.range.count = *count;
        const ConstantsResult constants = defineConstants(input.constantLines);
        const std::pair<std::string, const char*> ends[] = {{x.substr(0, first), "Ｘの開始値"},
                                                            {x.substr(first + 1, second - first - 1), "Ｘの終了値"}};
        double* values[] = {&input.range.start, &input.range.end};
        for (int i = 0; i < 2 && problem.empty() && !constants.fault; ++i) {
            const ConstantValue value = evaluateConstantText(ends[i].first, constants.constants);
            if (value.fault) problem = std::string(ends[i].second) + ": " + describeFault(*value.fault);
            *values[i] = value.value;
        }
    }
    FormulaRun run;
    if (problem.empty()) {
        run = evaluateFormulas(input);
        if (run.problem) problem = run.problem->message;
    }
    if (!problem.empty()) {
        err << "数式→データコンバータ: " << problem << "\n";
        return kRenderFormulaError;
    }
    settleAfterRead(ws, putFormulaTable(ws.document, run.table, FormulaTarget::NewDocument));
    return kRenderSuccess;
}

}  // namespace

int runRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    Workspace ws;
    initializeWorkspace(ws);
    if (options.catalogueNamed && !readWholeFile(options.cataloguePath)) {
        err << "kelvaro-render: cannot read the catalogue '" << options.cataloguePath << "'\n";
        return kRenderBadArguments;
    }
    if (!options.cataloguePath.empty()) ws.graph.papers = readPaperCatalogue(options.cataloguePath);
    writeSheetCaptions(ws);
    ws.document.state.appendBase = -1;
    if (!options.formulas.empty()) {
        if (const int status = formulaDocument(ws, options, err); status != kRenderSuccess) return status;
    } else if (const int status = readDocument(ws, options, err); status != kRenderSuccess) {
        return status;
    }

    for (const RenderAction& action : options.actions) {
        std::string error = applyAction(ws, action);
        if (!error.empty()) {
            err << "kelvaro-render: " << error << "\n";
            return kRenderBadArguments;
        }
    }

    if (options.print) return printFromCommandLine(ws, options.printerName, options.settingsPath, err);

    const bool writeOutput = !options.outputPath.empty();
    if (writeOutput && options.outputKind == OutputKind::Csv) {
        if (const FileWriteResult csv = writeDataFile(ws.document, options.outputPath); !csv.ok) {
            err << "kelvaro-render: cannot write '" << options.outputPath << "'"
                << (csv.error.empty() ? "" : ": " + csv.error) << "\n";
            return kRenderBadArguments;
        }
        if (!options.report) return kRenderSuccess;
    }

    QtTextMeasurer measurer;
    RenderResult result;
    double pageWidth = 0, pageHeight = 0;
    std::string pdf;
    PrintOutcome printedPdf = PrintOutcome::Printed;
    const bool pictureFile = options.outputKind == OutputKind::Emf || options.outputKind == OutputKind::Wmf ||
                             options.outputKind == OutputKind::Bmp;
    if (pictureFile || options.picture) {
        // As the copy command after a draw: the titles' places as the canvas settles them, then
        // the picture at zoom 1, just large enough for the frame and the titles.
        const RenderRequest canvas = canvasRequest(ws.graph, ws.canvas);
        ExportPictureResult exported = renderCopyPicture(ws.document, ws.graph, measurer, canvas);
        pageWidth = exported.widthTwips;
        pageHeight = exported.heightTwips;
        result = std::move(exported.render);
        // No picture: a range error that the draw before the copy meets is reported as the canvas has it.
        if (result.rangeError) {
            RenderResult onCanvas = renderGraph(ws.document, ws.graph, measurer, canvas);
            keepPassResults(ws.document, ws.graph, onCanvas);
            if (onCanvas.rangeError) result = std::move(onCanvas);
        }
    } else if (options.outputKind == OutputKind::Pdf) {
        // As the print command into a PDF file where no printer is installed: zoom 1, no ruling,
        // the frame in page twips; no printer offsets.
        ws.graph.printerOffsetLeftMm = 0;
        ws.graph.printerOffsetTopMm = 0;
        try {
            printedPdf = printGraphToPdf(ws.document, ws.graph, ws.canvas, measurer, pdf, &result).outcome;
        } catch (const std::bad_alloc&) {
            printedPdf = PrintOutcome::CannotStart;
        }
    } else {
        const RenderRequest canvas = canvasRequest(ws.graph, ws.canvas);
        pageWidth = canvas.target.pageWidthTwips;
        pageHeight = canvas.target.pageHeightTwips;
        result = renderGraph(ws.document, ws.graph, measurer, canvas);
        keepPassResults(ws.document, ws.graph, result);
    }

    for (const UserMessage& m : result.messages) err << m.title << ": " << m.text << "\n";
    if (options.report) {
        out << reportJson(result, ws.document) << std::flush;
        if (!out) {
            err << "kelvaro-render: cannot write the report to standard output\n";
            return kRenderBadArguments;
        }
    }
    // The CSV holds the data whatever the drawing made of it.
    if (writeOutput && options.outputKind == OutputKind::Csv) return kRenderSuccess;
    if (result.rangeError || !result.picture) return kRenderRangeError;
    if (!writeOutput) return kRenderSuccess;

    FileWriteResult written;
    if (pictureFile) {
        ImageFileResult file = writeImageFile(*result.picture, options.outputKind, options.outputPath, measurer);
        if (!file.warning.empty()) err << "kelvaro-render: " << file.warning << "\n";
        written = FileWriteResult{file.written, file.error, 0};
    } else if (options.outputKind == OutputKind::Png &&
               !rasterSizeAllowed(pagePixels(pageWidth), pagePixels(pageHeight))) {
        written.error = rasterLimitText(pagePixels(pageWidth), pagePixels(pageHeight));
    } else {
        try {
            const Recording& recording = *result.picture->recording;
            if (options.outputKind == OutputKind::Svg) {
                // Written as it is made: the largest page's SVG need never be held whole.
                const int widthPx = static_cast<int>(pagePixels(pageWidth));
                const int heightPx = static_cast<int>(pagePixels(pageHeight));
                written = writeFileInPieces(options.outputPath, [&](const FilePieceWriter& write) {
                    return writeSvg(recording, widthPx, heightPx, measurer, write);
                });
            } else if (options.outputKind == OutputKind::Pdf && !options.picture) {
                if (printedPdf == PrintOutcome::Printed) written = writeWholeFile(options.outputPath, pdf);
            } else if (options.outputKind == OutputKind::Pdf) {
                if (std::optional<std::string> bytes =
                        encodePdf(recording, PdfPage{pageWidth, pageHeight, kPdfTwipsPerDot}, measurer))
                    written = writeWholeFile(options.outputPath, *bytes);
            } else if (std::optional<std::string> bytes = encodePng(recording, pageWidth, pageHeight)) {
                written = writeWholeFile(options.outputPath, *bytes);
            }
        } catch (const std::bad_alloc&) {
            written.error = "not enough memory for the picture";
        }
    }
    if (!written.ok) {
        err << "kelvaro-render: cannot write '" << options.outputPath << "'"
            << (written.error.empty() ? "" : ": " + written.error) << "\n";
        return kRenderBadArguments;
    }
    return kRenderSuccess;
}

}  // namespace kelvaro
