// Workbooks written by LibreOffice Calc read as the data file reader reads the CSV they were made
// from: cell for cell, with the same outcome, messages and limits; the sheet choice; bad input.
#include "document/data_file_reader.h"
#include "document/workbook_rows.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../core/same_cells.h"
#include "../core/scratch_folder.h"
#include "workbook_fixtures.h"

namespace kelvaro {
namespace {

// Joins each message's title and text, so comparing these lists covers both.
std::vector<std::string> messageTexts(const ReadResult& r) {
    std::vector<std::string> texts;
    for (const UserMessage& m : r.messages) texts.push_back(m.title + ": " + m.text);
    return texts;
}

// Every part of a read's result and of the document it leaves, the same.
void expectSameRead(const ReadResult& workbook, const Document& fromWorkbook, const ReadResult& csv,
                    const Document& fromCsv) {
    // Each of these checks runs even when an earlier one fails, so one run reports every
    // difference.
    EXPECT_EQ(workbook.outcome, csv.outcome);
    EXPECT_EQ(messageTexts(workbook), messageTexts(csv));
    EXPECT_EQ(workbook.documentCleared, csv.documentCleared);
    EXPECT_EQ(workbook.tableRead, csv.tableRead);
    EXPECT_EQ(workbook.stoppedEarly, csv.stoppedEarly);
    EXPECT_EQ(fromWorkbook.table.lastRow, fromCsv.table.lastRow);
    EXPECT_EQ(fromWorkbook.table.lastColumn, fromCsv.table.lastColumn);
    // The cell vectors are compared with sameCells, after the table bounds.
    EXPECT_TRUE(sameCells(fromWorkbook.table.cells, fromCsv.table.cells));
}

// One Calc-made workbook, the CSV it must read like, and the outcome expected from reading that
// CSV.
struct CalcCase {
    const char* name;
    const char* workbook;   // without extension
    const char* reference;  // the CSV of the values Calc shows
    // Checked against the CSV's read only; the workbook just has to give the same result as the
    // CSV.
    ReadOutcome outcome;
};

// Each case runs once for .xlsx and once for .ods, under both the replacing and the adding read.
const CalcCase kCalcCases[] = {
    // Numbers, empty cells, text cells and a formula column.
    {"NumbersTextEmptyAndFormulas", "workbook_mixed", "workbook_mixed_values.csv", ReadOutcome::Normal},
    // Rows of the used range are as wide as the range: Calc's own CSV of the sheet.
    {"ShortRowsFilledToTheRange", "workbook_ragged", "workbook_ragged_values.csv", ReadOutcome::Normal},
    {"HeaderLine", "workbook_header", "workbook_header.csv", ReadOutcome::UnsupportedFormat},
    {"TextInTheLastColumn", "workbook_text_last", "workbook_text_last.csv", ReadOutcome::UnsupportedFormat},
    {"RowLimit", "workbook_rows", "workbook_rows.csv", ReadOutcome::TooManyRows},
    {"ColumnLimit", "workbook_columns", "workbook_columns.csv", ReadOutcome::TooManyColumns},
};

// Parameter: a case and a file extension without its dot.
class CalcWorkbook : public ::testing::TestWithParam<std::tuple<CalcCase, const char*>> {
protected:
    // For example {workbook_mixed, "ods"} gives the fixture path of workbook_mixed.ods.
    std::string workbookPath() const {
        return workbookFixture(std::string(std::get<0>(GetParam()).workbook) + "." + std::get<1>(GetParam()));
    }
    // The reference CSVs live in the fixture folder's src subfolder.
    std::string referencePath() const {
        return workbookFixture(std::string("src/") + std::get<0>(GetParam()).reference);
    }
};

// Both reads start from empty documents. The CSV must give the case's outcome, and the workbook
// must then match it in outcome, messages, flags, bounds and cells.
TEST_P(CalcWorkbook, ReadsAsItsCsv) {
    auto fromWorkbook = std::make_unique<Document>();
    auto fromCsv = std::make_unique<Document>();
    const ReadResult workbook = readDataFile(*fromWorkbook, workbookPath());
    const ReadResult csv = readDataFile(*fromCsv, referencePath());
    EXPECT_EQ(csv.outcome, std::get<0>(GetParam()).outcome);
    expectSameRead(workbook, *fromWorkbook, csv, *fromCsv);
}

// Both documents first hold the same one-column table. Setting appendBase to its lastColumn puts
// the next read in adding mode, as the BadWorkbook test does for its "_Adding" runs, so the
// workbook and the CSV are appended after that column.
TEST_P(CalcWorkbook, AddsAsItsCsv) {
    auto fromWorkbook = std::make_unique<Document>();
    auto fromCsv = std::make_unique<Document>();
    for (Document* d : {fromWorkbook.get(), fromCsv.get()}) {
        // Three CRLF lines of one number each: one column, lastRow 2.
        ASSERT_TRUE(readDataBytes(*d, "9\r\n8\r\n7\r\n").tableRead);
        d->state.appendBase = d->table.lastColumn;
    }
    const ReadResult workbook = readDataFile(*fromWorkbook, workbookPath());
    const ReadResult csv = readDataFile(*fromCsv, referencePath());
    expectSameRead(workbook, *fromWorkbook, csv, *fromCsv);
}

// Test names join the case name and the extension, for example ColumnLimit_ods.
INSTANTIATE_TEST_SUITE_P(, CalcWorkbook,
                         ::testing::Combine(::testing::ValuesIn(kCalcCases), ::testing::Values("xlsx", "ods")),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param);
                         });

