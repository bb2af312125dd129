#include "tests/support/widgets.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>

#include <utility>

namespace velmark::test {

namespace {

QWidget* focused()
{
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        throw std::runtime_error("Nothing has the focus");
    return widget;
}

} // namespace

void click(const QWidget& parent, const QString& name)
{
    auto& button = child<QAbstractButton>(parent, name);
    ASSERT_TRUE(button.isVisible() && button.isEnabled()) << name << " cannot be clicked";
    // A check box or radio button may be wider than the part that takes clicks.
    const int x = button.isCheckable() ? std::min(8, button.width() / 2) : button.width() / 2;
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(x, button.height() / 2));
}

void trigger(const QObject& parent, const QString& name)
{
    auto& action = child<QAction>(parent, name);
    ASSERT_TRUE(action.isVisible() && action.isEnabled()) << name << " cannot be chosen";
    action.trigger();
}

void typeInto(const QWidget& parent, const QString& name, const QString& text)
{
    auto& edit = child<QLineEdit>(parent, name);
    ASSERT_TRUE(edit.isVisible() && edit.isEnabled()) << name << " cannot be typed into";
    edit.setFocus();
    edit.selectAll();
    press(Qt::Key_Delete);
    type(text);
}

void pick(const QWidget& parent, const QString& name, const QString& text)
{
    auto& list = child<QComboBox>(parent, name);
    ASSERT_TRUE(list.isVisible() && list.isEnabled() && list.findText(text) >= 0) << name << " does not offer " << text;
    list.setCurrentIndex(list.findText(text));
    emit list.activated(list.currentIndex());
}

void type(const QString& text)
{
    for (const QChar character : text) {
        const auto key = character.unicode() < 0x7f ? Qt::Key(character.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, focused(), key, QString(character), Qt::NoModifier);
    }
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focused(), key, modifiers);
    QApplication::processEvents();
}

QStringList entries(const QComboBox& list)
{
    QStringList texts;
    for (int index = 0; index < list.count(); ++index)
        texts.append(list.itemText(index));
    return texts;
}

QString labelText(const QWidget& parent, const QString& name)
{
    return child<QLabel>(parent, name).text();
}

bool isEnabled(const QWidget& parent, const QString& name)
{
    return child(parent, name).isEnabled();
}

qint64 PaintedArea::take()
{
    QApplication::processEvents();
    return std::exchange(m_area, 0);
}

bool PaintedArea::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
            m_area += qint64(rect.width()) * rect.height();
    }
    return false;
}

void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // qWaitForWindowActive() is satisfied while the keyboard is still with the window that owns this one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.window(); }));

    const QString folder = qEnvironmentVariable("VELMARK_TEST_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(window.windowTitle().remove('/') + ".png"));
}

} // namespace velmark::test
