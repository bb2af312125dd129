#pragma once

#include "workspace/bulk/form_bulk_edit.h"

class QCheckBox;
class QComboBox;

namespace velmark {

/// Asks which text to replace in a column, and with what.
class TfrmFindReplace : public BulkEditDialog
{
    Q_OBJECT

public:
    explicit TfrmFindReplace(QWidget* parent);

    QString findText() const;
    QString replacement() const;
    bool isCaseSensitive() const;

private:
    QComboBox* m_find;
    QComboBox* m_replacement;
    QCheckBox* m_caseSensitive;
};

} // namespace velmark
