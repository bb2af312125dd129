#include "workspace/bulk/form_apply_value.h"

#include "platform/ui/prompt.h"
#include "workspace/bulk/direction_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace velmark {

TfrmApplyValue::TfrmApplyValue(const QString& caption, QStringList sources, const QString& targetField, QWidget* parent)
    : BulkEditDialog(parent)
    , m_fromField(new QRadioButton("From another &Field:"))
    , m_field(new QComboBox)
    , m_text(new QLineEdit)
{
    setWindowTitle(caption);

    m_fromField->setObjectName("radioField");
    m_fromField->setChecked(true);
    m_field->setObjectName("cmbField");
    sources.removeDuplicates();
    sources.sort(Qt::CaseInsensitive);
    m_field->addItems(sources);
    m_field->setCurrentIndex(std::max(0, m_field->findText(targetField, Qt::MatchFixedString)));
    auto* fromText = new QRadioButton("From a &Text String:");
    fromText->setObjectName("radioTextString");
    m_text->setObjectName("txtTextString");

    auto* group = new QGroupBox("Value Source");
    auto* choices = new QFormLayout(group);
    choices->addRow(m_fromField, m_field);
    choices->addRow(fromText, m_text);
    auto* inputs = new QVBoxLayout;
    inputs->addWidget(group);
    layOut(inputs, new DirectionBox("Direction:", "&Both"), "btnReplace", "&Process");

    for (const QRadioButton* choice : {m_fromField, fromText})
        connect(choice, &QRadioButton::clicked, this, &TfrmApplyValue::showSource);
    showSource();
}

void TfrmApplyValue::showSource()
{
    m_field->setEnabled(isFromField());
    m_text->setEnabled(!isFromField());
    if (isFromField())
        m_field->setFocus();
    else
        m_text->setFocus();
}

bool TfrmApplyValue::isFromField() const
{
    return m_fromField->isChecked();
}

QString TfrmApplyValue::WorkingString() const
{
    return isFromField() ? m_field->currentText() : m_text->text();
}

void TfrmApplyValue::accept()
{
    if (isFromField() || !m_text->text().isEmpty())
        return QDialog::accept();
    prompt::message(this, "Enter a text string first");
    m_text->setFocus();
}

} // namespace velmark
