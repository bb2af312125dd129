#pragma once

#include <QDialog>

namespace velmark {

/// Asks the user to agree that a picture from the web needs its owner's permission.
class TfrmDisclaimer : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDisclaimer(QWidget* parent = nullptr);
};

} // namespace velmark
