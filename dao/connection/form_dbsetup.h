#pragma once

#include <QDialog>

class QLineEdit;

namespace velmark {

class TBriskDBWizard;

/// Shows which database is in use and starts the set-up again.
class TfrmDBSetup : public QDialog
{
    Q_OBJECT

public:
    TfrmDBSetup(TBriskDBWizard& keeper, QWidget* parent);

private:
    void showDetails();
    void configure();

    TBriskDBWizard& m_keeper;
    QLineEdit* m_server;
    QLineEdit* m_database;
};

} // namespace velmark
