// kelvaro-render's option table, parser and run.
#include "cli/render_cli.h"

#include "cli/fit_options.h"
#include "cli/render_print.h"
#include "document/atomic_file.h"
#include "document/data_file_reader.h"
#include "document/data_file_writer.h"
#include "document/number_text.h"
#include "document/text_encoding.h"
#include "formula/formula_document.h"
#include "formula/formula_engine.h"
#include "output/export_picture.h"
#include "output/print_geometry.h"
#include "output/qt/picture_files.h"
#include "output/raster_limits.h"
#include "output/qt/pdf_font_files.h"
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

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct OutputKindName {
    const char* extension;
    OutputKind kind;
};
const OutputKindName kOutputKinds[] = {
    {".csv", OutputKind::Csv}, {".png", OutputKind::Png}, {".svg", OutputKind::Svg}, {".pdf", OutputKind::Pdf},
    {".emf", OutputKind::Emf}, {".wmf", OutputKind::Wmf}, {".bmp", OutputKind::Bmp}};

const char* const kFieldNames[] = {"axis", "mark", "style", "pattern", "color", "width"};

// A whole decimal integer (sign allowed), nothing else.
std::optional<int> parseInt(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    return std::atoi(text.c_str());
}

// "FIELD=INDEX" into a style column and an item.
std::string parseFieldItem(const std::string& value, int& field, int& item) {
    std::size_t eq = value.find('=');
    if (eq == std::string::npos) return "'" + value + "' is not FIELD=INDEX";
    std::optional<int> column = styleFieldForName(value.substr(0, eq));
    if (!column) return "unknown field '" + value.substr(0, eq) + "' (axis, mark, style, pattern, color, width)";
    std::optional<int> index = parseInt(value.substr(eq + 1));
    if (!index || *index < 0) return "'" + value.substr(eq + 1) + "' is no item index";
    field = *column;
    item = *index;
    return std::string();
}

std::string addFitAction(RenderOptions& o, const FitOptionValue& fit, RenderActionKind kind) {
    if (!fit.error.empty()) return fit.error;
    RenderAction a;
    a.kind = kind;
    a.column = fit.column;
    a.text = fit.formula;
    a.fitParameters = fit.parameters;
    o.actions.push_back(a);
    return std::string();
}

std::string knownExtensions() {
    std::string list;
    for (const OutputKindName& k : kOutputKinds) list += (list.empty() ? "" : ", ") + std::string(k.extension);
    return list;
}

const RenderOption* findOption(const std::string& name) {
    for (const RenderOption& option : renderOptionTable())
        for (const std::string& n : option.names)
            if (n == name) return &option;
    return nullptr;
}

}  // namespace

