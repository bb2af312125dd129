#include "workspace/window/form_splash.h"

#include "workspace/window/artwork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace velmark {

TfrmSplash::TfrmSplash()
    : QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setPixmap(artwork::splash(screen()->devicePixelRatio()));
    adjustSize();
    move(screen()->availableGeometry().center() - rect().center());
    show();

    // No event loop runs until start-up is over, so the first paint has to be waited for here.
    for (const QDeadlineTimer patience(200); !windowHandle()->isExposed() && !patience.hasExpired(); QThread::msleep(2))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

bool TfrmSplash::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked)
        hide();
    return QLabel::event(event);
}

} // namespace velmark