// Parameter: the extension, "xlsx" or "ods".
class CalcWorkbookKinds : public ::testing::TestWithParam<const char*> {
protected:
    std::string path(const std::string& name) const { return workbookFixture(name + "." + GetParam()); }
};

// Dates must come through as the serial numbers Calc keeps, not as text; the fixture has two rows
// (lastRow 1).
TEST_P(CalcWorkbookKinds, DatesAreSerialNumbers) {
    auto document = std::make_unique<Document>();
    ASSERT_EQ(readDataFile(*document, path("workbook_dates")).outcome, ReadOutcome::Normal);
    EXPECT_EQ(document->table.lastRow, 1);
    EXPECT_EQ(document->table.at(0, 0).value, 45306.0);  // 2024-01-15
    EXPECT_EQ(document->table.at(0, 1).value, 36585.0);  // 2000-02-29
    EXPECT_EQ(document->table.at(1, 1).value, 2.0);
}

TEST_P(CalcWorkbookKinds, ChosenSheetReadsAsItsCsv) {
    std::vector<std::string> offered;
    auto fromWorkbook = std::make_unique<Document>();
    // The chooser gets the sheet names in workbook order, keeps them for the check, and picks
    // index 1.
    const ReadResult workbook = readDataFile(*fromWorkbook, path("workbook_sheets"), [&](const auto& names) {
        offered = names;
        return std::optional<int>(1);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"Run 1", "Run 2"}));
    auto fromCsv = std::make_unique<Document>();
    const ReadResult csv = readDataFile(*fromCsv, workbookFixture("src/workbook_sheets_run2.csv"));
    expectSameRead(workbook, *fromWorkbook, csv, *fromCsv);
}

// With no chooser passed, the first sheet is read: Run 1 starts at (1, 10).
TEST_P(CalcWorkbookKinds, FirstSheetWithoutAChooser) {
    auto document = std::make_unique<Document>();
    ASSERT_TRUE(readDataFile(*document, path("workbook_sheets")).tableRead);
    EXPECT_EQ(document->table.at(0, 0).value, 1.0);
    EXPECT_EQ(document->table.at(1, 0).value, 10.0);
}

// A chooser that returns an empty optional cancels the read: no messages, the document is not
// cleared, and the CSV table of five columns stays as it was.
TEST_P(CalcWorkbookKinds, NoSheetChosenLeavesTheDocument) {
    auto document = std::make_unique<Document>();
    ASSERT_TRUE(readDataFile(*document, workbookFixture("src/workbook_mixed_values.csv")).tableRead);
    const std::vector<Cell> before = document->table.cells;
    const ReadResult r =
        readDataFile(*document, path("workbook_sheets"), [](const auto&) { return std::optional<int>(); });
    EXPECT_EQ(r.outcome, ReadOutcome::NoSheetChosen);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(r.documentCleared);
    EXPECT_TRUE(sameCells(document->table.cells, before));
    EXPECT_EQ(document->table.lastColumn, 4);
}

