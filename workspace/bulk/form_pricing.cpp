#include "workspace/bulk/form_pricing.h"

#include "platform/data/values.h"
#include "workspace/bulk/direction_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace velmark {

TfrmPricing::TfrmPricing(const QString& targetField, const QStringList& numericFields, QWidget* parent)
    : BulkEditDialog(parent)
    , m_baseField(new QComboBox)
    , m_operator(new QComboBox)
    , m_fixed(new QRadioButton("Fixed &Value:"))
    , m_value(new QLineEdit("0"))
    , m_valueField(new QComboBox)
{
    setWindowTitle("Apply Formula to " + targetField);

    m_baseField->setObjectName("cmbField");
    m_baseField->setToolTip("Lists visible attributes of the same kind");
    m_valueField->setObjectName("cmbValueSource");
    for (QComboBox* list : {m_baseField, m_valueField}) {
        list->addItems(numericFields);
        list->setCurrentIndex(std::max(0, list->findText(targetField, Qt::MatchFixedString)));
    }
    m_operator->setObjectName("cmbOperator");
    m_operator->addItems({"+", "-", "/", "*"}); // In the order of FormulaOperator.

    auto* inputs = new QFormLayout;
    inputs->addRow("Use this field as a &base:", m_baseField);
    inputs->addRow("&Operator:", m_operator);
    inputs->addRow(createValueSource());
    m_apply = layOut(inputs, new DirectionBox("Direction to apply:"), "btnApply", "&Apply");

    connect(m_fixed, &QRadioButton::toggled, this, &TfrmPricing::updateControls);
    connect(m_value, &QLineEdit::textChanged, this, &TfrmPricing::updateControls);
    updateControls();
    m_value->selectAll();
    m_value->setFocus();
}

QGroupBox* TfrmPricing::createValueSource()
{
    m_fixed->setObjectName("radioFixedValue");
    m_fixed->setChecked(true);
    m_value->setObjectName("txtValue");
    m_value->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), m_value));
    auto* fromField = new QRadioButton("From &Field:");
    fromField->setObjectName("radioFromField");

    auto* group = new QGroupBox("Value source:");
    group->setObjectName("grpValSource");
    auto* layout = new QFormLayout(group);
    layout->addRow(m_fixed, m_value);
    layout->addRow(fromField, m_valueField);
    return group;
}

void TfrmPricing::updateControls()
{
    const bool fixed = m_fixed->isChecked();
    m_value->setEnabled(fixed);
    m_valueField->setEnabled(!fixed);
    m_apply->setEnabled(!fixed || CurValue() != 0);
}

QString TfrmPricing::baseField() const
{
    return m_baseField->currentText();
}

FormulaOperator TfrmPricing::operation() const
{
    return FormulaOperator(m_operator->currentIndex());
}

QString TfrmPricing::valueField() const
{
    return m_fixed->isChecked() ? QString() : m_valueField->currentText();
}

double TfrmPricing::CurValue() const
{
    return values::parseNumber(m_value->text()).value_or(0);
}

} // namespace velmark