const std::vector<RenderOption>& renderOptionTable() {
    static const std::vector<RenderOption> table = {
        {{"-h", "--help"}, "", "show this help and exit",
         [](RenderOptions& o, const std::string&) {
             o.showHelp = true;
             return std::string();
         }},
        {{"--version"}, "", "show the version and exit",
         [](RenderOptions& o, const std::string&) {
             o.showVersion = true;
             return std::string();
         }},
        {{"-o", "--output"}, "OUT",
         "write OUT (- for standard output); its extension chooses the kind (" + knownExtensions() +
             "): the data as CSV, the canvas page at 96 dpi as PNG or SVG, the printed page at true size as PDF, "
             "the picture of the save command as EMF, WMF or BMP",
         [](RenderOptions& o, const std::string& value) {
             if (!o.outputPath.empty()) return std::string("only one output may be given");
             o.outputPath = value;
             return std::string();
         }},
        {{"--format"}, "KIND", "the kind of OUT whatever its name: csv, png, svg, pdf, emf, wmf or bmp; needed for -o - (standard output)",
         [](RenderOptions& o, const std::string& value) {
             std::optional<OutputKind> kind = outputKindForPath("." + value);
             if (!kind) return "unknown output kind '" + value + "' (known: " + knownExtensions() + ")";
             o.format = kind;
             return std::string();
         }},
        {{"--set"}, "ROW=TEXT", "commit TEXT into property sheet row ROW (0..21) as the sheet does",
         [](RenderOptions& o, const std::string& value) {
             std::size_t eq = value.find('=');
             std::optional<int> row = eq == std::string::npos ? std::nullopt : parseInt(value.substr(0, eq));
             if (!row || *row < 0 || *row >= kSheetRows) return "'" + value + "' is not ROW=TEXT with ROW 0..21";
             RenderAction a;
             a.kind = RenderActionKind::SetRow;
             a.row = *row;
             a.text = value.substr(eq + 1);
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--series"}, "COL:FIELD=INDEX",
         "choose list item INDEX of FIELD (axis, mark, style, pattern, color, width) for data column COL",
         [](RenderOptions& o, const std::string& value) {
             std::size_t colon = value.find(':');
             std::optional<int> column = colon == std::string::npos ? std::nullopt : parseInt(value.substr(0, colon));
             if (!column || *column < 0 || *column > 99) return "'" + value + "' is not COL:FIELD=INDEX with COL 0..99";
             RenderAction a;
             a.kind = RenderActionKind::SeriesItem;
             a.column = *column;
             std::string error = parseFieldItem(value.substr(colon + 1), a.field, a.item);
             if (!error.empty()) return error;
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--all"}, "FIELD=INDEX", "item INDEX of the style menu for all series (axis: 0 Y1, 1 Y2)",
         [](RenderOptions& o, const std::string& value) {
             RenderAction a;
             a.kind = RenderActionKind::AllSeriesItem;
             std::string error = parseFieldItem(value, a.field, a.item);
             if (!error.empty()) return error;
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--zoom"}, "PERCENT", "set the zoom as typed into the zoom box (10..100)",
         [](RenderOptions& o, const std::string& value) {
             RenderAction a;
             a.kind = RenderActionKind::Zoom;
             a.text = value;
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--paper"}, "INDEX", "choose paper INDEX (0 A2 .. 7 B5, 8.. the catalogue)",
         [](RenderOptions& o, const std::string& value) {
             std::optional<int> index = parseInt(value);
             if (!index || *index < 0) return "'" + value + "' is no paper index";
             RenderAction a;
             a.kind = RenderActionKind::Paper;
             a.item = *index;
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--picture"}, "", "PNG, SVG, PDF: the picture of the save command (the frame and titles at zoom 1) instead of the page",
         [](RenderOptions& o, const std::string&) {
             o.picture = true;
             return std::string();
         }},
        {{"--settings"}, "FILE",
         "use the settings file FILE instead of the program's kelvaro.ini (created when written)",
         [](RenderOptions& o, const std::string& value) {
             if (value.empty()) return std::string("--settings needs a file name");
             o.settingsPath = value;
             return std::string();
         }},
        {{"--catalogue"}, "FILE", "read the graph papers of --paper 8.. from FILE instead of the program's GraphPaper.dat",
         [](RenderOptions& o, const std::string& value) {
             if (value.empty()) return std::string("--catalogue needs a file name");
             o.cataloguePath = value;
             o.catalogueNamed = true;
             return std::string();
         }},
        {{"--print"}, "[PRINTER]",
         "print as the print command does, on the CUPS queue PRINTER (default: the system's default), with the "
         "printer offsets of the settings file; a following word is the queue unless it is the last argument "
         "and no data file was given yet",
         [](RenderOptions& o, const std::string& value) {
             o.print = true;
             o.printerName = value;
             return std::string();
         }},
        {{"--fit"}, "COL=FORMULA",
         "draw data column COL with the least-squares fit of y = FORMULA (the converter's syntax); its parameters "
         "are the names other than x that it uses",
         [](RenderOptions& o, const std::string& value) { return addFitAction(o, parseFitFormulaOption(value), RenderActionKind::FitFormula); }},
        {{"--start"}, "COL=NAME=VALUE[,...]", "start values of the --fit parameters of column COL (1 where none is given)",
         [](RenderOptions& o, const std::string& value) { return addFitAction(o, parseFitStartOption(value), RenderActionKind::FitStart); }},
        {{"--bounds"}, "COL=NAME=LOW:HIGH[,...]", "bounds of the --fit parameters of column COL (LOW or HIGH may be empty)",
         [](RenderOptions& o, const std::string& value) { return addFitAction(o, parseFitBoundsOption(value), RenderActionKind::FitBounds); }},
        {{"--report"}, "", "print the axes, fit texts and messages of the pass on standard output as JSON",
         [](RenderOptions& o, const std::string&) {
             o.report = true;
             return std::string();
         }},
        {{"--formula"}, "EXPR",
         "instead of DATA: a series y = EXPR of x, as the formula converter makes it (repeatable, up to 99; "
         "functions sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh exp ln log10 sqrt abs pow "
         "min max, constants pi e, operators + - * / ^)",
         [](RenderOptions& o, const std::string& value) {
             o.formulas.push_back(value);
             return std::string();
         }},
        {{"--x"}, "START:END:COUNT", "the X of --formula: COUNT points (2..3000) from START to END (formulas of constants too, as 2*pi)",
         [](RenderOptions& o, const std::string& value) {
             o.formulaX = value;
             return std::string();
         }},
        {{"--xlog"}, "", "space the X of --formula logarithmically",
         [](RenderOptions& o, const std::string&) {
             o.formulaXLog = true;
             return std::string();
         }},
        {{"--const"}, "NAME=VALUE", "a constant for --formula (repeatable; VALUE may use pi, e and the constants before)",
         [](RenderOptions& o, const std::string& value) {
             o.formulaConstants.push_back(value);
             return std::string();
         }},
    };
    return table;
}

std::optional<OutputKind> outputKindForPath(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    const std::string extension = lowerAscii(path.substr(dot));
    for (const OutputKindName& k : kOutputKinds)
        if (extension == k.extension) return k.kind;
    return std::nullopt;
}

ParsedRenderArguments parseRenderArguments(const std::vector<std::string>& arguments) {
    ParsedRenderArguments parsed;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> joinedValue;
        std::size_t equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            joinedValue = argument.substr(equals + 1);
        }
        const RenderOption* option = findOption(name);
        if (!option) {
            parsed.error = "unknown option '" + name + "'";
            return parsed;
        }
        std::string value;
        if (option->valueName.compare(0, 1, "[") == 0) {
            // An optional value: joined, or the next word unless that is an option or the data
            // file still to come.
            const bool nextIsValue = i + 1 < arguments.size() && arguments[i + 1].compare(0, 1, "-") != 0 &&
                                     !(i + 2 == arguments.size() && positional.empty());
            if (joinedValue) value = *joinedValue;
            else if (nextIsValue) value = arguments[++i];
        } else if (option->valueName.empty()) {
            if (joinedValue) {
                parsed.error = "option '" + name + "' takes no value";
                return parsed;
            }
        } else if (joinedValue) {
            value = *joinedValue;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            parsed.error = "option '" + name + "' needs a value (" + option->valueName + ")";
            return parsed;
        }
        std::string error = option->apply(parsed.options, value);
        if (!error.empty()) {
            parsed.error = error;
            return parsed;
        }
    }
    if (parsed.options.showHelp || parsed.options.showVersion) return parsed;
    const bool fromFormulas = !parsed.options.formulas.empty();
    if (fromFormulas && !positional.empty()) {
        parsed.error = "give either a data file or --formula, not both";
    } else if (fromFormulas && parsed.options.formulaX.empty()) {
        parsed.error = "--formula needs --x START:END:COUNT";
    } else if (!fromFormulas && (!parsed.options.formulaX.empty() || parsed.options.formulaXLog ||
                                 !parsed.options.formulaConstants.empty())) {
        parsed.error = "--x, --xlog and --const go with --formula";
    } else if (positional.empty() && !fromFormulas) {
        parsed.error = "no data file given";
    } else if (positional.size() > 1) {
        parsed.error = "only one data file may be given, not '" + positional[1] + "' too";
    } else if (parsed.options.outputPath.empty() && !parsed.options.report && !parsed.options.print) {
        parsed.error = "no output given (-o OUT, --report or --print)";
    } else if (!parsed.options.outputPath.empty() && parsed.options.print) {
        parsed.error = "give either -o OUT or --print, not both";
    } else if (!fromFormulas) {
        parsed.options.dataPath = positional[0];
    }
    if (!parsed.error.empty()) return parsed;
    RenderOptions& o = parsed.options;
    std::optional<OutputKind> kind = o.format ? o.format : outputKindForPath(o.outputPath);
    if (o.outputPath == "-" && !o.format)
        parsed.error = "-o - needs --format KIND";
    else if (o.outputPath == "-" && o.report)
        parsed.error = "-o - and --report would both write to standard output";
    else if (!kind && !o.outputPath.empty())
        parsed.error = "cannot write '" + o.outputPath + "': unknown output kind (known: " + knownExtensions() + ")";
    else if (kind)
        o.outputKind = *kind;
    return parsed;
}

std::string renderUsage() {
    std::ostringstream s;
    s << "usage: kelvaro-render DATA -o OUT [options]\n"
         "       kelvaro-render DATA --report [options]\n"
         "       kelvaro-render DATA --print [PRINTER] [options]\n"
         "       kelvaro-render --formula EXPR... --x START:END:COUNT [--xlog] -o OUT [options]\n"
         "\n"
         "Reads the data file DATA (comma-, tab- or blank-separated numbers) as the program's\n"
         "open command does, gives the sheet and the series their defaults, applies --set,\n"
         "--series, --all, --zoom and --paper in the order given, draws, and writes OUT.\n"
         "With --report and no -o it prints the report and writes nothing.\n"
         "Messages go to standard error as \"title: text\".\n"
         "\n"
         "options:\n";
    for (const RenderOption& option : renderOptionTable()) {
        std::string names;
        for (const std::string& n : option.names) names += (names.empty() ? "" : ", ") + n;
        if (!option.valueName.empty()) names += " " + option.valueName;
        s << "  " << names;
        if (names.size() < 22) s << std::string(22 - names.size(), ' ');
        else s << "\n" << std::string(24, ' ');
        s << option.help << "\n";
    }
    s << "\n"
         "exit status:\n"
         "  0  the output was written (a CSV also when the drawing ends in the range error; with\n"
         "     --report alone: the report was printed)\n"
         "  1  the reader ended with an unsupported format, abandoned the read or failed; no output\n"
         "  2  bad arguments, an input that cannot be opened, an output or a report that cannot be\n"
         "     written (the old output file is then left as it was)\n"
         "  3  the range error of the drawing: no image was written\n"
         "  4  a --formula, --const or --x that is wrong (the message says where): no output\n";
    return s.str();
}

std::string renderVersion() { return "kelvaro-render " KELVARO_VERSION "\n"; }

std::optional<int> styleFieldForName(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kFieldNames[i]) return i + 1;
    return std::nullopt;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char32_t c : decodeUtf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                appendUtf8(out, c);
            }
        }
    }
    out += '"';
    return out;
}