// A million rows: the row limit's message and the first 3000 rows, without unpacking the sheet
// into memory (a child process's peak memory stays far below the sheet's 50 MB of rows).
TEST_P(CalcWorkbookKinds, MillionRowsMeetTheRowLimit) {
    // The chooser picks the first sheet; it is called even for the one-sheet .xlsx, which the
    // offered count checks.
    const std::string file = workbookFixture(std::string("million.") + GetParam());
    std::vector<std::string> offered;
    auto document = std::make_unique<Document>();
    const ReadResult r = readDataFile(*document, file, [&](const auto& names) {
        offered = names;
        return std::optional<int>(0);
    });
    EXPECT_EQ(r.outcome, ReadOutcome::TooManyRows);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Ｘ軸方向のデータ数が許容範囲を超えました。取り込める範囲内で読み込みます。");
    EXPECT_TRUE(r.stoppedEarly);
    // The row limit keeps rows 0 to 2999 and drops the rest.
    EXPECT_EQ(document->table.lastRow, 2999);
    EXPECT_EQ(document->table.lastColumn, 1);
    EXPECT_EQ(document->table.at(0, 0).value, 1.0);
    EXPECT_EQ(document->table.at(1, 2999).value, 3000.5);
    // The .ods holds a sheet after the long one: it is still offered.
    EXPECT_EQ(offered.size(), std::string(GetParam()) == "ods" ? 2u : 1u);
}

