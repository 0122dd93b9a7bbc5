// The data file reader: its grammar, limits, outcomes and messages, the clipboard bytes, the open
// procedure's texts, and garbage that must end in a defined outcome.
#include "document/data_file_open.h"
#include "document/data_file_reader.h"

#include "same_cells.h"
#include "scratch_folder.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

// These are the message texts the reader returns. Each is compared verbatim with the text of a
// returned message.
const char kUnsupported[] = "対応してないファイルフォーマットです。読み込みを中止します。";
const char kTooManyRows[] = "Ｘ軸方向のデータ数が許容範囲を超えました。取り込める範囲内で読み込みます。";
const char kTooManyColumns[] = "Ｙ軸方向のデータ数が許容範囲を超えました。読み込みを中止します。";
const char kAbandoned[] = "これ以上データを格納できません。";
const char kNotFound[] = "ファイルが見つかりません。";

constexpr double kNull = -1e308;  // marks an expected Null cell in the tables below
// Both sentinels lie far below every number in the tables, so a row can name a cell state in its
// value field; kEmpty marks a cell that must never have been written.
constexpr double kEmpty = -1.5e308;

// Column comes before row, the same order as DataTable::at.
struct ExpectedCell {
    int column;
    int row;
    double value;  // kNull, kEmpty or the number
};

// An expected lastRow of -1 means no line was kept; lastColumn stays at least 0 even then.
struct GrammarCase {
    const char* name;
    std::string bytes;
    ReadOutcome outcome;
    int lastColumn;
    int lastRow;
    std::vector<ExpectedCell> cells;
};

// Only the listed cells are checked. SCOPED_TRACE labels any failure with the case name and the
// cell's coordinates.
void expectCells(const DataTable& t, const std::vector<ExpectedCell>& cells, const std::string& name) {
    for (const ExpectedCell& e : cells) {
        const Cell& c = t.at(e.column, e.row);
        SCOPED_TRACE(name + " cell (" + std::to_string(e.column) + ", " + std::to_string(e.row) + ")");
        // The sentinels are tested before the number comparison, so a Null or Empty expectation
        // never reaches EXPECT_DOUBLE_EQ.
        if (e.value == kNull) EXPECT_EQ(c.state, CellState::Null);
        else if (e.value == kEmpty) EXPECT_EQ(c.state, CellState::Empty);
        else {
            EXPECT_EQ(c.state, CellState::Number);
            EXPECT_DOUBLE_EQ(c.value, e.value);
        }
    }
}

class DataFileReaderGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(DataFileReaderGrammar, ReadsIntoAFreshDocument) {
    const GrammarCase& g = GetParam();
    Document d;
    // Seeding a cell outside every case and setting listFilled shows that a read replaces the
    // whole document, whatever bytes it gets.
    d.table.at(5, 5) = Cell{CellState::Number, 99};  // a replacing read clears it
    d.state.listFilled = true;
    ReadResult r = readDataBytes(d, g.bytes);
    EXPECT_EQ(r.outcome, g.outcome) << g.name;
    EXPECT_EQ(d.table.lastColumn, g.lastColumn) << g.name;
    EXPECT_EQ(d.table.lastRow, g.lastRow) << g.name;
    EXPECT_EQ(d.table.at(5, 5).state, CellState::Empty) << g.name;
    // The cells checked may lie beyond lastRow or lastColumn. The "unterminated" and "only
    // separators" rows show that a line without its end still has its fields stored in the cells,
    // but it is not counted in the bounds.
    expectCells(d.table, g.cells, g.name);
    // A rejected format is excluded here because it stores no table; the other outcomes, including
    // the stops, count as a table read and reset listFilled.
    if (g.outcome != ReadOutcome::UnsupportedFormat) {
        EXPECT_TRUE(r.tableRead) << g.name;
        EXPECT_FALSE(d.state.listFilled) << g.name;
    }
    // A fresh Document has no append base, so every read clears it first, even one that ends as
    // UnsupportedFormat.
    EXPECT_TRUE(r.documentCleared) << g.name;
}

// The values 1, 2 over 3, 4 fill columns 0 and 1 of rows 0 and 1. Column 2 staying Empty shows
// that no extra field was made from the separators or line ends.
const std::vector<ExpectedCell> kOneTwoThreeFour = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 0, kEmpty}};

