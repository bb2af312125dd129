#pragma once

#include "workspace/bulk/row_range.h"

#include <QDialog>

namespace velmark {

class DirectionBox;

/// What the dialogs of the bulk edits share: below their own inputs, the direction and the two buttons.
class BulkEditDialog : public QDialog
{
    Q_OBJECT

public:
    Direction direction() const;

protected:
    using QDialog::QDialog;

    /// Returns the default button, which accepts the dialog.
    QPushButton* layOut(QLayout* inputs, DirectionBox* direction, const char* buttonName, const QString& buttonCaption);

private:
    DirectionBox* m_direction = nullptr;
};

} // namespace velmark
