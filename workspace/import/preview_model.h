#pragma once

#include <QAbstractTableModel>

namespace velmark {

class ItemImport;
struct TAPPConfig;

/// Each record of an import with its item's description, then the old and the new value of every mapped column.
class PreviewModel : public QAbstractTableModel
{
public:
    PreviewModel(const ItemImport& import, const TAPPConfig& config);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(int record, int column) const;

    const ItemImport& m_import;
    QStringList m_titles;
};

} // namespace velmark
