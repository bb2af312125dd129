#include "workspace/attributes/form_attribute_list.h"

#include "platform/ui/prompt.h"
#include "workspace/attributes/attribute_table.h"
#include "workspace/attributes/form_attribute.h"
#include "workspace/controls/zebdbgrid.h"
#include "workspace/window/dialog_buttons.h"

#include <QBoxLayout>

namespace velmark {

TfrmAttributeList::TfrmAttributeList(AttributeTable& table, QWidget* parent)
    : QDialog(parent)
    , m_table(table)
    , m_remove(pushButton("btnRemoveAttribute", "&Remove Attribute", *this, [this] { btnRemoveAttributeClick(); }))
{
    setWindowTitle("Attribute List");

    auto* grid = new Tzebdbgrid;
    grid->setObjectName("grid");
    grid->setZebra(true);
    grid->setZebraColor(QColor(0xa6, 0xca, 0xf0));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setDataSet(&table.columnList());
    grid->setColumns({{"name", "Name", true}, {"type", "Type", true}});
    grid->setColumnShares({0.65, 0.35});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(
        pushButton("btnAddAttribute", "&Add Attribute", *this, [this] { m_changed |= DoAddAttribute(m_table, this); }));
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(pushButton("btnClose", "&Close", *this, [this] { accept(); }));
    resize(440, 460);

    connect(&table.columnList(), &DataSet::dataChanged, this, &TfrmAttributeList::UpdateRemoveButton);
    UpdateRemoveButton();
}

QString TfrmAttributeList::currentName() const
{
    const DataSet& columns = m_table.columnList();
    return columns.isEmpty() ? QString() : columns["name"].asString().trimmed();
}

void TfrmAttributeList::UpdateRemoveButton()
{
    const QString name = currentName();
    m_remove->setEnabled(!name.isEmpty() && !m_table.isProtected(name));
}

void TfrmAttributeList::btnRemoveAttributeClick()
{
    const QString name = currentName();
    const QString caption = "Confirm Delete";
    if (m_table.isProtected(name))
        return prompt::warning(this, caption, "Sorry, this field is protected and may not be deleted");
    if (!prompt::confirm(this, caption, "Are you sure you wish to delete the selected attribute?"))
        return;
    m_changed = true;
    m_table.remove(name);
}

} // namespace velmark