#if !defined(__SANITIZE_ADDRESS__)
// The read runs in a forked child, so the peak resident size reported by wait4 belongs to the read
// alone and not to the test process.
TEST_P(CalcWorkbookKinds, MillionRowsInBoundedMemory) {
    const std::string file = workbookFixture(std::string("million.") + GetParam());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves the child without running the parent's exit handlers or flushing the stdio
    // buffers it copied; the exit code carries only whether the row limit was met.
    if (child == 0) {
        auto document = std::make_unique<Document>();
        ::_exit(readDataFile(*document, file).outcome == ReadOutcome::TooManyRows ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    // wait4 collects the child's status together with its resource use.
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // ru_maxrss is counted in kilobytes here, so the limit is 160 MB.
    EXPECT_LT(usage.ru_maxrss, 160L * 1024) << "peak kB";
}
#endif

// Names the tests after the extension alone, for example DatesAreSerialNumbers/xlsx.
INSTANTIATE_TEST_SUITE_P(, CalcWorkbookKinds, ::testing::Values("xlsx", "ods"),
                         [](const auto& row) { return std::string(row.param); });

// --- Bad input.

void putLe(std::string& out, std::uint32_t v, int bytes) {
    // Little-endian, low byte first: v = 0x1234 with bytes = 2 appends 0x34 then 0x12.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One member of a hand-made zip package.
struct ZipPart {
    std::string name;
    std::string data;
    // When nonzero, written as the uncompressed size in place of the real length, while the stored
    // size and the bytes stay as they are.
    std::uint32_t declaredSize = 0;  // 0: the data's own
};

// A zip package of unpacked parts.
std::string storedZip(const std::vector<ZipPart>& parts) {
    // Local headers and their data build up in `zip`, and the central directory entries in
    // `directory`; the directory is appended after all local entries.
    std::string zip, directory;
    for (const ZipPart& part : parts) {
        // zlib's CRC-32 of the part's bytes, started from 0.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(part.data.data()), static_cast<uInt>(part.data.size())));
        const auto size = static_cast<std::uint32_t>(part.data.size());
        const std::uint32_t declared = part.declaredSize ? part.declaredSize : size;
        // The local header's offset is taken before it is written, so the central entry can point
        // back to it.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        // Writes each entry twice: first the local header followed by the data, then the matching
        // central directory entry.
        for (bool central : {false, true}) {
            std::string& out = central ? directory : zip;
            // The local file header and central directory signatures of the zip format.
            putLe(out, central ? 0x02014b50 : 0x04034b50, 4);
            // Only a central entry has a "version made by" field before "version needed".
            if (central) putLe(out, 20, 2);
            putLe(out, 20, 2);
            // Flags, then method 0, which is stored with no compression; the four zero bytes after
            // are the modification time and date.
            putLe(out, 0, 2);
            putLe(out, 0, 2);
            putLe(out, 0, 4);
            putLe(out, crc, 4);
            // Stored size first, then the uncompressed size, which may be the declared one.
            putLe(out, size, 4);
            putLe(out, declared, 4);
            putLe(out, static_cast<std::uint32_t>(part.name.size()), 2);
            putLe(out, 0, 2);
            // Central entry only: comment length, disk number and attribute fields, all zero, then
            // the offset of the local header.
            if (central) {
                putLe(out, 0, 2);
                putLe(out, 0, 4);
                putLe(out, 0, 4);
                putLe(out, offset, 4);
            }
            out += part.name;
            if (!central) out += part.data;
        }
    }
    // End of central directory record: signature, two zero disk numbers, the entry count twice,
    // the directory's size and offset, and an empty comment.
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    putLe(zip, 0x06054b50, 4);
    putLe(zip, 0, 4);
    putLe(zip, static_cast<std::uint32_t>(parts.size()), 2);
    putLe(zip, static_cast<std::uint32_t>(parts.size()), 2);
    putLe(zip, static_cast<std::uint32_t>(directory.size()), 4);
    putLe(zip, directoryOffset, 4);
    putLe(zip, 0, 2);
    return zip;
}

// The parts of the smallest .xlsx, with `sheet` as its one sheet's XML.
std::vector<ZipPart> xlsxParts(const std::string& sheet) {
    // The package parts: content types, root relationships pointing to the workbook, a workbook
    // listing one sheet "S" under rId1, and the workbook relationships mapping rId1 to sheet1.xml.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
}

// A1 = 4 and B1 = 5, so a read gives two columns (lastColumn 1) and 5 at column 1, row 0.
const char kSheetOfOneRow[] =
    "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<sheetData><row r=\"1\"><c r=\"A1\"><v>4</v></c><c r=\"B1\"><v>5</v></c></row></sheetData></worksheet>";

// An OLE compound file as a password-protected Office file starts: the signature, and the
// directory entry of the encrypted package (its name in UTF-16LE).
std::string encryptedOfficeFile(bool withPackage) {
    // The compound file signature, padded with zeros to 1024 bytes.
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.resize(1024, '\0');
    // Each character followed by a zero byte spells the name in UTF-16LE; without it the bytes
    // carry the signature alone.
    if (withPackage)
        for (char c : std::string("EncryptedPackage")) bytes += std::string{c, '\0'};
    bytes.resize(2048, '\0');
    return bytes;
}

// Message texts the bad cases expect; each case names the one its read must give.
const char kDamaged[] = "ブックが壊れています。読み込みを中止します。";
const char kNotAWorkbook[] = "ブックとして読み込めないファイルです。読み込みを中止します。";
const char kPassword[] = "パスワードで保護されたブックです。読み込みを中止します。";
const char kTooLarge[] = "ブックが大きすぎます。読み込みを中止します。";

// One bad file: test name, file name written to the scratch folder, a function making its bytes,
// and the expected message text.
struct BadCase {
    const char* name;
    const char* fileName;
    // A plain function pointer, so the cases can give capture-less lambdas.
    std::string (*bytes)();
    const char* message;
};

// The first half of a fixture's bytes; with an odd size the division rounds down.
std::string halfOf(const std::string& fixture) {
    const std::string whole = fileBytes(workbookFixture(fixture));
    return whole.substr(0, whole.size() / 2);
}

// Each case runs twice, replacing the document and adding to it.
const BadCase kBadCases[] = {
    {"TruncatedXlsx", "cut.xlsx", [] { return halfOf("workbook_mixed.xlsx"); }, kDamaged},
    {"TruncatedOds", "cut.ods", [] { return halfOf("workbook_mixed.ods"); }, kDamaged},
    {"LastByteMissing", "cut.xlsx",
     [] {
         std::string whole = fileBytes(workbookFixture("workbook_mixed.xlsx"));
         whole.pop_back();
         return whole;
     },
     kDamaged},
    {"PasswordProtected", "secret.xlsx", [] { return encryptedOfficeFile(true); }, kPassword},
    {"PasswordProtectedByAnyName", "secret.dat", [] { return encryptedOfficeFile(true); }, kPassword},
    {"OldBinaryWorkbookNamedXlsx", "old.xlsx", [] { return encryptedOfficeFile(false); }, kNotAWorkbook},
    {"TextNamedXlsx", "a.xlsx", [] { return std::string("1,2\r\n3,4\r\n"); }, kNotAWorkbook},
    {"EmptyNamedOds", "a.ods", [] { return std::string(); }, kNotAWorkbook},
    {"ZipOfOtherFilesNamedXlsx", "a.xlsx",
     [] {
         return storedZip({{"a.txt", "1,2\r\n"}});
     },
     kNotAWorkbook},
    {"OdfTextNamedOds", "a.ods",
     [] {
         return storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}});
     },
     kNotAWorkbook},
    {"SheetXmlCutShort", "a.xlsx",
     [] { return storedZip(xlsxParts("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=")); }, kDamaged},
    {"CellAddressOutsideTheSheet", "a.xlsx",
     [] {
         return storedZip(
             xlsxParts("<?xml version=\"1.0\"?><worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                       "<row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c></row></sheetData></worksheet>"));
     },
     kDamaged},
    {"PartsUnpackBeyondTheBudget", "a.xlsx",
     [] {
         std::vector<ZipPart> parts = xlsxParts(kSheetOfOneRow);
         // A four-byte part that declares 0xF0000000 unpacked bytes, so the total of declared
         // sizes is far larger than the file.
         parts.push_back({"xl/styles.xml", "<x/>", 0xF0000000u});
         return storedZip(parts);
     },
     kTooLarge},
};

// Parameter: a bad case and whether the read adds to the document.
class BadWorkbook : public ::testing::TestWithParam<std::tuple<BadCase, bool>> {};

// A clear message, and the document as it was, replacing or adding.
TEST_P(BadWorkbook, SaysWhyAndLeavesTheDocument) {
    const BadCase& c = std::get<0>(GetParam());
    ScratchFolder folder;
    const std::string path = folder.file(c.fileName);
    ScratchFolder::write(path, c.bytes());
    auto document = std::make_unique<Document>();
    ASSERT_TRUE(readDataFile(*document, workbookFixture("src/workbook_mixed_values.csv")).tableRead);
    // A marker and a file name are set first, so the checks can see that neither is touched by the
    // failed read.
    document->records[2].mark = MarkerKind::Circle;
    document->state.fileName = "workbook_mixed_values.csv";
    if (std::get<1>(GetParam())) document->state.appendBase = document->table.lastColumn;
    // A full copy of the document, taken before the read, to compare against.
    const auto before = std::make_unique<Document>(*document);

    const ReadResult r = readDataFile(*document, path);
    EXPECT_EQ(r.outcome, ReadOutcome::ReadError);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].title, "インフォメーション");
    EXPECT_EQ(r.messages[0].text, c.message);
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
    // Besides the message shown, the result must carry a nonempty error detail.
    EXPECT_FALSE(r.errorDetail.empty());
    EXPECT_FALSE(r.documentCleared);
    EXPECT_FALSE(r.tableRead);
    EXPECT_TRUE(sameCells(document->table.cells, before->table.cells));
    EXPECT_EQ(document->table.lastColumn, before->table.lastColumn);
    EXPECT_EQ(document->table.lastRow, before->table.lastRow);
    EXPECT_EQ(document->records[2].mark, MarkerKind::Circle);
    EXPECT_EQ(document->state.fileName, before->state.fileName);
}

