// The open procedure of a data file: the read, the file name it keeps and the window caption
// and folder that the UI takes from the chosen path.
#pragma once

#include "document/data_file_reader.h"

#include <string>

namespace kelvaro {

// A chosen path split as the open procedure needs it: the file name after the last "/" (the whole
// path when it has none) and the folder before it, ending in its "/". A "\" is an ordinary
// character of a name here, so the name is the one the file really has.
struct DataPath {
    std::string folder;
    std::string fileName;
};
DataPath splitDataPath(const std::string& path);

// "Kelvaro 32 - [" fileName "]".
std::string windowCaption(const std::string& fileName);

// The open procedure after its dialog: reads `path` into the document and, unless nothing was
// taken (file not found or not openable, abandoned, read error, no sheet chosen), sets state.fileName and
// state.readCutShort (the read left lines of the file untaken). The caller shows the
// messages, sets the caption and writes `openDir` to File/OpenDir when `captionChanged`.
struct OpenResult {
    ReadResult read;
    bool captionChanged = false;
    std::string caption;
    std::string openDir;
};
// A workbook's sheet is the one `chooseSheet` picks (the first without one).
OpenResult openDataFile(Document& document, const std::string& path, const SheetChooser& chooseSheet = {});

}  // namespace kelvaro
