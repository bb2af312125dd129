#pragma once

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <initializer_list>

// What dialogs are put together from. Nothing here has a parent until a layout takes it, so that it gets its place in
// the tab order there.

namespace velmark {

template <typename Widget, typename... Arguments>
Widget* named(const char* name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

/// Plain text that wraps.
QLabel* paragraph(const QString& text, const char* name = "");
void setBold(QWidget& widget, bool bold = true);
/// Stacks the widgets without margins; a null one stands for empty space.
QWidget* panel(std::initializer_list<QWidget*> widgets, QBoxLayout::Direction direction = QBoxLayout::TopToBottom);
/// Adds the caption, then the field that its mnemonic leads to.
QLabel* addCaptioned(QBoxLayout& layout, const QString& caption, QWidget* field);

/// A button whose handler may throw. Enter does not press it unless it is made the default.
QPushButton* pushButton(const char* name, const QString& text, std::function<void()> handler);
/// The same, but Enter also presses it while it has the focus. Only for a dialog that names its default button.
QPushButton* autoDefaultButton(const char* name, const QString& text, std::function<void()> handler);

/// Accepts and rejects the dialog as the buttons' roles say. The standard ones are "btnOK", "btnCancel" and "btnClose".
QDialogButtonBox* dialogButtons(QDialog& dialog, QDialogButtonBox::StandardButtons standard);
QDialogButtonBox* okCancelButtons(QDialog& dialog);

/// Takes an item out of its menu and deletes it, even from within its own handler.
void discardMenuItem(QMenu& menu, QAction* item);

} // namespace velmark
