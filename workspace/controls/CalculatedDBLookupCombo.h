#pragma once

#include "platform/ui/data_editors.h"

namespace velmark {

/// The lookup list of a grid cell. It writes to no field itself, so it serves calculated ones too. Ctrl+N clears it.
class TCalculatedDBLookupCombo : public LookupCombo
{
    Q_OBJECT

public:
    explicit TCalculatedDBLookupCombo(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    /// The user has settled on a value, or on none; typing a name's first letters does not count.
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_droppedDown = false;
};

} // namespace velmark
