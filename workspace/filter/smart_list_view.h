#pragma once

#include "workspace/filter/list_view_file.h"

#include <QTreeWidget>

namespace velmark {

/// A list in detail view that saves and loads its rows as an LVF file. A row may hold more sub-items than are shown.
class TSmartListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TSmartListView(QWidget* parent = nullptr);

    /// What is said of a missing and of a foreign file; "%s" stands for its name.
    QString Msg1 = R"(File "%s" does not exist!)";
    QString Msg2 = R"("%s" is not a ListView file!)";

    int rowCount() const { return topLevelItemCount(); }
    ListRow row(int index) const;
    QList<ListRow> rows() const;
    void setRow(int index, const ListRow& row);
    void insertRow(int index, const ListRow& row);
    void setRows(const QList<ListRow>& rows);

    /// In ascending order.
    QList<int> selectedRows() const;
    /// Selects this row alone.
    void selectRow(int index);

    /// When it throws, the old file is still there.
    void SaveToFile(const QString& fileName) const;
    /// A missing or foreign file is reported to the user and changes nothing. One that ends early throws an Error,
    /// once its whole rows are loaded.
    void LoadFromFile(const QString& fileName);

private:
    void reportFile(QString message, const QString& fileName);
};

} // namespace velmark
