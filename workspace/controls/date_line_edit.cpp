#include "workspace/controls/date_line_edit.h"

#include "platform/data/values.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

namespace velmark {

DateLineEdit::DateLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText("(none)");
    QAction* dropDown = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    connect(dropDown, &QAction::triggered, this, &DateLineEdit::showCalendar);
}

void DateLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || event->keyCombination() == (Qt::AltModifier | Qt::Key_Down))
        showCalendar();
    else
        QLineEdit::keyPressEvent(event);
}

void DateLineEdit::showCalendar()
{
    const QDateTime shown = values::parseDateTime(text()).value_or(QDateTime(QDate::currentDate(), {0, 0}, Qt::UTC));

    auto* popup = new QMenu(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(shown.date());
    auto* holder = new QWidgetAction(popup);
    holder->setDefaultWidget(calendar);
    popup->addAction(holder);

    const auto pick = [this, popup, shown](QDate date) {
        setText(values::text(QDateTime(date, shown.time(), Qt::UTC)));
        popup->close();
    };
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);
    popup->popup(mapToGlobal(rect().bottomLeft()));
    calendar->setFocus();
}

} // namespace velmark
