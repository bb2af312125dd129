#pragma once

#include "platform/data/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace velmark {

struct GridColumn
{
    QString fieldName;
    QString caption;
    bool readOnly = false;
};

/// Shows some of a dataset's fields as a table. It copies nothing: each cell is read when it is painted.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setColumns(const QList<GridColumn>& columns);
    /// Null while the dataset lacks the column's field.
    Field* field(int column) const { return m_fields.value(column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reload();
    void announceRows(int first, int last);

    QPointer<DataSet> m_dataSet;
    QList<GridColumn> m_columns;
    QList<Field*> m_fields;
    int m_rowCount = 0;
};

} // namespace velmark
