#pragma once

#include <QDialog>

class QLineEdit;

namespace velmark {

/// Asks for the name of a new navigation system.
class TfrmCreateNavigationSystem : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCreateNavigationSystem(QWidget* parent);

    /// Only letters and digits, once the dialog is accepted.
    QString name() const;
    void accept() override;

private:
    QLineEdit* m_name;
};

} // namespace velmark
