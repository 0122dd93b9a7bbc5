// The command line of kelvaro-render: its options, their parsing and the run of one conversion.
// Options live in one table (renderOptionTable) so that a new option is one more row.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

enum class OutputKind { Csv };

struct RenderOptions {
    std::string dataPath;
    std::string outputPath;
    OutputKind outputKind = OutputKind::Csv;
    bool showHelp = false;
};

// One option: its names ("-o", "--output"), the name of its value in the usage (empty for a
// flag), a help line, and what it does to the options; `apply` returns an error text or "".
struct RenderOptionSpec {
    std::vector<std::string> names;
    std::string valueName;
    std::string help;
    std::function<std::string(RenderOptions&, const std::string& value)> apply;
};
const std::vector<RenderOptionSpec>& renderOptionTable();

// The output kind that a file name's extension asks for (case-insensitive), if any.
std::optional<OutputKind> outputKindForPath(const std::string& path);

struct ParsedRenderArguments {
    RenderOptions options;
    std::string error;  // empty when the arguments are good
};
// Parses the arguments after the program name. Values follow their option ("-o OUT") or are
// joined to a long one ("--output=OUT"); "--" ends the options.
ParsedRenderArguments parseRenderArguments(const std::vector<std::string>& arguments);

std::string renderUsage();

// Exit codes of kelvaro-render.
enum RenderExit : int {
    kRenderSuccess = 0,
    kRenderReadFailed = 1,    // unsupported format, abandoned or failed read: no output written
    kRenderBadArguments = 2,  // bad arguments, an input that cannot be opened, an output that cannot be written
};

// Reads options.dataPath and writes the output; reader messages go to `err` as "title: text".
int runRender(const RenderOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvaro
