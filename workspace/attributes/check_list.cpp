#include "workspace/attributes/check_list.h"

#include <QAction>

namespace velmark {

CheckList::CheckList(QWidget* parent)
    : QListWidget(parent)
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addCommand("mnuSelectAll", "Select All", [](bool) { return true; });
    addCommand("mnuSelectNone", "Select None", [](bool) { return false; });
    addAction(QString())->setSeparator(true);
    addCommand("mnuInvertSelection", "Invert Selection", [](bool checked) { return !checked; });
}

void CheckList::addCommand(const char* name, const QString& text, bool (*newState)(bool))
{
    QAction* action = addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, newState] {
        for (int row = 0; row < count(); ++row)
            item(row)->setCheckState(newState(isChecked(row)) ? Qt::Checked : Qt::Unchecked);
    });
}

void CheckList::addEntry(const QString& text, bool checked)
{
    auto* entry = new QListWidgetItem(text, this);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckList::entries() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        texts.append(item(row)->text());
    return texts;
}

QStringList CheckList::checkedEntries() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row) {
        if (isChecked(row))
            texts.append(item(row)->text());
    }
    return texts;
}

void CheckList::removeChecked()
{
    for (int row = count() - 1; row >= 0; --row) {
        if (isChecked(row))
            delete item(row);
    }
}

} // namespace velmark
