#include "workspace/bulk/form_find_replace.h"

#include "workspace/bulk/direction_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace velmark {

namespace {

QComboBox* createTextBox(const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

TfrmFindReplace::TfrmFindReplace(QWidget* parent)
    : BulkEditDialog(parent)
    , m_find(createTextBox("cmbFind"))
    , m_replacement(createTextBox("cmbReplace"))
    , m_caseSensitive(new QCheckBox("Case &sensitive"))
{
    setWindowTitle("Replace text");
    m_caseSensitive->setObjectName("chkCaseSensitive");

    auto* inputs = new QFormLayout;
    inputs->addRow("&Text to find:", m_find);
    inputs->addRow("Re&place with:", m_replacement);
    inputs->addRow(QString(), m_caseSensitive);
    QPushButton* replace = layOut(inputs, new DirectionBox("Direction:"), "btnReplace", "&Replace");

    replace->setEnabled(false);
    connect(m_find, &QComboBox::editTextChanged, replace,
            [replace](const QString& text) { replace->setEnabled(!text.isEmpty()); });
    m_find->setFocus();
}

QString TfrmFindReplace::findText() const
{
    return m_find->currentText();
}

QString TfrmFindReplace::replacement() const
{
    return m_replacement->currentText();
}

bool TfrmFindReplace::isCaseSensitive() const
{
    return m_caseSensitive->isChecked();
}

} // namespace velmark
