// Style table texts, default styles of new series, choices and bulk commands.
#include "settings/style_table.h"

#include <cmath>

#include "document/number_text.h"

namespace kelvaro {

namespace {

// Copies a fixed caption array into a vector, so every list getter returns the same type.
template <std::size_t N>
std::vector<std::string_view> toVector(const std::array<std::string_view, N>& items) {
    return {items.begin(), items.end()};
}

// Columns from axis to line width are the record fields; any column outside that run never gets a
// list in listForCell.
bool isFieldColumn(int column) { return column >= kStyleColAxis && column <= kStyleColLineWidth; }

// The inverse of recordField; callers pass values taken from recordValueForItem or from another
// record's field.
void setRecordField(SeriesRecord& record, int column, std::int16_t value) {
    switch (column) {
    case kStyleColAxis: record.axis = static_cast<SeriesAxis>(value); break;
    case kStyleColMark: record.mark = static_cast<MarkerKind>(value); break;
    case kStyleColStyle: record.style = static_cast<LineStyle>(value); break;
    case kStyleColPattern: record.pattern = static_cast<LinePattern>(value); break;
    case kStyleColColor: record.color = value; break;
    case kStyleColLineWidth: record.lineWidth = value; break;
    default: break;
    }
}

// Row `to` takes record `from`'s styles and shows them; `from`'s style cells are emptied and its
// record cleared. The caller sets both rows' axes.
void moveStyles(Document& document, StyleTable& table, int from, int to) {
    // from and to always differ here: chooseStyleItem passes either the new X row and a different
    // row, or a row and the old X row.
    SeriesRecord& source = document.records[from];
    SeriesRecord& target = document.records[to];
    // The loop starts at the mark column, so the axis column is left to the caller.
    for (int column = kStyleColMark; column <= kStyleColLineWidth; ++column) {
        const std::int16_t value = recordField(source, column);
        setRecordField(target, column, value);
        // The target's cell is rebuilt from the stored value, so cell and record agree even for a
        // value that has no list item.
        table.cells[to][column] = styleCellText(column, value);
        table.cells[from][column].clear();
    }
    // The formula of a formula fit goes with its style.
    target.userFit = std::move(source.userFit);
    // The record is cleared only after userFit has been moved out of it.
    clearSeriesFields(source);
}

// Style row k holds document column k − 1, so rows 1 through lastColumn + 1 exist, capped by the
// table size; row 0 is the header.
bool isDocumentRow(const Document& document, int row) {
    return row >= 1 && row <= document.table.lastColumn + 1 && row < kStyleRows;
}

}  // namespace

std::vector<std::string_view> styleListItems(int column) {
    switch (column) {
    case kStyleColAxis: return toVector(kSeriesAxisItems);
    case kStyleColMark: return toVector(kMarkItems);
    case kStyleColStyle: return toVector(kLineStyleItems);
    case kStyleColPattern: return toVector(kPatternItems);
    case kStyleColColor: return toVector(kColorItems);
    case kStyleColLineWidth: return toVector(kLineWidthItems);
    default: return {};
    }
}

std::vector<std::string_view> allSeriesMenuItems(int column) {
    switch (column) {
    case kStyleColAxis: return toVector(kAllAxisMenuItems);
    case kStyleColMark: return toVector(kAllMarkMenuItems);
    case kStyleColStyle: return toVector(kAllStyleMenuItems);
    case kStyleColPattern: return toVector(kAllPatternMenuItems);
    case kStyleColColor: return toVector(kAllColorMenuItems);
    case kStyleColLineWidth: return toVector(kAllLineWidthMenuItems);
    default: return {};
    }
}

// Colour item 0 stores −8 and other colours store their index; the width items store 1, 25 and 50.
// For example, colour item 3 gives 3 and width item 2 gives 50.
std::optional<std::int16_t> recordValueForItem(int column, int item) {
    const int count = static_cast<int>(styleListItems(column).size());
    if (item < 0 || item >= count) return std::nullopt;
    switch (column) {
    case kStyleColColor: return static_cast<std::int16_t>(item == 0 ? -8 : item);
    case kStyleColLineWidth: {
        constexpr std::int16_t widths[] = {1, 25, 50};
        return widths[item];
    }
    default: return static_cast<std::int16_t>(item);
    }
}

std::string styleCellText(int column, std::int16_t value) {
    // The reverse mapping of recordValueForItem, which also reads width 0 (the default from
    // applyDefaultStyles) as item 0. For example, colour −8 gives item 0, width 25 gives item 1,
    // and width 7 gives an empty cell.
    int item = value;
    if (column == kStyleColColor) {
        if (value == -8) item = 0;
        else if (value == 0) item = -1;  // a cleared record's grey, which no list item offers
    } else if (column == kStyleColLineWidth) {
        item = value == 0 || value == 1 ? 0 : value == 25 ? 1 : value == 50 ? 2 : -1;
    }
    const std::vector<std::string_view> items = styleListItems(column);
    if (item < 0 || item >= static_cast<int>(items.size())) return {};
    return std::string(items[item]);
}

std::int16_t recordField(const SeriesRecord& record, int column) {
    switch (column) {
    case kStyleColAxis: return static_cast<std::int16_t>(record.axis);
    case kStyleColMark: return static_cast<std::int16_t>(record.mark);
    case kStyleColStyle: return static_cast<std::int16_t>(record.style);
    case kStyleColPattern: return static_cast<std::int16_t>(record.pattern);
    case kStyleColColor: return record.color;
    case kStyleColLineWidth: return record.lineWidth;
    default: return 0;
    }
}

void clearStyleTable(StyleTable& table) {
    for (auto& row : table.cells)
        for (std::string& cell : row) cell.clear();
}

void writeStyleHeaders(StyleTable& table) {
    // Row 0 holds the headers, so the current row resets to 1, the first series row.
    for (int column = 0; column < kStyleColumns; ++column) table.cells[0][column] = std::string(kStyleHeaders[column]);
    table.currentRow = 1;
}

std::string seriesName(const DocumentState& state, int column) {
    // For example, file name "data" and column 3 give "data_ 3"; with no file name, kNoTitleName
    // is used as the prefix.
    std::string name = state.fileName.empty() ? std::string(kNoTitleName) : state.fileName;
    name += "_ ";
    name += std::to_string(column);
    return name;
}

void applyDefaultStyles(Document& document, StyleTable& table) {
    const int lastColumn = document.table.lastColumn;
    int lastKept = document.state.appendBase;
    // An appendBase of −1 means no series is kept, so row 1 becomes the X column. Otherwise, rows
    // up to the base keep their styles and only later columns get defaults.
    if (lastKept == -1) {
        table.cells[1][kStyleColName] = seriesName(document.state, 0);
        table.cells[1][kStyleColAxis] = std::string(kSeriesAxisItems[0]);
        document.records[1].axis = SeriesAxis::X;
        lastKept = 0;
    }
    // The marker and colour cycles both start from the base the read appended after.
    int markCounter = lastKept;
    int colorItem = lastKept;
    // With more than 29 data rows, each new series gets mark item 0 and the mark cycle does not
    // advance.
    const bool manyRows = document.table.lastRow > 29;
    for (int i = lastKept + 1; i <= lastColumn; ++i) {
        const int k = i + 1;
        if (k < 1 || k >= kStyleRows) continue;
        SeriesRecord& record = document.records[k];
        auto& row = table.cells[k];
        row[kStyleColName] = seriesName(document.state, i);
        row[kStyleColAxis] = std::string(kSeriesAxisItems[1]);
        record.axis = SeriesAxis::Y1;

        int mark = 0;
        if (!manyRows) {
            // The counter wraps once it passes size − 2, so mark = counter + 1 stays in 1..size −
            // 1. With 5 items, counters 0..3 give marks 1..4, and the next series gets mark 1
            // again.
            if (markCounter > static_cast<int>(kMarkItems.size()) - 2) markCounter = 0;
            mark = markCounter + 1;
            ++markCounter;
        }
        row[kStyleColMark] = std::string(kMarkItems[mark]);
        record.mark = static_cast<MarkerKind>(mark);

        row[kStyleColStyle] = std::string(kLineStyleItems[1]);
        record.style = LineStyle::Polyline;

        // The cell says solid, so the record must too, whatever an earlier document left there.
        row[kStyleColPattern] = std::string(kPatternItems[0]);
        record.pattern = LinePattern::Solid;

        // The colour cycle covers items 0..size − 1; item 0 is stored as −8, the same as
        // recordValueForItem gives.
        if (colorItem > static_cast<int>(kColorItems.size()) - 1) colorItem = 0;
        row[kStyleColColor] = std::string(kColorItems[colorItem]);
        record.color = static_cast<std::int16_t>(colorItem == 0 ? -8 : colorItem);
        ++colorItem;

        row[kStyleColLineWidth] = std::string(kLineWidthItems[0]);
        // The width is stored as 0 while the cell shows item 0; styleCellText reads 0 as that item
        // too.
        record.lineWidth = 0;
    }
}

StyleChoiceResult chooseStyleItem(Document& document, StyleTable& table, int row, int column, int item) {
    StyleChoiceResult result;
    // Both X rows start equal, so a refused or non-axis choice reports no X move.
    result.xRowBefore = result.xRowAfter = findXRecord(document);
    const std::optional<std::int16_t> value = recordValueForItem(column, item);
    if (!value || !isDocumentRow(document, row)) return result;

    if (column != kStyleColAxis) {
        // For a non-axis column, only the field and its caption change; the X role is untouched.
        setRecordField(document.records[row], column, *value);
        table.cells[row][column] = std::string(styleListItems(column)[item]);
        result.changed = true;
        return result;
    }

    const int xRow = result.xRowBefore;
    // The X row is leaving X. Example: X at row 1 picks Y2, so row 2 becomes X, row 1 takes row
    // 2's mark, style, pattern, colour and width, and row 2's style cells are emptied.
    if (item != 0 && document.records[row].axis == SeriesAxis::X) {
        // The X role moves to row 2, or to row 1 when the X row is not row 1; with no such column
        // in the document the document would lose its X column, so the choice is refused.
        const int newXRow = row == 1 ? 2 : 1;
        if (!isDocumentRow(document, newXRow)) return result;
        table.cells[newXRow][kStyleColAxis] = std::string(kSeriesAxisItems[0]);
        moveStyles(document, table, newXRow, row);
        document.records[newXRow].axis = SeriesAxis::X;
    } else if (item == 0 && xRow != row) {
        if (xRow != 0) {
            table.cells[xRow][kStyleColAxis] = std::string(kSeriesAxisItems[1]);
            moveStyles(document, table, row, xRow);
            document.records[xRow].axis = SeriesAxis::Y1;
        } else {
            // No X row in the document: the row simply becomes X.
            for (int c = kStyleColMark; c <= kStyleColLineWidth; ++c) table.cells[row][c].clear();
            clearSeriesFields(document.records[row]);
        }
    }
    table.cells[row][kStyleColAxis] = std::string(kSeriesAxisItems[item]);
    // For the axis column, recordValueForItem returns the item itself, so the caption and the
    // stored axis come from the same index.
    document.records[row].axis = static_cast<SeriesAxis>(*value);
    result.changed = true;
    result.xRowAfter = findXRecord(document);
    return result;
}

int applyToAllSeries(Document& document, StyleTable& table, int column, int item) {
    const std::vector<std::string_view> captions = allSeriesMenuItems(column);
    // An item outside the menu changes nothing and returns 0; otherwise the count of rows set, the
    // X row excluded, is returned.
    if (item < 0 || item >= static_cast<int>(captions.size())) return 0;
    // The axis submenu offers Y1 and Y2 only: item x stores axis x + 1.
    const std::int16_t value =
        column == kStyleColAxis ? static_cast<std::int16_t>(item + 1) : *recordValueForItem(column, item);
    const int xRecord = findXRecord(document);
    int changed = 0;
    for (int i = 1; i <= document.table.lastColumn + 1 && i < kStyleRows; ++i) {
        if (i == xRecord) continue;
        setRecordField(document.records[i], column, value);
        table.cells[i][column] = std::string(captions[item]);
        ++changed;
    }
    return changed;
}

StyleChoiceResult chooseFormulaFit(Document& document, StyleTable& table, int row, const UserFitModel& model) {
    // The model is stored before the style is chosen, so the row already holds its formula when
    // its style becomes FormulaFit. The X row and rows outside the document get a
    // default-constructed result.
    if (!isDocumentRow(document, row) || row == findXRecord(document)) return StyleChoiceResult{};
    document.records[row].userFit = model;
    return chooseStyleItem(document, table, row, kStyleColStyle, static_cast<int>(LineStyle::FormulaFit));
}

int applyFormulaFitToAllSeries(Document& document, StyleTable& table, const UserFitModel& model) {
    const int xRecord = findXRecord(document);
    // Every non-X row gets the same model before the bulk style change marks them all FormulaFit.
    for (int i = 1; i <= document.table.lastColumn + 1 && i < kStyleRows; ++i)
        if (i != xRecord) document.records[i].userFit = model;
    return applyToAllSeries(document, table, kStyleColStyle, static_cast<int>(LineStyle::FormulaFit));
}

UserFitModel startingFitModel(const Document& document, int row) {
    // The row's own formula wins. Otherwise, the first non-X row with a formula, in document
    // order, is used; failing that, an empty model.
    if (row >= 1 && row < kSeriesRecords && !document.records[row].userFit.formula.empty())
        return document.records[row].userFit;
    const int last = document.table.lastColumn + 1;
    for (int i = 1; i <= last && i < kSeriesRecords; ++i)
        if (i != findXRecord(document) && !document.records[i].userFit.formula.empty())
            return document.records[i].userFit;
    return UserFitModel{};
}

std::optional<StyleColumn> listForCell(const StyleTable& table, int row, int column) {
    if (row < 1 || row >= kStyleRows || !isFieldColumn(column)) return std::nullopt;
    // An empty cell gets no list; this covers rows with no series and the X row's emptied style
    // cells.
    if (table.cells[row][column].empty()) return std::nullopt;
    return static_cast<StyleColumn>(column);
}

void highlightStyleRow(StyleTable& table) { table.currentStyleRow = static_cast<std::int16_t>(table.currentRow); }

FitButtonPlacement placeFitButton(const Document& document, StyleTable& table, bool tableVisible) {
    // The highlighted row is updated as a side effect, before the checks.
    table.currentStyleRow = static_cast<std::int16_t>(table.currentRow);
    FitButtonPlacement placement;
    const int row = table.currentStyleRow;
    placement.row = row;
    if (!tableVisible || row < 1 || row >= kSeriesRecords) return placement;
    if (document.records[row].fitText.empty()) return placement;
    // The pass's fitText stays until the next pass; a row that has since become the X column
    // shows no style and no fit.
    if (row == findXRecord(document)) return placement;
    placement.visible = true;
    // The tag carries the record index as decimal text; fitFunctionMessage parses it back.
    placement.tag = std::to_string(row);
    return placement;
}

int fitButtonLeftTwips(const std::array<int, kStyleColumns>& columnWidthsTwips) {
    int sum = 0;
    for (int column = kStyleColName; column <= kStyleColStyle; ++column) sum += columnWidthsTwips[column];
    // The button's left edge is the total width from the name column through the style column,
    // less the inset, so it sits inside the style column's right end.
    return sum - kFitButtonInsetTwips;
}

std::array<int, kStyleColumns> styleColumnWidths(int tableWidthTwips) {
    std::array<int, kStyleColumns> widths{};
    for (int column = 0; column < kStyleColumns; ++column)
        widths[column] = roundHalfEven(tableWidthTwips * kStyleColumnPercent[column] / 100.0);
    return widths;
}

std::optional<UserMessage> fitFunctionMessage(const Document& document, std::string_view tag) {
    const double value = numericPrefix(tag);
    // A non-numeric tag reads as prefix 0 and fails the range test below; an infinite or NaN tag
    // is refused here.
    if (!std::isfinite(value)) return std::nullopt;
    // Rounding is half to even, so a tag of "2.5" selects record 2 and "3" selects record 3.
    const int k = roundHalfEven(value);
    if (k < 1 || k >= kSeriesRecords) return std::nullopt;
    UserMessage message;
    message.title = std::string(kFitMessageTitle);
    message.text = document.records[k].fitText + std::string(kFitMessageSuffix);
    message.detailedText = document.records[k].fitDetails;
    message.icon = MessageIcon::Information;
    return message;
}

}  // namespace kelvaro
