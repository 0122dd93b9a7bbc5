// kelvaro-render's command line: each row an argument list, the options it gives or the error.
#include "cli/render_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

// The parsed options in one line, defaults left out, so that a row states the whole result.
std::string describe(const RenderOptions& o) {
    // Each part is written with a leading space. The first space is removed at the end.
    std::ostringstream s;
    if (o.showHelp) s << " help";
    if (o.showVersion) s << " version";
    if (!o.dataPath.empty()) s << " data=" << o.dataPath;
    if (!o.outputPath.empty()) s << " out=" << o.outputPath;
    // Csv is the default kind, so it is left out. Any other kind is shown by its extension, as in
    // kind=.png.
    if (o.outputKind != OutputKind::Csv) s << " kind=" << outputKindExtension(o.outputKind);
    if (o.report) s << " report";
    if (o.picture) s << " picture";
    // The printer name is written even when it is empty, so a print on the default queue shows as
    // "print=".
    if (o.print) s << " print=" << o.printerName;
    if (!o.settingsPath.empty()) s << " settings=" << o.settingsPath;
    // "(unnamed)" marks a catalogue path given without catalogueNamed set.
    if (!o.cataloguePath.empty()) s << " catalogue=" << o.cataloguePath << (o.catalogueNamed ? "" : "(unnamed)");
    // The sheet is quoted because a name may hold spaces, as in 'Run 2'.
    if (o.sheet) s << " sheet='" << *o.sheet << "'";
    if (!o.templateDataPath.empty()) s << " template-data=" << o.templateDataPath;
    if (!o.graphOutputPath.empty()) s << " save-graph=" << o.graphOutputPath;
    // Actions are listed in the order the parser kept them, which the ActionsInOrder row depends
    // on.
    for (const RenderAction& a : o.actions) {
        switch (a.kind) {
        case RenderActionKind::SetRow: s << " set:" << a.row << "='" << a.text << "'"; break;
        // The field is printed as its number, not its name. For example, mark shows as 2 and width
        // as 6, matching the kFields table below.
        case RenderActionKind::SeriesItem: s << " series:" << a.column << ":" << a.field << "=" << a.item; break;
        case RenderActionKind::AllSeriesItem: s << " all:" << a.field << "=" << a.item; break;
        case RenderActionKind::Zoom: s << " zoom='" << a.text << "'"; break;
        case RenderActionKind::Paper: s << " paper=" << a.item; break;
        case RenderActionKind::FitFormula: s << " fit:" << a.column << "='" << a.text << "'"; break;
        // Start and bounds share one format: the column, then one NAME=... entry per parameter.
        case RenderActionKind::FitStart:
        case RenderActionKind::FitBounds:
            s << (a.kind == RenderActionKind::FitStart ? " start:" : " bounds:") << a.column;
            for (const FitParameterSetting& p : a.fitParameters) {
                s << " " << p.name << "=";
                if (a.kind == RenderActionKind::FitStart) s << p.start;
                else s << (p.low ? std::to_string(*p.low) : "") << ":" << (p.high ? std::to_string(*p.high) : "");
            }
            break;
        }
    }
    const std::string text = s.str();
    // When no part was written, the result is the empty string.
    return text.empty() ? text : text.substr(1);
}

// The name becomes the test's name, so it must be unique and a valid identifier. An empty error
// means the arguments must parse.
struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string options;  // describe() of the result when the arguments are good
    std::string error;
};

class ParseRenderArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ParseRenderArguments, GivesTheOptionsOrTheError) {
    const ParsedRenderArguments parsed = parseRenderArguments(GetParam().arguments);
    EXPECT_EQ(parsed.error, GetParam().error);
    // The options are compared only for rows that expect success. A row with an error leaves
    // `options` empty and it is not checked.
    if (GetParam().error.empty()) {
        EXPECT_EQ(describe(parsed.options), GetParam().options);
    }
}

// This list of known kinds ends both output-kind error messages.
const char* const kKnown = "(known: .csv, .png, .svg, .pdf, .emf, .wmf, .bmp)";

// Some rows pin rules that are easy to miss. A word right after --print is the queue only when
// another word is the data, so "--print a.dat" prints on the default queue. Help wins over later
// bad arguments but not over an unknown option before it. A short option never takes a joined
// value. A bounds pair with its low side above its high side is refused, as in a=2:1.
const ArgumentsCase kCases[] = {
    // What to write, and its kind.
    {"CsvByExtension", {"a.dat", "-o", "b.csv"}, "data=a.dat out=b.csv", ""},
    {"PngByExtensionInAnyCase", {"a.dat", "-o", "G.PNG"}, "data=a.dat out=G.PNG kind=.png", ""},
    {"JoinedLongOutput", {"a.dat", "--output=g.svg"}, "data=a.dat out=g.svg kind=.svg", ""},
    {"OptionsBeforeTheData", {"-o", "g.emf", "a.dat"}, "data=a.dat out=g.emf kind=.emf", ""},
    {"FormatOverridesTheExtension", {"a.dat", "-o", "g.txt", "--format", "pdf"}, "data=a.dat out=g.txt kind=.pdf", ""},
    {"FormatJoinedInUpperCase", {"a.dat", "-o", "g", "--format=WMF"}, "data=a.dat out=g kind=.wmf", ""},
    {"StandardOutputWithFormat", {"a.dat", "-o", "-", "--format", "bmp"}, "data=a.dat out=- kind=.bmp", ""},
    {"ReportAlone", {"a.dat", "--report"}, "data=a.dat report", ""},
    {"FitWithStartsAndBounds",
     {"a.dat", "--report", "--fit", "2=a*exp(-b*x)", "--start", "2=a=5,b=0.5", "--bounds=2=b=0:,a=:10"},
     "data=a.dat report fit:2='a*exp(-b*x)' start:2 a=5 b=0.5 bounds:2 b=0.000000: a=:10.000000",
     ""},
    {"FitWithoutFormula", {"a.dat", "--report", "--fit", "2="}, "", "'2=' has no formula"},
    {"FitColumnOutOfRange",
     {"a.dat", "--report", "--fit", "100=a*x"},
     "",
     "'100=a*x' is not COL=FORMULA with COL 0..99"},
    {"StartNotANumber",
     {"a.dat", "--report", "--start", "1=a=abc"},
     "",
     "'a=abc' in '1=a=abc' is not COL=NAME=VALUE[,NAME=VALUE...]"},
    {"BoundsCrossed",
     {"a.dat", "--report", "--bounds", "1=a=2:1"},
     "",
     "'a=2:1' in '1=a=2:1' is not COL=NAME=LOW:HIGH[,NAME=LOW:HIGH...]"},
    {"ReportAndPicture",
     {"a.dat", "-o", "p.png", "--report", "--picture"},
     "data=a.dat out=p.png kind=.png report picture",
     ""},
    {"LoneDashIsTheData", {"-", "-o", "g.png"}, "data=- out=g.png kind=.png", ""},
    {"DoubleDashEndsTheOptions", {"-o", "g.png", "--", "-a.dat"}, "data=-a.dat out=g.png kind=.png", ""},
    {"UnknownFormat",
     {"a.dat", "-o", "g.png", "--format", "jpg"},
     "",
     std::string("unknown output kind 'jpg' ") + kKnown},
    {"UnknownExtension",
     {"a.dat", "-o", "g.jpg"},
     "",
     std::string("cannot write 'g.jpg': unknown output kind ") + kKnown},
    {"DotOnlyInTheFolder",
     {"a.dat", "-o", "x.png/g"},
     "",
     std::string("cannot write 'x.png/g': unknown output kind ") + kKnown},
    {"StandardOutputNeedsFormat", {"a.dat", "-o", "-"}, "", "-o - needs --format KIND"},
    {"StandardOutputAndReport",
     {"a.dat", "-o", "-", "--format", "csv", "--report"},
     "",
     "-o - and --report would both write to standard output"},
    {"TwoOutputs", {"a.dat", "-o", "a.png", "-o", "b.png"}, "", "only one output may be given"},
    {"NoOutput", {"a.dat"}, "", "no output given (-o OUT, --report or --print)"},
    {"OutputAndPrint", {"a.dat", "-o", "g.png", "--print"}, "", "give either -o OUT or --print, not both"},
    // The graph file: written alone or beside another output; another data file drawn in it.
    {"SaveGraphAlone", {"g.kelvaro", "--save-graph", "h.kelvaro"}, "data=g.kelvaro save-graph=h.kelvaro", ""},
    {"SaveGraphBesideAPicture",
     {"a.dat", "-o", "g.pdf", "--save-graph=g.kelvaro"},
     "data=a.dat out=g.pdf kind=.pdf save-graph=g.kelvaro",
     ""},
    {"TwoGraphOutputs",
     {"a.dat", "--save-graph", "a.kelvaro", "--save-graph", "b.kelvaro"},
     "",
     "only one --save-graph may be given"},
    {"SaveGraphNeedsAName", {"a.dat", "--save-graph="}, "", "--save-graph needs a file name"},
    {"DataIntoAGraph",
     {"g.kelvaro", "--data", "b.csv", "-o", "b.png"},
     "data=g.kelvaro out=b.png kind=.png template-data=b.csv",
     ""},
    {"TwoTemplateData",
     {"g.kelvaro", "--data", "b.csv", "--data=c.csv", "-o", "b.png"},
     "",
     "only one --data may be given"},
    {"DataWithFormulas",
     {"--formula", "x", "--x", "0:1:2", "--data", "b.csv", "-o", "b.png"},
     "",
     "--data goes with a graph file, not with --formula"},
    {"DataAloneIsNoOutput", {"g.kelvaro", "--data", "b.csv"}, "", "no output given (-o OUT, --report or --print)"},
    // The data file.
    {"NoData", {"-o", "g.png"}, "", "no data file given"},
    {"TwoData", {"a.dat", "b.dat", "-o", "g.png"}, "", "only one data file may be given, not 'b.dat' too"},
    // Help and version need nothing else.
    {"Help", {"-h"}, "help", ""},
    {"LongHelpBesideBadArguments", {"--help", "x", "y"}, "help", ""},
    {"Version", {"--version"}, "version", ""},
    {"UnknownOptionBeforeHelp", {"--bogus", "--help"}, "", "unknown option '--bogus'"},
    // Option forms.
    {"UnknownOption", {"a.dat", "-x"}, "", "unknown option '-x'"},
    {"UnknownJoinedOption", {"a.dat", "--bogus=1"}, "", "unknown option '--bogus'"},
    {"ShortOptionTakesNoJoinedValue", {"a.dat", "-o=g.png"}, "", "unknown option '-o=g.png'"},
    {"FlagWithValue", {"a.dat", "--report=yes"}, "", "option '--report' takes no value"},
    {"MissingValue", {"a.dat", "--report", "--set"}, "", "option '--set' needs a value (ROW=TEXT)"},
    // Actions, kept in the order given.
    {"SetRow", {"a.dat", "--report", "--set", "3=1.5e2"}, "data=a.dat report set:3='1.5e2'", ""},
    {"SetTextWithEquals", {"a.dat", "--report", "--set=0=a=b"}, "data=a.dat report set:0='a=b'", ""},
    {"SetEmptyText", {"a.dat", "--report", "--set", "21="}, "data=a.dat report set:21=''", ""},
    {"SetRowPastTheSheet", {"a.dat", "--report", "--set", "22=x"}, "", "'22=x' is not ROW=TEXT with ROW 0..21"},
    {"SetNegativeRow", {"a.dat", "--report", "--set", "-1=x"}, "", "'-1=x' is not ROW=TEXT with ROW 0..21"},
    {"SetWithoutEquals", {"a.dat", "--report", "--set", "abc"}, "", "'abc' is not ROW=TEXT with ROW 0..21"},
    {"SetRowNotANumber", {"a.dat", "--report", "--set", "1x=2"}, "", "'1x=2' is not ROW=TEXT with ROW 0..21"},
    {"Series", {"a.dat", "--report", "--series", "2:mark=4"}, "data=a.dat report series:2:2=4", ""},
    {"SeriesLastColumn", {"a.dat", "--report", "--series", "99:width=0"}, "data=a.dat report series:99:6=0", ""},
    {"SeriesColumnPastTheList",
     {"a.dat", "--report", "--series", "100:mark=1"},
     "",
     "'100:mark=1' is not COL:FIELD=INDEX with COL 0..99"},
    {"SeriesWithoutColon",
     {"a.dat", "--report", "--series", "mark=1"},
     "",
     "'mark=1' is not COL:FIELD=INDEX with COL 0..99"},
    {"SeriesUnknownField",
     {"a.dat", "--report", "--series", "1:size=1"},
     "",
     "unknown field 'size' (axis, mark, style, pattern, color, width)"},
    {"SeriesNegativeItem", {"a.dat", "--report", "--series", "1:mark=-1"}, "", "'-1' is no item index"},
    {"SeriesWithoutItem", {"a.dat", "--report", "--series", "1:mark"}, "", "'mark' is not FIELD=INDEX"},
    {"AllSeries", {"a.dat", "--report", "--all", "color=3"}, "data=a.dat report all:5=3", ""},
    {"AllSeriesAxis", {"a.dat", "--report", "--all", "axis=1"}, "data=a.dat report all:1=1", ""},
    {"AllSeriesEmptyItem", {"a.dat", "--report", "--all", "style="}, "", "'' is no item index"},
    {"ZoomAsTyped", {"a.dat", "--report", "--zoom", " 50 "}, "data=a.dat report zoom=' 50 '", ""},
    {"Paper", {"a.dat", "--report", "--paper", "8"}, "data=a.dat report paper=8", ""},
    {"PaperNotANumber", {"a.dat", "--report", "--paper", "x"}, "", "'x' is no paper index"},
    {"PaperTooLong", {"a.dat", "--report", "--paper", "1234567890"}, "", "'1234567890' is no paper index"},
    {"ActionsInOrder",
     {"a.dat", "--report", "--zoom", "50", "--set", "1=a", "--paper", "2", "--all", "mark=0"},
     "data=a.dat report zoom='50' set:1='a' paper=2 all:2=0",
     ""},
    // Files of the settings.
    {"Settings", {"a.dat", "--report", "--settings", "k.ini"}, "data=a.dat report settings=k.ini", ""},
    {"SettingsEmpty", {"a.dat", "--report", "--settings="}, "", "--settings needs a file name"},
    {"Catalogue", {"a.dat", "--report", "--catalogue", "p.dat"}, "data=a.dat report catalogue=p.dat", ""},
    {"CatalogueEmpty", {"a.dat", "--report", "--catalogue", ""}, "", "--catalogue needs a file name"},
    // --print and its optional queue.
    {"PrintOnTheDefault", {"a.dat", "--print"}, "data=a.dat print=", ""},
    {"PrintQueueAfterTheData", {"a.dat", "--print", "office"}, "data=a.dat print=office", ""},
    {"PrintQueueBeforeTheData", {"--print", "office", "a.dat"}, "data=a.dat print=office", ""},
    {"PrintLastWordIsTheData", {"--print", "a.dat"}, "data=a.dat print=", ""},
    {"PrintJoinedQueue", {"--print=office", "a.dat"}, "data=a.dat print=office", ""},
    {"PrintBeforeAnOption", {"a.dat", "--print", "--report"}, "data=a.dat report print=", ""},
    // The sheet of a workbook.
    {"SheetByName", {"m.xlsx", "--report", "--sheet", "Run 2"}, "data=m.xlsx report sheet='Run 2'", ""},
    {"SheetByNumberJoined", {"m.ods", "-o", "a.csv", "--sheet=2"}, "data=m.ods out=a.csv sheet='2'", ""},
    {"SheetEmpty", {"m.xlsx", "--report", "--sheet="}, "", "--sheet needs a sheet name or number"},
    {"SheetWithoutValue", {"m.xlsx", "--report", "--sheet"}, "", "option '--sheet' needs a value (NAME|NUMBER)"},
    {"SheetWithFormula",
     {"--formula", "x", "--x", "0:1:2", "--report", "--sheet", "1"},
     "",
     "--sheet goes with a data file, not --formula"},
};
// The prefix is empty, and each test is named after its row's name.
INSTANTIATE_TEST_SUITE_P(, ParseRenderArguments, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// rfind(..., 0) == 0 checks that the usage starts with the usage line. Each option's first name
// must then start an indented line, and its help text must appear somewhere.
TEST(RenderUsage, ListsEveryOptionOfTheTable) {
    const std::string usage = renderUsage();
    EXPECT_EQ(usage.rfind("usage: kelvaro-render DATA -o OUT [options]\n", 0), 0u);
    for (const RenderOption& option : renderOptionTable()) {
        EXPECT_NE(usage.find("\n  " + option.names.front()), std::string::npos) << option.names.front();
        EXPECT_NE(usage.find(option.help), std::string::npos) << option.names.front();
    }
}

struct SheetCase {
    const char* name;
    std::vector<std::string> sheets;
    std::string wanted;
    // nullopt means no sheet matches.
    std::optional<int> index;
};

class SheetIndexFor : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetIndexFor, FindsTheNamedOrNumberedSheet) {
    EXPECT_EQ(sheetIndexFor(GetParam().sheets, GetParam().wanted), GetParam().index);
}

