#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;

namespace velmark {

/// Shows how far a bulk edit has come, and lets the user abort it. It is on screen for as long as it lives.
///
/// Meanwhile the other windows take no input and the program's timers wait, so that nothing else works on the rows.
class TfrmProgress : public QDialog
{
    Q_OBJECT

public:
    TfrmProgress(int rowCount, QWidget* parent);

    /// Cheap enough to call for every row. False once the user has aborted.
    bool advanceTo(int done);

    /// Escape and closing mean Abort.
    void reject() override { m_aborted = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressBar* m_bar;
    QElapsedTimer m_sinceEvents;
    bool m_aborted = false;
};

} // namespace velmark
