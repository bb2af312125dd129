#include "workspace/attributes/form_attribute.h"

#include "platform/ui/prompt.h"
#include "workspace/attributes/attribute_table.h"
#include "workspace/window/dialog_buttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace velmark {

TfrmAttribute::TfrmAttribute(AttributeTable& table, QWidget* parent)
    : QDialog(parent)
    , m_table(table)
    , m_name(new QLineEdit)
    , m_type(new QComboBox)
{
    setWindowTitle("Add Attribute");
    m_name->setObjectName("txtName");
    // Unlike a filter on keys, this also stops what is pasted or dropped.
    m_name->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Za-z]*"), m_name));
    m_type->setObjectName("cmbType");
    m_type->addItems({"Checkbox (true/false)", "String", "Integer", "Date Field", "Float Field (or currency)"});
    m_type->setCurrentText("String");

    auto* layout = new QFormLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addRow("Attribute &Name:", m_name);
    layout->addRow("Attribute &Type:", m_type);
    layout->addRow(okCancelButtons(*this));
    m_name->setFocus();
}

void TfrmAttribute::accept()
{
    runGuarded([this] {
        if (addAttribute())
            QDialog::accept();
    });
}

bool TfrmAttribute::addAttribute()
{
    const QString name = m_name->text();
    const QString taken = "Attribute Already Exists";
    if (name.isEmpty())
        return refuse("Error", "You must specify an attribute name!");
    if (m_table.existsInItemTable(name)) {
        return refuse(taken, "An attribute with that name already exists in the ITEM table, choose another name and "
                             "try again.");
    }
    if (m_table.exists(name))
        return refuse(taken, "An attribute with that name already exists, choose another one and try again.");
    m_table.add(name, m_type->currentIndex());
    return true;
}

bool TfrmAttribute::refuse(const QString& caption, const QString& text)
{
    prompt::error(this, caption, text);
    m_name->selectAll();
    m_name->setFocus();
    return false;
}

bool DoAddAttribute(AttributeTable& table, QWidget* owner)
{
    TfrmAttribute dialog(table, owner);
    return prompt::run(dialog) == QDialog::Accepted;
}

} // namespace velmark