namespace {

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    return shortestDecimal(value);
}

// The shortest text that reads back to the same 32-bit float.
std::string jsonFloat(float value) {
    if (!std::isfinite(value)) return "null";
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    // The same digits without an exponent where a plain number reads better (1050, not 1.05e+03).
    return shortestDecimal(std::strtod(buf, nullptr));
}

// A fit's statistics as the report's "fit" object; numbers that are not finite are null.
std::string fitJson(const FitStatistics& s) {
    std::ostringstream j;
    j << "{\"space\": " << jsonString(s.space) << ", \"n\": " << s.n << ", \"dof\": " << s.dof << ", \"parameters\": [";
    for (std::size_t i = 0; i < s.parameters.size(); ++i) {
        const FitParameter& p = s.parameters[i];
        j << (i ? ", " : "") << "{\"name\": " << jsonString(p.name) << ", \"value\": " << jsonNumber(p.value)
          << ", \"stdError\": " << jsonNumber(p.stdError) << "}";
    }
    j << "], \"rSquared\": " << jsonNumber(s.rSquared) << ", \"adjustedRSquared\": " << jsonNumber(s.adjustedRSquared)
      << ", \"rss\": " << jsonNumber(s.rss) << ", \"residualStdDev\": " << jsonNumber(s.residualStdDev)
      << ", \"converged\": " << (s.converged ? "true" : "false");
    if (!s.converged) j << ", \"message\": " << jsonString(s.message);
    j << "}";
    return j.str();
}

