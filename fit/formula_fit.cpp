// The formula fit: residuals through the formula engine, GSL's nonlinear least squares, the
// covariance from a central-difference Jacobian at the solution.
#include "fit/formula_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <cmath>
#include <limits>
#include <memory>

#include "fit/confidence_band.h"
#include "formula/formula_engine.h"

namespace kelvaro {

using namespace fitcurve;

namespace {

// Marks standard errors that are not yet known.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One parameter's change of variables: the solver moves u freely, the formula sees p(u) inside
// the bounds.
struct Transform {
    std::optional<double> low;
    std::optional<double> high;

    // Maps the solver's free variable u to the parameter. With both bounds, p = low + (high -
    // low)(sin u + 1)/2, so low 0, high 10 and u = 0 give 5. With one bound, p = low - 1 + sqrt(u²
    // + 1) never goes below low, and the high-only case mirrors it.
    double value(double u) const {
        if (low && high) return *low + (*high - *low) * (std::sin(u) + 1) / 2;
        if (low) return *low - 1 + std::sqrt(u * u + 1);
        if (high) return *high + 1 - std::sqrt(u * u + 1);
        return u;
    }
    // Inverse of value, with p first clamped into the bounds. Example: low = 2 and p = 5 give d =
    // 4 and u = sqrt(15), and value(sqrt(15)) = 1 + 4 = 5 again.
    double internal(double p) const {
        if (low && high) {
            const double s = 2 * (p - *low) / (*high - *low) - 1;
            return std::asin(s < -1 ? -1 : s > 1 ? 1 : s);
        }
        if (low) {
            const double d = (p < *low ? *low : p) - *low + 1;
            return std::sqrt(d * d - 1);
        }
        if (high) {
            const double d = *high - (p > *high ? *high : p) + 1;
            return std::sqrt(d * d - 1);
        }
        return p;
    }
};

struct Problem {
    FormulaEngine engine;
    // fitFormula compiles the engine with a pointer into this array, so writing it changes what
    // valueAt evaluates. The array must not be resized after compiling.
    std::vector<double> values;  // the parameters as the formula reads them
    std::vector<Transform> transforms;
    const FitPoint* points = nullptr;
    std::size_t count = 0;

    void setInternal(const gsl_vector* u) {
        // Turns the solver's variables into parameter values the engine then reads.
        for (std::size_t k = 0; k < values.size(); ++k) values[k] = transforms[k].value(gsl_vector_get(u, k));
    }
    // Residuals model - y at the current values; false when one is not finite.
    bool residuals(double* out) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = engine.valueAt(points[i].x) - points[i].y;
            if (!std::isfinite(out[i])) return false;
        }
        return true;
    }
};

// This is the residual callback GSL calls. A non-finite residual returns GSL_EDOM, which the
// driver passes back as its status.
int residualFunction(const gsl_vector* u, void* data, gsl_vector* f) {
    auto& problem = *static_cast<Problem*>(data);
    problem.setInternal(u);
    for (std::size_t i = 0; i < problem.count; ++i) {
        const double r = problem.engine.valueAt(problem.points[i].x) - problem.points[i].y;
        if (!std::isfinite(r)) return GSL_EDOM;
        gsl_vector_set(f, i, r);
    }
    return GSL_SUCCESS;
}

// The step of a central difference at parameter value p: eps^(1/3) relative.
double centralStep(double p) { return 6.0554544523933395e-06 * (std::fabs(p) > 1e-8 ? std::fabs(p) : 1e-8); }

// Lets unique_ptr release the GSL workspace on every return path.
struct WorkspaceDeleter {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};

// The Jacobian of the model at the parameters' values (not the solver's variables), by central
// differences; false when a value is not finite.
bool jacobianAt(Problem& problem, std::vector<double>& jacobian) {
    const std::size_t p = problem.values.size();
    const std::size_t n = problem.count;
    jacobian.assign(n * p, 0.0);
    std::vector<double> plus(n), minus(n);
    for (std::size_t k = 0; k < p; ++k) {
        const double saved = problem.values[k];
        const double h = centralStep(saved);
        problem.values[k] = saved + h;
        const bool upOk = problem.residuals(plus.data());
        problem.values[k] = saved - h;
        const bool downOk = problem.residuals(minus.data());
        problem.values[k] = saved;
        if (!upOk || !downOk) return false;
        for (std::size_t i = 0; i < n; ++i) jacobian[i * p + k] = (plus[i] - minus[i]) / (2 * h);
    }
    return true;
}

// Marks the fit as not converged and stores the message statisticsText and formulaFitFailureText
// show.
void fail(FitStatistics& stats, std::string reason) {
    stats.converged = false;
    stats.message = std::move(reason);
}

// Silences GSL's default handler, which aborts the program; every call's status is checked.
void quietGsl() {
    // The static makes the handler switch happen on the first call only; it is never restored
    // afterwards.
    static const gsl_error_handler_t* previous = gsl_set_error_handler_off();
    (void)previous;
}

