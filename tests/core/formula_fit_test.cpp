// The formula fit against the NIST Statistical Reference Datasets for nonlinear regression: the
// data typed into tests/data/nist_*.txt, the certified values below from the same datasets'
// certified results (parameters, their standard deviations, the residual standard deviation), each
// problem from both certified starting points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit/formula_fit.h"
#include "formula/formula_engine.h"
#include "nist_data.h"

namespace kelvaro {
namespace {

// names, start, values and stdErrors are indexed alike, one entry per parameter.
struct NistCase {
    const char* name;
    const char* data;
    const char* formula;
    std::vector<const char*> names;  // alphabetical, as the fit orders them
    std::vector<double> start;
    std::vector<double> values;
    std::vector<double> stdErrors;
    double residualStdDev;
    bool mayFail;  // a higher-difficulty start: failing is allowed, a wrong answer is not
};

// Each problem is run from both starts. Misra1c and Misra1d are other models fitted to the Misra1a
// data. Only BoxBODStart1 and MGH09Start1 may fail.
const NistCase kNistCases[] = {
    {"Misra1aStart1",
     "nist_misra1a.txt",
     "b1*(1-exp(-b2*x))",
     {"b1", "b2"},
     {500, 1e-4},
     {2.3894212918E+02, 5.5015643181E-04},
     {2.7070075241E+00, 7.2668688436E-06},
     1.0187876330E-01,
     false},
    {"Misra1aStart2",
     "nist_misra1a.txt",
     "b1*(1-exp(-b2*x))",
     {"b1", "b2"},
     {250, 5e-4},
     {2.3894212918E+02, 5.5015643181E-04},
     {2.7070075241E+00, 7.2668688436E-06},
     1.0187876330E-01,
     false},
    {"DanWoodStart1",
     "nist_danwood.txt",
     "b1*x^b2",
     {"b1", "b2"},
     {1, 5},
     {7.6886226176E-01, 3.8604055871E+00},
     {1.8281973860E-02, 5.1726610913E-02},
     3.2853114039E-02,
     false},
    {"DanWoodStart2",
     "nist_danwood.txt",
     "b1*x^b2",
     {"b1", "b2"},
     {0.7, 4},
     {7.6886226176E-01, 3.8604055871E+00},
     {1.8281973860E-02, 5.1726610913E-02},
     3.2853114039E-02,
     false},
    {"Misra1cStart1",
     "nist_misra1a.txt",
     "b1*(1-(1+2*b2*x)^(-0.5))",
     {"b1", "b2"},
     {500, 1e-4},
     {6.3642725809E+02, 2.0813627256E-04},
     {4.6638326572E+00, 1.7728423155E-06},
     5.8428615257E-02,
     false},
    {"Misra1cStart2",
     "nist_misra1a.txt",
     "b1*(1-(1+2*b2*x)^(-0.5))",
     {"b1", "b2"},
     {600, 2e-4},
     {6.3642725809E+02, 2.0813627256E-04},
     {4.6638326572E+00, 1.7728423155E-06},
     5.8428615257E-02,
     false},
    {"Misra1dStart1",
     "nist_misra1a.txt",
     "b1*b2*x*((1+b2*x)^(-1))",
     {"b1", "b2"},
     {500, 1e-4},
     {4.3736970754E+02, 3.0227324449E-04},
     {3.6489174345E+00, 2.9334354479E-06},
     6.8568272111E-02,
     false},
    {"Misra1dStart2",
     "nist_misra1a.txt",
     "b1*b2*x*((1+b2*x)^(-1))",
     {"b1", "b2"},
     {450, 3e-4},
     {4.3736970754E+02, 3.0227324449E-04},
     {3.6489174345E+00, 2.9334354479E-06},
     6.8568272111E-02,
     false},
    {"BoxBODStart1",
     "nist_boxbod.txt",
     "b1*(1-exp(-b2*x))",
     {"b1", "b2"},
     {1, 1},
     {2.1380940889E+02, 5.4723748542E-01},
     {1.2354515176E+01, 1.0455993237E-01},
     1.7088072423E+01,
     true},
    {"BoxBODStart2",
     "nist_boxbod.txt",
     "b1*(1-exp(-b2*x))",
     {"b1", "b2"},
     {100, 0.75},
     {2.1380940889E+02, 5.4723748542E-01},
     {1.2354515176E+01, 1.0455993237E-01},
     1.7088072423E+01,
     false},
    {"MGH09Start1",
     "nist_mgh09.txt",
     "b1*(x^2+x*b2)/(x^2+x*b3+b4)",
     {"b1", "b2", "b3", "b4"},
     {25, 39, 41.5, 39},
     {1.9280693458E-01, 1.9128232873E-01, 1.2305650693E-01, 1.3606233068E-01},
     {1.1435312227E-02, 1.9633220911E-01, 8.0842031232E-02, 9.0025542308E-02},
     6.6279236551E-03,
     true},
    {"MGH09Start2",
     "nist_mgh09.txt",
     "b1*(x^2+x*b2)/(x^2+x*b3+b4)",
     {"b1", "b2", "b3", "b4"},
     {0.25, 0.39, 0.415, 0.39},
     {1.9280693458E-01, 1.9128232873E-01, 1.2305650693E-01, 1.3606233068E-01},
     {1.1435312227E-02, 1.9633220911E-01, 8.0842031232E-02, 9.0025542308E-02},
     6.6279236551E-03,
     false},
};

class NistFormulaFitTest : public ::testing::TestWithParam<NistCase> {};

TEST_P(NistFormulaFitTest, CertifiedValuesOrSaysItFailed) {
    const NistCase& c = GetParam();
    const std::vector<FitPoint> points = nisttest::readNistData(c.data);
    ASSERT_FALSE(points.empty());
    // One parameter setting per name, with its start value and both bounds left empty.
    UserFitModel model{c.formula, {}};
    for (std::size_t k = 0; k < c.names.size(); ++k) model.parameters.push_back({c.names[k], c.start[k], {}, {}});
    const FitStatistics s = fitFormula(model, points.data(), static_cast<int>(points.size()));
    // A failed fit is accepted only where the case allows it, and it must explain itself. The
    // values are then not compared.
    if (!s.converged) {
        EXPECT_TRUE(c.mayFail) << s.message;
        EXPECT_FALSE(s.message.empty());
        return;
    }
    EXPECT_TRUE(s.message.empty());
    ASSERT_EQ(s.parameters.size(), c.values.size());
    EXPECT_EQ(s.n, static_cast<int>(points.size()));
    EXPECT_EQ(s.dof, s.n - static_cast<int>(c.values.size()));
    for (std::size_t k = 0; k < c.values.size(); ++k) {
        EXPECT_EQ(s.parameters[k].name, c.names[k]);
        // Values and the residual standard deviation must match within 1e-6 relative, standard
        // errors within 1e-4. For b1 = 238.94 that allows about 2.4e-4.
        EXPECT_NEAR(s.parameters[k].value, c.values[k], 1e-6 * std::fabs(c.values[k])) << c.names[k];
        EXPECT_NEAR(s.parameters[k].stdError, c.stdErrors[k], 1e-4 * std::fabs(c.stdErrors[k])) << c.names[k];
    }
    EXPECT_NEAR(s.residualStdDev, c.residualStdDev, 1e-6 * c.residualStdDev);
}

INSTANTIATE_TEST_SUITE_P(FormulaFit, NistFormulaFitTest, ::testing::ValuesIn(kNistCases),
                         [](const auto& info) { return std::string(info.param.name); });

// reason only has to appear somewhere in the message.
struct FailureCase {
    const char* name;
    std::string formula;
    std::vector<FitParameterSetting> parameters;
    std::vector<FitPoint> points;
    const char* reason;  // part of the message
};

// Five points that lie close to y = 2x.
const std::vector<FitPoint> kLine{{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}, {5, 10.1}};

// In a*b*x the derivatives b*x and a*x are proportional, so the Jacobian is singular. With a = 0,
// ln(a - x) is the log of a negative at every x. Three parameters cannot be fitted to two points.
// The bounds 3 and 2 are crossed. Data swinging between 1e30 and 1e-30 defeats a*sin(b*x) within
// 50 iterations.
const FailureCase kFailures[] = {
    {"NoParameter", "2*x", {}, kLine, "パラメーター"},
    {"BadFormula", "a*x+", {}, kLine, "式が正しくありません"},
    {"SingularJacobian", "a*b*x", {}, kLine, "ヤコビ行列が特異"},
    {"NotFiniteAtStart", "ln(a-x)", {{"a", 0, {}, {}}}, kLine, "有限の数"},
    {"TooFewPoints", "a*x+b+c*x*x", {}, {{1, 1}, {2, 2}}, "データ数"},
    {"BoundsCrossed", "a*x", {{"a", 1, 3.0, 2.0}}, kLine, "下限が上限以上"},
    {"NoConvergence", "a*sin(b*x)", {{"a", 1, {}, {}}, {"b", 1, {}, {}}}, {{1, 1e30}, {2, -3e30}, {3, 1e-30}}, "収束"},
};

class FormulaFitFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FormulaFitFailureTest, SaysWhy) {
    const FailureCase& c = GetParam();
    FormulaFitOptions options;
    // Capping the iterations at 50 keeps the NoConvergence case short.
    options.maxIterations = 50;
    const FitStatistics s =
        fitFormula(UserFitModel{c.formula, c.parameters}, c.points.data(), static_cast<int>(c.points.size()), options);
    EXPECT_FALSE(s.converged);
    EXPECT_NE(s.message.find(c.reason), std::string::npos) << s.message;
}

INSTANTIATE_TEST_SUITE_P(FormulaFit, FormulaFitFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The points lie exactly on y = 2x.
TEST(FormulaFit, BoundsHoldTheParameterInside) {
    // The free optimum of a is 2.0; bounded above by 1.5 it stops at the bound.
    const std::vector<FitPoint> points{{1, 2}, {2, 4}, {3, 6}};
    // a starts at 1 with lower bound 0 and upper bound 1.5.
    const FitStatistics s = fitFormula(UserFitModel{"a*x", {{"a", 1, 0.0, 1.5}}}, points.data(), 3);
    ASSERT_EQ(s.parameters.size(), 1u);
    EXPECT_LE(s.parameters[0].value, 1.5);
    EXPECT_GT(s.parameters[0].value, 1.49);
}

TEST(FormulaFit, CurveTextAndMessage) {
    const std::vector<FitPoint> points{{1, 2}, {2, 4.1}, {3, 5.9}, {4, 8}};
    const CurveInput input{points.data(), 4, false, false};
    const FitCurve curve = formulaCurve(input, UserFitModel{"a*x+b", {}});
    ASSERT_TRUE(curve.complete) << curve.failureText;
    // The text gives the formula, the fitted parameters in alphabetical order and the data's X
    // range from 1 to 4, with lines separated by CRLF.
    EXPECT_EQ(curve.text, "Y=a*x+b\r\na=1.98E+0, b=5.E-2\r\n1.E+0 ≦ X ≦ 4.E+0");
    EXPECT_EQ(curve.path.size(), 101u);
    // "2*x" has no parameter, so the fit fails and failureText wraps the reason in parentheses.
    const FitCurve failed = formulaCurve(input, UserFitModel{"2*x", {}});
    EXPECT_FALSE(failed.complete);
    EXPECT_EQ(
        failed.failureText,
        "ユーザー定義式で、近似中にエラーが発生しました。\r\n（式に x 以外の名前（パラメーター）がありません。）");
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// A nullptr faultToken expects no fault; an empty string expects a fault at the end of the text.
struct NamesCase {
    const char* name;
    const char* text;
    std::vector<std::string> names;
    const char* faultToken;  // nullptr: no fault
};

// Names come out sorted and once each, and functions, pi and e are not parameters. An unfinished
// formula gives no names and an empty token, while a full-width ＋ is reported as its own token.
const NamesCase kNamesCases[] = {
    {"TwoParameters", "b1*(1-exp(-b2*x))", {"b1", "b2"}, nullptr},
    {"AlphabeticalAndOnce", "z*x+a*z", {"a", "z"}, nullptr},
    {"FunctionsAndConstantsAreNoParameters", "a*sin(pi*x)+e", {"a"}, nullptr},
    {"NoParameter", "2*x", {}, nullptr},
    {"UnfinishedIsAFault", "b1*(1-", {}, ""},
    {"StrangeCharacter", "a*x＋b", {}, "＋"},
};

class FormulaParameterNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(FormulaParameterNamesTest, NamesOrFault) {
    const NamesCase& c = GetParam();
    const FormulaNames got = formulaParameterNames(c.text);
    EXPECT_EQ(got.names, c.names);
    // The fault's presence must match the case before its token is compared.
    ASSERT_EQ(got.fault.has_value(), c.faultToken != nullptr);
    if (got.fault) {
        EXPECT_EQ(got.fault->token, c.faultToken) << describeFault(*got.fault);
    }
}

INSTANTIATE_TEST_SUITE_P(FormulaFit, FormulaParameterNamesTest, ::testing::ValuesIn(kNamesCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvaro
