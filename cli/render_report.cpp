// kelvaro-render's report.
#include "cli/render_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "document/number_text.h"
#include "document/text_encoding.h"
#include "settings/style_table.h"

namespace kelvaro {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char32_t c : decodeUtf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                appendUtf8(out, c);
            }
        }
    }
    out += '"';
    return out;
}

namespace {

// JSON has no NaN or infinity, so such values are written as null.
std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    return shortestDecimal(value);
}

// The shortest text that reads back to the same 32-bit float.
std::string jsonFloat(float value) {
    // Tries 1 to 9 significant digits; 9 is enough for any float to read back exactly. For 0.1f,
    // one digit gives "0.1", strtof returns the same float, and the loop stops. The double 0.1
    // then prints as "0.1" rather than the float's full 0.100000001490116.
    if (!std::isfinite(value)) return "null";
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    // The same digits without an exponent where a plain number reads better (1050, not 1.05e+03).
    return shortestDecimal(std::strtod(buf, nullptr));
}

// A fit's statistics as the report's "fit" object; numbers that are not finite are null.
std::string fitJson(const FitStatistics& s) {
    // The message key is written only when the fit did not converge.
    std::ostringstream j;
    j << "{\"space\": " << jsonString(s.space) << ", \"n\": " << s.n << ", \"dof\": " << s.dof << ", \"parameters\": [";
    for (std::size_t i = 0; i < s.parameters.size(); ++i) {
        const FitParameter& p = s.parameters[i];
        j << (i ? ", " : "") << "{\"name\": " << jsonString(p.name) << ", \"value\": " << jsonNumber(p.value)
          << ", \"stdError\": " << jsonNumber(p.stdError) << "}";
    }
    j << "], \"rSquared\": " << jsonNumber(s.rSquared) << ", \"adjustedRSquared\": " << jsonNumber(s.adjustedRSquared)
      << ", \"rss\": " << jsonNumber(s.rss) << ", \"residualStdDev\": " << jsonNumber(s.residualStdDev)
      << ", \"converged\": " << (s.converged ? "true" : "false");
    if (!s.converged) j << ", \"message\": " << jsonString(s.message);
    j << "}";
    return j.str();
}

}  // namespace

// Axes are written as x, y1, y2 from result.axes[0], [1] and [2].
std::string reportJson(const RenderResult& result, const Document& document) {
    static const char* const kAxisNames[3] = {"x", "y1", "y2"};
    std::ostringstream j;
    j << "{\"axes\": {";
    for (int a = 0; a < 3; ++a) {
        const AxisResult& axis = result.axes[static_cast<std::size_t>(a)];
        j << (a ? ", " : "") << jsonString(kAxisNames[a]) << ": {\"min\": " << jsonNumber(axis.min)
          << ", \"max\": " << jsonNumber(axis.max) << ", \"scale\": " << jsonFloat(axis.map.scale)
          << ", \"offset\": " << jsonFloat(axis.map.offset)
          << ", \"factorExponent\": " << jsonString(axis.factorExponent.text) << ", \"labels\": [";
        for (std::size_t i = 0; i < axis.labels.size(); ++i) {
            const TickLabel& l = axis.labels[i];
            j << (i ? ", " : "") << "{\"text\": " << jsonString(l.text) << ", \"exponent\": " << jsonString(l.exponent)
              << ", \"left\": " << jsonNumber(l.left) << ", \"top\": " << jsonNumber(l.top) << "}";
        }
        j << "]}";
    }
    j << "}, \"series\": [";
    // A flag is used, not the index, because skipped records would otherwise leave a leading
    // comma.
    bool first = true;
    const int xRecord = findXRecord(document);
    // Record k holds data column k-1 and record 0 is never written. With lastColumn 2, records 1
    // to 3 give columns 0 to 2, capped below kSeriesRecords. The X record and records not on Y1 or
    // Y2 are skipped.
    for (int k = 1; k <= document.table.lastColumn + 1 && k < kSeriesRecords; ++k) {
        if (k == xRecord) continue;
        const SeriesRecord& r = document.records[static_cast<std::size_t>(k)];
        if (r.axis != SeriesAxis::Y1 && r.axis != SeriesAxis::Y2) continue;
        j << (first ? "" : ", ") << "{\"column\": " << (k - 1) << ", \"fitText\": " << jsonString(r.fitText);
        // The fit object appears only for records whose statistics the pass produced.
        if (const auto& stats = result.fitStatistics[static_cast<std::size_t>(k)])
            j << ", \"fit\": " << fitJson(*stats);
        j << "}";
        first = false;
    }
    j << "], \"messages\": [";
    for (std::size_t i = 0; i < result.messages.size(); ++i) {
        j << (i ? ", " : "") << "{\"title\": " << jsonString(result.messages[i].title)
          << ", \"text\": " << jsonString(result.messages[i].text) << "}";
    }
    j << "]}\n";
    return j.str();
}

}  // namespace kelvaro