// The band of the fitted formula: its gradient by central differences, as the covariance's
// Jacobian was taken. `values` are the parameters the engine was compiled with.
void sampleFormulaBand(const CurveInput& input, double xmin, double xmax, const FitStatistics& stats,
                       FormulaEngine& engine, std::vector<double>& values, FitCurve& curve) {
    // Value and gradient at x are taken the same way jacobianAt takes them, with every perturbed
    // value restored.
    const auto model = [&](double x, double& value, std::vector<double>& gradient) {
        value = engine.valueAt(x);
        if (!std::isfinite(value)) return false;
        for (std::size_t k = 0; k < values.size(); ++k) {
            const double saved = values[k];
            const double h = centralStep(saved);
            values[k] = saved + h;
            const double up = engine.valueAt(x);
            values[k] = saved - h;
            const double down = engine.valueAt(x);
            values[k] = saved;
            gradient[k] = (up - down) / (2 * h);
            if (!std::isfinite(gradient[k])) return false;
        }
        return true;
    };
    sampleBand(input, xmin, xmax, stats, curve, model, [](double, double v) { return v; });
}

}  // namespace

// The order of steps is: read parameter names, apply start values and bounds, compile, check the
// data and start point, run Levenberg-Marquardt, then rebuild the statistics at the solution.
// Every failure returns stats with converged false and a message.
FitStatistics fitFormula(const UserFitModel& model, const FitPoint* points, int count,
                         const FormulaFitOptions& options) {
    quietGsl();
    FitStatistics stats;
    stats.space = "Y = " + model.formula;
    const FormulaNames names = formulaParameterNames(model.formula);
    if (names.fault) {
        fail(stats, "式が正しくありません。" + describeFault(*names.fault));
        return stats;
    }
    if (names.names.empty()) {
        fail(stats, "式に x 以外の名前（パラメーター）がありません。");
        return stats;
    }
    const std::size_t p = names.names.size();
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    stats.n = static_cast<int>(n);
    stats.dof = static_cast<int>(n) - static_cast<int>(p);
    // Parameters without a setting start at 1 with no bounds.
    for (const std::string& name : names.names) stats.parameters.push_back(FitParameter{name, 1.0, kNaN});

    auto problem = std::make_unique<Problem>();
    problem->points = points;
    problem->count = n;
    problem->values.assign(p, 1.0);
    problem->transforms.resize(p);
    for (std::size_t k = 0; k < p; ++k) {
        // Settings are matched by name; a later setting with the same name overrides an earlier
        // one.
        for (const FitParameterSetting& setting : model.parameters) {
            if (setting.name != names.names[k]) continue;
            problem->values[k] = setting.start;
            problem->transforms[k] = Transform{setting.low, setting.high};
        }
        stats.parameters[k].value = problem->values[k];
        const Transform& t = problem->transforms[k];
        // Equal or inverted bounds would collapse or flip the sine map, so they are rejected.
        if (t.low && t.high && !(*t.low < *t.high)) {
            fail(stats, names.names[k] + " の下限が上限以上です。");
            return stats;
        }
    }
    // A true result means the formula could not be compiled. Compiling comes after the start
    // values are set, so the engine reads them.
    if (problem->engine.compileWithParameters(model.formula, names.names, problem->values.data())) {
        fail(stats, "式が正しくありません。");
        return stats;
    }
    if (n < p) {
        fail(stats, "データ数がパラメーターの数より少なくなっています。");
        return stats;
    }
    {
        // Checking the start point here gives a clearer message than a failure inside the solver.
        std::vector<double> r(n);
        if (!problem->residuals(r.data())) {
            fail(stats, "初期値で式の値が有限の数になりません。");
            return stats;
        }
    }

    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    // Trust region with Levenberg-Marquardt steps and Moré scaling. With df left null, GSL forms
    // the Jacobian itself by the central differences chosen here.
    parameters.trs = gsl_multifit_nlinear_trs_lm;
    parameters.scale = gsl_multifit_nlinear_scale_more;
    parameters.fdtype = GSL_MULTIFIT_NLINEAR_CTRDIFF;
    std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceDeleter> work(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));
    if (!work) {
        fail(stats, "計算に必要なメモリーが足りません。");
        return stats;
    }
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residualFunction;
    fdf.df = nullptr;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = problem.get();
    std::vector<double> start(p);
    // The start values are converted into the solver's variables so that they map back to
    // themselves.
    for (std::size_t k = 0; k < p; ++k) start[k] = problem->transforms[k].internal(problem->values[k]);
    gsl_vector_view startView = gsl_vector_view_array(start.data(), p);
    int status = gsl_multifit_nlinear_init(&startView.vector, &fdf, work.get());
    int info = 0;
    // The driver stops at the iteration limit, or when the step or the gradient falls below 1e-12.
    // ftol 0 disables the test on the residual decrease.
    if (status == GSL_SUCCESS)
        status = gsl_multifit_nlinear_driver(static_cast<std::size_t>(options.maxIterations), 1e-12, 1e-12, 0.0,
                                             nullptr, nullptr, &info, work.get());
    // The last position is read even when the driver failed, so failed statistics still carry the
    // parameters it reached.
    problem->setInternal(gsl_multifit_nlinear_position(work.get()));
    for (std::size_t k = 0; k < p; ++k) stats.parameters[k].value = problem->values[k];

    std::vector<double> residuals(n), targets(n), jacobian;
    const bool finite = problem->residuals(residuals.data());
    // Statuses are checked in this order: iteration limit, a non-finite value during iteration,
    // any other error. GSL_ENOPROG may continue and is tested below.
    if (status == GSL_EMAXITER) {
        fail(stats, std::to_string(options.maxIterations) + "回の反復で収束しませんでした。");
        return stats;
    }
    if (status == GSL_EDOM || status == GSL_EBADFUNC || !finite) {
        fail(stats, "反復の途中で式の値が有限の数でなくなりました。");
        return stats;
    }
    if (status != GSL_SUCCESS && status != GSL_ENOPROG) {
        fail(stats, std::string("解けませんでした（") + gsl_strerror(status) + "）。");
        return stats;
    }
    if (!jacobianAt(*problem, jacobian)) {
        fail(stats, "解で式の微分が有限の数になりません。");
        return stats;
    }
    // Flipping gives data - model, the target - fitted convention completeStatistics expects.
    for (std::size_t i = 0; i < n; ++i) {
        targets[i] = points[i].y;
        residuals[i] = -residuals[i];  // data - model
    }
    completeStatistics(stats, residuals, targets, jacobian);
    // With degrees of freedom, an empty covariance means JᵀJ could not be inverted, so the
    // parameters are not determined. With dof ≤ 0 it is expected and not a failure.
    if (stats.dof > 0 && stats.covariance.empty()) {
        fail(stats, "ヤコビ行列が特異です（パラメーターが決まりません）。");
        return stats;
    }
    if (status == GSL_ENOPROG) {
        // No further step lowers the residuals: a minimum only where the gradient vanishes.
        double gradient = 0;
        for (std::size_t k = 0; k < p; ++k) {
            double g = 0, column = 0;
            for (std::size_t i = 0; i < n; ++i) {
                g += jacobian[i * p + k] * residuals[i];
                column += jacobian[i * p + k] * jacobian[i * p + k];
            }
            // |J_kᵀ r| / (|J_k| sqrt(rss)) is the cosine between column k and the residuals. The
            // 1e-300 avoids 0 / 0 for a zero column or an exact fit. Residuals orthogonal to every
            // column give 0 and count as a minimum.
            gradient = std::fmax(gradient, std::fabs(g) / std::sqrt(column * stats.rss + 1e-300));
        }
        if (!(gradient < 1e-6)) {
            fail(stats, "解が進まなくなりました（収束していません）。");
            return stats;
        }
    }
    stats.converged = true;
    return stats;
}

