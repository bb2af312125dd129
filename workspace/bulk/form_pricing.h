#pragma once

#include "workspace/bulk/form_bulk_edit.h"
#include "workspace/bulk/formula.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace velmark {

/// Asks for the formula to apply to a numeric column: a base field, an operator, and a fixed value or another field.
class TfrmPricing : public BulkEditDialog
{
    Q_OBJECT

public:
    TfrmPricing(const QString& targetField, const QStringList& numericFields, QWidget* parent);

    QString baseField() const;
    FormulaOperator operation() const;
    /// Empty when the fixed value is chosen.
    QString valueField() const;
    /// The fixed value; 0 while its text is not a number.
    double CurValue() const;

private:
    QGroupBox* createValueSource();
    void updateControls();

    QComboBox* m_baseField;
    QComboBox* m_operator;
    QRadioButton* m_fixed;
    QLineEdit* m_value;
    QComboBox* m_valueField;
    QPushButton* m_apply;
};

} // namespace velmark
