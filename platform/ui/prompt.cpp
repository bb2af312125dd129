#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QScopeGuard>

namespace velmark {

namespace {

Prompter* installed = nullptr;

QWidget* ownerFor(QWidget* parent)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return parent ? parent : QApplication::activeWindow();
}

[[nodiscard]] auto suspendWaitCursor()
{
    int depth = 0;
    for (; QApplication::overrideCursor(); ++depth)
        QApplication::restoreOverrideCursor();
    return qScopeGuard([depth] {
        for (int i = 0; i < depth; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

} // namespace

QMessageBox::StandardButton Prompter::show(QWidget* parent, const Message& message)
{
    const QString caption = message.caption.isEmpty() ? QApplication::applicationName() : message.caption;
    QMessageBox box(message.icon, caption, message.text, message.buttons, ownerFor(parent));
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(Prompter::run(box));
}

std::optional<QString> Prompter::askText(QWidget* parent, const QString& caption, const QString& label)
{
    QInputDialog dialog(ownerFor(parent));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.resize(dialog.fontMetrics().averageCharWidth() * 50, dialog.sizeHint().height());
    if (Prompter::run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString Prompter::chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(ownerFor(parent), caption, start, filter);
}

QStringList Prompter::chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileNames(ownerFor(parent), caption, start, filter);
}

QString Prompter::chooseNewFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getSaveFileName(ownerFor(parent), caption, start, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString Prompter::chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(ownerFor(parent), caption, start);
}

int Prompter::run(QDialog& dialog)
{
    const auto cursor = suspendWaitCursor();
    return dialog.exec();
}

bool Prompter::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

Prompter& Prompter::current()
{
    static Prompter desktop;
    return installed ? *installed : desktop;
}

void Prompter::install(Prompter* prompter)
{
    installed = prompter;
}

namespace prompt {

void message(QWidget* parent, const QString& text)
{
    Prompter::current().show(parent, {QMessageBox::NoIcon, {}, text});
}

void information(QWidget* parent, const QString& caption, const QString& text)
{
    Prompter::current().show(parent, {QMessageBox::Information, caption, text});
}

void warning(QWidget* parent, const QString& caption, const QString& text)
{
    Prompter::current().show(parent, {QMessageBox::Warning, caption, text});
}

void error(QWidget* parent, const QString& caption, const QString& text)
{
    Prompter::current().show(parent, {QMessageBox::Critical, caption, text});
}

bool confirm(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    const Prompter::Message question{icon, caption, text, QMessageBox::Yes | QMessageBox::No};
    return Prompter::current().show(parent, question) == QMessageBox::Yes;
}

QMessageBox::StandardButton yesNoCancel(QWidget* parent, const QString& caption, const QString& text)
{
    const auto buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    return Prompter::current().show(parent, {QMessageBox::Question, caption, text, buttons});
}

std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label)
{
    return Prompter::current().askText(parent, caption, label);
}

QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return Prompter::current().chooseFile(parent, caption, start, filter);
}

QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return Prompter::current().chooseFiles(parent, caption, start, filter);
}

QString chooseNewFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return Prompter::current().chooseNewFile(parent, caption, start, filter);
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return Prompter::current().chooseFolder(parent, caption, start);
}

int run(QDialog& dialog)
{
    return Prompter::current().run(dialog);
}

bool open(const QUrl& url)
{
    return Prompter::current().open(url);
}

} // namespace prompt

bool runGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        prompt::error(nullptr, {}, QString::fromUtf8(failure.what()));
        return false;
    }
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace velmark
