// One sheet of pre-printed graph paper as the catalogue file describes it, and the catalogue file
// GraphPaper.dat in the program's folder: one line per sheet, a quoted name and nine numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/user_message.h"

namespace kelvaro {

// Measures in millimetres of the sheet held upright (portrait).
// The ruling of a sheet as the catalogue stores it; a value read from a file may be none of these
// and then draws no ruling.
enum class RulingKind : std::int16_t { Linear = 0, SemiLogarithmic = 1, Logarithmic = 2 };

struct PaperRecord {
    std::string name;  // UTF-8
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;
    RulingKind kind = RulingKind::Linear;
    float marginLeft = 0.0f;
    float marginTop = 0.0f;
    float marginRight = 0.0f;
    float marginBottom = 0.0f;
    std::int16_t verticalLines = 0;    // main lines strictly between the left and right borders
    std::int16_t horizontalLines = 0;  // between top and bottom; decade lines on a log direction
};

bool operator==(const PaperRecord& a, const PaperRecord& b);
inline bool operator!=(const PaperRecord& a, const PaperRecord& b) { return !(a == b); }

inline constexpr std::string_view kPaperCatalogueFileName = "GraphPaper.dat";

// The catalogue file in the program's folder.
std::string paperCataloguePath(const std::string& programDir);

// The records of the file in file order. Items are separated by commas and line ends (CR LF, LF
// or CR), leading blanks skipped, a quoted item runs to the next double quote. A record that
// cannot be read (too few items, a text or an out-of-range value where a number is due) ends the
// reading: the records before it are returned. A missing or unreadable file gives none.
std::vector<PaperRecord> readPaperCatalogue(const std::string& path);

struct PaperAppendResult {
    bool written = false;
    MessageList messages;  // why the record was not written
};

// Appends the record as one CR LF line ("\"name\",210,297,0,15,20,10,17.5,17,25"), the name in
// CP932, creating the file when missing; the file is replaced atomically. Refuses, with a message,
// a name that the line cannot carry (a double quote, a control character, a character outside
// CP932) and numbers that are not finite. The caller adds the record to its catalogue.
PaperAppendResult appendPaperRecord(const std::string& path, const PaperRecord& record);

// One catalogue line without its line end, texts in CP932.
std::string paperRecordLine(const PaperRecord& record);

}  // namespace kelvaro
