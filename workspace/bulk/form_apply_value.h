#pragma once

#include "workspace/bulk/form_bulk_edit.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace velmark {

/// Asks where the text for each row of a column comes from: another field, or a text that is typed.
class TfrmApplyValue : public BulkEditDialog
{
    Q_OBJECT

public:
    TfrmApplyValue(const QString& caption, QStringList sources, const QString& targetField, QWidget* parent);

    bool isFromField() const;
    /// The chosen entry of the sources, or else the typed text.
    QString WorkingString() const;

    void accept() override;

private:
    void showSource();

    QRadioButton* m_fromField;
    QComboBox* m_field;
    QLineEdit* m_text;
};

} // namespace velmark
