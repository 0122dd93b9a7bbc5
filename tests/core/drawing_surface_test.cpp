// The recording surface: object selection and deletion as GDI does them.
#include "render/drawing_surface.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(DrawingSurface, SelectReturnsPreviousOfTheSameKind) {
    DrawingSurface s(100, 100);
    ObjectHandle pen = s.createPen(PenStyle::Dash, 1, rgbColor(255, 0, 0));
    ObjectHandle brush = s.createSolidBrush(rgbColor(0, 0, 255));
    // A fresh surface starts with the stock black pen and white brush selected, and each select
    // hands back the object of its own kind that it replaced.
    ObjectHandle oldPen = s.selectObject(pen);
    ObjectHandle oldBrush = s.selectObject(brush);
    EXPECT_EQ(s.recording().object(oldPen).stockId, StockObject::BlackPen);
    EXPECT_EQ(s.recording().object(oldBrush).stockId, StockObject::WhiteBrush);
    EXPECT_FALSE(s.deleteObject(pen)) << "a selected object must not be deleted";
    EXPECT_EQ(s.selectObject(oldPen), pen);
    EXPECT_TRUE(s.deleteObject(pen));
    // Selecting a deleted handle yields 0, while deleting a stock object reports success.
    EXPECT_EQ(s.selectObject(pen), 0) << "a deleted object cannot be selected";
    EXPECT_TRUE(s.deleteObject(s.stockObject(StockObject::NullPen)));
}

TEST(DrawingSurface, RecordsOperationsInOrder) {
    DrawingSurface s(2000, 1000);
    s.setViewportArea(0, 0, 400, 200);
    s.setWindowArea(0, 0, 6000, 3000);
    s.moveTo(1, 2);
    s.lineTo(3, 4);
    s.textOut(5, 6, "グラフ");
    // close hands back the recording. Its window area keeps the extent given to setWindowArea, and
    // a text record's c field indexes into texts.
    auto rec = s.close();
    int x, y, w, h;
    rec->windowArea(x, y, w, h);
    EXPECT_EQ(w, 6000);
    EXPECT_EQ(h, 3000);
    ASSERT_EQ(rec->records.back().op, OpCode::TextOut);
    EXPECT_EQ(rec->texts[rec->records.back().c], "グラフ");
}

}  // namespace
}  // namespace kelvaro
