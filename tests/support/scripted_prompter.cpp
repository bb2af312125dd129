#include "tests/support/scripted_prompter.h"

#include "tests/support/widgets.h"

namespace velmark::test {

ScriptedPrompter::ScriptedPrompter()
{
    install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    verify();
    install(nullptr);
}

void ScriptedPrompter::expectMessage(const QString& caption, const QString& text, QMessageBox::StandardButton answer)
{
    m_script.push_back({.kind = Kind::Message, .caption = caption, .text = text, .button = answer});
}

void ScriptedPrompter::expectInput(const QString& caption, const std::optional<QString>& answer)
{
    m_script.push_back({.kind = Kind::Input, .caption = caption, .answer = answer});
}

void ScriptedPrompter::expectChoice(const QString& answer)
{
    m_script.push_back({.kind = Kind::Choice, .answer = answer});
}

void ScriptedPrompter::verify()
{
    for (const Step& step : std::exchange(m_script, {}))
        ADD_FAILURE() << "An expected prompt never came: [" << step.caption << "] " << step.text;
}

std::optional<ScriptedPrompter::Step> ScriptedPrompter::take(Kind kind, const QString& caption, const QString& text)
{
    const auto fits = [&](const Step& step) {
        const bool anyCaption = kind == Kind::Choice || kind == Kind::Dialog;
        return step.kind == kind && (anyCaption || step.caption == caption) && text.contains(step.text);
    };
    if (m_script.empty() || !fits(m_script.front())) {
        ADD_FAILURE() << "Unexpected prompt: [" << caption << "] " << text;
        return std::nullopt;
    }
    Step step = std::move(m_script.front());
    m_script.pop_front();
    return step;
}

QMessageBox::StandardButton ScriptedPrompter::show(QWidget*, const Message& message)
{
    m_lastText = message.text;
    const auto step = take(Kind::Message, message.caption, message.text);
    if (!step)
        return QMessageBox::Cancel;
    EXPECT_TRUE(message.buttons.testFlag(step->button)) << "No such button in: " << message.text;
    return step->button;
}

std::optional<QString> ScriptedPrompter::askText(QWidget*, const QString& caption, const QString& label)
{
    const auto step = take(Kind::Input, caption, label);
    return step ? step->answer : std::nullopt;
}

QString ScriptedPrompter::chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString&)
{
    return chooseFolder(parent, caption, start);
}

QStringList ScriptedPrompter::chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString&)
{
    return chooseFolder(parent, caption, start).split('\n', Qt::SkipEmptyParts);
}

QString ScriptedPrompter::chooseNewFile(QWidget* parent, const QString& caption, const QString& start, const QString&)
{
    return chooseFolder(parent, caption, start);
}

QString ScriptedPrompter::chooseFolder(QWidget*, const QString& caption, const QString& start)
{
    const auto step = take(Kind::Choice, caption, start);
    return step ? step->answer.value_or(QString()) : QString();
}

int ScriptedPrompter::run(QDialog& dialog)
{
    const auto step = take(Kind::Dialog, dialog.windowTitle(), {});
    if (!step)
        return QDialog::Rejected;

    const QPointer<QWidget> previous = QApplication::activeWindow();
    dialog.setResult(QDialog::Rejected);
    showAndActivate(dialog);
    EXPECT_TRUE(step->drive(dialog)) << "Expected " << step->caption << " but got [" << dialog.windowTitle() << "]";
    if (dialog.isVisible())
        dialog.reject();
    if (previous && previous->isVisible())
        showAndActivate(*previous);
    return dialog.result();
}

bool ScriptedPrompter::open(const QUrl& url)
{
    m_opened.append(url);
    return true;
}

} // namespace velmark::test
