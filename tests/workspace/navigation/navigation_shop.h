#pragma once

#include "tests/workspace/installation.h"

#include <QComboBox>
#include <QLabel>

namespace velmark::test {

/// The small shop on either engine, with what the tests of navigation share.
class NavigationShop : public WindowOnBothEngines
{
protected:
    bool onSqlite() const { return database.engine() == Engine::Sqlite; }
    /// The web navigation's table of departments or of categories.
    QString webTable(const QString& kind) const { return (onSqlite() ? "zevWeb" : "Brisklane_Web") + kind; }

    /// Makes the database refuse each INSERT or DELETE on the table for which the condition holds.
    void refuse(const QString& action, const QString& table, const QString& condition)
    {
        const QString trigger = QString("CREATE TRIGGER refusal BEFORE %1 ON %2 FOR EACH ROW ").arg(action, table);
        database.execute(onSqlite() ? trigger + "WHEN " + condition + " BEGIN SELECT RAISE(ABORT, 'not today'); END"
                                    : trigger + "IF " + condition
                                          + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'not today'; END IF");
    }
};

/// A column of the named grid, from the top.
inline QStringList cells(const QWidget& window, const QString& gridName, int column)
{
    const QAbstractItemModel& model = *child<QTableView>(window, gridName).model();
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

/// Clicks the row that has this text in the column.
inline void clickRow(const QWidget& window, const QString& gridName, int column, const QString& text)
{
    auto& grid = child<QTableView>(window, gridName);
    const QModelIndex cell = grid.model()->index(int(cells(window, gridName, column).indexOf(text)), column);
    ASSERT_TRUE(cell.isValid()) << text;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
}

inline QStringList entries(const QComboBox& list)
{
    QStringList texts;
    for (int index = 0; index < list.count(); ++index)
        texts.append(list.itemText(index));
    return texts;
}

/// Chooses an entry of the named drop-down list, as a click in its open list does.
inline void pick(const QWidget& window, const QString& listName, const QString& text)
{
    auto& list = child<QComboBox>(window, listName);
    ASSERT_TRUE(list.isVisible() && list.findText(text) >= 0) << text;
    list.setCurrentIndex(list.findText(text));
    emit list.activated(list.currentIndex());
}

inline QString labelText(const QWidget& window, const QString& name)
{
    return child<QLabel>(window, name).text();
}

inline bool isEnabled(const QWidget& window, const QString& name)
{
    return child(window, name).isEnabled();
}

} // namespace velmark::test
