// The fit's statistics travel from the pass to the fit message box's details part; its text stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fit/series_fit.h"
#include "render/render_graph.h"
#include "settings/style_table.h"

namespace kelvaro {
namespace {

// keepPassResults turns the statistics into text on the record with the same index, leaving record
// 1 empty; the message box starts with the fit's text and shows that stored text as its details,
// where 4 points less 2 line coefficients leave 2 degrees of freedom.
TEST(FitDetails, KeptByThePassAndShownAsTheBoxDetails) {
    const std::vector<FitPoint> points{{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}};
    const FitCurve curve = fitSeriesCurve(LineStyle::LinearFit, points.data(), 4, false, false);
    ASSERT_TRUE(curve.statistics);

    Document document;
    GraphSettings settings;
    RenderResult result;
    result.fitRecords = 2;
    result.fitTexts[2] = curve.text;
    result.fitStatistics[2] = curve.statistics;
    keepPassResults(document, settings, result);
    EXPECT_EQ(document.records[2].fitDetails, statisticsText(*curve.statistics));
    EXPECT_TRUE(document.records[1].fitDetails.empty());

    const std::optional<UserMessage> m = fitFunctionMessage(document, "2");
    ASSERT_TRUE(m);
    // rfind from position 0 can only match at the start, so this checks that the message text
    // begins with the fit's text.
    EXPECT_EQ(m->text.rfind(curve.text, 0), 0u);
    EXPECT_EQ(m->detailedText, document.records[2].fitDetails);
    EXPECT_NE(m->detailedText.find("データ数 n = 4、自由度 = 2"), std::string::npos) << m->detailedText;
    EXPECT_NE(m->detailedText.find("Y = c0 + c1*X"), std::string::npos);
}

}  // namespace
}  // namespace kelvaro
