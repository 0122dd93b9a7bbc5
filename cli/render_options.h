// The command line of kelvaro-render: its options and their parsing, in plain C++.
// Options live in one table (renderOptionTable) so that a new option is one more row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/user_fit_model.h"
#include "output/output_kind.h"

namespace kelvaro {

// A change to the sheet or the style table, applied after the read in the order given.
enum class RenderActionKind { SetRow, SeriesItem, AllSeriesItem, Zoom, Paper, FitFormula, FitStart, FitBounds };
struct RenderAction {
    RenderActionKind kind = RenderActionKind::SetRow;
    int row = 0;       // SetRow: sheet row 0..21
    int column = 0;    // SeriesItem: 0-based data column
    int field = 0;     // SeriesItem, AllSeriesItem: style table column 1..6
    int item = 0;      // list or menu item; Paper: the paper index
    std::string text;  // SetRow: the text; Zoom: the percentage as typed; FitFormula: the formula
    std::vector<FitParameterSetting> fitParameters;  // FitStart, FitBounds
};

struct RenderOptions {
    std::string dataPath;
    std::string outputPath;
    OutputKind outputKind = OutputKind::Csv;  // from --format, else from the extension of outputPath
    std::optional<OutputKind> format;         // --format
    bool showHelp = false;
    bool report = false;
    // PNG, SVG, PDF: the export picture of the copy command instead of the page. EMF, WMF and BMP
    // always hold the export picture.
    bool picture = false;
    std::vector<RenderAction> actions;
    bool showVersion = false;
    // The settings file and the graph paper catalogue; named by --settings and --catalogue, or
    // the program's own (cataloguePath empty: no catalogue). A named catalogue must be readable.
    std::string settingsPath;
    std::string cataloguePath;
    bool catalogueNamed = false;
    // Print on a CUPS queue instead of writing a file; an empty name is the system's default.
    bool print = false;
    std::string printerName;
    // Data from formulas instead of a data file, as the formula converter makes it: --formula
    // (one series each), --x START:END:COUNT, --xlog, --const NAME=VALUE.
    std::vector<std::string> formulas;
    std::string formulaX;
    bool formulaXLog = false;
    std::vector<std::string> formulaConstants;
    // The sheet of a workbook DATA (.xlsx, .ods): its name, or its number from 1; the first sheet
    // when not given.
    std::optional<std::string> sheet;
    // With a graph file as DATA: --data draws this data file with the graph file's sheet and
    // styles instead of its own table; --save-graph writes the graph file of the input and the
    // options' entries.
    std::string templateDataPath;
    std::string graphOutputPath;
};

// One option: its names ("-o", "--output"), the name of its value in the usage (empty for a
// flag, in brackets for a value that may be left out), a help line, and what it does to the options; `apply` returns an error text or "".
struct RenderOption {
    std::vector<std::string> names;
    std::string valueName;
    std::string help;
    std::function<std::string(RenderOptions&, const std::string& value)> apply;
};
const std::vector<RenderOption>& renderOptionTable();

struct ParsedRenderArguments {
    RenderOptions options;
    std::string error;  // empty when the arguments are good
};
// Parses the arguments after the program name. Values follow their option ("-o OUT") or are
// joined to a long one ("--output=OUT"); "--" ends the options.
ParsedRenderArguments parseRenderArguments(const std::vector<std::string>& arguments);

// The index of the sheet that --sheet names among a workbook's sheets: the sheet of that name, or
// else the sheet of that number from 1; nothing when there is none.
std::optional<int> sheetIndexFor(const std::vector<std::string>& names, const std::string& wanted);

// A whole decimal integer of an option's value (sign allowed), nothing else.
std::optional<int> parseInt(const std::string& text);

std::string renderUsage();
std::string renderVersion();

// Exit codes of kelvaro-render.
enum RenderExit : int {
    kRenderSuccess = 0,
    kRenderReadFailed = 1,    // unsupported format, abandoned or failed read: no output written
    kRenderBadArguments = 2,  // bad arguments, an input that cannot be opened, an output that cannot be written
    kRenderRangeError = 3,    // the pass ended in the range error: no image
    kRenderFormulaError = 4,  // a formula, a constant or the X range of --formula is wrong: no output
};

// Style table column (1..6) of a field name: axis, mark, style, pattern, color, width.
std::optional<int> styleFieldForName(const std::string& name);
// The name of a style table column 1..6; "" for another.
const char* styleFieldName(int field);

}  // namespace kelvaro
