#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QUrl;

namespace velmark {

/// The one door through which the program waits for the user or hands something to the desktop.
class Prompter
{
public:
    struct Message
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    };

    virtual ~Prompter() = default;

    virtual QMessageBox::StandardButton show(QWidget* parent, const Message& message);
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label);
    virtual QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
    virtual QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start,
                                    const QString& filter);
    virtual QString chooseNewFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);
    virtual int run(QDialog& dialog);
    virtual bool open(const QUrl& url);

    static Prompter& current();
    /// Makes `prompter` the current one; null restores the desktop's.
    static void install(Prompter* prompter);
};

/// Shorthands for the current prompter. An empty caption stands for the program's name, and a null parent for the
/// active window. Texts are always plain text.
namespace prompt {

void message(QWidget* parent, const QString& text);
void information(QWidget* parent, const QString& caption, const QString& text);
void warning(QWidget* parent, const QString& caption, const QString& text);
void error(QWidget* parent, const QString& caption, const QString& text);
/// A Yes/No question; true for Yes.
bool confirm(QWidget* parent, const QString& caption, const QString& text,
             QMessageBox::Icon icon = QMessageBox::Question);
QMessageBox::StandardButton yesNoCancel(QWidget* parent, const QString& caption, const QString& text);

/// Nothing when the user cancels.
std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label);
/// An existing file; empty when the user cancels.
QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
/// The name for a new file, which may be taken already; empty when the user cancels.
QString chooseNewFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start = {});
/// Shows the dialog modally and returns its result. Use it in place of QDialog::exec().
int run(QDialog& dialog);
/// Hands a link or a file to the desktop's opener.
bool open(const QUrl& url);

} // namespace prompt

/// Runs `work`; an exception ends in the standard error box instead of in Qt's event loop. True when none came.
bool runGuarded(const std::function<void()>& work);

/// Wraps a handler for connect(): `connect(button, &QPushButton::clicked, this, guarded([this] { save(); }))`.
inline auto guarded(std::function<void()> work)
{
    return [work = std::move(work)] { runGuarded(work); };
}

/// Shows the hourglass for as long as it lives, except while the user is being asked something.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    Q_DISABLE_COPY_MOVE(WaitCursor)
};

} // namespace velmark
