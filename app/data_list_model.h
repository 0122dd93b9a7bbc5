// The model of the data list `GridShowData`: the texts of a DataList, 100 columns and a row per
// data row, with the header texts above the columns.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

#include "document/data_list.h"

namespace kelvaro {

class DataListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataListModel(QObject* parent = nullptr);
    ~DataListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const DataList& list() const { return *list_; }
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

    // "↓ Ｘ軸ﾃﾞｰﾀ" and "↓ Ｙ軸ﾃﾞｰﾀ" over every column.
    void setGenericHeaders();
    void setHeader(int column, const QString& text);

    // Changes of many cells: `change` edits the texts, the views hear of the rows it may touch.
    template <typename Change>
    void changeRows(int firstRow, int lastRow, Change change) {
        change(*list_);
        rowsChanged(firstRow, lastRow);
    }
    // Changes that may reach every text (filling, clearing, the read-back).
    template <typename Change>
    void changeAll(Change change) {
        beginResetModel();
        change(*list_);
        endResetModel();
    }
    bool insertEmptyRow(int row);
    // Copy: the block's texts into the list's own buffer; no text changes.
    void copyToBuffer(const ListBlock& block) { copyBlock(*list_, block); }

private:
    void rowsChanged(int firstRow, int lastRow);

    std::unique_ptr<DataList> list_;
    QStringList headers_;
};

}  // namespace kelvaro
