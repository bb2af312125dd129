#include "workspace/window/dialog_buttons.h"

#include "platform/ui/prompt.h"

#include <QDialog>

namespace velmark {

QPushButton* pushButton(const char* name, const QString& text, QDialog& dialog, std::function<void()> handler)
{
    // Without a parent until a layout takes it, so that it gets its place in the tab order there.
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, guarded(std::move(handler)));
    return button;
}

QDialogButtonBox* okCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace velmark
