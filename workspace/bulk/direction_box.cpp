#include "workspace/bulk/direction_box.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace velmark {

DirectionBox::DirectionBox(const QString& title, const QString& everywhereCaption)
    : QGroupBox(title)
{
    setObjectName("grpDirection");
    setLayout(new QHBoxLayout);
    addChoice(Direction::Everywhere, "radioEverywhere", everywhereCaption);
    addChoice(Direction::Forward, "radioForward", "For&ward");
    addChoice(Direction::Backward, "radioBackward", "Bac&kward");
}

void DirectionBox::addChoice(Direction direction, const char* name, const QString& caption)
{
    auto* choice = new QRadioButton(caption);
    choice->setObjectName(name);
    choice->setChecked(direction == Direction::Everywhere);
    m_choices.addButton(choice, int(direction));
    layout()->addWidget(choice);
}

} // namespace velmark
