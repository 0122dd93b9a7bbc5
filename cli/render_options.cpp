// kelvaro-render's option table, parser and usage.
#include "cli/render_options.h"

#include <array>
#include <cstdlib>
#include <sstream>

#include "cli/fit_options.h"
#include "document/workbook_file.h"
#include "settings/graph_settings.h"

namespace kelvaro {

// Refuses empty text and text over nine characters, so that std::atoi never sees a value outside
// int: the largest accepted is 999999999. An optional leading '+' or '-' is allowed, but a sign
// alone ("-") is refused, and so is any character other than a digit after it, spaces included.
// For example, "-12" gives -12 and "1e3" gives nothing.
std::optional<int> parseInt(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    return std::atoi(text.c_str());
}

// Tries the text as a sheet name first. Only when no sheet has that name is it read as a number
// from 1. With names {"Data", "2"}, wanted "2" gives index 1 by name, while wanted "1" gives index
// 0.
std::optional<int> sheetIndexFor(const std::vector<std::string>& names, const std::string& wanted) {
    if (const std::optional<int> named = sheetIndexNamed(names, wanted)) return named;
    // Signed text never counts as a number here, so "+2" is refused rather than taken as the
    // second sheet. Empty text is also refused.
    const std::optional<int> number =
        wanted.empty() || wanted[0] == '+' || wanted[0] == '-' ? std::nullopt : parseInt(wanted);
    // The number must name an existing sheet, from 1 up to the count of names. The result is
    // 0-based.
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > names.size()) return std::nullopt;
    return *number - 1;
}