// Commas, tabs or runs of blanks separate fields, and CR, LF or CR LF ends a line. A line starting
// with a blank reads as blank-separated; otherwise blanks inside a field are dropped, so "1 2"
// gives 12. A non-numeric last field (a header, NaN, CP932 text) makes the file UnsupportedFormat.
// A non-numeric inner field stores its numeric prefix, or 0. In blank mode, two trailing blanks or
// a bad field stop with BlankFieldStop. &H reads hexadecimal and &O octal: &HFFFFFFFFFFFF is 2^48
// − 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileReaderGrammar,
    ::testing::Values(
        GrammarCase{"comma", "1,2\r\n3,4\r\n", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"tab", "1\t2\r\n3\t4\r\n", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"right-aligned blanks", "   1   2\r\n   3   4\r\n", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"LF only", "1,2\n3,4\n", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"LF only, blanks", " 1 2\n 3 4\n", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"mixed line ends", "1,2\n3,4\r\n5,6\n", ReadOutcome::Normal, 1, 2, {{0, 2, 5}, {1, 2, 6}}},
        GrammarCase{"CR alone ends a line", "1,2\r3,4\r", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"CR alone, blanks", " 1 2\r 3 4\r", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"CR CR LF is an empty line",
                    "1,2\r\r\n3,4\r\n",
                    ReadOutcome::Normal,
                    1,
                    2,
                    {{0, 1, kNull}, {1, 1, kEmpty}, {0, 2, 3}, {1, 2, 4}}},
        GrammarCase{"byte-order mark",
                    "\xEF\xBB\xBF"
                    "1,2\r\n3,4\r\n",
                    ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"byte-order mark, blanks", "\xEF\xBB\xBF 1 2\n 3 4\n", ReadOutcome::Normal, 1, 1, kOneTwoThreeFour},
        GrammarCase{"byte-order mark only at the start",
                    "1,2\r\n\xEF\xBB\xBF"
                    "3,4\r\n",
                    ReadOutcome::Normal,
                    1,
                    1,
                    {{0, 1, 0}, {1, 1, 4}}},
        GrammarCase{"half a byte-order mark",
                    "\xEF\xBB"
                    "1,2\r\n",
                    ReadOutcome::Normal,
                    1,
                    0,
                    {{0, 0, 0}, {1, 0, 2}}},
        GrammarCase{"first number without a blank joins the next", "1 2\r\n", ReadOutcome::Normal, 0, 0, {{0, 0, 12}}},
        GrammarCase{"one blank before CR adds a Null",
                    "  1  2 \r\n",
                    ReadOutcome::Normal,
                    2,
                    0,
                    {{0, 0, 1}, {1, 0, 2}, {2, 0, kNull}}},
        GrammarCase{"two blanks before CR stop",
                    "  1  2\r\n  3  4  \r\n  5  6\r\n",
                    ReadOutcome::BlankFieldStop,
                    1,
                    0,
                    {{0, 0, 1}, {1, 0, 2}}},
        GrammarCase{"extra empty line", "1,2\r\n\r\n", ReadOutcome::Normal, 0, 1, {{0, 1, kNull}, {1, 0, 2}}},
        GrammarCase{"trailing separator", "1,2,\r\n", ReadOutcome::Normal, 2, 0, {{2, 0, kNull}}},
        GrammarCase{"empty fields",
                    ",,\t\r\n",
                    ReadOutcome::Normal,
                    3,
                    0,
                    {{0, 0, kNull}, {1, 0, kNull}, {2, 0, kNull}, {3, 0, kNull}}},
        GrammarCase{"comma header", "x,y\r\n1,2\r\n", ReadOutcome::UnsupportedFormat, 0, 0, {{0, 0, kEmpty}}},
        GrammarCase{"single column header", "x\r\n1\r\n", ReadOutcome::UnsupportedFormat, 0, 0, {{0, 0, kEmpty}}},
        GrammarCase{"blank header", "x y\r\n1 2\r\n", ReadOutcome::BlankFieldStop, 0, -1, {{0, 0, kEmpty}}},
        GrammarCase{"inner name reads as 0", "a,1\r\n", ReadOutcome::Normal, 1, 0, {{0, 0, 0}, {1, 0, 1}}},
        GrammarCase{"inner prefix", "12abc,1,5\r\n", ReadOutcome::Normal, 2, 0, {{0, 0, 12}, {2, 0, 5}}},
        GrammarCase{"blank after comma", "1, 2\r\n", ReadOutcome::Normal, 1, 0, {{0, 0, 1}, {1, 0, 2}}},
        GrammarCase{"comma inside a blank field", " 1,5\r\n", ReadOutcome::Normal, 0, 0, {{0, 0, 1}}},
        GrammarCase{"unterminated last line", "1,2\r\n3,4", ReadOutcome::Normal, 1, 0, {{0, 1, 3}}},
        GrammarCase{"unterminated blank field", " 1 2\r\n 3 4", ReadOutcome::Normal, 1, 0, {{0, 1, 3}, {1, 1, kEmpty}}},
        GrammarCase{"byte 23 outside a blank field",
                    "1\x17"
                    "2\r\n",
                    ReadOutcome::Normal,
                    0,
                    0,
                    {{0, 0, 12}}},
        GrammarCase{"byte 23 inside a blank field",
                    " 1\x17"
                    "2\r\n",
                    ReadOutcome::BlankFieldStop,
                    0,
                    -1,
                    {}},
        GrammarCase{"CP932 text at line end", "1,\x96\xbc\x91\x4f\r\n", ReadOutcome::UnsupportedFormat, 0, 0, {}},
        GrammarCase{"CP932 text inside", "\x83\x5c,1\r\n", ReadOutcome::Normal, 1, 0, {{0, 0, 0}, {1, 0, 1}}},
        GrammarCase{"NUL bytes",
                    std::string("1\0"
                                "2,3\r\n\0\r\n",
                                9),
                    ReadOutcome::UnsupportedFormat,
                    0,
                    0,
                    {}},
        GrammarCase{"NUL inside",
                    std::string("1\0"
                                "2,3\r\n",
                                7),
                    ReadOutcome::Normal,
                    1,
                    0,
                    {{0, 0, 1}, {1, 0, 3}}},
        GrammarCase{"NaN at line end", "1,NaN\r\n", ReadOutcome::UnsupportedFormat, 0, 0, {}},
        GrammarCase{"Infinity inside", "Infinity,1\r\n", ReadOutcome::Normal, 1, 0, {{0, 0, 0}}},
        GrammarCase{
            "hex", "&HFFFFFFFFFFFF,&O17\r\n", ReadOutcome::Normal, 1, 0, {{0, 0, 281474976710655.0}, {1, 0, 15}}},
        GrammarCase{"group separators in a blank field", " 1,234.5\r\n", ReadOutcome::Normal, 0, 0, {{0, 0, 1}}},
        GrammarCase{"empty input", "", ReadOutcome::Normal, 0, -1, {}},
        GrammarCase{"only separators", ",,,,,,,,,,\t\t\t", ReadOutcome::Normal, 0, -1, {{9, 0, kNull}}}),
    [](const auto& row) { return describedRowName(row.param.name); });

