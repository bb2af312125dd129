#include "workspace/controls/CalculatedDBLookupCombo.h"

#include <QKeyEvent>

namespace velmark {

TCalculatedDBLookupCombo::TCalculatedDBLookupCombo(QWidget* parent)
    : LookupCombo(parent)
{
    connect(this, &QComboBox::activated, this, [this] {
        if (std::exchange(m_droppedDown, false))
            emit closedUp();
    });
}

void TCalculatedDBLookupCombo::showPopup()
{
    m_droppedDown = true;
    LookupCombo::showPopup();
}

void TCalculatedDBLookupCombo::keyPressEvent(QKeyEvent* event)
{
    m_droppedDown = false;
    if (event->keyCombination() != (Qt::ControlModifier | Qt::Key_N))
        return LookupCombo::keyPressEvent(event);
    setCurrentIndex(-1);
    emit closedUp();
}

} // namespace velmark