INSTANTIATE_TEST_SUITE_P(, BadWorkbook, ::testing::Combine(::testing::ValuesIn(kBadCases), ::testing::Bool()),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_Adding" : "_Replacing");
                         });

// Bytes of a zip package under another name are no workbook unless they hold one: they go to the
// text reader as before.
TEST(WorkbookByContent, ZipBytesNamedCsvGoToTheTextReader) {
    ScratchFolder folder;
    const std::string bytes = halfOf("workbook_mixed.xlsx");
    ScratchFolder::write(folder.file("cut.csv"), bytes);
    auto fromFile = std::make_unique<Document>();
    auto fromBytes = std::make_unique<Document>();
    const ReadResult file = readDataFile(*fromFile, folder.file("cut.csv"));
    const ReadResult text = readDataBytes(*fromBytes, bytes);
    EXPECT_EQ(file.outcome, text.outcome);
    EXPECT_EQ(messageTexts(file), messageTexts(text));
    EXPECT_TRUE(sameCells(fromFile->table.cells, fromBytes->table.cells));
}

// A whole .xlsx package named run.dat is found by its content and read as a workbook: A1 = 4 and
// B1 = 5.
TEST(WorkbookByContent, WorkbookUnderAnyNameIsRead) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("run.dat"), storedZip(xlsxParts(kSheetOfOneRow)));
    auto document = std::make_unique<Document>();
    const ReadResult r = readDataFile(*document, folder.file("run.dat"));
    EXPECT_EQ(r.outcome, ReadOutcome::Normal);
    EXPECT_EQ(document->table.lastColumn, 1);
    EXPECT_EQ(document->table.at(1, 0).value, 5.0);
}

