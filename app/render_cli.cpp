// kelvaro-render's option table, parser and run.
#include "app/render_cli.h"

#include "document/data_file_reader.h"
#include "document/data_file_writer.h"

#include <ostream>
#include <sstream>

namespace kelvaro {
namespace {

// Lowers only the ASCII letters A to Z and leaves every other byte as it is, so the extension
// match in outputKindForPath does not depend on the locale.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct OutputKindName {
    const char* extension;
    OutputKind kind;
};
// Each known extension, with its dot and in lower case, mapped to its output kind. The help text
// and the path lookup both read this array, so a new kind needs an entry here and its case in
// runRender.
const OutputKindName kOutputKinds[] = {{".csv", OutputKind::Csv}};

// Joins the extensions with ", ". The one entry gives ".csv"; two entries would read ".a, .b".
std::string knownExtensions() {
    std::string list;
    for (const OutputKindName& k : kOutputKinds) list += (list.empty() ? "" : ", ") + std::string(k.extension);
    return list;
}

// Scans every name of every row, and the first row with a matching name wins. nullptr makes the
// parser report an unknown option.
const RenderOptionSpec* findOption(const std::string& name) {
    for (const RenderOptionSpec& spec : renderOptionTable())
        for (const std::string& n : spec.names)
            if (n == name) return &spec;
    return nullptr;
}

}  // namespace

const std::vector<RenderOptionSpec>& renderOptionTable() {
    // Built once, on the first call, as a function-local static; the help text of -o takes the
    // list of extensions from knownExtensions() at that moment.
    static const std::vector<RenderOptionSpec> table = {
        {{"-h", "--help"}, "", "show this help and exit",
         [](RenderOptions& o, const std::string&) {
             o.showHelp = true;
             return std::string();
         }},
        {{"-o", "--output"}, "OUT", "write OUT; its extension chooses the kind (" + knownExtensions() + ")",
         [](RenderOptions& o, const std::string& value) {
             // A second -o is refused rather than replacing the first.
             if (!o.outputPath.empty()) return std::string("only one output may be given");
             std::optional<OutputKind> kind = outputKindForPath(value);
             // For example "out.png" finds no kind, which gives "cannot write 'out.png': unknown
             // output kind (known: .csv)".
             if (!kind)
                 return "cannot write '" + value + "': unknown output kind (known: " + knownExtensions() + ")";
             o.outputPath = value;
             o.outputKind = *kind;
             return std::string();
         }},
    };
    return table;
}

std::optional<OutputKind> outputKindForPath(const std::string& path) {
    // Takes the text from the last dot, but only when that dot comes after the last slash.
    // "dir.v2/out.CSV" gives ".CSV", which is lowered to ".csv" and yields Csv. "dir.v2/out" has
    // its dot before the slash and yields nothing. A trailing "." matches no kind.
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
        // A lone "-", any argument that does not start with '-', and everything after "--" count
        // as positional arguments.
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
        // Only long options split at '='. "--output=a.csv" gives the name "--output" and the value
        // "a.csv", while "-o=a.csv" stays whole and is reported as an unknown option.
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            joinedValue = argument.substr(equals + 1);
        }
        const RenderOptionSpec* spec = findOption(name);
        if (!spec) {
            parsed.error = "unknown option '" + name + "'";
            return parsed;
        }
        std::string value;
        if (spec->valueName.empty()) {
            if (joinedValue) {
                parsed.error = "option '" + name + "' takes no value";
                return parsed;
            }
        } else if (joinedValue) {
            value = *joinedValue;
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value even when it starts with '-', so "-o -h"
            // makes "-h" the output path.
            value = arguments[++i];
        } else {
            parsed.error = "option '" + name + "' needs a value (" + spec->valueName + ")";
            return parsed;
        }
        // Parsing stops at the first error. Options applied before it stay in parsed.options, but
        // the error text marks the whole result as bad.
        std::string error = spec->apply(parsed.options, value);
        if (!error.empty()) {
            parsed.error = error;
            return parsed;
        }
    }
    // Help skips the checks below, so "--help" alone, with no data file and no -o, is accepted.
    if (parsed.options.showHelp) return parsed;
    if (positional.empty()) {
        parsed.error = "no data file given";
    } else if (positional.size() > 1) {
        parsed.error = "only one data file may be given, not '" + positional[1] + "' too";
    } else if (parsed.options.outputPath.empty()) {
        parsed.error = "no output given (-o OUT)";
    } else {
        parsed.options.dataPath = positional[0];
    }
    return parsed;
}

std::string renderUsage() {
    std::ostringstream s;
    s << "usage: kelvaro-render DATA -o OUT [options]\n"
         "\n"
         "Reads the data file DATA (comma-, tab- or blank-separated numbers) as the program's\n"
         "open command does and writes OUT. Messages of the reader go to standard error as\n"
         "\"title: text\".\n"
         "\n"
         "options:\n";
    for (const RenderOptionSpec& spec : renderOptionTable()) {
        std::string names;
        for (const std::string& n : spec.names) names += (names.empty() ? "" : ", ") + n;
        if (!spec.valueName.empty()) names += " " + spec.valueName;
        s << "  " << names;
        // Pads the names to a 22-character column after the two-space indent. "-o, --output OUT"
        // is 16 characters and gets 6 spaces. A longer entry puts its help on the next line,
        // indented 24 spaces so it lines up with the others.
        if (names.size() < 22) s << std::string(22 - names.size(), ' ');
        else s << "\n" << std::string(24, ' ');
        s << spec.help << "\n";
    }
    s << "\n"
         "exit status:\n"
         "  0  the output was written\n"
         "  1  the reader ended with an unsupported format, abandoned the read or failed; no output\n"
         "  2  bad arguments, an input that cannot be opened or an output that cannot be written\n";
    return s.str();
}

int runRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    (void)out;
    Document document;
    // The document is cleared before the reader fills it, so the read starts from an empty
    // document.
    clearDocument(document);
    ReadResult read = readDataFile(document, options.dataPath);
    for (const UserMessage& m : read.messages) err << m.title << ": " << m.text << "\n";
    // An input that cannot be opened exits 2, the same as bad arguments. A read error exits 1 with
    // a message. An unsupported format or an abandoned read exits 1 with only the reader's own
    // messages above. Every other outcome goes on to write.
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
    switch (options.outputKind) {
    case OutputKind::Csv:
        // The output is written only after a read that none of the cases above stopped.
        if (!writeDataFile(document, options.outputPath)) {
            err << "kelvaro-render: cannot write '" << options.outputPath << "'\n";
            return kRenderBadArguments;
        }
        break;
    }
    return kRenderSuccess;
}

}  // namespace kelvaro
