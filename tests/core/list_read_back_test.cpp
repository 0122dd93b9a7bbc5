// The draw command's read-back of an edited data list into the workspace.
#include <gtest/gtest.h>

#include <memory>

#include "settings/workspace.h"

namespace kelvaro {
namespace {

struct ListReadBackTest : testing::Test {
    void SetUp() override {
        initializeWorkspace(ws);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) list->text(r, c) = std::to_string(r * 10 + c);
        // A document read before, with styles the user changed.
        readBackList(ws.document, *list);
        resetGraphDefaults(ws);
        ws.document.records[2].style = LineStyle::CubicFit;
        ws.document.records[3].axis = SeriesAxis::Y2;
        ws.styles.cells[2][kStyleColStyle] = "changed";
        ws.styles.cells[5][kStyleColName] = "old series";
        ws.graph.sheetText[kRowXMin] = "7";
        ws.document.state.listEdited = true;
    }
    Workspace ws;
    std::unique_ptr<DataList> list = std::make_unique<DataList>();
};

TEST_F(ListReadBackTest, EverySeriesGetsItsDefaultStyleAgain) {
    Workspace fresh;
    initializeWorkspace(fresh);
    auto freshList = std::make_unique<DataList>(*list);
    readBackList(fresh.document, *freshList);
    resetGraphDefaults(fresh);

    EXPECT_TRUE(takeListReadBack(ws, *list));
    EXPECT_FALSE(ws.document.state.listEdited);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ws.document.records[k].axis, fresh.document.records[k].axis) << k;
        EXPECT_EQ(ws.document.records[k].style, fresh.document.records[k].style) << k;
        EXPECT_EQ(ws.document.records[k].mark, fresh.document.records[k].mark) << k;
    }
    EXPECT_EQ(ws.styles.cells, fresh.styles.cells);
    EXPECT_EQ(ws.styles.cells[5][kStyleColName], "");
    EXPECT_EQ(ws.graph.sheetText[kRowXMin], "Auto");
}

TEST_F(ListReadBackTest, ClearedColumnEndsTheDocument) {
    for (int r = 0; r < 3; ++r) list->text(r, 2).clear();
    list->text(0, 3) = "5";
    takeListReadBack(ws, *list);
    EXPECT_EQ(ws.document.table.lastColumn, 1);
    EXPECT_EQ(ws.document.table.lastRow, 2);
    EXPECT_EQ(ws.styles.cells[3][kStyleColName], "");
}

}  // namespace
}  // namespace kelvaro
