// The open procedure of a data file.
#include "document/data_file_open.h"

namespace kelvaro {

// Splits at the last "/": "data/run.csv" gives folder "data/" and name "run.csv"; a path with no
// "/" gives an empty folder and the whole path as the name.
DataPath splitDataPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return DataPath{std::string(), path};
    return DataPath{path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string windowCaption(const std::string& fileName) { return "Kelvaro 32 - [" + fileName + "]"; }

OpenResult openDataFile(Document& document, const std::string& path, const SheetChooser& chooseSheet) {
    OpenResult open;
    open.read = readDataFile(document, path, chooseSheet);
    // Only these outcomes leave the file name, the cut-short flag and the caption alone; any
    // other, including UnsupportedFormat with its cleared document, renames the document.
    switch (open.read.outcome) {
    case ReadOutcome::FileNotFound:
    case ReadOutcome::CannotOpen:
    case ReadOutcome::Abandoned:
    case ReadOutcome::ReadError:
    case ReadOutcome::NoSheetChosen: return open;
    default: break;
    }
    DataPath parts = splitDataPath(path);
    document.state.fileName = parts.fileName;
    document.state.readCutShort = open.read.stoppedEarly;
    open.captionChanged = true;
    open.caption = windowCaption(parts.fileName);
    open.openDir = parts.folder;
    return open;
}

}  // namespace kelvaro
