#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeView>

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

/// Icons and types of files by their names and status alone.
///
/// Qt's own provider, like the desktop's dialogs, reads each file to learn its type. On Linux closing any descriptor
/// of a file drops all of the process's POSIX locks on it, so listing the shop's folder would silently take SQLite's
/// locks away from the open database; the next program to open the shop would then delete the log it writes to.
class NameOnlyIcons final : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return standardIcon(info.isSymLink() ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon);
        const QMimeType mimeType = mimeTypeByName(info);
        const QIcon themed = QIcon::fromTheme(mimeType.iconName(), QIcon::fromTheme(mimeType.genericIconName()));
        if (!mimeType.isDefault() && !themed.isNull())
            return themed;
        return standardIcon(info.isSymLink() ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return "Drive";
        if (info.isDir())
            return "Folder";
        const QMimeType mimeType = mimeTypeByName(info);
        if (!mimeType.isDefault() && !mimeType.comment().isEmpty())
            return mimeType.comment();
        return info.suffix().isEmpty() ? QString("File") : info.suffix() + " File";
    }

private:
    QMimeType mimeTypeByName(const QFileInfo& info) const
    {
        return m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    static QIcon standardIcon(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

    QMimeDatabase m_mimeTypes;
};

/// Widens the columns of the detailed list where Qt's own widths would cut the size, type or time of a file short.
void widenColumns(const QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>();
    if (!list)
        return;
    const QFontMetrics metrics = list->fontMetrics();
    const QString latest = QLocale::system().toString(QDateTime({2000, 12, 28}, {23, 59, 59}), QLocale::ShortFormat);
    const QString widest[] = {QString(), "1,023.99 KiB", QString(16, 'x'), latest};
    for (int column = 1; column < list->header()->count() && column < int(std::size(widest)); ++column) {
        const int needed = metrics.horizontalAdvance(widest[column]) + metrics.averageCharWidth() * 3;
        list->header()->resizeSection(column, std::max(list->header()->sectionSize(column), needed));
    }
}

/// Shows a file dialog of Qt's own, which lists folders through `NameOnlyIcons`. Empty when the user cancels.
///
/// Windows keeps its native dialog: its locks belong to a handle, not to the process.
QStringList runFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                          QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen)
{
    NameOnlyIcons icons;
    // Nothing is listed before the event loop runs, so the provider is in place before any file is looked at.
    QFileDialog dialog(ownerFor(parent));
#ifndef Q_OS_WIN
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setIconProvider(&icons);
    dialog.setWindowTitle(caption);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(acceptMode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    else
        dialog.setNameFilter(filter);
    if (acceptMode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (const QFileInfo place(start); place.isDir()) {
        dialog.setDirectory(place.absoluteFilePath());
    } else if (!start.isEmpty()) {
        dialog.setDirectory(place.absolutePath());
        dialog.selectFile(place.fileName());
    }
    widenColumns(dialog);
    dialog.resize(dialog.fontMetrics().averageCharWidth() * 150, dialog.fontMetrics().lineSpacing() * 30);
    const auto cursor = suspendWaitCursor();
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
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
    return runFileDialog(parent, caption, start, filter, QFileDialog::ExistingFile).value(0);
}

QStringList Prompter::chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return runFileDialog(parent, caption, start, filter, QFileDialog::ExistingFiles);
}

QString Prompter::chooseNewFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return runFileDialog(parent, caption, start, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave).value(0);
}

QString Prompter::chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return runFileDialog(parent, caption, start, {}, QFileDialog::Directory).value(0);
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
