// kelvaro-render's run: the read, the actions and the output.
#include "cli/render_cli.h"

#include "cli/render_print.h"
#include "cli/render_report.h"
#include "config/confidence_band_setting.h"
#include "document/atomic_file.h"
#include "document/data_file_open.h"
#include "document/data_file_writer.h"
#include "document/number_text.h"
#include "cli/fit_options.h"
#include "config/graph_file.h"
#include "config/printer_offsets.h"
#include "config/settings_file.h"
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
#include <filesystem>
#include <system_error>
#include <fstream>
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

// The data file at `path` into the document as the open command reads it; the exit status of a
// read that failed. Settling the workspace after the read is the caller's.
int readDocument(Workspace& ws, const std::string& path, const RenderOptions& options, ReadResult& read,
                 std::ostream& err) {
    // A workbook's sheet: the one --sheet names, else the first.
    std::vector<std::string> sheetNames;
    SheetChooser chooseSheet = [&](const std::vector<std::string>& names) -> std::optional<int> {
        sheetNames = names;
        return options.sheet ? sheetIndexFor(names, *options.sheet) : 0;
    };
    OpenResult opened = openDataFile(ws.document, path, chooseSheet);
    read = opened.read;
    for (const UserMessage& m : read.messages) err << m.title << ": " << m.text << "\n";
    switch (read.outcome) {
    case ReadOutcome::NoSheetChosen: {
        err << "kelvaro-render: '" << path << "' has no sheet '" << options.sheet.value_or("") << "' (sheets:";
        for (std::size_t i = 0; i < sheetNames.size(); ++i) err << (i ? ", '" : " '") << sheetNames[i] << "'";
        err << ")\n";
        return kRenderBadArguments;
    }
    case ReadOutcome::FileNotFound:
    case ReadOutcome::CannotOpen:
        err << "kelvaro-render: cannot open '" << path << "': " << read.errorDetail << "\n";
        return kRenderBadArguments;
    case ReadOutcome::ReadError:
        err << "kelvaro-render: cannot read '" << path << "': " << read.errorDetail << "\n";
        return kRenderReadFailed;
    case ReadOutcome::UnsupportedFormat:
    case ReadOutcome::Abandoned: return kRenderReadFailed;
    default: break;
    }
    // The document holds only part of the file: writing it over that file would lose the rest.
    if (!options.outputPath.empty() && read.stoppedEarly && sameFile(path, options.outputPath)) {
        err << "kelvaro-render: '" << options.outputPath << "' is the input, read only in part; writing it would lose "
            << "the rest of its lines (choose another output)\n";
        return kRenderBadArguments;
    }
    return kRenderSuccess;
}

// DATA as the open command reads a data file.
int readDataDocument(Workspace& ws, const RenderOptions& options, std::ostream& err) {
    ReadResult read;
    const int status = readDocument(ws, options.dataPath, options, read, err);
    if (status == kRenderSuccess) settleAfterRead(ws, read);
    return status;
}