std::string reportJson(const RenderResult& result, const Document& document) {
    static const char* const kAxisNames[3] = {"x", "y1", "y2"};
    std::ostringstream j;
    j << "{\"axes\": {";
    for (int a = 0; a < 3; ++a) {
        const AxisResult& axis = result.axes[static_cast<std::size_t>(a)];
        j << (a ? ", " : "") << jsonString(kAxisNames[a]) << ": {\"min\": " << jsonNumber(axis.min)
          << ", \"max\": " << jsonNumber(axis.max) << ", \"scale\": " << jsonFloat(axis.map.scale)
          << ", \"offset\": " << jsonFloat(axis.map.offset)
          << ", \"factorExponent\": " << jsonString(axis.factorExponent.text) << ", \"labels\": [";
        for (std::size_t i = 0; i < axis.labels.size(); ++i) {
            const TickLabel& l = axis.labels[i];
            j << (i ? ", " : "") << "{\"text\": " << jsonString(l.text) << ", \"exponent\": " << jsonString(l.exponent)
              << ", \"left\": " << jsonNumber(l.left) << ", \"top\": " << jsonNumber(l.top) << "}";
        }
        j << "]}";
    }
    j << "}, \"series\": [";
    bool first = true;
    const int xRecord = findXRecord(document);
    for (int k = 1; k <= document.table.lastColumn + 1 && k < kSeriesRecords; ++k) {
        if (k == xRecord) continue;
        const SeriesRecord& r = document.records[static_cast<std::size_t>(k)];
        if (r.axis != SeriesAxis::Y1 && r.axis != SeriesAxis::Y2) continue;
        j << (first ? "" : ", ") << "{\"column\": " << (k - 1) << ", \"fitText\": " << jsonString(r.fitText);
        if (const auto& stats = result.fitStatistics[static_cast<std::size_t>(k)]) j << ", \"fit\": " << fitJson(*stats);
        j << "}";
        first = false;
    }
    j << "], \"messages\": [";
    for (std::size_t i = 0; i < result.messages.size(); ++i) {
        j << (i ? ", " : "") << "{\"title\": " << jsonString(result.messages[i].title)
          << ", \"text\": " << jsonString(result.messages[i].text) << "}";
    }
    j << "]}\n";
    return j.str();
}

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
            return "item " + std::to_string(a.item) + " is not in the list of " + kFieldNames[a.field - 1];
        chooseStyleItem(ws.document, ws.styles, a.column + 1, a.field, a.item);
        return std::string();
    }
    case RenderActionKind::AllSeriesItem: {
        if (static_cast<std::size_t>(a.item) >= allSeriesMenuItems(a.field).size())
            return "item " + std::to_string(a.item) + " is not in the menu of " + kFieldNames[a.field - 1];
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

// The printed page as PDF bytes; nothing when the file could not be made.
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
        // As the print command: zoom 1, no ruling, the frame in page twips; no printer offsets.
        ws.graph.printerOffsetLeftMm = 0;
        ws.graph.printerOffsetTopMm = 0;
        const PrintPaper paper = printPaper(ws.graph, ws.canvas.widthTwips, ws.canvas.heightTwips);
        const bool landscape = paper.orientation == PaperOrientation::Landscape;
        pageWidth = landscape ? paper.paperHeightTwips : paper.paperWidthTwips;
        pageHeight = landscape ? paper.paperWidthTwips : paper.paperHeightTwips;
        RenderTarget page;
        page.pageWidthTwips = static_cast<std::int32_t>(pageWidth);
        page.pageHeightTwips = static_cast<std::int32_t>(pageHeight);
        page.printer = true;
        page.twipsPerPixelX = page.twipsPerPixelY = kPdfTwipsPerDot;
        result = renderGraph(ws.document, ws.graph, measurer, printRequest(ws.graph, page));
        keepPassResults(ws.document, ws.graph, result);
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
        const ImageFileFormat format = options.outputKind == OutputKind::Emf   ? ImageFileFormat::Emf
                                       : options.outputKind == OutputKind::Wmf ? ImageFileFormat::Wmf
                                                                               : ImageFileFormat::Bmp;
        ImageFileResult file = writeImageFile(*result.picture, format, options.outputPath, measurer);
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
            } else {
                std::optional<std::string> bytes =
                    options.outputKind == OutputKind::Pdf
                        ? encodePdf(recording, PdfPage{pageWidth, pageHeight, kPdfTwipsPerDot}, measurer)
                        : encodePng(recording, pageWidth, pageHeight);
                if (bytes) written = writeWholeFile(options.outputPath, *bytes);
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
