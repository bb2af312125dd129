#include "workspace/bulk/form_bulk_edit.h"

#include "platform/ui/dialog_parts.h"
#include "workspace/bulk/direction_box.h"

#include <QVBoxLayout>

namespace velmark {

Direction BulkEditDialog::direction() const
{
    return m_direction->direction();
}

QPushButton* BulkEditDialog::layOut(QLayout* inputs, DirectionBox* direction, const char* buttonName,
                                    const QString& buttonCaption)
{
    m_direction = direction;

    QDialogButtonBox* buttons = dialogButtons(*this, QDialogButtonBox::Cancel);
    QPushButton* proceed = buttons->addButton(buttonCaption, QDialogButtonBox::AcceptRole);
    proceed->setObjectName(buttonName);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(direction);
    layout->addStretch();
    layout->addWidget(buttons);
    proceed->setDefault(true);
    resize(sizeHint().expandedTo({fontMetrics().averageCharWidth() * 60, 0}));
    return proceed;
}

} // namespace velmark
