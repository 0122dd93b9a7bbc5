// The graph file: writing the workspace as JSON and building a workspace from it again.
#include "config/graph_file.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "document/number_text.h"
#include "settings/page_geometry.h"
#include "settings/sheet_commit.h"
#include "settings/style_table.h"

namespace kelvaro {
namespace {

using Json = nlohmann::json;

// A file holds at most kMaxFileRows rows. Both row readers refuse one more, and the writer clamps
// to this limit.
constexpr int kMaxFileRows = kTableRows - 1;        // rows 0..2999, as the data file reader fills them
constexpr int kMaxFileColumns = kTableColumns - 1;  // columns 0..99
// Caps how many bytes openGraphFile reads.
constexpr std::size_t kMaxGraphFileBytes = 64u << 20;
const char kMessageTitle[] = "インフォメーション";
// The lower bound of positive-only float fields: the smallest positive float, which refuses zero
// and negative sizes.
constexpr float kSmallestFloat = std::numeric_limits<float>::denorm_min();
constexpr float kLargestFloat = std::numeric_limits<float>::max();
constexpr float kLowestFloat = std::numeric_limits<float>::lowest();

// ---- Writing ----------------------------------------------------------------------------------

// Cell tokens beside numbers: an empty cell, and the values JSON has no number for.
constexpr std::string_view kEmptyToken = "\"\"";

// NaN and the infinities are written as string tokens, since JSON has no literal for them;
// anyDouble and tokenValue map the tokens back. to_chars writes the shortest text that reads back
// to the same double.
void appendDouble(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "\"nan\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"inf\"" : "\"-inf\"";
    } else if (value == 0 && std::signbit(value)) {
        out += "-0.0";  // "-0" reads as the integer 0
    } else {
        char buffer[32];
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, written.ptr);
    }
}

// A float field as the shortest text that reads back to the same float.
void appendFloat(std::string& out, float value) {
    // Non-finite values and zeros go through appendDouble so they get the same tokens and the
    // "-0.0" form; a float widens to double exactly.
    if (!std::isfinite(value) || value == 0) {
        appendDouble(out, double(value));
        return;
    }
    char buffer[32];
    // The float overload gives the float's own shortest text, e.g. 0.1f as "0.1" rather than the
    // double's 0.10000000149011612.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

// dump(-1) gives the compact, quoted and escaped form of the text.
void appendString(std::string& out, std::string_view text) {
    // Bytes that are no UTF-8 cannot be JSON: they become U+FFFD, as everywhere in the program.
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void appendKey(std::string& out, std::string_view indent, std::string_view key) {
    out += indent;
    appendString(out, key);
    out += ": ";
}

// The clamps keep at least one row and one column even when the table's last indices are negative.
// The written column count lets a reader restore trailing empty columns, and a row of empty cells
// alone is written as [].
void appendTable(std::string& out, const DataTable& table) {
    const int lastRow = std::clamp<int>(table.lastRow, 0, kMaxFileRows - 1);
    const int lastColumn = std::clamp<int>(table.lastColumn, 0, kMaxFileColumns - 1);
    out += "    \"columns\": " + std::to_string(lastColumn + 1) + ",\n    \"rows\": [\n";
    for (int row = 0; row <= lastRow; ++row) {
        // Empty cells at a row's end are left out.
        int used = lastColumn;
        while (used >= 0 && table.at(used, row).state == CellState::Empty) --used;
        out += "      [";
        for (int column = 0; column <= used; ++column) {
            if (column > 0) out += ',';
            const Cell& cell = table.at(column, row);
            // Empty cells inside a row are written as "" so that later columns keep their places.
            if (cell.state == CellState::Number) appendDouble(out, cell.value);
            else if (cell.state == CellState::Null) out += "null";
            else out += kEmptyToken;
        }
        // The last row takes no comma, since JSON forbids a trailing one.
        out += row < lastRow ? "],\n" : "]\n";
    }
    out += "    ]\n";
}

// The low and high bounds are written only when set; readUserFit reads a missing or null bound as
// unset.
void appendUserFit(std::string& out, const UserFitModel& fit) {
    out += ", \"fit\": {\"formula\": ";
    appendString(out, fit.formula);
    out += ", \"parameters\": [";
    for (std::size_t i = 0; i < fit.parameters.size(); ++i) {
        const FitParameterSetting& p = fit.parameters[i];
        if (i > 0) out += ", ";
        out += "{\"name\": ";
        appendString(out, p.name);
        out += ", \"start\": ";
        appendDouble(out, p.start);
        if (p.low) {
            out += ", \"low\": ";
            appendDouble(out, *p.low);
        }
        if (p.high) {
            out += ", \"high\": ";
            appendDouble(out, *p.high);
        }
        out += '}';
    }
    out += "]}";
}

// The series count follows the table's column count, because readSeries requires a non-empty array
// to have exactly data.columns elements. Records are taken from index 1.
void appendSeries(std::string& out, const Workspace& workspace) {
    const Document& document = workspace.document;
    // The style table shows no series before the first data: then the file has none either.
    const bool shown = hasSeries(workspace);
    // With no series shown, an empty array is written, which readSeries accepts whatever the
    // column count.
    const int count = shown ? std::clamp<int>(document.table.lastColumn, 0, kMaxFileColumns - 1) + 1 : 0;
    out += "  \"series\": [";
    for (int k = 1; k <= count; ++k) {
        const SeriesRecord& r = document.records[static_cast<std::size_t>(k)];
        out += k == 1 ? "\n" : ",\n";
        out += "    {\"axis\": " + std::to_string(int(r.axis)) + ", \"marker\": " + std::to_string(int(r.mark)) +
               ", \"line\": " + std::to_string(int(r.style)) + ", \"pattern\": " + std::to_string(int(r.pattern)) +
               ", \"color\": " + std::to_string(r.color) + ", \"width\": " + std::to_string(r.lineWidth);
        if (!r.userFit.formula.empty() || !r.userFit.parameters.empty()) appendUserFit(out, r.userFit);
        out += '}';
    }
    // An empty array is closed on the same line as "[]".
    out += count > 0 ? "\n  ],\n" : "],\n";
}

// A standard paper is saved by its item name. A catalogue paper is saved with every field, so that
// a reader whose catalogue lacks it can add it. A negative index is clamped to the first standard
// paper.
void appendPaper(std::string& out, const GraphSettings& graph) {
    out += "  \"paper\": {";
    if (!isCataloguePaper(graph.paperIndex)) {
        out += "\"standard\": ";
        appendString(out, kStandardPapers[static_cast<std::size_t>(std::max<int>(graph.paperIndex, 0))].item);
        out += "},\n";
        return;
    }
    // Catalogue papers follow the standard ones in the index, so subtracting kStandardPaperCount
    // gives the paper's place in papers.
    const PaperRecord& p = graph.papers[static_cast<std::size_t>(graph.paperIndex - kStandardPaperCount)];
    out += "\"catalogue\": ";
    appendString(out, p.name);
    const std::pair<const char*, float> sizes[] = {{"width", p.paperWidth}, {"height", p.paperHeight}};
    for (const auto& [key, value] : sizes) {
        out += std::string(", \"") + key + "\": ";
        appendFloat(out, value);
    }
    out += ", \"ruling\": " + std::to_string(int(p.kind)) + ", \"margins\": [";
    const float margins[] = {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) out += ", ";
        appendFloat(out, margins[i]);
    }
    out += "], \"lines\": [" + std::to_string(p.verticalLines) + ", " + std::to_string(p.horizontalLines) + "]},\n";
}

// An unset charset is written as null, which readFont's optionalMember takes as absent.
void appendFont(std::string& out, const TitleFontRecord& f) {
    out += "{\"face\": ";
    appendString(out, f.fontName);
    out += ", \"size\": ";
    appendFloat(out, f.sizePt);
    out += ", \"weight\": " + std::to_string(f.weight);
    const std::pair<const char*, bool> flags[] = {{"bold", f.bold},
                                                  {"italic", f.italic},
                                                  {"underline", f.underline},
                                                  {"strikeout", f.strikeout},
                                                  {"vertical", f.vertical}};
    for (const auto& [key, value] : flags) out += std::string(", \"") + key + "\": " + (value ? "true" : "false");
    out += ", \"angle\": ";
    appendFloat(out, f.angleDeg);
    out += ", \"widthPercent\": " + std::to_string(f.widthPercent);
    out += ", \"charset\": " + (f.charset ? std::to_string(*f.charset) : std::string("null")) + "}";
}

void appendTitles(std::string& out, const GraphSettings& graph) {
    out += "  \"titles\": [\n";
    // Each title's place is "default" or its [dx, dy] offset, which readTitles reads back as these
    // two forms.
    for (std::size_t k = 0; k < kTitleCount; ++k) {
        out += "    {\"place\": ";
        // A title whose handle was pressed but not dropped yet keeps its last place.
        if (graph.titleAtDefault[k] && !graph.titleDragged[k]) out += "\"default\"";
        else
            out += "[" + std::to_string(graph.titleOffset[k].dx) + ", " + std::to_string(graph.titleOffset[k].dy) + "]";
        out += ", \"font\": ";
        appendFont(out, graph.titleFonts[k]);
        out += k + 1 < kTitleCount ? "},\n" : "}\n";
    }
    out += "  ],\n";
}

void appendPage(std::string& out, const Workspace& workspace) {
    const GraphSettings& graph = workspace.graph;
    appendPaper(out, graph);
    out += "  \"orientation\": " + std::to_string(int(graph.orientation)) + ",\n  \"zoom\": ";
    appendFloat(out, graph.zoom);
    out += ",\n  \"canvas\": [";
    appendFloat(out, workspace.canvas.widthTwips);
    out += ", ";
    appendFloat(out, workspace.canvas.heightTwips);
    out += "],\n  \"frame\": [";
    // The frame edges are doubles, so they go through appendDouble, not appendFloat.
    const double frame[] = {graph.pageFrame.left, graph.pageFrame.top, graph.pageFrame.right, graph.pageFrame.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) out += ", ";
        appendDouble(out, frame[i]);
    }
    // The frame of record is measured from these.
    out += "],\n  \"printerOffsets\": [";
    appendFloat(out, graph.printerOffsetLeftMm);
    out += ", ";
    appendFloat(out, graph.printerOffsetTopMm);
    out += "],\n";
}

// ---- Reading ----------------------------------------------------------------------------------

// A fault in the file's content: where (a JSON path) and what is wrong there.
struct ContentFault {
    // A JSON path such as "data.rows[3][2]". A path from the root starts with a dot, which
    // readGraphFile strips.
    std::string where;
    std::string what;
};

// Throwing lets each reader return its plain value while the whole read stops at the first fault;
// readGraphFile catches it.
[[noreturn]] void fault(const std::string& where, const std::string& what) { throw ContentFault{where, what}; }

// From the root path "" these give ".frame" or "[0]".
std::string at(const std::string& path, std::string_view key) { return path + "." + std::string(key); }
std::string at(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// This faults both when the value is no object and when the key is missing; a key whose value is
// null still counts as present.
const Json& member(const Json& object, std::string_view key, const std::string& path) {
    if (!object.is_object()) fault(path, "オブジェクトではありません");
    const auto found = object.find(key);
    if (found == object.end()) fault(at(path, key), "ありません");
    return *found;
}

// Unlike member, a null value counts as absent, so optional fields written as null read as unset.
const Json* optionalMember(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// With equal bounds the message names the exact count.
const Json& array(const Json& value, const std::string& path, std::size_t minSize, std::size_t maxSize) {
    if (!value.is_array()) fault(path, "配列ではありません");
    if (value.size() < minSize || value.size() > maxSize) {
        fault(path, minSize == maxSize ? "要素が " + std::to_string(minSize) + " 個ではありません"
                                       : "要素の数が " + std::to_string(minSize) + " から " + std::to_string(maxSize) +
                                             " の範囲にありません");
    }
    return value;
}

// Any value that is not finite is refused, so fields read here never hold a NaN or an infinity.
double number(const Json& value, const std::string& path) {
    if (!value.is_number()) fault(path, "数値ではありません");
    const double v = value.get<double>();
    if (!std::isfinite(v)) fault(path, "有限の数値ではありません");
    return v;
}

// A double field as written by appendDouble: a number, or one of the tokens of the values beyond.
double anyDouble(const Json& value, const std::string& path) {
    // Only the three tokens written by appendDouble are accepted as strings; any other string
    // falls through to the fault.
    if (value.is_string()) {
        const std::string& token = value.get_ref<const std::string&>();
        if (token == "inf") return std::numeric_limits<double>::infinity();
        if (token == "-inf") return -std::numeric_limits<double>::infinity();
        if (token == "nan") return std::numeric_limits<double>::quiet_NaN();
    }
    if (!value.is_number()) fault(path, "数値ではありません");
    return value.get<double>();
}

// A float field: the range is checked on the float, as the field holds it.
float floatNumber(const Json& value, const std::string& path, float low, float high) {
    // The double is checked against the float's largest value before the cast, so the conversion
    // stays in range. The bounds are then compared on the rounded float, so a zoom of 0.1 becomes
    // 0.1f and passes its lower bound of 0.1f, although the double 0.1 is below double(0.1f).
    const double v = number(value, path);
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) fault(path, "範囲外です");
    const float f = static_cast<float>(v);
    if (f < low || f > high) fault(path, "範囲外です");
    return f;
}

int integer(const Json& value, const std::string& path, int low, int high) {
    if (!value.is_number_integer()) fault(path, "整数ではありません");
    // A large unsigned value would wrap when taken as int64 (18446744073709551615 becomes -1), so
    // it is compared as unsigned first.
    const bool beyond = value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(high);
    if (beyond || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        fault(path, std::to_string(low) + " から " + std::to_string(high) + " の範囲にありません");
    return static_cast<int>(value.get<std::int64_t>());
}

bool boolean(const Json& value, const std::string& path) {
    if (!value.is_boolean()) fault(path, "true か false ではありません");
    return value.get<bool>();
}

// The reference points into the JSON value; callers copy it into their fields.
const std::string& text(const Json& value, const std::string& path) {
    if (!value.is_string()) fault(path, "文字列ではありません");
    return value.get_ref<const std::string&>();
}

// The table's cells row by row, and the first fault of a cell (raised when the data is read, so
// that a newer version's table does not hide the version's message).
struct TableRows {
    std::vector<Cell> cells;
    // Rows [[1,2],[3]] give cells {1,2,3} and rowEnds {2,3}; a row's cells lie between the
    // previous end and its own.
    std::vector<std::size_t> rowEnds;  // end of each row in cells
    // Only the first fault is kept. readData throws it after checking the row count and the
    // version has been checked.
    std::optional<ContentFault> fault;
    // Set instead of faulting, so that the fast reader can stop at once; readData turns it into
    // the fault.
    bool tooManyRows = false;
};

const char kCellKinds[] = "数値、null、\"\" のどれでもありません";

std::string cellPath(std::size_t row, std::size_t column) {
    return "data.rows[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

// The same three tokens as anyDouble, for the fast reader's undecoded strings.
std::optional<double> tokenValue(std::string_view token) {
    if (token == "inf") return std::numeric_limits<double>::infinity();
    if (token == "-inf") return -std::numeric_limits<double>::infinity();
    if (token == "nan") return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

// An empty string is the token appendTable writes for an empty cell; any other string must be one
// of the number tokens.
Cell readCell(const Json& value, const std::string& path) {
    switch (value.type()) {
    case Json::value_t::number_float:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return Cell{CellState::Number, value.get<double>()};
    case Json::value_t::null: return Cell{CellState::Null, 0.0};
    case Json::value_t::string:
        if (value.get_ref<const std::string&>().empty()) return Cell{};
        return Cell{CellState::Number, anyDouble(value, path)};
    // fault never returns, so this case needs no return value.
    default: fault(path, kCellKinds);
    }
}

// The rows of a table the fast reader did not take (data.rows of another shape): as read by nlohmann.
TableRows rowsOfJson(const Json& rows) {
    TableRows table;
    if (!rows.is_array()) fault("data.rows", "配列ではありません");
    // The limit is the same as the fast reader's: kMaxFileRows rows pass and one more sets the
    // flag. In that case the loop does not run at all.
    if (rows.size() > std::size_t(kMaxFileRows)) table.tooManyRows = true;
    for (std::size_t row = 0; row < rows.size() && !table.tooManyRows; ++row) {
        const Json& cells = rows[row];
        // Each row's width is not checked here; readData compares every row with data.columns.
        if (!cells.is_array()) fault("data.rows[" + std::to_string(row) + "]", "配列ではありません");
        for (std::size_t column = 0; column < cells.size(); ++column)
            table.cells.push_back(readCell(cells[column], cellPath(row, column)));
        table.rowEnds.push_back(table.cells.size());
    }
    return table;
}

// The table's rows straight from the bytes: they are nearly all of a large file, and a JSON
// value for each cell would cost several times the cells themselves.
class RowsReader {
public:
    // The view must outlive the reader. `at` is the index of the array's opening bracket, as found
    // by findDataRows.
    explicit RowsReader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    // Reads the array at the reader's place; false when the bytes are no JSON there.
    bool read(TableRows& table) {
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            // Checked before each row is read, so exactly kMaxFileRows rows pass and the next one
            // sets the flag without being read.
            if (table.rowEnds.size() == std::size_t(kMaxFileRows)) {
                table.tooManyRows = true;
                return true;  // the table is refused whatever follows
            }
            if (!readRow(table)) return false;
            table.rowEnds.push_back(table.cells.size());
        } while (take(','));
        return take(']');
    }

    // The index just past the closing bracket, where readGraphFile resumes copying the rest of the
    // file.
    std::size_t end() const { return at_; }

private:
    void skipBlanks() {
        while (at_ < bytes_.size() &&
               (bytes_[at_] == ' ' || bytes_[at_] == '\n' || bytes_[at_] == '\r' || bytes_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        skipBlanks();
        if (at_ >= bytes_.size() || bytes_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool isDigit(std::size_t i) const { return i < bytes_.size() && bytes_[i] >= '0' && bytes_[i] <= '9'; }
    void skipDigits(std::size_t& i) const {
        while (isDigit(i)) ++i;
    }

    // A JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(double& value) {
        // "01" stops after its 0 and leaves "1" where a comma or bracket is due, so the read
        // fails. "1." and "1e" fail here as well, and "+1" never gets here, as readCell takes it
        // for another value.
        std::size_t i = at_;
        if (i < bytes_.size() && bytes_[i] == '-') ++i;
        if (!isDigit(i)) return false;
        if (bytes_[i] == '0') ++i;
        else skipDigits(i);
        if (i < bytes_.size() && bytes_[i] == '.') {
            if (!isDigit(++i)) return false;
            skipDigits(i);
        }
        if (i < bytes_.size() && (bytes_[i] == 'e' || bytes_[i] == 'E')) {
            ++i;
            if (i < bytes_.size() && (bytes_[i] == '+' || bytes_[i] == '-')) ++i;
            if (!isDigit(i)) return false;
            skipDigits(i);
        }
        const char* first = bytes_.data() + at_;
        // A number is valid only when from_chars takes every byte matched by the scan.
        const std::from_chars_result r = std::from_chars(first, bytes_.data() + i, value);
        // from_chars reports overflow and underflow as result_out_of_range. strtod then gives an
        // infinity for 1e400 and zero or a tiny value for 1e-400, so such a cell still reads.
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the double range: infinity or a zero, as strtod gives it.
            value = std::strtod(std::string(first, bytes_.data() + i).c_str(), nullptr);
        } else if (r.ec != std::errc() || r.ptr != bytes_.data() + i) {
            return false;
        }
        at_ = i;
        return true;
    }

    // A string without escapes; one with escapes is no cell token.
    bool readString(std::string_view& text, bool& escaped) {
        // A backslash skips the byte after it, so \" does not end the string. Raw control bytes
        // are not allowed in JSON strings, so they fail the read.
        std::size_t i = ++at_;
        escaped = false;
        while (i < bytes_.size() && bytes_[i] != '"') {
            if (static_cast<unsigned char>(bytes_[i]) < 0x20) return false;
            if (bytes_[i] == '\\') {
                escaped = true;
                ++i;
            }
            ++i;
        }
        // A string that never ends means broken bytes, and the whole file is refused.
        if (i >= bytes_.size()) return false;
        // The text excludes both quotes, and at_ moves past the closing one.
        text = bytes_.substr(at_, i - at_);
        at_ = i + 1;
        return true;
    }

    // Anything else where a cell is due: a JSON value of another kind (a fault of the content) or
    // no JSON at all.
    bool skipOtherValue() {
        // Nesting is tracked so that the reader stops at the row's own comma or closing bracket at
        // depth 0, leaving it for readRow's take. Strings are skipped whole, so brackets inside
        // them do not count.
        const std::size_t start = at_;
        int depth = 0;
        while (at_ < bytes_.size()) {
            const char c = bytes_[at_];
            if (c == '"') {
                std::string_view text;
                bool escaped = false;
                if (!readString(text, escaped)) return false;
                continue;
            }
            // At depth 0 a closer belongs to the row, so the loop breaks on it; deeper closers
            // only lower the depth.
            if (c == '[' || c == '{') ++depth;
            else if ((c == ']' || c == '}') && depth-- == 0) break;
            else if (c == ',' && depth == 0) break;
            ++at_;
        }
        // The value's own syntax is not checked: the read ends with the content's fault anyway.
        return at_ > start && at_ < bytes_.size();
    }

    // Content faults are only noted, so that the reader goes on to find the array's end. The noted
    // fault is thrown in readData, after the version check.
    bool readCell(TableRows& table, std::size_t row, std::size_t column) {
        skipBlanks();
        if (at_ >= bytes_.size()) return false;
        const char c = bytes_[at_];
        Cell cell;
        if (c == '-' || (c >= '0' && c <= '9')) {
            cell.state = CellState::Number;
            if (!readNumber(cell.value)) return false;
        } else if (bytes_.substr(at_, 4) == "null") {
            cell.state = CellState::Null;
            at_ += 4;
        } else if (c == '"') {
            std::string_view text;
            bool escaped = false;
            if (!readString(text, escaped)) return false;
            // Escaped strings are not decoded, so they are never taken as a token and are noted as
            // a fault.
            const std::optional<double> value = escaped ? std::nullopt : tokenValue(text);
            if (value) cell = Cell{CellState::Number, *value};
            else if (!text.empty() || escaped) noteFault(table, row, column);
        } else {
            // No cell is pushed for the skipped value; the noted fault ends the read before the
            // table is used.
            noteFault(table, row, column);
            return skipOtherValue();
        }
        table.cells.push_back(cell);
        return true;
    }

    // A row that is no array is noted as a fault and skipped whole, so the rows after it are still
    // walked.
    bool readRow(TableRows& table) {
        const std::size_t row = table.rowEnds.size();
        skipBlanks();
        if (at_ < bytes_.size() && bytes_[at_] != '[') {
            if (!table.fault)
                table.fault = ContentFault{"data.rows[" + std::to_string(row) + "]", "配列ではありません"};
            return skipOtherValue();
        }
        if (!take('[')) return false;
        if (take(']')) return true;
        std::size_t column = 0;
        do {
            if (!readCell(table, row, column++)) return false;
        } while (take(','));
        return take(']');
    }

    // The first fault wins, so the message names the earliest bad cell in file order.
    static void noteFault(TableRows& table, std::size_t row, std::size_t column) {
        if (!table.fault) table.fault = ContentFault{cellPath(row, column), kCellKinds};
    }

    std::string_view bytes_;
    std::size_t at_;
};

bool isJsonBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The string that starts at `at` (its opening quote); `at` goes to its closing quote. False when it
// does not end.
bool skipJsonString(std::string_view bytes, std::size_t& at, std::string_view& text) {
    // `at` moves to the closing quote, and the caller's loop then steps past it. A backslash jumps
    // two bytes, so "a\"b" ends only at its last quote.
    const std::size_t start = ++at;
    while (at < bytes.size() && bytes[at] != '"') at += bytes[at] == '\\' ? 2 : 1;
    if (at >= bytes.size()) return false;
    text = bytes.substr(start, at - start);
    return true;
}

// Whether a colon follows `at` past blanks: the string before it was a key.
bool colonFollows(std::string_view bytes, std::size_t at) {
    while (at < bytes.size() && isJsonBlank(bytes[at])) ++at;
    // A string followed by a colon is an object key; a string value in an object is not.
    return at < bytes.size() && bytes[at] == ':';
}

// Where the value of data.rows starts, when it is an array: found by following the structure of
// the JSON (strings, objects, arrays) without reading its values. npos for none.
std::size_t findDataRows(std::string_view bytes) {
    // keys[0] holds the last key read in the root object and keys[1] the last key read in the
    // object one level down. A '[' with exactly these two objects open, under keys "data" and
    // "rows", is the value being sought. Keys are compared raw, so an escaped spelling of either
    // name does not match, and the file is then read whole by nlohmann.
    std::vector<char> open;                  // the containers around the place
    std::array<std::string_view, 2> keys{};  // the last key read in the root and in its object
    const auto atDataRows = [&] {
        return open.size() == 2 && open[0] == '{' && open[1] == '{' && keys[0] == "data" && keys[1] == "rows";
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            std::string_view text;
            if (!skipJsonString(bytes, i, text)) return std::string_view::npos;
            const bool isKey = !open.empty() && open.back() == '{' && colonFollows(bytes, i + 1);
            // Keys are only tracked at the two levels that matter.
            if (isKey && open.size() <= keys.size()) keys[open.size() - 1] = text;
        } else if (c == '[' && atDataRows()) {
            // Arrays deeper down or under other keys never match, because the open stack must be
            // exactly two objects.
            return i;
        } else if (c == '{' || c == '[') {
            // An array that opens inside data.rows is never reached, because the scan returns on
            // that array's bracket first.
            open.push_back(c);
        } else if (c == '}' || c == ']') {
            // An unbalanced closer gives no fast path, and nlohmann then reports the broken file.
            if (open.empty()) return std::string_view::npos;
            open.pop_back();
            // Leaving a level forgets the key read inside it, so the next object at that depth
            // starts with no key.
            if (open.size() < keys.size()) keys[open.size()] = {};
        }
    }
    return std::string_view::npos;
}

// The fast reader's rows are used when readGraphFile found them; otherwise data.rows is read
// through nlohmann. A count over the limit is reported before any cell fault, and a file needs at
// least one row, as appendTable always writes one.
void readData(const Json& data, const std::optional<TableRows>& fastRows, Document& document) {
    const std::string path = "data";
    document.state.fileName = text(member(data, "name", path), at(path, "name"));
    const int columns = integer(member(data, "columns", path), at(path, "columns"), 1, kMaxFileColumns);
    const TableRows rows = fastRows ? *fastRows : rowsOfJson(member(data, "rows", path));
    if (rows.tooManyRows) fault(at(path, "rows"), "行が " + std::to_string(kMaxFileRows) + " を超えています");
    if (rows.fault) throw *rows.fault;
    if (rows.rowEnds.empty()) fault(at(path, "rows"), "行がありません");
    std::size_t start = 0;
    for (std::size_t row = 0; row < rows.rowEnds.size(); ++row) {
        const std::size_t end = rows.rowEnds[row];
        // With columns 3, a row of 4 cells faults; a shorter row leaves its remaining cells as the
        // fresh workspace had them.
        if (end - start > std::size_t(columns))
            fault(at(at(path, "rows"), row), "列が columns の " + std::to_string(columns) + " を超えています");
        for (std::size_t column = 0; start + column < end; ++column)
            document.table.at(int(column), int(row)) = rows.cells[start + column];
        start = end;
    }
    // lastColumn comes from data.columns, not from the widest row, so the trailing empty columns
    // that appendTable leaves out come back.
    document.table.lastColumn = static_cast<std::int16_t>(columns - 1);
    document.table.lastRow = static_cast<std::int16_t>(rows.rowEnds.size() - 1);
}

UserFitModel readUserFit(const Json& fit, const std::string& path) {
    UserFitModel model;
    model.formula = text(member(fit, "formula", path), at(path, "formula"));
    // A fit may hold up to 1000 parameters; the low and high bounds are each optional.
    const Json& parameters = array(member(fit, "parameters", path), at(path, "parameters"), 0, 1000);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = at(at(path, "parameters"), i);
        const Json& p = parameters[i];
        FitParameterSetting setting;
        setting.name = text(member(p, "name", where), at(where, "name"));
        setting.start = number(member(p, "start", where), at(where, "start"));
        if (const Json* low = optionalMember(p, "low")) setting.low = number(*low, at(where, "low"));
        if (const Json* high = optionalMember(p, "high")) setting.high = number(*high, at(where, "high"));
        model.parameters.push_back(std::move(setting));
    }
    return model;
}

// Style table row k as the table shows record k's chosen items; the X row shows its name and
// axis only.
void showSeriesRow(Workspace& workspace, int k) {
    // The X row shows its name and axis only, with blanks in the style columns.
    const SeriesRecord& r = workspace.document.records[std::size_t(k)];
    auto& cells = workspace.styles.cells[std::size_t(k)];
    cells[kStyleColName] = seriesName(workspace.document.state, k - 1);
    cells[kStyleColAxis] = std::string(kSeriesAxisItems[std::size_t(r.axis)]);
    for (int column = kStyleColMark; column <= kStyleColLineWidth; ++column)
        cells[std::size_t(column)] =
            r.axis == SeriesAxis::X ? std::string() : styleCellText(column, recordField(r, column));
}

// The records and the style table's rows, as the table shows chosen items.
void readSeries(const Json& series, Workspace& workspace) {
    // This relies on readData having set lastColumn already. An empty array, as written when no
    // series were shown, leaves every record as initialised.
    const std::string path = "series";
    const std::size_t columns = std::size_t(workspace.document.table.lastColumn) + 1;
    if (!series.is_array() || (!series.empty() && series.size() != columns))
        fault(path, "data.columns と同じ数の要素の配列ではありません");
    Document& document = workspace.document;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const std::string where = at(path, i);
        const Json& s = series[i];
        SeriesRecord& r = document.records[i + 1];
        // The integer ranges bound each cast to the values the enums and fields take.
        r.axis = static_cast<SeriesAxis>(integer(member(s, "axis", where), at(where, "axis"), 0, 2));
        r.mark = static_cast<MarkerKind>(integer(member(s, "marker", where), at(where, "marker"), 0, 7));
        r.style = static_cast<LineStyle>(integer(member(s, "line", where), at(where, "line"), 0, 8));
        r.pattern = static_cast<LinePattern>(integer(member(s, "pattern", where), at(where, "pattern"), 0, 4));
        r.color = static_cast<std::int16_t>(integer(member(s, "color", where), at(where, "color"), -8, 7));
        r.lineWidth = static_cast<std::int16_t>(integer(member(s, "width", where), at(where, "width"), 0, 50));
        if (const Json* fit = optionalMember(s, "fit")) r.userFit = readUserFit(*fit, at(where, "fit"));
        showSeriesRow(workspace, int(i) + 1);
    }
}

// Whether row `row` may hold `value`: what a commit of that row can leave there. The sheet starts
// with every text empty, so an empty text is the start's.
bool sheetTextAllowed(const GraphSettings& graph, int row, const std::string& value) {
    // A font row holds any text, since its commit is a font choice.
    if (fontTargetForRow(row)) return true;
    if (value.empty()) return true;
    // An axis range row holds the auto text or a number.
    if (row >= kRowXMin && row <= kRowY2Max) return value == kAutoText || isNumeric(value);
    if (row == kRowMarkerSize) {
        const double size = numericPrefix(value);
        // The marker size must be numeric and lie between 0 and 10 inclusive.
        return isNumeric(value) && size >= 0 && size <= 10;
    }
    // Every row from the left margin onward holds a positive number.
    if (row >= kRowMarginLeft) return isNumeric(value) && numericPrefix(value) > 0;
    // The paper row must show exactly the item at the paper index, so readPage must run before
    // readSheet.
    if (row == kRowPaper) {
        // The paper of record is the file's paper; the row shows its item.
        const std::vector<std::string> items = paperListItems(graph);
        return std::size_t(graph.paperIndex) < items.size() && items[std::size_t(graph.paperIndex)] == value;
    }
    const auto inList = [&value](const auto& items) {
        for (std::string_view item : items)
            if (item == value) return true;
        return false;
    };
    if (row == kRowXKind || row == kRowY1Kind || row == kRowY2Kind) return inList(kAxisKindItems);
    if (row == kRowMainTicks || row == kRowMinorTicks) return inList(kTickModeItems);
    // Any row not matched above is the orientation row.
    return inList(kOrientationItems);
}

void readSheet(const Json& sheet, GraphSettings& graph) {
    const std::string path = "sheet";
    // Exactly kSheetRows strings must be present, one for each row.
    array(sheet, path, kSheetRows, kSheetRows);
    for (int row = 0; row < kSheetRows; ++row) {
        const std::string& value = text(sheet[std::size_t(row)], at(path, std::size_t(row)));
        if (!sheetTextAllowed(graph, row, value)) fault(at(path, std::size_t(row)), "この行に書けない値です");
        graph.sheetText[std::size_t(row)] = value;
        // The paper and orientation of record are their own fields; the frame rows read together.
        if (row == kRowPaper || row == kRowOrientation || row >= kRowMarginLeft) continue;
        // An empty row that is no font row keeps the start's value, so readSheetRow is not run for
        // it.
        if (value.empty() && !fontTargetForRow(row)) continue;
        readSheetRow(graph, row);
    }
}

// The paper index of the file's paper; a catalogue paper the catalogue lacks is appended to it.
int readPaper(const Json& paper, GraphFileRead& result) {
    // A standard paper is found by its item name. A catalogue paper is matched on the whole
    // record; when none matches it is appended and reported through addedPaper.
    const std::string path = "paper";
    GraphSettings& graph = result.workspace.graph;
    // The object check keeps a paper value of another kind from reaching optionalMember; member
    // below then names the fault.
    if (const Json* standard = paper.is_object() ? optionalMember(paper, "standard") : nullptr) {
        const std::string& name = text(*standard, at(path, "standard"));
        for (int i = 0; i < kStandardPaperCount; ++i)
            if (kStandardPapers[std::size_t(i)].item == name) return i;
        fault(at(path, "standard"), "標準の用紙ではありません");
    }
    PaperRecord record;
    record.name = text(member(paper, "catalogue", path), at(path, "catalogue"));
    // The lower bound refuses zero and negative sizes.
    record.paperWidth = floatNumber(member(paper, "width", path), at(path, "width"), kSmallestFloat, 100000);
    record.paperHeight = floatNumber(member(paper, "height", path), at(path, "height"), kSmallestFloat, 100000);
    record.kind = static_cast<RulingKind>(integer(member(paper, "ruling", path), at(path, "ruling"), -32768, 32767));
    const Json& margins = array(member(paper, "margins", path), at(path, "margins"), 4, 4);
    float* marginFields[] = {&record.marginLeft, &record.marginTop, &record.marginRight, &record.marginBottom};
    for (std::size_t i = 0; i < 4; ++i)
        *marginFields[i] = floatNumber(margins[i], at(at(path, "margins"), i), kLowestFloat, kLargestFloat);
    const Json& lines = array(member(paper, "lines", path), at(path, "lines"), 2, 2);
    record.verticalLines = static_cast<std::int16_t>(integer(lines[0], at(at(path, "lines"), 0), -32768, 32767));
    record.horizontalLines = static_cast<std::int16_t>(integer(lines[1], at(at(path, "lines"), 1), -32768, 32767));
    // An equal record reuses its index, so opening the same file twice adds the paper only once.
    for (std::size_t i = 0; i < graph.papers.size(); ++i)
        if (graph.papers[i] == record) return kStandardPaperCount + int(i);
    graph.papers.push_back(record);
    result.addedPaper = record;
    // With three catalogue papers already present, the appended one gets index kStandardPaperCount
    // + 3.
    return kStandardPaperCount + int(graph.papers.size()) - 1;
}

TitleFontRecord readFont(const Json& font, const std::string& path) {
    TitleFontRecord f;
    f.fontName = text(member(font, "face", path), at(path, "face"));
    // A size of 0 is accepted here, while negative sizes are refused.
    f.sizePt = floatNumber(member(font, "size", path), at(path, "size"), 0, kLargestFloat);
    f.weight = integer(member(font, "weight", path), at(path, "weight"), 0, 1000);
    const std::pair<const char*, bool*> flags[] = {{"bold", &f.bold},
                                                   {"italic", &f.italic},
                                                   {"underline", &f.underline},
                                                   {"strikeout", &f.strikeout},
                                                   {"vertical", &f.vertical}};
    for (const auto& [key, field] : flags) *field = boolean(member(font, key, path), at(path, key));
    f.angleDeg = floatNumber(member(font, "angle", path), at(path, "angle"), -3600, 3600);
    f.widthPercent = static_cast<std::int16_t>(integer(member(font, "widthPercent", path), at(path, "widthPercent"), 0,
                                                       std::numeric_limits<std::int16_t>::max()));
    // A missing or null charset leaves the field unset, the reverse of appendFont.
    if (const Json* charset = optionalMember(font, "charset"))
        f.charset = integer(*charset, at(path, "charset"), 0, 255);
    return f;
}

void readTitles(const Json& titles, GraphSettings& graph) {
    const std::string path = "titles";
    array(titles, path, kTitleCount, kTitleCount);
    for (std::size_t k = 0; k < kTitleCount; ++k) {
        const std::string where = at(path, k);
        const Json& title = titles[k];
        graph.titleFonts[k] = readFont(member(title, "font", where), at(where, "font"));
        const Json& place = member(title, "place", where);
        // The drag state is cleared, so no half-done drag carries over from the file.
        graph.titleDragged[k] = false;
        if (place.is_string() && place.get_ref<const std::string&>() == "default") {
            graph.titleAtDefault[k] = true;
            // A default place leaves the stored offset as the fresh workspace had it.
            continue;
        }
        if (!place.is_array()) fault(at(where, "place"), "\"default\" か [dx, dy] ではありません");
        array(place, at(where, "place"), 2, 2);
        constexpr int kMaxOffset = 100000000;  // twips: far beyond any paper
        graph.titleOffset[k].dx = integer(place[0], at(at(where, "place"), 0), -kMaxOffset, kMaxOffset);
        graph.titleOffset[k].dy = integer(place[1], at(at(where, "place"), 1), -kMaxOffset, kMaxOffset);
        graph.titleAtDefault[k] = false;
    }
}

// Whether a frame edge in page twips can be drawn at `zoom`.
bool edgeInRange(double edge, double zoom) {
    // The limit is half of int32's largest value, so at zoom 1.0 an edge must stay under about
    // 1.07e9 twips.
    constexpr double limit = std::numeric_limits<std::int32_t>::max() / 2.0;
    return std::fabs(edge * zoom) < limit;
}

// The file's frame of record is measured from the writer's printer offsets: measured from those in
// force here, it moves by their difference, so that the margins typed into the sheet stay the
// same distances from the paper's edges. A file without them is taken as written with these.
void moveToOffsetsHere(const Json& root, const GraphSettings& graph, std::array<double, 4>& edges) {
    // Worked example: written left offset 5 mm and 3 mm here give dx = 2 × kTwipsPerMm twips,
    // added to both the left and right edges.
    const Json* written = optionalMember(root, "printerOffsets");
    if (!written) return;
    const std::string path = "printerOffsets";
    array(*written, path, 2, 2);
    const float left = floatNumber((*written)[0], at(path, std::size_t(0)), kLowestFloat, kLargestFloat);
    const float top = floatNumber((*written)[1], at(path, std::size_t(1)), kLowestFloat, kLargestFloat);
    // Equal offsets leave the frame as written, to the bit.
    if (left != graph.printerOffsetLeftMm) {
        // Floats are compared exactly here; only a real difference moves the edges.
        const double dx = (double(left) - double(graph.printerOffsetLeftMm)) * kTwipsPerMm;
        edges[0] += dx;
        edges[2] += dx;
    }
    if (top != graph.printerOffsetTopMm) {
        const double dy = (double(top) - double(graph.printerOffsetTopMm)) * kTwipsPerMm;
        edges[1] += dy;
        edges[3] += dy;
    }
    // The moved edges are checked again, since the shift can take an edge out of range.
    for (double edge : edges)
        if (!edgeInRange(edge, graph.zoom)) fault(path, "枠が範囲外になります");
}

// The frame of record, put where it holds with the printer offsets in force.
void readFrame(const Json& root, GraphSettings& graph) {
    // A missing frame is reported at ".frame", which readGraphFile shows as "frame".
    const Json& frame = array(member(root, "frame", ""), "frame", 4, 4);
    std::array<double, 4> edges{};
    for (std::size_t i = 0; i < 4; ++i) {
        edges[i] = number(frame[i], at("frame", i));
        if (!edgeInRange(edges[i], graph.zoom)) fault(at("frame", i), "範囲外です");
    }
    // The right edge must exceed the left and the bottom the top; NaN was already refused by
    // number().
    if (!(edges[2] > edges[0] && edges[3] > edges[1])) fault("frame", "幅か高さが 0 以下です");
    moveToOffsetsHere(root, graph, edges);
    graph.pageFrame = PageFrame{edges[0], edges[1], edges[2], edges[3]};
    // The canvas frame is derived only after the page frame of record is in place.
    deriveCanvasFrame(graph);
}

// The page: paper, orientation, zoom, the canvas they give, the printer offsets of the orientation
// and the frame of record.
void readPage(const Json& root, const std::optional<PrinterOffsetsByOrientation>& offsets, GraphFileRead& result) {
    // The order matters here: the orientation picks the printer offsets, the zoom must be set
    // before applyPaper builds the canvas, and readFrame needs both the offsets and the zoom.
    Workspace& workspace = result.workspace;
    GraphSettings& graph = workspace.graph;
    const int paperIndex = readPaper(member(root, "paper", ""), result);
    graph.orientation = static_cast<PaperOrientation>(integer(member(root, "orientation", ""), "orientation", 0, 1));
    if (offsets) {
        // The orientation was checked as 0 or 1, so it indexes the pair of offsets directly.
        const QueueOffsets& here = (*offsets)[static_cast<std::size_t>(graph.orientation)];
        graph.printerOffsetLeftMm = here.leftMm;
        graph.printerOffsetTopMm = here.topMm;
    }
    // The zoom box takes 10 to 100 per cent.
    graph.zoom = floatNumber(member(root, "zoom", ""), "zoom", 0.1f, 1.0f);
    // The ratio is reset, so no rescale carries over into the new canvas.
    graph.rescaleRatio = 1.0f;
    const std::optional<CanvasSize> canvas = applyPaper(graph, paperIndex);
    if (!canvas) fault("paper", "この用紙の大きさでは描けません");
    workspace.canvas = *canvas;
    // Zooming rescales the canvas step by step; the canvas it reached is kept when it is that
    // paper's at this zoom but for rounding.
    const Json& stored = array(member(root, "canvas", ""), "canvas", 2, 2);
    const double width = number(stored[0], "canvas[0]");
    const double height = number(stored[1], "canvas[1]");
    // The tolerance is 0.1 % of the computed size: a computed 11906 against a stored 11910 differs
    // by 4, which is under 11.9, so the stored canvas is kept.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-3 * std::fabs(b); };
    if (near(width, canvas->widthTwips) && near(height, canvas->heightTwips))
        workspace.canvas = CanvasSize{static_cast<float>(width), static_cast<float>(height)};
    readFrame(root, graph);
}

int readVersion(const Json& root) {
    // The format is checked before the version, so a JSON file of another kind is reported as no
    // graph file rather than as missing a version.
    if (!root.is_object()) fault("", "グラフファイルではありません");
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || *format != kGraphFileFormatName)
        fault("format", "グラフファイルではありません");
    // The version must be at least 1; readGraphFile refuses one above kGraphFileVersion.
    return integer(member(root, "version", ""), "version", 1, std::numeric_limits<int>::max());
}

GraphFileRead failure(std::string text) {
    GraphFileRead result;
    result.message = UserMessage{kMessageTitle, std::move(text), MessageIcon::Warning};
    return result;
}

}  // namespace