// --- The row cut of big sheet parts.

struct CutCase {
    const char* name;
    // The cut markup: Xlsx rows or Ods table rows.
    RowCut::Markup markup;
    // How many rows are kept before the cut.
    int keptRows;
    std::string text;
    // The text expected back from finish.
    std::string cut;
};

// In the first case only rows with a <v> count, so the empty <row/> is kept between the two valued
// rows; the third valued row and everything after the closing sheetData, including <tail/>, are
// dropped before the root closes. In the second, the style-only row does not use up the one kept
// row.
const CutCase kCutCases[] = {
    {"XlsxKeepsTheFirstValuedRowsAndClosesTheRest", RowCut::Markup::Xlsx, 2,
     "<w><sheetData><row><c><v>1</v></c></row><row/><row><c><v>2</v></c></row><row><c><v>3</v></c></row></sheetData>"
     "<tail/></w>",
     "<w><sheetData><row><c><v>1</v></c></row><row/><row><c><v>2</v></c></row></sheetData></w>"},
    {"XlsxRowsWithoutValuesDoNotCount", RowCut::Markup::Xlsx, 1,
     "<w><sheetData><row><c s=\"1\"/></row><row><c><f>A1</f></c></row><row><c><v>3</v></c></row></sheetData></w>",
     "<w><sheetData><row><c s=\"1\"/></row><row><c><f>A1</f></c></row></sheetData></w>"},
    {"XlsxNothingToCut", RowCut::Markup::Xlsx, 5, "<w><sheetData><row><c><v>1</v></c></row></sheetData></w>",
     "<w><sheetData><row><c><v>1</v></c></row></sheetData></w>"},
    {"OdsEachTableKeepsItsRows", RowCut::Markup::Ods, 1,
     "<t:table><t:table-row><t:table-cell><text:p>1</text:p></t:table-cell></t:table-row><t:table-row><t:table-cell>"
     "<text:p>2</text:p></t:table-cell></t:table-row></t:table><t:table><t:table-row><t:table-cell><text:p>3</text:p>"
     "</t:table-cell></t:table-row></t:table>",
     "<t:table><t:table-row><t:table-cell><text:p>1</text:p></t:table-cell></t:table-row></t:table><t:table><t:table-row>"
     "<t:table-cell><text:p>3</text:p></t:table-cell></t:table-row></t:table>"},
    {"OdsMarkupInsideQuotesCommentsAndCdata", RowCut::Markup::Ods, 1,
     "<t:table><t:table-row><t:table-cell table:formula=\"of:=[.A1]>0\"/><![CDATA[<t:table-row>]]></t:table-row>"
     "<!-- </t:table-row> --><t:table-row><t:table-cell><text:p>2</text:p></t:table-cell></t:table-row><x a='>'/></t:table>",
     "<t:table><t:table-row><t:table-cell table:formula=\"of:=[.A1]>0\"/><![CDATA[<t:table-row>]]></t:table-row>"
     "<!-- </t:table-row> --><x a='>'/></t:table>"},
};

// Parameter: one cut case.
class RowCutText : public ::testing::TestWithParam<CutCase> {};

// The same text is fed whole, then one byte at a time, stopping once feed returns false; both must
// finish with the same cut, so the result cannot depend on where the chunks break.
TEST_P(RowCutText, CutsWholeAndPieceByPiece) {
    const CutCase& c = GetParam();
    RowCut whole(c.markup, c.keptRows);
    whole.feed(c.text);
    EXPECT_EQ(whole.finish(), c.cut);
    RowCut bytes(c.markup, c.keptRows);
    for (char b : c.text)
        if (!bytes.feed(std::string_view(&b, 1))) break;
    EXPECT_EQ(bytes.finish(), c.cut);
}

// Names the tests after the case name.
INSTANTIATE_TEST_SUITE_P(, RowCutText, ::testing::ValuesIn(kCutCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
