#pragma once

#include "workspace/tools/commands/edition_command.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace velmark {

/// Edits one command, and shows what came of running it.
class CommandPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CommandPanel(const EditionCommand& command, QWidget* parent = nullptr);

    EditionCommand command() const;
    bool isDisabled() const;
    void setStatus(const QString& text, const QColor& colour = Qt::darkGreen);
    void setRunning(bool running);

signals:
    void changed();
    void runRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createOptions(const EditionCommand& command);
    void applyOptions();
    void FitMemoHeight();

    /// Holds for as long as the type box, which does not offer every type, has no choice.
    QString m_loadedType;
    QComboBox* m_type;
    QComboBox* m_condition;
    QLineEdit* m_table;
    QCheckBox* m_ignoreErrors;
    QPlainTextEdit* m_memo;
    QLabel* m_status;
};

} // namespace velmark
