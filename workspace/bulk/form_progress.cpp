#include "workspace/bulk/form_progress.h"

#include "platform/ui/dialog_parts.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmark {

namespace {
constexpr int millisecondsBetweenEvents = 25;
}

TfrmProgress::TfrmProgress(int rowCount, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_bar(new QProgressBar)
{
    setWindowTitle("Processing...");
    setWindowModality(Qt::ApplicationModal);

    m_bar->setObjectName("ProgressBar");
    m_bar->setRange(0, rowCount);
    m_bar->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    // Not the default button: the Enter that confirmed the command may still be held down.
    QPushButton* abort = pushButton("btnAbortTheMission", "&Abort", [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_bar);
    layout->addWidget(abort, 0, Qt::AlignHCenter);

    QCoreApplication::instance()->installEventFilter(this);
    show();
}

bool TfrmProgress::advanceTo(int done)
{
    if (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(millisecondsBetweenEvents)) {
        m_bar->setValue(done);
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    return !m_aborted;
}

bool TfrmProgress::eventFilter(QObject* watched, QEvent* event)
{
    // Modality does not stop every request to close a window.
    if (event->type() == QEvent::Close && watched->isWidgetType() && watched != this) {
        event->ignore();
        return true;
    }
    // A timer whose event is held back keeps running, and so fires once the dialog is gone.
    return event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched);
}

} // namespace velmark