std::string formulaFitFailureText(const std::string& reason) {
    // Wraps the failure reason in the second, bracketed line of the message.
    return "ユーザー定義式で、近似中にエラーが発生しました。\r\n（" + reason + "）";
}

FitCurve formulaCurve(const CurveInput& input, const UserFitModel& model) {
    FitCurve curve;
    // Converged or not, the statistics end up in the curve for the details text.
    FitStatistics stats = fitFormula(model, input.points, input.count);
    curve.failureText = formulaFitFailureText(stats.message);
    if (!stats.converged || input.count == 0) {
        curve.statistics = std::move(stats);
        return curve;
    }
    std::vector<std::string> names;
    std::vector<double> values;
    for (const FitParameter& parameter : stats.parameters) {
        names.push_back(parameter.name);
        values.push_back(parameter.value);
    }
    // A separate engine is compiled with the fitted values. `values` is its parameter array, which
    // sampleFormulaBand perturbs and restores.
    FormulaEngine engine;
    engine.compileWithParameters(model.formula, names, values.data());
    double xmin = 0, xmax = 0;
    firstLastRange(input, xmin, xmax);
    const bool sampled = sampleFunction(input, xmin, xmax, curve, [&](double x, double& y) {
        y = engine.valueAt(x);
        return std::isfinite(y);
    });
    curve.complete = sampled;
    // Values that are not finite inside the range turn a converged fit into a failure with its own
    // message.
    if (!sampled) {
        stats.converged = false;
        stats.message = "近似範囲で式の値が有限の数になりません。";
        curve.failureText = formulaFitFailureText(stats.message);
    } else {
        curve.text = "Y=" + model.formula + "\r\n";
        for (std::size_t k = 0; k < names.size(); ++k)
            curve.text += (k ? ", " : "") + names[k] + "=" + fitNumber(values[k]);
        curve.text += "\r\n" + fitNumber(xmin) + " ≦ X ≦ " + fitNumber(xmax);
        // The band uses the same engine and values the curve was sampled with.
        if (input.band) sampleFormulaBand(input, xmin, xmax, stats, engine, values, curve);
    }
    curve.statistics = std::move(stats);
    return curve;
}

}  // namespace kelvaro