// The keys are written in the order format, version, sheet, page, titles, bands, series, data, so
// the table's rows, nearly all of a large file, come last.
std::string writeGraphFile(const Workspace& workspace) {
    const GraphSettings& graph = workspace.graph;
    std::string out;
    const DataTable& table = workspace.document.table;
    // The reserve allows about 20 bytes per cell plus 4096 bytes for the rest.
    out.reserve(std::size_t(table.lastRow + 1) * std::size_t(table.lastColumn + 1) * 20 + 4096);
    out += "{\n  \"format\": ";
    appendString(out, kGraphFileFormatName);
    out += ",\n  \"version\": " + std::to_string(kGraphFileVersion) + ",\n  \"sheet\": [\n";
    for (std::size_t row = 0; row < kSheetRows; ++row) {
        out += "    ";
        appendString(out, graph.sheetText[row]);
        out += row + 1 < kSheetRows ? ",\n" : "\n";
    }
    out += "  ],\n";
    appendPage(out, workspace);
    appendTitles(out, graph);
    out += std::string("  \"confidenceBands\": ") + (graph.confidenceBands ? "true" : "false") + ",\n";
    appendSeries(out, workspace);
    out += "  \"data\": {\n";
    appendKey(out, "    ", "name");
    appendString(out, workspace.document.state.fileName);
    out += ",\n";
    appendTable(out, table);
    out += "  }\n}\n";
    return out;
}

