#include "workspace/navigation/structure/form_edit_category_department.h"

#include "platform/ui/data_editors.h"
#include "platform/ui/prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velmark {

QString kindName(NavLevel level)
{
    return level == NavLevel::Department ? "Department" : "Category";
}

TfrmEditCategoryDepartment::TfrmEditCategoryDepartment(NavigationStructure& structure, NavLevel level, NavEntry entry,
                                                       QWidget* parent)
    : QDialog(parent)
    , m_structure(structure)
    , m_level(level)
    , m_entry(std::move(entry))
    , m_name(new QLineEdit(m_entry.name))
    , m_code(new QLineEdit(m_entry.code))
    , m_department(new LookupCombo)
{
    const bool exists = m_entry.id.isValid();
    const QString kind = kindName(level);
    setWindowTitle((exists ? "Edit " : "Add ") + kind);

    m_name->setObjectName("txtName");
    m_name->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    m_code->setObjectName("txtCode");
    m_department->setObjectName("cmbDepartmentDropdown");
    const NavigationStructure::Columns departments = structure.columns(NavLevel::Department);
    m_department->setListSource(&structure.list(NavLevel::Department), departments.id, departments.name);
    m_department->setKeyValue(m_entry.departmentId);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QFormLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addRow(kind + " &Name:", m_name);
    layout->addRow(kind + " &Code:", m_code);
    layout->addRow("&Department:", m_department);
    layout->addRow(buttons);

    const NavigationStructure::Columns columns = structure.columns(level);
    const DataSet& list = structure.list(level);
    layout->setRowVisible(m_code, list.findField(columns.code));
    layout->setRowVisible(m_department, exists && list.findField(columns.department));
}

void TfrmEditCategoryDepartment::accept()
{
    m_entry.name = m_name->text();
    m_entry.code = m_code->text();
    if (m_level == NavLevel::Category && m_department->currentIndex() >= 0)
        m_entry.departmentId = m_department->keyValue();
    if (runGuarded([this] { m_structure.save(m_level, m_entry); }))
        QDialog::accept();
}

} // namespace velmark