// Whether the file at `path` is a graph file, by its first bytes.
bool isGraphFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[512];
    in.read(head, sizeof head);
    return looksLikeGraphFile(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

// The printer offsets a graph file is drawn with: the settings file's own, as the window has them
// before a printer is chosen. Where there is no settings file nothing is known of a printer, and
// the graph keeps its frame as written. A data file is drawn without any.
std::optional<PrinterOffsetsByOrientation> graphOffsets(const std::string& settingsPath) {
    std::error_code missing;
    if (settingsPath.empty() || !std::filesystem::exists(settingsPath, missing)) return std::nullopt;
    const SettingsFile file(settingsPath);
    return PrinterOffsetsByOrientation{loadQueueOffsets(file, "", PaperOrientation::Portrait),
                                       loadQueueOffsets(file, "", PaperOrientation::Landscape)};
}

// DATA as a graph file: the whole graph; with --data that data file drawn in it.
int openGraphDocument(Workspace& ws, const RenderOptions& options, std::ostream& err) {
    GraphFileRead opened = openGraphFile(options.dataPath, ws.graph, graphOffsets(options.settingsPath));
    if (!opened.ok) {
        err << opened.message.title << ": " << opened.message.text << "\n";
        return kRenderReadFailed;
    }
    ws = std::move(opened.workspace);
    if (options.templateDataPath.empty()) return kRenderSuccess;
    const Document graphDocument = ws.document;
    const bool graphHadSeries = hasSeries(ws);
    ws.document.state.appendBase = -1;
    ReadResult read;
    const int status = readDocument(ws, options.templateDataPath, options, read, err);
    if (status == kRenderSuccess && read.tableRead) keepGraphStyles(ws, graphDocument, graphHadSeries);
    return status;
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
    const std::optional<int> count = second == std::string::npos ? std::nullopt : parseInt(x.substr(second + 1));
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

namespace {

// The workspace as the window has it after opening the data file (or the converter's data) and
// taking the options' entries; an exit status when the catalogue, the data or an entry ends the run.
std::optional<int> prepareWorkspace(Workspace& ws, const RenderOptions& options, std::ostream& err) {
    initializeWorkspace(ws);
    if (options.catalogueNamed && !readWholeFile(options.cataloguePath)) {
        err << "kelvaro-render: cannot read the catalogue '" << options.cataloguePath << "'\n";
        return kRenderBadArguments;
    }
    if (!options.cataloguePath.empty()) ws.graph.papers = readPaperCatalogue(options.cataloguePath);
    writeSheetCaptions(ws);
    ws.document.state.appendBase = -1;
    int status = kRenderSuccess;
    if (!options.formulas.empty()) {
        status = formulaDocument(ws, options, err);
    } else if (isGraphFile(options.dataPath)) {
        status = openGraphDocument(ws, options, err);
    } else if (!options.templateDataPath.empty()) {
        err << "kelvaro-render: --data needs a graph file as DATA, and '" << options.dataPath << "' is none\n";
        return kRenderBadArguments;
    } else {
        status = readDataDocument(ws, options, err);
    }
    if (status != kRenderSuccess) return status;

    for (const RenderAction& action : options.actions) {
        std::string error = applyAction(ws, action);
        if (!error.empty()) {
            err << "kelvaro-render: " << error << "\n";
            return kRenderBadArguments;
        }
    }
    return std::nullopt;
}

bool isPictureFile(OutputKind kind) {
    return kind == OutputKind::Emf || kind == OutputKind::Wmf || kind == OutputKind::Bmp;
}

// The pass of one output and the page it draws on, in twips; for the printed page its PDF.
struct RenderedPage {
    RenderResult result;
    double widthTwips = 0;
    double heightTwips = 0;
    std::string pdf;
    PrintOutcome printed = PrintOutcome::Printed;
};

// As the copy command after a draw: the titles' places as the canvas settles them, then the
// picture at zoom 1, just large enough for the frame and the titles.
RenderedPage renderPicture(Workspace& ws, const TextMeasurer& measurer) {
    const RenderRequest canvas = canvasRequest(ws.graph, ws.canvas);
    ExportPictureResult exported = renderCopyPicture(ws.document, ws.graph, measurer, canvas);
    RenderedPage page;
    page.widthTwips = exported.widthTwips;
    page.heightTwips = exported.heightTwips;
    page.result = std::move(exported.render);
    // No picture: a range error that the draw before the copy meets is reported as the canvas has it.
    if (page.result.rangeError) {
        RenderResult onCanvas = renderGraph(ws.document, ws.graph, measurer, canvas);
        keepPassResults(ws.document, ws.graph, onCanvas);
        if (onCanvas.rangeError) page.result = std::move(onCanvas);
    }
    return page;
}

// As the print command into a PDF file where no printer is installed: zoom 1, no ruling, the frame
// at the margins typed into the sheet (the page starts at the printer offsets in force).
RenderedPage renderPrintedPage(Workspace& ws, const TextMeasurer& measurer) {
    RenderedPage page;
    try {
        page.printed = printGraphToPdf(ws.document, ws.graph, ws.canvas, measurer, page.pdf, &page.result).outcome;
    } catch (const std::bad_alloc&) {
        page.printed = PrintOutcome::CannotStart;
    }
    return page;
}

RenderedPage renderCanvasPage(Workspace& ws, const TextMeasurer& measurer) {
    const RenderRequest canvas = canvasRequest(ws.graph, ws.canvas);
    RenderedPage page;
    page.widthTwips = canvas.target.pageWidthTwips;
    page.heightTwips = canvas.target.pageHeightTwips;
    page.result = renderGraph(ws.document, ws.graph, measurer, canvas);
    keepPassResults(ws.document, ws.graph, page.result);
    return page;
}

RenderedPage renderForOutput(Workspace& ws, const RenderOptions& options, const TextMeasurer& measurer) {
    if (isPictureFile(options.outputKind) || options.picture) return renderPicture(ws, measurer);
    if (options.outputKind == OutputKind::Pdf) return renderPrintedPage(ws, measurer);
    return renderCanvasPage(ws, measurer);
}

// PNG, SVG or PDF of the page.
FileWriteResult writePageFile(const RenderedPage& page, const RenderOptions& options, const TextMeasurer& measurer) {
    FileWriteResult written;
    if (options.outputKind == OutputKind::Png &&
        !rasterSizeAllowed(pagePixels(page.widthTwips), pagePixels(page.heightTwips))) {
        written.error = rasterLimitText(pagePixels(page.widthTwips), pagePixels(page.heightTwips));
        return written;
    }
    try {
        const Recording& recording = *page.result.picture->recording;
        if (options.outputKind == OutputKind::Svg) {
            // Written as it is made: the largest page's SVG need never be held whole.
            const int widthPx = static_cast<int>(pagePixels(page.widthTwips));
            const int heightPx = static_cast<int>(pagePixels(page.heightTwips));
            written = writeFileInPieces(options.outputPath, [&](const FilePieceWriter& write) {
                return writeSvg(recording, widthPx, heightPx, measurer, write);
            });
        } else if (options.outputKind == OutputKind::Pdf) {
            if (page.printed == PrintOutcome::Printed) written = writeWholeFile(options.outputPath, page.pdf);
        } else if (std::optional<std::string> bytes = encodePng(recording, page.widthTwips, page.heightTwips)) {
            written = writeWholeFile(options.outputPath, *bytes);
        }
    } catch (const std::bad_alloc&) {
        written.error = "not enough memory for the picture";
    }
    return written;
}

FileWriteResult writeOutputFile(const RenderedPage& page, const RenderOptions& options, const TextMeasurer& measurer,
                                std::ostream& err) {
    // The picture goes through the save command's writer, so that the tool and the window write
    // the same file.
    if (!isPictureFile(options.outputKind) && !options.picture) return writePageFile(page, options, measurer);
    ImageFileResult file = writeImageFile(*page.result.picture, options.outputKind, options.outputPath, measurer);
    if (!file.warning.empty()) err << "kelvaro-render: " << file.warning << "\n";
    return FileWriteResult{file.written, file.error, 0};
}

int reportWriteFailure(const std::string& path, const std::string& error, std::ostream& err) {
    err << "kelvaro-render: cannot write '" << path << "'" << (error.empty() ? "" : ": " + error) << "\n";
    return kRenderBadArguments;
}

}  // namespace

int runRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    Workspace ws;
    if (const std::optional<int> failure = prepareWorkspace(ws, options, err)) return *failure;
    // The window's view: the fits' confidence bands as its settings file keeps them; a graph file
    // keeps its own.
    if (!options.settingsPath.empty() && !isGraphFile(options.dataPath))
        ws.graph.confidenceBands = readConfidenceBands(SettingsFile(options.settingsPath));
    if (!options.graphOutputPath.empty()) {
        if (const FileWriteResult written = saveGraphFile(options.graphOutputPath, ws); !written.ok)
            return reportWriteFailure(options.graphOutputPath, written.error, err);
        if (options.outputPath.empty() && !options.report && !options.print) return kRenderSuccess;
    }
    if (options.print) return printFromCommandLine(ws, options.printerName, options.settingsPath, err);

    const bool writeOutput = !options.outputPath.empty();
    const bool csv = writeOutput && options.outputKind == OutputKind::Csv;
    if (csv) {
        if (const FileWriteResult written = writeDataFile(ws.document, options.outputPath); !written.ok)
            return reportWriteFailure(options.outputPath, written.error, err);
        if (!options.report) return kRenderSuccess;
    }

    QtTextMeasurer measurer;
    const RenderedPage page = renderForOutput(ws, options, measurer);
    for (const UserMessage& m : page.result.messages) err << m.title << ": " << m.text << "\n";
    if (options.report) {
        out << reportJson(page.result, ws.document) << std::flush;
        if (!out) {
            err << "kelvaro-render: cannot write the report to standard output\n";
            return kRenderBadArguments;
        }
    }
    // The CSV holds the data whatever the drawing made of it.
    if (csv) return kRenderSuccess;
    if (page.result.rangeError || !page.result.picture) return kRenderRangeError;
    if (!writeOutput) return kRenderSuccess;

    const FileWriteResult written = writeOutputFile(page, options, measurer, err);
    if (!written.ok) return reportWriteFailure(options.outputPath, written.error, err);
    return kRenderSuccess;
}

}  // namespace kelvaro