// Numbers count from 1, so "2" gives index 1. An exact name match is tried before a number: in
// NameBeforeNumber, "1" names the sheet at index 1, not the first sheet. Names are matched
// case-sensitively, and a sign makes the text no number.
const SheetCase kSheets[] = {
    {"ByName", {"Run 1", "Run 2"}, "Run 2", 1},
    {"ByNumberFromOne", {"Run 1", "Run 2"}, "2", 1},
    {"FirstByNumber", {"Run 1", "Run 2"}, "1", 0},
    {"NameBeforeNumber", {"2", "1"}, "1", 1},
    {"NumberBeyondTheSheets", {"Run 1", "Run 2"}, "3", std::nullopt},
    {"NumberZero", {"Run 1"}, "0", std::nullopt},
    {"SignedNumber", {"Run 1"}, "+1", std::nullopt},
    {"NameDiffersInCase", {"Run 1"}, "run 1", std::nullopt},
    {"UnknownName", {"Run 1"}, "Run 3", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(, SheetIndexFor, ::testing::ValuesIn(kSheets),
                         [](const auto& row) { return std::string(row.param.name); });

struct FieldCase {
    const char* name;
    int field;
};

class StyleFieldNames : public ::testing::TestWithParam<FieldCase> {};

// Each row is checked in both directions: name to field, and field back to the same name.
TEST_P(StyleFieldNames, ReadBack) {
    EXPECT_EQ(styleFieldForName(GetParam().name), GetParam().field);
    EXPECT_STREQ(styleFieldName(GetParam().field), GetParam().name);
}

// The field numbers run from 1 to 6, in the order the series-field error message lists them.
const FieldCase kFields[] = {{"axis", 1}, {"mark", 2}, {"style", 3}, {"pattern", 4}, {"color", 5}, {"width", 6}};
INSTANTIATE_TEST_SUITE_P(, StyleFieldNames, ::testing::ValuesIn(kFields),
                         [](const auto& row) { return std::string(row.param.name); });

// Lookup is case-sensitive, and a field number outside 1..6 gives an empty name.
TEST(StyleFieldName, OthersHaveNone) {
    EXPECT_EQ(styleFieldForName("Mark"), std::nullopt);
    EXPECT_EQ(styleFieldForName(""), std::nullopt);
    EXPECT_STREQ(styleFieldName(0), "");
    EXPECT_STREQ(styleFieldName(7), "");
}

}  // namespace
}  // namespace kelvaro
