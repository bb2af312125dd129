#pragma once

#include <QLineEdit>

namespace velmark {

/// A date as text, which may be empty, with a calendar to pick it from. Picking keeps the time of day.
class DateLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCalendar();
};

} // namespace velmark