namespace {

// The position of each name fixes its field number (position + 1) in styleFieldForName and
// styleFieldName, so this order must not change.
constexpr std::array<const char*, 6> kStyleFieldNames = {"axis", "mark", "style", "pattern", "color", "width"};

// "FIELD=INDEX" into a style column and an item.
std::string parseFieldItem(const std::string& value, int& field, int& item) {
    // Splits at the first '='. field and item are written only when the whole value is good, so a
    // refused value leaves the caller's action untouched.
    std::size_t eq = value.find('=');
    if (eq == std::string::npos) return "'" + value + "' is not FIELD=INDEX";
    std::optional<int> column = styleFieldForName(value.substr(0, eq));
    if (!column) return "unknown field '" + value.substr(0, eq) + "' (axis, mark, style, pattern, color, width)";
    std::optional<int> index = parseInt(value.substr(eq + 1));
    // Only a negative index is refused here. Whether the index exists in the field's list is
    // checked later, when the action is applied to the document.
    if (!index || *index < 0) return "'" + value.substr(eq + 1) + "' is no item index";
    field = *column;
    item = *index;
    return std::string();
}

// The extensions in kOutputKindExtensions, in table order and joined with ", ". The same text
// appears in the help and in each error about an unknown kind.
std::string knownExtensions() {
    std::string list;
    for (const OutputKindExtension& k : kOutputKindExtensions)
        list += (list.empty() ? "" : ", ") + std::string(k.extension);
    return list;
}

// Linear search by exact name over every spelling of each option. The name must already have any
// joined "=value" removed.
const RenderOption* findOption(const std::string& name) {
    for (const RenderOption& option : renderOptionTable())
        for (const std::string& n : option.names)
            if (n == name) return &option;
    return nullptr;
}

// The program's own options and the output.
std::vector<RenderOption> programOptions() {
    // The -o lambda refuses a second output instead of letting the last one win.
    return {
        {{"-h", "--help"},
         "",
         "show this help and exit",
         [](RenderOptions& o, const std::string&) {
             o.showHelp = true;
             return std::string();
         }},
        {{"--version"},
         "",
         "show the version and exit",
         [](RenderOptions& o, const std::string&) {
             o.showVersion = true;
             return std::string();
         }},
        {{"-o", "--output"},
         "OUT",
         "write OUT (- for standard output); its extension chooses the kind (" + knownExtensions() +
             "): the data as CSV, the canvas page at 96 dpi as PNG or SVG, the printed page at true size as PDF, "
             "the picture of the save command as EMF, WMF or BMP",
         [](RenderOptions& o, const std::string& value) {
             if (!o.outputPath.empty()) return std::string("only one output may be given");
             o.outputPath = value;
             return std::string();
         }},
        {{"--format"},
         "KIND",
         "the kind of OUT whatever its name: csv, png, svg, pdf, emf, wmf or bmp; needed for -o - (standard output)",
         [](RenderOptions& o, const std::string& value) {
             // The kind word goes through the extension lookup with a dot in front, so --format
             // accepts exactly the names that -o recognises by extension ("png" looks up ".png").
             std::optional<OutputKind> kind = outputKindForPath("." + value);
             if (!kind) return "unknown output kind '" + value + "' (known: " + knownExtensions() + ")";
             o.format = kind;
             return std::string();
         }},
    };
}

// The entries of the sheet and the style table.
std::vector<RenderOption> drawingOptions() {
    return {
        {{"--set"},
         "ROW=TEXT",
         "commit TEXT into property sheet row ROW (0..21) as the sheet does",
         [](RenderOptions& o, const std::string& value) {
             // Splits at the first '=', so TEXT may itself contain '='. When there is no '=', row
             // stays empty and the substr below is never reached.
             std::size_t eq = value.find('=');
             std::optional<int> row = eq == std::string::npos ? std::nullopt : parseInt(value.substr(0, eq));
             // The upper bound comes from kSheetRows; the number in the message is fixed text.
             if (!row || *row < 0 || *row >= kSheetRows) return "'" + value + "' is not ROW=TEXT with ROW 0..21";
             RenderAction a;
             a.kind = RenderActionKind::SetRow;
             a.row = *row;
             a.text = value.substr(eq + 1);
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--series"},
         "COL:FIELD=INDEX",
         "choose list item INDEX of FIELD (axis, mark, style, pattern, color, width) for data column COL",
         [](RenderOptions& o, const std::string& value) {
             // COL is checked here only against 0..99. applyAction refuses a column beyond the
             // document's last column once the data is read.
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
        {{"--all"},
         "FIELD=INDEX",
         "item INDEX of the style menu for all series (axis: 0 Y1, 1 Y2)",
         [](RenderOptions& o, const std::string& value) {
             // Unlike --series, there is no column. The item is checked later against the menu of
             // all series.
             RenderAction a;
             a.kind = RenderActionKind::AllSeriesItem;
             std::string error = parseFieldItem(value, a.field, a.item);
             if (!error.empty()) return error;
             o.actions.push_back(a);
             return std::string();
         }},
    };
}

// The zoom box and the paper list.
std::vector<RenderOption> pageOptions() {
    return {
        {{"--zoom"},
         "PERCENT",
         "set the zoom as typed into the zoom box (10..100)",
         [](RenderOptions& o, const std::string& value) {
             // The text is stored exactly as typed. The zoom box's own rules are applied to it
             // when the action runs, not while parsing.
             RenderAction a;
             a.kind = RenderActionKind::Zoom;
             a.text = value;
             o.actions.push_back(a);
             return std::string();
         }},
        {{"--paper"},
         "INDEX",
         "choose paper INDEX (0 A2 .. 7 B5, 8.. the catalogue)",
         [](RenderOptions& o, const std::string& value) {
             // Only negative indexes are refused here. The paper action refuses an index beyond
             // the paper list, which includes the catalogue papers.
             std::optional<int> index = parseInt(value);
             if (!index || *index < 0) return "'" + value + "' is no paper index";
             RenderAction a;
             a.kind = RenderActionKind::Paper;
             a.item = *index;
             o.actions.push_back(a);
             return std::string();
         }},
    };
}

// The picture instead of the page, the settings and catalogue files, printing and the report.
std::vector<RenderOption> fileOptions() {
    return {
        {{"--picture"},
         "",
         "PNG, SVG, PDF: the picture of the save command (the frame and titles at zoom 1) instead of the page",
         [](RenderOptions& o, const std::string&) {
             // Sets a flag only. renderForOutput and writeOutputFile treat it the same way as an
             // EMF, WMF or BMP output kind.
             o.picture = true;
             return std::string();
         }},
        {{"--settings"},
         "FILE",
         "use the settings file FILE instead of the program's kelvaro.ini (created when written)",
         [](RenderOptions& o, const std::string& value) {
             // Checked because the value may come joined and empty, as in "--settings=".
             if (value.empty()) return std::string("--settings needs a file name");
             o.settingsPath = value;
             return std::string();
         }},
        {{"--catalogue"},
         "FILE",
         "read the graph papers of --paper 8.. from FILE instead of the program's GraphPaper.dat",
         [](RenderOptions& o, const std::string& value) {
             if (value.empty()) return std::string("--catalogue needs a file name");
             o.cataloguePath = value;
             // Marks that the user named the catalogue, so prepareWorkspace fails when it cannot
             // be read. The default path that main fills in does not set this mark.
             o.catalogueNamed = true;
             return std::string();
         }},
        {{"--print"},
         "[PRINTER]",
         "print as the print command does, on the CUPS queue PRINTER (default: the system's default), with the "
         "printer offsets of the settings file; a following word is the queue unless it is the last argument "
         "and no data file was given yet",
         [](RenderOptions& o, const std::string& value) {
             // The value is optional (see takeOptionValue). When no printer word follows,
             // printerName stays empty.
             o.print = true;
             o.printerName = value;
             return std::string();
         }},
        {{"--report"},
         "",
         "print the axes, fit texts and messages of the pass on standard output as JSON",
         [](RenderOptions& o, const std::string&) {
             // Sets a flag only. runRender prints the report before it writes the image, and
             // settleOptions refuses a report together with -o -.
             o.report = true;
             return std::string();
         }},
    };
}

// The graph file: another data file drawn as the graph of DATA, and the graph written as one.
std::vector<RenderOption> graphFileOptions() {
    return {
        {{"--data"},
         "FILE",
         "DATA is a graph file: draw the data file FILE with its sheet, paper, titles and series styles instead of "
         "its own table (series beyond the graph's take their defaults)",
         [](RenderOptions& o, const std::string& value) {
             if (value.empty()) return std::string("--data needs a file name");
             if (!o.templateDataPath.empty()) return std::string("only one --data may be given");
             o.templateDataPath = value;
             return std::string();
         }},
        {{"--save-graph"},
         "OUT.kelvaro",
         "write the graph file of DATA and the entries given (the sheet, paper, titles, series styles and data) "
         "to OUT.kelvaro",
         [](RenderOptions& o, const std::string& value) {
             if (value.empty()) return std::string("--save-graph needs a file name");
             if (!o.graphOutputPath.empty()) return std::string("only one --save-graph may be given");
             o.graphOutputPath = value;
             return std::string();
         }},
    };
}

// The formula converter's data instead of a data file.
std::string addFitAction(RenderOptions& o, const FitOptionValue& fit, RenderActionKind kind) {
    // A parse error from the fit option parser becomes the option's error. Otherwise --fit,
    // --start and --bounds each add one action, in the order given, and applyAction later applies
    // them to the same column's fit.
    if (!fit.error.empty()) return fit.error;
    RenderAction a;
    a.kind = kind;
    a.column = fit.column;
    a.text = fit.formula;
    a.fitParameters = fit.parameters;
    o.actions.push_back(a);
    return std::string();
}

std::vector<RenderOption> fitOptions() {
    // The value of each of these options is parsed as soon as it is read, so a malformed value
    // stops the whole parse at that option.
    return {
        {{"--fit"},
         "COL=FORMULA",
         "draw data column COL with the least-squares fit of y = FORMULA (the converter's syntax); its parameters "
         "are the names other than x that it uses",
         [](RenderOptions& o, const std::string& value) {
             return addFitAction(o, parseFitFormulaOption(value), RenderActionKind::FitFormula);
         }},
        {{"--start"},
         "COL=NAME=VALUE[,...]",
         "start values of the --fit parameters of column COL (1 where none is given)",
         [](RenderOptions& o, const std::string& value) {
             return addFitAction(o, parseFitStartOption(value), RenderActionKind::FitStart);
         }},
        {{"--bounds"},
         "COL=NAME=LOW:HIGH[,...]",
         "bounds of the --fit parameters of column COL (LOW or HIGH may be empty)",
         [](RenderOptions& o, const std::string& value) {
             return addFitAction(o, parseFitBoundsOption(value), RenderActionKind::FitBounds);
         }},
    };
}

std::vector<RenderOption> formulaOptions() {
    // These only collect text. dataSourceError checks how they combine, and formulaDocument finds
    // the faults in the formulas, the constants and the --x range.
    return {
        {{"--formula"},
         "EXPR",
         "instead of DATA: a series y = EXPR of x, as the formula converter makes it (repeatable, up to 99; "
         "functions sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh exp ln log10 sqrt abs pow "
         "min max, constants pi e, operators + - * / ^)",
         [](RenderOptions& o, const std::string& value) {
             o.formulas.push_back(value);
             return std::string();
         }},
        {{"--x"},
         "START:END:COUNT",
         "the X of --formula: COUNT points (2..3000) from START to END (formulas of constants too, as 2*pi)",
         [](RenderOptions& o, const std::string& value) {
             // Stored raw. formulaDocument splits it at the first two colons and evaluates START
             // and END against the --const constants.
             o.formulaX = value;
             return std::string();
         }},
        {{"--xlog"},
         "",
         "space the X of --formula logarithmically",
         [](RenderOptions& o, const std::string&) {
             o.formulaXLog = true;
             return std::string();
         }},
        {{"--const"},
         "NAME=VALUE",
         "a constant for --formula (repeatable; VALUE may use pi, e and the constants before)",
         [](RenderOptions& o, const std::string& value) {
             // Kept in the order given, which the help's "the constants before" relies on.
             o.formulaConstants.push_back(value);
             return std::string();
         }},
    };
}

// The sheet of a workbook.
std::vector<RenderOption> workbookOptions() {
    return {
        {{"--sheet"},
         "NAME|NUMBER",
         "the sheet of a workbook DATA (.xlsx, .ods) to read: its name, or its number from 1 when no sheet has "
         "that name (default: the first sheet)",
         [](RenderOptions& o, const std::string& value) {
             // Only emptiness is checked here. The name or number is matched against the
             // workbook's sheets during the read, through sheetIndexFor.
             if (value.empty()) return std::string("--sheet needs a sheet name or number");
             o.sheet = value;
             return std::string();
         }},
    };
}

}  // namespace

const std::vector<RenderOption>& renderOptionTable() {
    // Built once, on the first call, and shared by findOption and renderUsage. The order of the
    // groups below is the order the help lists them in.
    static const std::vector<RenderOption> table = [] {
        std::vector<RenderOption> all = programOptions();
        for (const std::vector<RenderOption>& part : {drawingOptions(), pageOptions(), fileOptions(), formulaOptions(),
                                                      fitOptions(), workbookOptions(), graphFileOptions()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return table;
}

namespace {

// The value of `option` (called `name`), joined to it or the next argument, which `i` then
// passes; an error text when it has none or takes none.
std::string takeOptionValue(const RenderOption& option, const std::string& name,
                            const std::optional<std::string>& joinedValue, const std::vector<std::string>& arguments,
                            bool dataFileToCome, std::size_t& i, std::string& value) {
    // A value name in brackets marks an optional value, as with --print.
    if (option.valueName.compare(0, 1, "[") == 0) {
        // An optional value: joined, or the next word unless that is an option or the data
        // file still to come.
        const bool nextIsValue = i + 1 < arguments.size() && arguments[i + 1].compare(0, 1, "-") != 0 &&
                                 !(i + 2 == arguments.size() && dataFileToCome);
        // A joined value always wins, even an empty one.
        if (joinedValue) value = *joinedValue;
        else if (nextIsValue) value = arguments[++i];
        return std::string();
    }
    // A flag given with "=value" is an error rather than the value being ignored silently.
    if (option.valueName.empty()) return joinedValue ? "option '" + name + "' takes no value" : std::string();
    if (joinedValue) {
        value = *joinedValue;
    } else if (i + 1 < arguments.size()) {
        // A required value takes the next word even when that word starts with '-', so "--x
        // -1:1:10" works.
        value = arguments[++i];
    } else {
        return "option '" + name + "' needs a value (" + option.valueName + ")";
    }
    return std::string();
}

// Applies the option at `arguments[i]` (and its value, which `i` then passes); an error text when
// it is unknown or its value is refused.
std::string applyOption(const std::vector<std::string>& arguments, bool dataFileToCome, std::size_t& i,
                        RenderOptions& options) {
    // Only long options may carry a joined value. The split is at the first '=', so "--set=3=A"
    // gives the name "--set" and the value "3=A". A short option such as "-o=x" is looked up whole
    // and reported as unknown.
    const std::string& argument = arguments[i];
    std::string name = argument;
    std::optional<std::string> joinedValue;
    const std::size_t equals = argument.find('=');
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
        name = argument.substr(0, equals);
        joinedValue = argument.substr(equals + 1);
    }
    const RenderOption* option = findOption(name);
    if (!option) return "unknown option '" + name + "'";
    std::string value;
    // takeOptionValue may advance i past the value it consumed. The loop in parseRenderArguments
    // then continues after that word.
    std::string error = takeOptionValue(*option, name, joinedValue, arguments, dataFileToCome, i, value);
    if (!error.empty()) return error;
    return option->apply(options, value);
}

// Where the data comes from: one data file, or the converter's formulas; an error text when the
// words that are no options and the formula options do not say it once.
std::string dataSourceError(const RenderOptions& o, const std::vector<std::string>& positional) {
    // The checks run in this order, so only the first problem is reported. When none applies,
    // either formulas are given or exactly one positional word is.
    const bool fromFormulas = !o.formulas.empty();
    if (fromFormulas && !positional.empty()) return "give either a data file or --formula, not both";
    if (fromFormulas && o.formulaX.empty()) return "--formula needs --x START:END:COUNT";
    if (!fromFormulas && (!o.formulaX.empty() || o.formulaXLog || !o.formulaConstants.empty()))
        return "--x, --xlog and --const go with --formula";
    if (fromFormulas && o.sheet) return "--sheet goes with a data file, not --formula";
    if (positional.empty() && !fromFormulas) return "no data file given";
    if (positional.size() > 1) return "only one data file may be given, not '" + positional[1] + "' too";
    if (fromFormulas && !o.templateDataPath.empty()) return "--data goes with a graph file, not with --formula";
    return std::string();
}

// The data file among the words that are no options, and what the options ask for together;
// an error text when they do not fit.
std::string settleOptions(RenderOptions& o, const std::vector<std::string>& positional) {
    if (std::string error = dataSourceError(o, positional); !error.empty()) return error;
    // Some output or action must be asked for. --save-graph alone is enough.
    if (o.outputPath.empty() && !o.report && !o.print && o.graphOutputPath.empty())
        return "no output given (-o OUT, --report or --print)";
    if (!o.outputPath.empty() && o.print) return "give either -o OUT or --print, not both";
    // positional[0] exists here: with no formulas, dataSourceError has already refused an empty
    // list.
    if (o.formulas.empty()) o.dataPath = positional[0];
    // --format overrides the extension of OUT. A kind can still be set from --format when there is
    // no -o.
    std::optional<OutputKind> kind = o.format ? o.format : outputKindForPath(o.outputPath);
    // "-" has no extension, so writing to standard output needs the kind spelled out.
    if (o.outputPath == "-" && !o.format) return "-o - needs --format KIND";
    if (o.outputPath == "-" && o.report) return "-o - and --report would both write to standard output";
    if (!kind && !o.outputPath.empty())
        return "cannot write '" + o.outputPath + "': unknown output kind (known: " + knownExtensions() + ")";
    if (kind) o.outputKind = *kind;
    return std::string();
}

}  // namespace

ParsedRenderArguments parseRenderArguments(const std::vector<std::string>& arguments) {
    ParsedRenderArguments parsed;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A word shorter than two characters, such as "-", is positional, as is any word after
        // "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (std::string error = applyOption(arguments, positional.empty(), i, parsed.options); !error.empty()) {
            parsed.error = error;
            return parsed;
        }
    }
    // Help and version skip the cross-checks, so "kelvaro-render --help" alone needs no data file
    // or output.
    if (parsed.options.showHelp || parsed.options.showVersion) return parsed;
    parsed.error = settleOptions(parsed.options, positional);
    return parsed;
}

std::string renderUsage() {
    std::ostringstream s;
    s << "usage: kelvaro-render DATA -o OUT [options]\n"
         "       kelvaro-render DATA --report [options]\n"
         "       kelvaro-render DATA --print [PRINTER] [options]\n"
         "       kelvaro-render GRAPH.kelvaro [--data FILE] -o OUT [options]\n"
         "       kelvaro-render --formula EXPR... --x START:END:COUNT [--xlog] -o OUT [options]\n"
         "\n"
         "Reads the data file DATA (comma-, tab- or blank-separated numbers) as the program's\n"
         "open command does, gives the sheet and the series their defaults, applies --set,\n"
         "--series, --all, --zoom and --paper in the order given, draws, and writes OUT.\n"
         "A graph file as DATA (chosen by its content, not its name) opens as the whole graph\n"
         "it holds; the entries then apply to that graph.\n"
         "With --report and no -o it prints the report and writes nothing.\n"
         "Messages go to standard error as \"title: text\".\n"
         "\n"
         "options:\n";
    // Each option's names are joined with ", ", followed by its value name. A short result is
    // padded to column 24; a name of 22 characters or more puts the help text on its own line,
    // indented 24.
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
         "  1  the reader ended with an unsupported format, abandoned the read or failed, or the graph\n"
         "     file is not one this version reads (the message says why); no output\n"
         "  2  bad arguments, an input that cannot be opened, an output or a report that cannot be\n"
         "     written (the old output file is then left as it was), or an output that is the input\n"
         "     itself when that was read only in part\n"
         "  3  the range error of the drawing: no image was written\n"
         "  4  a --formula, --const or --x that is wrong (the message says where): no output\n";
    return s.str();
}

// KELVARO_VERSION must be a string literal, since it is joined to the text around it at compile
// time.
std::string renderVersion() { return "kelvaro-render " KELVARO_VERSION "\n"; }

// Field numbers start at 1, so 0 is never a valid field. For example, "mark" gives 2 and "width"
// gives 6.
std::optional<int> styleFieldForName(const std::string& name) {
    for (std::size_t i = 0; i < kStyleFieldNames.size(); ++i)
        if (name == kStyleFieldNames[i]) return static_cast<int>(i) + 1;
    return std::nullopt;
}

// The inverse of styleFieldForName. Any number outside 1..6 gives an empty name rather than
// reading outside the array.
const char* styleFieldName(int field) {
    return field >= 1 && field <= static_cast<int>(kStyleFieldNames.size())
               ? kStyleFieldNames[static_cast<std::size_t>(field - 1)]
               : "";
}

}  // namespace kelvaro
