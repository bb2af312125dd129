#include "platform/ui/dataset_model.h"

namespace velmark {

void DataSetModel::setDataSet(DataSet* dataSet)
{
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::rowsReset, this, &DataSetModel::reload);
        connect(dataSet, &DataSet::rowsChanged, this, &DataSetModel::announceRows);
    }
    reload();
}

void DataSetModel::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    reload();
}

void DataSetModel::reload()
{
    beginResetModel();
    m_rowCount = m_dataSet ? m_dataSet->recordCount() : 0;
    m_fields.clear();
    for (const GridColumn& column : std::as_const(m_columns))
        m_fields.append(m_dataSet ? m_dataSet->findField(column.fieldName) : nullptr);
    endResetModel();
}

void DataSetModel::announceRows(int first, int last)
{
    // Column by column, because a view repaints all of itself for anything larger than one cell.
    for (int column = 0; column < columnCount(); ++column)
        emit dataChanged(index(first, column), index(last, column));
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // Under a ControlsLock the dataset may have fewer rows than the view has been told.
    const Field* source = field(index.column());
    if (!source || index.row() >= m_dataSet->recordCount())
        return {};

    switch (role) {
    case Qt::DisplayRole: {
        constexpr int longestShown = 300;
        return m_dataSet->record(index.row()).text(*source).left(longestShown).remove('\r').replace('\n', ' ');
    }
    case Qt::TextAlignmentRole: {
        const bool isNumber = source->kind() == FieldKind::Integer || source->kind() == FieldKind::Float;
        return int(Qt::AlignVCenter | (isNumber ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section).caption;
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    const Field* source = field(index.column());
    const bool editable = source && !source->isReadOnly() && !m_columns[index.column()].readOnly;
    return QAbstractTableModel::flags(index).setFlag(Qt::ItemIsEditable, editable);
}

} // namespace velmark