// Of these outcomes only UnsupportedFormat yields a message. A stop at a blank field yields none,
// and a ReadError carries its text in errorDetail instead, as the range test below checks.
TEST(DataFileReaderMessages, GivesEachOutcomeItsMessage) {
    struct Case {
        std::string bytes;
        ReadOutcome outcome;
        const char* text;  // nullptr: no message
    } cases[] = {
        {"x,y\r\n", ReadOutcome::UnsupportedFormat, kUnsupported},
        {"1,2\r\n", ReadOutcome::Normal, nullptr},
        {" 1  \r\n", ReadOutcome::BlankFieldStop, nullptr},
        {"1e400,1\r\n", ReadOutcome::ReadError, nullptr},
    };
    for (const Case& c : cases) {
        Document d;
        ReadResult r = readDataBytes(d, c.bytes);
        EXPECT_EQ(r.outcome, c.outcome) << c.bytes;
        if (!c.text) {
            EXPECT_TRUE(r.messages.empty()) << c.bytes;
            continue;
        }
        ASSERT_EQ(r.messages.size(), 1u) << c.bytes;
        EXPECT_EQ(r.messages[0].text, c.text);
        EXPECT_EQ(r.messages[0].title, "インフォメーション");
        EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
    }
}

struct RowLimitCase {
    int lines;
    ReadOutcome outcome;
    int lastRow;
};

class DataFileReaderRows : public ::testing::TestWithParam<RowLimitCase> {};

// Filling row 2999 already reports TooManyRows: 3000 lines give the same outcome and lastRow as
// 5000, while 2999 lines still read normally.
TEST_P(DataFileReaderRows, StopsAtThreeThousandLines) {
    std::string bytes;
    // Each line's first field is its own index, so the value at lastRow shows which line was kept
    // last.
    for (int i = 0; i < GetParam().lines; ++i) bytes += std::to_string(i) + ",1\r\n";
    Document d;
    ReadResult r = readDataBytes(d, bytes);
    EXPECT_EQ(r.outcome, GetParam().outcome);
    EXPECT_EQ(d.table.lastRow, GetParam().lastRow);
    EXPECT_EQ(d.table.lastColumn, 1);
    EXPECT_DOUBLE_EQ(d.table.at(0, GetParam().lastRow).value, GetParam().lastRow);
    // Row 3000 exists in the table, but no read ever writes it.
    EXPECT_EQ(d.table.at(0, 3000).state, CellState::Empty);
    bool message = !r.messages.empty() && r.messages[0].text == kTooManyRows;
    EXPECT_EQ(message, GetParam().outcome == ReadOutcome::TooManyRows);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileReaderRows,
                         ::testing::Values(RowLimitCase{2999, ReadOutcome::Normal, 2998},
                                           RowLimitCase{3000, ReadOutcome::TooManyRows, 2999},
                                           RowLimitCase{3001, ReadOutcome::TooManyRows, 2999},
                                           RowLimitCase{5000, ReadOutcome::TooManyRows, 2999}),
                         [](const auto& row) { return "lines_" + std::to_string(row.param.lines); });

// The fields hold 0 to fields − 1 and are joined by the separator, so 100 fields fill columns 0 to
// 99 exactly.
std::string lineOfFields(int fields, char separator = ',') {
    std::string s;
    for (int i = 0; i < fields; ++i) {
        if (i > 0) s += separator;
        s += std::to_string(i);
    }
    return s + "\r\n";
}

// Right-aligned blank-separated fields: two blanks before each number.
std::string blankLine(int fields) {
    std::string s;
    for (int i = 0; i < fields; ++i) s += "  " + std::to_string(i);
    return s + "\r\n";
}

struct ColumnLimitCase {
    const char* name;
    std::string bytes;
    ReadOutcome outcome;
    int lastColumn;
    int lastRow;
};

class DataFileReaderColumns : public ::testing::TestWithParam<ColumnLimitCase> {};

TEST_P(DataFileReaderColumns, StopsAtColumnHundred) {
    Document d;
    ReadResult r = readDataBytes(d, GetParam().bytes);
    EXPECT_EQ(r.outcome, GetParam().outcome) << GetParam().name;
    EXPECT_EQ(d.table.lastColumn, GetParam().lastColumn) << GetParam().name;
    EXPECT_EQ(d.table.lastRow, GetParam().lastRow) << GetParam().name;
    EXPECT_EQ(d.table.at(100, 0).state, CellState::Empty) << GetParam().name;
    bool message = !r.messages.empty() && r.messages[0].text == kTooManyColumns;
    EXPECT_EQ(message, GetParam().outcome == ReadOutcome::TooManyColumns) << GetParam().name;
}

// A line of 100 fields fits. A longer line stops the read with TooManyColumns, keeping only the
// complete lines before it, so a first line that overflows leaves lastRow at -1. A trailing
// separator after 100 fields makes a 101st field and also overflows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileReaderColumns,
    ::testing::Values(
        ColumnLimitCase{"100 fields", lineOfFields(100), ReadOutcome::Normal, 99, 0},
        ColumnLimitCase{"101 fields", lineOfFields(2) + lineOfFields(101), ReadOutcome::TooManyColumns, 1, 0},
        ColumnLimitCase{"100 fields and a separator",
                        "1," + lineOfFields(100).substr(0, lineOfFields(100).size() - 2) + ",\r\n",
                        ReadOutcome::TooManyColumns, 0, -1},
        ColumnLimitCase{"101 tab fields", lineOfFields(101, '\t'), ReadOutcome::TooManyColumns, 0, -1},
        ColumnLimitCase{"100 blank fields", blankLine(100), ReadOutcome::Normal, 99, 0},
        ColumnLimitCase{"101 blank fields", blankLine(3) + blankLine(101), ReadOutcome::TooManyColumns, 2, 0}),
    [](const auto& row) { return describedRowName(row.param.name); });

// Records are indexed from 1, so records[1] describes column 0 (the X values) and records[2]
// column 1 (Y1 with triangle marks); the tests below check that these settings survive or are
// reset.
Document twoColumnDocument() {
    Document d;
    readDataBytes(d, "1,2\r\n3,4\r\n5,6\r\n");
    d.records[1].axis = SeriesAxis::X;
    d.records[2].axis = SeriesAxis::Y1;
    d.records[2].mark = MarkerKind::Triangle;
    return d;
}

// With the base at column 1, the added columns land in 2 and 3. lastRow becomes the added file's
// 1, although row 2 of the old columns still holds 5 and 6. The old records keep their marks.
TEST(DataFileReaderAdding, AppendsColumnsAfterTheBase) {
    Document d = twoColumnDocument();
    d.state.appendBase = d.table.lastColumn;
    ReadResult r = readDataBytes(d, "7,8\r\n9,10\r\n");
    EXPECT_EQ(r.outcome, ReadOutcome::Normal);
    EXPECT_FALSE(r.documentCleared);
    EXPECT_TRUE(r.tableRead);
    EXPECT_EQ(r.appendBase, 1);
    EXPECT_EQ(d.table.lastColumn, 3);
    EXPECT_EQ(d.table.lastRow, 1) << "the row count is that of the added file";
    expectCells(d.table, {{0, 0, 1}, {1, 2, 6}, {2, 0, 7}, {3, 1, 10}, {2, 2, kEmpty}}, "added");
    EXPECT_EQ(d.records[2].mark, MarkerKind::Triangle);
}

// While adding, a rejected file still clears the cells and resets the records, the same as a
// replacing read.
TEST(DataFileReaderAdding, HeaderClearsTheDocumentToo) {
    Document d = twoColumnDocument();
    d.state.appendBase = d.table.lastColumn;
    ReadResult r = readDataBytes(d, "x,y\r\n");
    EXPECT_EQ(r.outcome, ReadOutcome::UnsupportedFormat);
    EXPECT_TRUE(r.documentCleared);
    EXPECT_FALSE(r.tableRead);
    EXPECT_EQ(d.table.at(0, 0).state, CellState::Empty);
    EXPECT_EQ(d.records[2].mark, MarkerKind::None);
}

struct FullDocumentCase {
    const char* name;
    std::string bytes;
    ReadOutcome outcome;
    std::vector<std::string> messages;
};

class DataFileReaderFullDocument : public ::testing::TestWithParam<FullDocumentCase> {};

// Adding to a document that uses column 99: the read stops or is abandoned, and the document
// stays as it was.
TEST_P(DataFileReaderFullDocument, KeepsTheDocumentAsItWas) {
    // Two lines of 100 fields use every column up to 99, so any added field lands beyond the
    // table's columns.
    Document d;
    readDataBytes(d, lineOfFields(100) + lineOfFields(100));
    ASSERT_EQ(d.table.lastColumn, 99);
    d.records[50].mark = MarkerKind::InvertedTriangle;
    d.state.appendBase = d.table.lastColumn;
    // The cells are copied so that sameCells can show afterwards that nothing was changed, not
    // even the unused cells.
    const std::vector<Cell> before = d.table.cells;
    ReadResult r = readDataBytes(d, GetParam().bytes);
    EXPECT_EQ(r.outcome, GetParam().outcome) << GetParam().name;
    EXPECT_FALSE(r.tableRead);
    EXPECT_FALSE(r.documentCleared);
    std::vector<std::string> texts;
    for (const UserMessage& m : r.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, GetParam().messages) << GetParam().name;
    EXPECT_EQ(d.table.lastColumn, 99);
    EXPECT_EQ(d.table.lastRow, 1);
    EXPECT_TRUE(sameCells(d.table.cells, before)) << GetParam().name;
    EXPECT_EQ(d.records[50].mark, MarkerKind::InvertedTriangle);
}

// Column 100 gets TooManyColumns alone. A start that would need record 101, including an empty
// line, also gets the abandon message. A store into column 101 is abandoned with only that
// message. In every row the result has no table read and no clearing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileReaderFullDocument,
    ::testing::Values(
        FullDocumentCase{"a digit would go into column 100", "5\r\n", ReadOutcome::TooManyColumns, {kTooManyColumns}},
        FullDocumentCase{
            "a line into column 100 needs record 101", " 5\r\n", ReadOutcome::Abandoned, {kTooManyColumns, kAbandoned}},
        FullDocumentCase{"an empty line too", "\r\n", ReadOutcome::Abandoned, {kTooManyColumns, kAbandoned}},
        FullDocumentCase{"a store into column 101", ",5\r\n", ReadOutcome::Abandoned, {kAbandoned}},
        FullDocumentCase{"blank fields into column 101", "  5  6\r\n", ReadOutcome::Abandoned, {kAbandoned}}),
    [](const auto& row) { return describedRowName(row.param.name); });

TEST(DataFileReaderAdding, NoCompleteLineKeepsTheDocument) {
    // These are an empty input, a line without its end, and a blank line that stops at once. None
    // of them completes a line, so the added read stores nothing and the old bounds and cells
    // stay.
    for (const char* bytes : {"", "1,2", "  1  \r\n"}) {
        Document d = twoColumnDocument();
        d.state.appendBase = d.table.lastColumn;
        ReadResult r = readDataBytes(d, bytes);
        EXPECT_FALSE(r.tableRead) << bytes;
        EXPECT_EQ(d.table.lastColumn, 1) << bytes;
        EXPECT_EQ(d.table.lastRow, 2) << bytes;
        EXPECT_EQ(d.table.at(2, 0).state, CellState::Empty) << bytes;
    }
}

