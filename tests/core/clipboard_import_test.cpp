// The clipboard import leaves a document that the save prompt asks about.
#include <gtest/gtest.h>

#include <string>

#include "document/data_file_reader.h"

namespace kelvaro {
namespace {

// Checks that importClipboardText fills the table and sets the document's modified flag, which the
// save prompt reads. Each ImportCase gives a clipboard text, whether the call returns a value at
// all, the flag it should leave and the resulting last row; a separate test shows a flag cleared
// after a save is set again by a later import.
struct ImportCase {
    const char* name;
    const char* clipboard;
    bool imported;  // importClipboardText answers at all
    bool modified;
    int lastRow;
};

class ClipboardImportTest : public testing::TestWithParam<ImportCase> {};

TEST_P(ClipboardImportTest, MarksPastedNumbersModified) {
    const ImportCase& c = GetParam();
    Document doc;
    EXPECT_EQ(importClipboardText(doc, c.clipboard).has_value(), c.imported);
    EXPECT_EQ(doc.state.modified, c.modified);
    EXPECT_EQ(doc.table.lastRow, c.lastRow);
}

// A first line of column names leaves lastRow 0 for the one number row and the flag unset; empty
// text returns no value, with modified false and lastRow 0.
INSTANTIATE_TEST_SUITE_P(Texts, ClipboardImportTest,
                         testing::Values(ImportCase{"SpreadsheetBlock", "1\t2\r\n3\t4\r\n", true, true, 1},
                                         ImportCase{"WithoutFinalLineEnd", "1,2,3", true, true, 0},
                                         ImportCase{"ColumnNamesOnTop", "time\tvalue\r\n1\t2\r\n", true, false, 0},
                                         ImportCase{"Empty", "", false, false, 0}),
                         [](const testing::TestParamInfo<ImportCase>& row) { return std::string(row.param.name); });

TEST(ClipboardImportTest, ASavedDocumentIsMarkedAgainByTheNextImport) {
    Document doc;
    importClipboardText(doc, "1,2\r\n");
    doc.state.modified = false;  // as after a save
    importClipboardText(doc, "5,6\r\n");
    EXPECT_TRUE(doc.state.modified);
}

}  // namespace
}  // namespace kelvaro