FileWriteResult saveGraphFile(const std::string& path, const Workspace& workspace) {
    return writeWholeFile(path, writeGraphFile(workspace));
}

GraphFileRead readGraphFile(std::string_view bytes, const GraphSettings& machine,
                            const std::optional<PrinterOffsetsByOrientation>& offsets) {
    const char* const broken = "グラフファイルが壊れているか、途中で切れています。読み込みを中止します。";
    // The table's rows are read apart; nlohmann reads the rest with an empty array in their place.
    std::optional<TableRows> rows;
    std::string rest;
    // Worked example: `"rows": [[1,2]]` reaches nlohmann as `"rows": []`, while the cells come
    // from RowsReader.
    if (const std::size_t start = findDataRows(bytes); start != std::string_view::npos) {
        RowsReader reader(bytes, start);
        rows.emplace();
        // A syntax error inside the rows refuses the whole file.
        if (!reader.read(*rows)) return failure(broken);
        // With too many rows the cells are dropped, and the original bytes are parsed whole below;
        // readData then reports the count from the flag.
        if (rows->tooManyRows) {
            // The rest of the array is not read: skip to its end by the structure alone.
            rows->cells.clear();
        }
        rest.append(bytes.substr(0, start));
        rest += "[]";
        if (!rows->tooManyRows) rest.append(bytes.substr(reader.end()));
    }
    Json root;
    try {
        const std::string_view json = rows && !rows->tooManyRows ? std::string_view(rest) : bytes;
        // With exceptions off, a syntax error gives a discarded value; the catch handles any
        // exception the parse still throws.
        root = Json::parse(json.begin(), json.end(), nullptr, false);
    } catch (const std::exception&) {
        root = Json(Json::value_t::discarded);
    }
    if (root.is_discarded()) return failure(broken);
    GraphFileRead result;
    try {
        // The version is checked before any content is read, so a newer file gets the version
        // message even when its table has faults.
        const int version = readVersion(root);
        if (version > kGraphFileVersion) {
            return failure("このグラフファイルは新しい版 (版 " + std::to_string(version) +
                           ") で書かれています。このプログラムが読めるのは版 " + std::to_string(kGraphFileVersion) +
                           " までです。読み込みを中止します。");
        }
        Workspace& workspace = result.workspace;
        // The read starts from a fresh workspace that holds this machine's papers and printer
        // offsets, so readPaper matches against the catalogue here.
        initializeWorkspace(workspace);
        workspace.graph.papers = machine.papers;
        workspace.graph.printerOffsetLeftMm = machine.printerOffsetLeftMm;
        workspace.graph.printerOffsetTopMm = machine.printerOffsetTopMm;
        writeSheetCaptions(workspace);
        // The order is required: the data sets the column count that readSeries checks, and
        // readPage sets the paper that readSheet checks.
        readData(member(root, "data", ""), rows, workspace.document);
        readSeries(member(root, "series", ""), workspace);
        readPage(root, offsets, result);
        readSheet(member(root, "sheet", ""), workspace.graph);
        readTitles(member(root, "titles", ""), workspace.graph);
        // Files written before the bands were kept show none.
        if (const Json* bands = optionalMember(root, "confidenceBands"))
            workspace.graph.confidenceBands = boolean(*bands, "confidenceBands");
        // The value -1 means that no columns were appended.
        workspace.document.state.appendBase = -1;
        result.ok = true;
    } catch (const ContentFault& f) {
        // A root-level path loses its leading dot: ".frame" becomes "frame".
        std::string where = f.where.empty() || f.where[0] != '.' ? f.where : f.where.substr(1);
        return failure("グラフファイルの内容に誤りがあります。読み込みを中止します。\n(" +
                       (where.empty() ? std::string() : where + ": ") + f.what + ")");
    } catch (const std::bad_alloc&) {
        // A huge table can exhaust memory while cells are stored; the read then ends with its own
        // message.
        return failure("メモリが足りません。読み込みを中止します。");
    }
    return result;
}