TEST(DataFileReaderErrors, NumberBeyondDoubleRange) {
    // An inner field beyond the range fails the read and keeps the document; a last field or a
    // blank-separated field is simply not numeric.
    struct Case {
        const char* bytes;
        ReadOutcome outcome;
    } cases[] = {{"1e400,1\r\n", ReadOutcome::ReadError},
                 {"1,2\r\n1d400\t3\r\n", ReadOutcome::ReadError},
                 {"1,1e400\r\n", ReadOutcome::UnsupportedFormat},
                 {"  1  -1e999\r\n", ReadOutcome::BlankFieldStop}};
    for (const Case& c : cases) {
        // No append base is set, so these are replacing reads; a ReadError must still leave the
        // old table and records whole, which shows the document is not cleared before the failure.
        Document d = twoColumnDocument();
        ReadResult r = readDataBytes(d, c.bytes);
        EXPECT_EQ(r.outcome, c.outcome) << c.bytes;
        // The other outcomes are only checked for their kind, since they replace the document.
        if (c.outcome != ReadOutcome::ReadError) continue;
        EXPECT_TRUE(r.messages.empty());
        EXPECT_FALSE(r.errorDetail.empty());
        EXPECT_FALSE(r.tableRead);
        EXPECT_FALSE(r.documentCleared);
        EXPECT_EQ(d.table.lastRow, 2) << c.bytes;
        EXPECT_EQ(d.table.lastColumn, 1) << c.bytes;
        EXPECT_DOUBLE_EQ(d.table.at(1, 2).value, 6) << c.bytes;
        EXPECT_EQ(d.records[2].mark, MarkerKind::Triangle);
    }
}

