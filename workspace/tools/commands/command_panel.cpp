#include "workspace/tools/commands/command_panel.h"

#include "platform/ui/dialog_parts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmark {

namespace {

constexpr char disabledType[] = "DISABLED";
constexpr QColor moneyGreen(0xc0, 0xdc, 0xc0);

void setColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette colours = widget.palette();
    colours.setColor(role, colour);
    widget.setPalette(colours);
}

} // namespace

CommandPanel::CommandPanel(const EditionCommand& command, QWidget* parent)
    : QWidget(parent)
    , m_loadedType(command.type)
    , m_type(new QComboBox(this))
    , m_condition(new QComboBox(this))
    , m_table(new QLineEdit(command.table, this))
    , m_ignoreErrors(new QCheckBox("Ignore Errors", this))
    , m_memo(new QPlainTextEdit(command.sql, this))
    , m_status(paragraph("Ready", "lblStatus"))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(m_memo);
    createOptions(command);

    m_memo->setObjectName("memCommand");
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabChangesFocus(true);
    m_memo->setContextMenuPolicy(Qt::NoContextMenu); // Leaves it to the panel.
    m_memo->viewport()->installEventFilter(this);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &CommandPanel::FitMemoHeight);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &CommandPanel::changed);

    setBold(*m_status);

    auto* layout = new QVBoxLayout(this);
    auto* options = new QHBoxLayout;
    layout->addLayout(options);
    options->addWidget(m_type);
    options->addWidget(m_condition);
    options->addWidget(m_table, 1);
    options->addStretch();
    options->addWidget(m_ignoreErrors);
    layout->addWidget(m_memo);
    layout->addWidget(m_status);
    applyOptions();
    FitMemoHeight();
}

void CommandPanel::createOptions(const EditionCommand& command)
{
    m_type->setObjectName("cmbType");
    m_type->setToolTip("Command Type");
    m_type->addItems({"PRE", "POST", disabledType});
    m_type->setCurrentIndex(m_type->findText(command.type.toUpper()));
    m_condition->setObjectName("cmbCondition");
    m_condition->addItems({"Always Execute Command",
                           "Only if the following table exists:", "Only if the following table does NOT exist:"});
    m_condition->setCurrentIndex(int(command.condition));
    m_table->setObjectName("txtTable");
    m_ignoreErrors->setObjectName("chkIgnoreErrors");
    m_ignoreErrors->setToolTip(
        "Useful if you wish to always execute the command and disregard any errors it may produce");
    m_ignoreErrors->setChecked(command.ignoreErrors);

    for (QComboBox* box : {m_type, m_condition}) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
        connect(box, &QComboBox::currentIndexChanged, this, &CommandPanel::applyOptions);
        connect(box, &QComboBox::currentIndexChanged, this, &CommandPanel::changed);
    }
    connect(m_table, &QLineEdit::textChanged, this, &CommandPanel::changed);
    connect(m_ignoreErrors, &QCheckBox::toggled, this, &CommandPanel::changed);
}

void CommandPanel::applyOptions()
{
    m_memo->setEnabled(!isDisabled());
    m_table->setVisible(m_condition->currentIndex() != int(EditionCommand::Condition::Always));
}

void CommandPanel::FitMemoHeight()
{
    constexpr int fewestLines = 3;
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * std::max(fewestLines, m_memo->blockCount()) + 32);
}

EditionCommand CommandPanel::command() const
{
    // toPlainText() would turn a no-break space in a literal into a blank.
    return {.sql = m_memo->document()
                       ->toRawText()
                       .replace(QChar::ParagraphSeparator, '\n')
                       .replace(QChar::LineSeparator, '\n'),
            .type = m_type->currentIndex() < 0 ? m_loadedType : m_type->currentText(),
            .condition = EditionCommand::Condition(m_condition->currentIndex()),
            .table = m_table->text().trimmed(),
            .ignoreErrors = m_ignoreErrors->isChecked()};
}

bool CommandPanel::isDisabled() const
{
    return m_type->currentText() == disabledType;
}

void CommandPanel::setRunning(bool running)
{
    setAutoFillBackground(running);
    // Only meanwhile, because the style also derives the outlines of the controls from this colour.
    if (running)
        setColour(*this, QPalette::Window, moneyGreen);
    else
        setPalette({});
}

void CommandPanel::setStatus(const QString& text, const QColor& colour)
{
    m_status->setText(text);
    setColour(*m_status, QPalette::WindowText, colour);
}

bool CommandPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool onMemo = watched == m_memo->viewport();
    if (onMemo && event->type() == QEvent::MouseButtonDblClick) {
        emit runRequested();
        return true;
    }
    // Scrolling through the list must not retype the commands that pass under the pointer.
    if (!onMemo && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmark
