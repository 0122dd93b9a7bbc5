// Offsets per print queue: a queue's own section wins where it holds both keys of the
// orientation, the default keys stand for any other queue; and what printing says of them.
#include "config/printer_offsets.h"

#include <gtest/gtest.h>

#include "config/printer_calibration.h"
#include "scratch_folder.h"
#include "settings/graph_settings.h"
#include "settings/units.h"

namespace kelvaro {
namespace {

struct QueueOffsetCase {
    const char* name;
    const char* file;
    const char* queue;
    PaperOrientation orientation;
    float topMm;
    float leftMm;
    bool calibrated;
};

class QueueOffsetTest : public ::testing::TestWithParam<QueueOffsetCase> {};

// Writes the case's file text, then loads the offsets for the case's queue and orientation.
TEST_P(QueueOffsetTest, QueueSectionOrDefault) {
    const QueueOffsetCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.file("kelvaro.ini");
    ScratchFolder::write(path, c.file);
    const QueueOffsets offsets = loadQueueOffsets(SettingsFile(path), c.queue, c.orientation);
    EXPECT_FLOAT_EQ(offsets.topMm, c.topMm);
    EXPECT_FLOAT_EQ(offsets.leftMm, c.leftMm);
    EXPECT_EQ(offsets.calibrated, c.calibrated);
}

// A default section and a full section for "laser". The "half" section has only the portrait top
// key, which is not enough to count as its own.
const char* const kTwoQueues =
    "[PrinterSetting]\r\nPortait_TM=4.5\r\nPortait_LM=3.5\r\nLandscape_TM=2\r\nLandscape_LM=1\r\n"
    "[PrinterSetting.laser]\r\nPortait_TM=5\r\nPortait_LM=4\r\nLandscape_TM=6\r\nLandscape_LM=7\r\n"
    "[PrinterSetting.half]\r\nPortait_TM=8\r\n";

// A queue without both keys of the orientation falls back to the default section and is marked
// uncalibrated. So do an unnamed queue and the queue in an empty file; the empty file falls back
// further to 3 mm each.
INSTANTIATE_TEST_SUITE_P(
    PrinterOffsets, QueueOffsetTest,
    ::testing::Values(
        QueueOffsetCase{"OwnPortrait", kTwoQueues, "laser", PaperOrientation::Portrait, 5, 4, true},
        QueueOffsetCase{"OwnLandscape", kTwoQueues, "laser", PaperOrientation::Landscape, 6, 7, true},
        QueueOffsetCase{"SectionNamesIgnoreCase", kTwoQueues, "LASER", PaperOrientation::Portrait, 5, 4, true},
        QueueOffsetCase{"OtherQueueTakesTheDefault", kTwoQueues, "inkjet", PaperOrientation::Portrait, 4.5f, 3.5f,
                        false},
        QueueOffsetCase{"HalfASectionTakesTheDefault", kTwoQueues, "half", PaperOrientation::Portrait, 4.5f, 3.5f,
                        false},
        QueueOffsetCase{"NoQueueNameTakesTheDefault", kTwoQueues, "", PaperOrientation::Landscape, 2, 1, false},
        QueueOffsetCase{"NothingStored", "", "laser", PaperOrientation::Portrait, 3, 3, false}),
    [](const ::testing::TestParamInfo<QueueOffsetCase>& row) { return std::string(row.param.name); });

TEST(PrinterOffsetsTest, FinishForAQueueWritesItsOwnSectionAndKeepsTheDefault) {
    ScratchFolder folder;
    const SettingsFile file(folder.file("kelvaro.ini"));
    ASSERT_TRUE(writePrinterOffsets(file, {"3.2", "3.1", "3", "2.9"}));
    // Naming a queue writes a section of its own after the default one, leaving the default
    // section's values as they were.
    ASSERT_TRUE(writePrinterOffsets(file, {"5", "4", "5", "4"}, "margins"));
    EXPECT_EQ(ScratchFolder::read(file.path()),
              "[PrinterSetting]\r\nPortait_LM=3.1\r\nPortait_TM=3.2\r\nLandscape_LM=2.9\r\nLandscape_TM=3\r\n"
              "[PrinterSetting.margins]\r\nPortait_LM=4\r\nPortait_TM=5\r\nLandscape_LM=4\r\nLandscape_TM=5\r\n");
    const QueueOffsets own = loadQueueOffsets(file, "margins", PaperOrientation::Portrait);
    EXPECT_TRUE(own.calibrated);
    EXPECT_FLOAT_EQ(own.leftMm, 4);
    const QueueOffsets other = loadQueueOffsets(file, "other", PaperOrientation::Portrait);
    EXPECT_FALSE(other.calibrated);
    EXPECT_FLOAT_EQ(other.topMm, 3.2f);
}

TEST(PrinterOffsetsTest, TextNamesThePrinterAndSaysWhenItIsNotCalibrated) {
    // Plain numbers print without trailing zeros. Default QueueOffsets are 3 mm each and
    // uncalibrated, which adds the not-calibrated note.
    EXPECT_EQ(queueOffsetsText("laser", QueueOffsets{5, 4.25f, true}), "ﾌﾟﾘﾝﾀ \"laser\"  ｵﾌｾｯﾄ 上 5mm 左 4.25mm");
    EXPECT_EQ(queueOffsetsText("inkjet", QueueOffsets{}), "ﾌﾟﾘﾝﾀ \"inkjet\"  ｵﾌｾｯﾄ 上 3mm 左 3mm (未校正)");
}

// New offsets keep the typed margins: the frame of record moves by the offsets' change.
TEST(PrinterOffsetsTest, FrameFollowsTheTypedMarginsWhenTheOffsetsChange) {
    GraphSettings settings;
    settings.zoom = 1.0f;
    settings.printerOffsetTopMm = 3;
    settings.printerOffsetLeftMm = 3;
    settings.sheetText[kRowMarginLeft] = "25";
    settings.sheetText[kRowMarginTop] = "30";
    settings.sheetText[kRowGraphWidth] = "150";
    settings.sheetText[kRowGraphHeight] = "100";
    applyFrameFromSheet(settings);
    EXPECT_NEAR(settings.pageFrame.left / kTwipsPerMm, 22, 1e-9);
    EXPECT_NEAR(settings.pageFrame.top / kTwipsPerMm, 27, 1e-9);

    // The arguments are top 5 and left 4, so the frame becomes 30 − 5 = 25 mm top and 25 − 4 = 21
    // mm left. Its width stays 150 and the typed texts do not change.
    EXPECT_TRUE(usePrinterOffsets(settings, 5, 4));
    EXPECT_NEAR(settings.pageFrame.left / kTwipsPerMm, 21, 1e-9);
    EXPECT_NEAR(settings.pageFrame.top / kTwipsPerMm, 25, 1e-9);
    EXPECT_NEAR((settings.pageFrame.right - settings.pageFrame.left) / kTwipsPerMm, 150, 1e-9);
    EXPECT_EQ(settings.sheetText[kRowMarginLeft], "25");
    EXPECT_EQ(settings.sheetText[kRowMarginTop], "30");
    // The return value says whether the offsets changed. Passing the same ones again returns
    // false.
    EXPECT_FALSE(usePrinterOffsets(settings, 5, 4));  // the same offsets: nothing moves
}

}  // namespace
}  // namespace kelvaro
