// The data list's model over the DataList texts.
#include "app/data_list_model.h"

#include <algorithm>

#include "render/qt/qt_text.h"

namespace kelvaro {

// The model owns its DataList, and the generic headers are set at once, so a view has header texts
// before any table is shown.
DataListModel::DataListModel(QObject* parent) : QAbstractTableModel(parent), list_(std::make_unique<DataList>()) {
    setGenericHeaders();
}

DataListModel::~DataListModel() = default;

// A valid parent is a cell, and cells have no children, so the model stays a flat table.
int DataListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_->rowCount(); }

int DataListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant DataListModel::data(const QModelIndex& index, int role) const {
    // Display and edit roles give the same text; every other role gets an empty QVariant, so the
    // view uses its default styling.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return qtString(list_->text(index.row(), index.column()));
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < headers_.size() ? headers_[section] : QVariant();
    // Rows are numbered from 1: section 0 shows 1.
    return section + 1;
}

QString DataListModel::text(int row, int column) const {
    // A cell outside the list gives an empty text instead of reaching into the DataList.
    if (row < 0 || row >= list_->rowCount() || column < 0 || column >= kListColumns) return {};
    return qtString(list_->text(row, column));
}

void DataListModel::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= list_->rowCount() || column < 0 || column >= kListColumns) return;
    // The list stores the text as the UTF-8 bytes of toStdString.
    list_->text(row, column) = text.toStdString();
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void DataListModel::setGenericHeaders() {
    headers_.clear();
    for (int column = 0; column < kListColumns; ++column)
        headers_.append(QString::fromStdString(genericListHeader(column)));
    // The headers of every column are reported changed at once.
    emit headerDataChanged(Qt::Horizontal, 0, kListColumns - 1);
}

void DataListModel::setHeader(int column, const QString& text) {
    if (column < 0 || column >= headers_.size()) return;
    headers_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

bool DataListModel::insertEmptyRow(int row) {
    // `row` may equal rowCount, which appends an empty row at the end.
    if (row < 0 || row > list_->rowCount()) return false;
    beginInsertRows(QModelIndex(), row, row);
    kelvaro::insertRow(*list_, row);
    endInsertRows();
    return true;
}

void DataListModel::rowsChanged(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    // The range is clamped to the existing rows: -2..500 on a list of 100 rows becomes 0..99, and
    // an empty list emits nothing.
    lastRow = std::min(lastRow, list_->rowCount() - 1);
    if (firstRow > lastRow) return;
    // Every column of the rows is reported, since a change may touch any column.
    emit dataChanged(index(firstRow, 0), index(lastRow, kListColumns - 1), {Qt::DisplayRole});
}

}  // namespace kelvaro
