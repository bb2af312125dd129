#include "platform/ui/dialog_parts.h"

#include "platform/ui/prompt.h"

#include <QBoxLayout>
#include <QDialog>
#include <QMenu>

namespace velmark {

QLabel* paragraph(const QString& text, const char* name)
{
    auto* label = named<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void setBold(QWidget& widget, bool bold)
{
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

QWidget* panel(std::initializer_list<QWidget*> widgets, QBoxLayout::Direction direction)
{
    auto* panel = new QWidget;
    auto* layout = new QBoxLayout(direction, panel);
    layout->setContentsMargins({});
    for (QWidget* widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch();
    }
    return panel;
}

QLabel* addCaptioned(QBoxLayout& layout, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    layout.addWidget(label);
    layout.addWidget(field);
    return label;
}

QPushButton* pushButton(const char* name, const QString& text, std::function<void()> handler)
{
    QPushButton* button = autoDefaultButton(name, text, std::move(handler));
    button->setAutoDefault(false);
    return button;
}

QPushButton* autoDefaultButton(const char* name, const QString& text, std::function<void()> handler)
{
    auto* button = named<QPushButton>(name, text);
    QObject::connect(button, &QPushButton::clicked, button, guarded(std::move(handler)));
    return button;
}

QDialogButtonBox* dialogButtons(QDialog& dialog, QDialogButtonBox::StandardButtons standard)
{
    using enum QDialogButtonBox::StandardButton;
    auto* buttons = new QDialogButtonBox(standard);
    for (const auto& [which, name] : {std::pair{Ok, "btnOK"}, {Cancel, "btnCancel"}, {Close, "btnClose"}}) {
        if (QPushButton* button = buttons->button(which))
            button->setObjectName(name);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* okCancelButtons(QDialog& dialog)
{
    return dialogButtons(dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void discardMenuItem(QMenu& menu, QAction* item)
{
    menu.removeAction(item);
    item->setActionGroup(nullptr);
    item->setObjectName({});
    item->deleteLater();
}

} // namespace velmark
