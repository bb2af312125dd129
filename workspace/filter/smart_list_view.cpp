#include "workspace/filter/smart_list_view.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

#include <algorithm>

namespace velmark {

TSmartListView::TSmartListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
}

ListRow TSmartListView::row(int index) const
{
    return topLevelItem(index)->data(0, Qt::UserRole).value<ListRow>();
}

QList<ListRow> TSmartListView::rows() const
{
    QList<ListRow> all;
    for (int index = 0; index < rowCount(); ++index)
        all << row(index);
    return all;
}

void TSmartListView::setRow(int index, const ListRow& row)
{
    QTreeWidgetItem* item = topLevelItem(index);
    item->setData(0, Qt::UserRole, QVariant::fromValue(row));
    item->setText(0, row.caption);
    for (int column = 1; column < columnCount(); ++column)
        item->setText(column, row.subItems.value(column - 1));
}

void TSmartListView::insertRow(int index, const ListRow& row)
{
    insertTopLevelItem(index, new QTreeWidgetItem);
    setRow(index, row);
}

void TSmartListView::setRows(const QList<ListRow>& rows)
{
    clear();
    for (const ListRow& row : rows)
        insertRow(rowCount(), row);
}

QList<int> TSmartListView::selectedRows() const
{
    QList<int> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected << index.row();
    std::sort(selected.begin(), selected.end());
    return selected;
}

void TSmartListView::selectRow(int index)
{
    setCurrentItem(topLevelItem(index), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TSmartListView::SaveToFile(const QString& fileName) const
{
    files::write(fileName, lvf::encode(rows()));
}

void TSmartListView::LoadFromFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return reportFile(Msg1, fileName);

    const lvf::Decoded decoded = lvf::decode(files::read(fileName));
    if (decoded.status == lvf::Decoded::Status::Foreign)
        return reportFile(Msg2, fileName);

    setRows(decoded.rows);
    if (decoded.status == lvf::Decoded::Status::Truncated)
        throw Error(QString(R"(The file "%1" ends too early.)").arg(QFileInfo(fileName).fileName()));
}

void TSmartListView::reportFile(QString message, const QString& fileName)
{
    prompt::error(this, "I/O Error", message.replace("%s", QFileInfo(fileName).fileName()));
}

} // namespace velmark
