#pragma once

#include "tests/support/printing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <qtestkeyboard.h>
#include <qtestmouse.h>
#include <qtestsupport_widgets.h>

namespace velmark::test {

/// The descendant with this object name; throws, failing the test, when there is none.
template <typename T = QWidget>
T& child(const QObject& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("No such child: " + name.toStdString());
    return *found;
}

/// Clicks the named button, which must be visible and enabled.
void click(const QWidget& parent, const QString& name);
/// Triggers the named action, which must be visible and enabled.
void trigger(const QObject& parent, const QString& name);
/// Replaces the text of the named line edit by typing.
void typeInto(const QWidget& parent, const QString& name, const QString& text);
/// Chooses an entry of the named drop-down list, as a click in its open list does.
void pick(const QWidget& parent, const QString& name, const QString& text);
/// Types into whatever has the focus, which may change on the way. Any character will do.
void type(const QString& text);
/// Presses a key in whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

QStringList entries(const QComboBox& list);
QString labelText(const QWidget& parent, const QString& name);
bool isEnabled(const QWidget& parent, const QString& name);

/// Adds up the area that a widget paints.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }

    /// What was painted since the last call, once the posted events have been handled.
    qint64 take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 m_area = 0;
};

/// Shows the window and gives it the keyboard. When VELMARK_TEST_SCREENSHOTS names a folder, its picture goes there.
void showAndActivate(QWidget& window);

} // namespace velmark::test