TEST(DataFileReaderGarbage, HugeLineWithoutSeparators) {
    // Ten-million-byte fields must be handled within 20 seconds in all, which rules out work that
    // grows with the square of the line's length.
    auto start = std::chrono::steady_clock::now();
    Document d;
    std::string line(10'000'000, 'a');
    EXPECT_EQ(readDataBytes(d, line).outcome, ReadOutcome::Normal);
    // Without a line end nothing is kept, even from so long a field.
    EXPECT_EQ(d.table.lastRow, -1);
    EXPECT_EQ(readDataBytes(d, line + "\r\n").outcome, ReadOutcome::UnsupportedFormat);
    std::string digits(10'000'000, '7');
    EXPECT_EQ(readDataBytes(d, digits + "\r\n").outcome, ReadOutcome::UnsupportedFormat);
    // Ten million digits exceed the range of a double, so as an inner field they fail the read,
    // while as the last field above they are simply not numeric.
    EXPECT_EQ(readDataBytes(d, digits + ",1\r\n").outcome, ReadOutcome::ReadError);
    EXPECT_EQ(readDataBytes(d, " " + line + "\r\n").outcome, ReadOutcome::BlankFieldStop);
    // Past the longest field kept, a field is not numeric whatever follows.
    std::string zeros(3'000'000, '0');
    EXPECT_EQ(readDataBytes(d, zeros + "1\r\n").outcome, ReadOutcome::UnsupportedFormat);
    EXPECT_EQ(readDataBytes(d, "  " + zeros + "\r\n").outcome, ReadOutcome::BlankFieldStop);
    // As an inner field the overlong zeros read as 0, and the line is kept normally.
    EXPECT_EQ(readDataBytes(d, zeros + ",5\r\n").outcome, ReadOutcome::Normal);
    EXPECT_EQ(d.table.at(0, 0).value, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(DataFileReaderGarbage, RandomBytesEndInADefinedOutcome) {
    // The fixed seed makes every round the same from run to run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20240531);
    // sizeof counts the embedded NUL as well, so it can be picked; the minus one drops only the
    // terminator.
    const char alphabet[] = "0123456789.,\t \r\n-+eE&Hx\x17\x00\x82\xff";
    for (int round = 0; round < 300; ++round) {
        std::string bytes(1 + random() % 20000, '\0');
        // Every third round uses any byte value, and the rest draw from bytes the grammar reacts
        // to, so line and field handling get exercised.
        bool binary = round % 3 == 0;
        for (char& c : bytes)
            c = binary ? static_cast<char>(random() & 0xFF) : alphabet[random() % (sizeof alphabet - 1)];
        Document d;
        // Every fifth round adds after column 60; the others replace the document.
        d.state.appendBase = static_cast<std::int16_t>(round % 5 == 0 ? 60 : -1);
        ReadResult r = readDataBytes(d, bytes);
        EXPECT_NE(r.outcome, ReadOutcome::FileNotFound);
        EXPECT_GE(d.table.lastRow, -1) << round;
        EXPECT_LE(d.table.lastRow, 2999) << round;
        EXPECT_GE(d.table.lastColumn, 0) << round;
        EXPECT_LE(d.table.lastColumn, 99) << round;
        // Whatever the bytes, the table keeps its full size, and its spare column 100 and row 3000
        // are never written.
        EXPECT_EQ(d.table.cells.size(), static_cast<std::size_t>(kTableColumns) * kTableRows);
        for (int row = 0; row < kTableRows; ++row) ASSERT_EQ(d.table.at(100, row).state, CellState::Empty) << round;
        for (int column = 0; column < kTableColumns; ++column)
            ASSERT_EQ(d.table.at(column, 3000).state, CellState::Empty) << round;
    }
}

class DataFileReaderFiles : public ::testing::Test {
protected:
    // The file is written into the scratch folder, and its full path is returned for the read.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = scratch_.file(name);
        ScratchFolder::write(path, bytes);
        return path;
    }
    ScratchFolder scratch_;
    // This is initialized after scratch_, which is declared first, so the folder exists by then.
    const std::string dir_ = scratch_.path().string();
};

TEST_F(DataFileReaderFiles, ReadsAFileAsItsBytes) {
    std::string bytes;
    // At 2500 lines of three tab-separated fields, the file is far larger than a small buffer, yet
    // reading it must give cells identical to reading the same bytes directly.
    for (int i = 0; i < 2500; ++i) bytes += std::to_string(i) + "\t" + std::to_string(i * 0.5) + "\t-1e-7\r\n";
    std::string path = write("big.txt", bytes);
    Document fromFile, fromBytes;
    ReadResult a = readDataFile(fromFile, path);
    ReadResult b = readDataBytes(fromBytes, bytes);
    EXPECT_EQ(a.outcome, ReadOutcome::Normal);
    EXPECT_EQ(fromFile.table.lastRow, 2499);
    EXPECT_EQ(fromFile.table.lastColumn, 2);
    EXPECT_TRUE(sameCells(fromFile.table.cells, fromBytes.table.cells));
    EXPECT_EQ(b.outcome, a.outcome);
}

TEST_F(DataFileReaderFiles, MissingFileAndDirectoryLeaveTheDocument) {
    Document d = twoColumnDocument();
    // A missing file gets its own outcome and message, while a folder or an endless device gets
    // CannotOpen and no message. None of them touches the document.
    ReadResult missing = readDataFile(d, dir_ + "/none.csv");
    EXPECT_EQ(missing.outcome, ReadOutcome::FileNotFound);
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_EQ(missing.messages[0].text, kNotFound);
    EXPECT_EQ(missing.messages[0].title, "インフォメーション");
    ReadResult directory = readDataFile(d, dir_);
    EXPECT_EQ(directory.outcome, ReadOutcome::CannotOpen);
    EXPECT_TRUE(directory.messages.empty());
    EXPECT_EQ(readDataFile(d, "/dev/zero").outcome, ReadOutcome::CannotOpen) << "a device never ends";
    EXPECT_EQ(d.table.lastRow, 2);
    EXPECT_DOUBLE_EQ(d.table.at(1, 2).value, 6);
}

TEST_F(DataFileReaderFiles, OpenSetsFileNameCaptionAndFolder) {
    std::string path = write("a.csv", "1,2\r\n");
    Document d;
    // An opened file sets the document's name, the window caption in brackets, and the folder with
    // a trailing slash for the next open.
    OpenResult open = openDataFile(d, path);
    EXPECT_EQ(open.read.outcome, ReadOutcome::Normal);
    EXPECT_TRUE(open.captionChanged);
    EXPECT_EQ(d.state.fileName, "a.csv");
    EXPECT_EQ(open.caption, "Kelvaro 32 - [a.csv]");
    EXPECT_EQ(open.openDir, dir_ + "/");

    OpenResult header = openDataFile(d, write("h.csv", "x,y\r\n"));
    EXPECT_EQ(header.read.outcome, ReadOutcome::UnsupportedFormat);
    // The unsupported file still cleared the document, so the name and caption follow it.
    EXPECT_TRUE(header.captionChanged) << "the caption follows also an unsupported file";
    EXPECT_EQ(d.state.fileName, "h.csv");

    OpenResult missing = openDataFile(d, dir_ + "/none.csv");
    // A missing file and a failed read both keep the previous document, so its name and caption
    // stay.
    EXPECT_FALSE(missing.captionChanged);
    OpenResult failed = openDataFile(d, write("big.csv", "1e400,1\r\n"));
    EXPECT_FALSE(failed.captionChanged);
    EXPECT_EQ(d.state.fileName, "h.csv") << "a failed read keeps the name of the document it keeps";

    // A backslash belongs to the name: saving under fileName must reach the file that was opened.
    OpenResult backslash = openDataFile(d, write("a\\b.csv", "1,2\r\n"));
    EXPECT_EQ(d.state.fileName, "a\\b.csv");
    EXPECT_EQ(backslash.caption, "Kelvaro 32 - [a\\b.csv]");
    EXPECT_EQ(backslash.openDir, dir_ + "/");
}

struct PathCase {
    const char* path;
    const char* folder;
    const char* fileName;
};

class DataFileReaderPath : public ::testing::TestWithParam<PathCase> {};

// Only '/' separates folders: a backslash is part of the name, and a path without '/' is all name
// with an empty folder.
TEST_P(DataFileReaderPath, SplitsAtTheLastSeparator) {
    DataPath p = splitDataPath(GetParam().path);
    EXPECT_EQ(p.folder, GetParam().folder);
    EXPECT_EQ(p.fileName, GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileReaderPath,
                         ::testing::Values(PathCase{"/data/a.csv", "/data/", "a.csv"},
                                           PathCase{"/home/u/データ.csv", "/home/u/", "データ.csv"},
                                           PathCase{"a.csv", "", "a.csv"}, PathCase{"/x/y\\z.prn", "/x/", "y\\z.prn"},
                                           PathCase{"/dir/", "/dir/", ""},
                                           PathCase{"C:\\data\\a.csv", "", "C:\\data\\a.csv"}),
                         [](const auto& row) { return textRowName(row.param.path); });

struct ClipboardCase {
    const char* name;
    std::string text;
    std::string bytes;
};

class DataFileReaderClipboard : public ::testing::TestWithParam<ClipboardCase> {};

// The last two characters are dropped, counting whole characters rather than bytes: "1,2,3" gives
// "1,2" and "x名前" gives "x", and then CRLF is added. A block that already ends in CRLF comes back
// unchanged, and Japanese text is converted to CP932 bytes.
TEST_P(DataFileReaderClipboard, DropsTheLastTwoCharactersAndEndsWithCrLf) {
    std::optional<std::string> bytes = clipboardImportBytes(GetParam().text);
    ASSERT_TRUE(bytes.has_value()) << GetParam().name;
    EXPECT_EQ(*bytes, GetParam().bytes) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileReaderClipboard,
                         ::testing::Values(ClipboardCase{"spreadsheet block", "1\t2\r\n3\t4\r\n", "1\t2\r\n3\t4\r\n"},
                                           ClipboardCase{"no final line end", "1,2,3", "1,2\r\n"},
                                           ClipboardCase{"LF line ends", "1\t2\n3\t4\n", "1\t2\n3\t4\r\n"},
                                           ClipboardCase{"one character", "7", "\r\n"},
                                           ClipboardCase{"two Japanese characters", "x名前", "x\r\n"},
                                           ClipboardCase{"Japanese text in CP932", "名前\t1\r\n",
                                                         "\x96\xbc\x91\x4f\t1\r\n"}),
                         [](const auto& row) { return describedRowName(row.param.name); });

// An empty clipboard gives no result and leaves the document. Any import resets appendBase to -1,
// so it replaces the document rather than adding to it. A header in the clipboard is rejected like
// one in a file.
TEST(DataFileReaderClipboard, ImportReplacesTheDocument) {
    Document d = twoColumnDocument();
    EXPECT_FALSE(importClipboardText(d, "").has_value());
    EXPECT_EQ(d.table.lastRow, 2) << "an empty clipboard changes nothing";

    d.state.appendBase = 1;
    std::optional<ReadResult> r = importClipboardText(d, "1\t2\r\n3\t4\r\n");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->outcome, ReadOutcome::Normal);
    EXPECT_EQ(d.state.appendBase, -1);
    EXPECT_EQ(d.table.lastColumn, 1);
    EXPECT_EQ(d.table.lastRow, 1);
    expectCells(d.table, kOneTwoThreeFour, "import");

    r = importClipboardText(d, "1,2,3");
    EXPECT_EQ(d.table.lastColumn, 1);
    EXPECT_EQ(d.table.lastRow, 0);
    expectCells(d.table, {{0, 0, 1}, {1, 0, 2}, {2, 0, kEmpty}}, "cut");

    r = importClipboardText(d, "名前\t値\r\n1\t2\r\n");
    EXPECT_EQ(r->outcome, ReadOutcome::UnsupportedFormat);
    EXPECT_EQ(d.table.at(0, 0).state, CellState::Empty);
}

}  // namespace
}  // namespace kelvaro
