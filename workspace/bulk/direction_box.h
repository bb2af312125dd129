#pragma once

#include "workspace/bulk/row_range.h"

#include <QButtonGroup>
#include <QGroupBox>

namespace velmark {

/// The choice of a bulk edit's direction, which starts at every row.
class DirectionBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit DirectionBox(const QString& title, const QString& everywhereCaption = "&Everywhere");

    Direction direction() const { return Direction(m_choices.checkedId()); }

private:
    void addChoice(Direction direction, const char* name, const QString& caption);

    QButtonGroup m_choices;
};

} // namespace velmark