GraphFileRead openGraphFile(const std::string& path, const GraphSettings& machine,
                            const std::optional<PrinterOffsetsByOrientation>& offsets) {
    // The read is capped at kMaxGraphFileBytes. A missing file gets a message of its own.
    const std::optional<std::string> bytes = readWholeFile(path, kMaxGraphFileBytes);
    if (!bytes) {
        return failure(pathIsMissing(path) ? "ファイルが見つかりません。"
                                           : "ファイルを読み込めません。読み込みを中止します。");
    }
    return readGraphFile(*bytes, machine, offsets);
}

// Records 1 to kept take their style fields from the graph's document. Worked example: 5 new
// columns and a graph of 3 keep records 1 to 3 and style 4 and 5 by default.
void keepGraphStyles(Workspace& workspace, const Document& graphDocument, bool graphHadSeries) {
    Document& document = workspace.document;
    const int count = document.table.lastColumn + 1;
    // Nothing is kept when the graph had no series.
    const int kept = graphHadSeries ? std::min(count, graphDocument.table.lastColumn + 1) : 0;
    for (std::size_t k = 1; k <= std::size_t(kept); ++k) {
        SeriesRecord& r = document.records[k];
        const SeriesRecord& g = graphDocument.records[k];
        r.axis = g.axis;
        r.mark = g.mark;
        r.style = g.style;
        r.pattern = g.pattern;
        r.color = g.color;
        r.lineWidth = g.lineWidth;
        r.userFit = g.userFit;
    }
    // The X column was beyond the new data: the first column is X again, as after a read.
    if (kept > 0 && findXRecord(document) == 0) clearSeriesFields(document.records[1]);
    clearStyleTable(workspace.styles);
    writeSheetCaptions(workspace);
    // The columns beyond the graph's as a read appended after them styles them.
    document.state.appendBase = static_cast<std::int16_t>(kept - 1);
    applyDefaultStyles(document, workspace.styles);
    document.state.appendBase = -1;
    // The style table was cleared above, so the kept rows are shown again from their records.
    for (int k = 1; k <= kept; ++k) showSeriesRow(workspace, k);
}

// A quick check on the file's first bytes: an optional UTF-8 byte order mark, a '{' as the first
// non-blank byte, then the first "format" key, a colon and the quoted format name. It does not
// parse the JSON.
bool looksLikeGraphFile(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    const std::size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || head[start] != '{') return false;
    const std::string quoted = "\"" + std::string(kGraphFileFormatName) + "\"";
    std::size_t name = head.find("\"format\"", start);
    if (name == std::string_view::npos) return false;
    // The 8 skips the bytes of "\"format\"".
    name = head.find_first_not_of(" \t\r\n", name + 8);
    if (name == std::string_view::npos || head[name] != ':') return false;
    name = head.find_first_not_of(" \t\r\n", name + 1);
    return name != std::string_view::npos && head.substr(name, quoted.size()) == quoted;
}

}  // namespace kelvaro
