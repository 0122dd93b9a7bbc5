// The converter's table as document cells.
#include "formula/formula_document.h"

#include <algorithm>
#include <cmath>

namespace kelvaro {

namespace {

constexpr int kLastReadColumn = 99;  // a read stores into columns up to 99

// A value that is not finite, such as NaN or an infinity, becomes an empty cell rather than a
// number.
Cell cellOf(double value) { return std::isfinite(value) ? Cell{CellState::Number, value} : Cell{CellState::Null, 0.0}; }

ReadResult refusedAppend(const char* text) {
    ReadResult result;
    result.outcome = ReadOutcome::Abandoned;
    result.messages.push_back(UserMessage{"インフォメーション", text, MessageIcon::Warning});
    return result;
}

}  // namespace

bool sameXColumn(const Document& document, const std::vector<double>& x) {
    const int column = xColumnOf(document);
    // The table must hold exactly one row for each X value.
    if (column < 0 || x.empty() || document.table.lastRow + 1 != static_cast<int>(x.size())) return false;
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    // The tolerance scales with the spread of X: values from 0 to 10 allow a difference of 1e-11,
    // while all-equal X values allow none.
    const double tolerance = (*high - *low) * 1e-12;
    for (std::size_t row = 0; row < x.size(); ++row) {
        const Cell& cell = document.table.at(column, static_cast<int>(row));
        if (!cell.isNumber() || std::fabs(cell.value - x[row]) > tolerance) return false;
    }
    return true;
}

std::optional<XRange> documentXRange(const Document& document) {
    const int column = xColumnOf(document);
    const int lastRow = document.table.lastRow;
    // At least two rows are needed for a first and a last value.
    if (column < 0 || lastRow < 1) return std::nullopt;
    const Cell& first = document.table.at(column, 0);
    const Cell& last = document.table.at(column, lastRow);
    if (!first.isNumber() || !last.isNumber()) return std::nullopt;
    return XRange{first.value, last.value, lastRow + 1, 0.0, XSpacing::Linear};
}

ReadResult putFormulaTable(Document& document, const FormulaTable& table, FormulaTarget target) {
    const bool append = target == FormulaTarget::Append;
    const int seriesCount = static_cast<int>(table.series.size());
    if (append) {
        if (!sameXColumn(document, table.x))
            return refusedAppend(
                "Ｘのデータが今のデータと一致しないため追加できませ"
                "ん。新しいデータとして作成してください。");
        // For example, last column 97 plus three series would reach column 100, past the limit, so
        // the append is refused.
        if (document.table.lastColumn + seriesCount > kLastReadColumn)
            return refusedAppend("これ以上データを格納できません。");
    }

    ReadResult result;
    // Without an append the base is -1, and the document state records the same value.
    result.appendBase = append ? document.table.lastColumn : std::int16_t{-1};
    document.state.appendBase = result.appendBase;
    int firstColumn = result.appendBase + 1;
    if (!append) {
        // A new table replaces everything: X goes into column 0 and the series start at column 1.
        clearDocument(document);
        result.documentCleared = true;
        for (std::size_t row = 0; row < table.x.size(); ++row)
            document.table.at(0, static_cast<int>(row)) = cellOf(table.x[row]);
        firstColumn = 1;
        document.state.fileName.clear();
    }
    // Appended series go right after the previous last column. The X column is not rewritten,
    // since sameXColumn has already matched it.
    for (int s = 0; s < seriesCount; ++s) {
        const std::vector<double>& values = table.series[static_cast<std::size_t>(s)];
        for (std::size_t row = 0; row < values.size(); ++row)
            document.table.at(firstColumn + s, static_cast<int>(row)) = cellOf(values[row]);
    }
    document.table.lastColumn = static_cast<std::int16_t>(firstColumn + seriesCount - 1);
    // With an empty X vector this sets lastRow to -1.
    document.table.lastRow = static_cast<std::int16_t>(table.x.size() - 1);
    document.state.listFilled = false;
    document.state.modified = true;
    result.tableRead = true;
    return result;
}

}  // namespace kelvaro
