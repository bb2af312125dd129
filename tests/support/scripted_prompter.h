#pragma once

#include "platform/ui/prompt.h"

#include <QDialog>
#include <QUrl>

#include <deque>

namespace velmark::test {

/// Plays the user while it lives. Each prompt must be the next one expected; any other, or one that never comes,
/// fails the test.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    Q_DISABLE_COPY_MOVE(ScriptedPrompter)

    /// A message box with exactly this caption (empty for the program's name) whose text contains `text`.
    void expectMessage(const QString& caption, const QString& text,
                       QMessageBox::StandardButton answer = QMessageBox::Ok);
    void expectInput(const QString& caption, const std::optional<QString>& answer);
    /// A file or folder dialog; an empty answer cancels it. Several files go on a line each.
    void expectChoice(const QString& answer);
    /// A modal dialog, which is shown for real and handed to `drive`. One that is still open afterwards is cancelled.
    template <typename Dialog = QDialog, typename Drive>
    void expectDialog(Drive drive)
    {
        m_script.push_back({.kind = Kind::Dialog,
                            .caption = Dialog::staticMetaObject.className(),
                            .drive = [drive](QDialog& dialog) mutable {
                                auto* expected = dynamic_cast<Dialog*>(&dialog);
                                if (expected)
                                    drive(*expected);
                                return expected != nullptr;
                            }});
    }

    /// Fails the test unless everything expected so far has come.
    void verify();
    /// The text of the last message box.
    const QString& lastText() const { return m_lastText; }
    const QList<QUrl>& opened() const { return m_opened; }

    QMessageBox::StandardButton show(QWidget* parent, const Message& message) override;
    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label) override;
    QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
    QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start,
                            const QString& filter) override;
    QString chooseNewFile(QWidget* parent, const QString& caption, const QString& start,
                          const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) override;
    int run(QDialog& dialog) override;
    bool open(const QUrl& url) override;

private:
    enum class Kind { Message, Input, Choice, Dialog };
    struct Step
    {
        Kind kind;
        QString caption;
        QString text;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::optional<QString> answer;
        std::function<bool(QDialog&)> drive;
    };

    std::optional<Step> take(Kind kind, const QString& caption, const QString& text);

    std::deque<Step> m_script;
    QString m_lastText;
    QList<QUrl> m_opened;
};

} // namespace velmark::test
