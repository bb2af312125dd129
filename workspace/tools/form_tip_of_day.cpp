#include "workspace/tools/form_tip_of_day.h"

#include "workspace/window/dialog_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace velmark {

TfrmTipOfDay::TfrmTipOfDay(QStringList tips, bool showAtStartUp, QWidget* parent)
    : QDialog(parent)
    , m_tips(std::move(tips))
    , m_tip(new QLabel("that no tips are defined!?!"))
    , m_showAtStartUp(new QCheckBox(" &Show tips at startup"))
{
    setWindowTitle("Tip of the Day");
    m_showAtStartUp->setObjectName("chkShowTipsOnStartup");
    m_showAtStartUp->setChecked(showAtStartUp);
    QPushButton* ok = pushButton("OKBtn", "&OK", *this, [this] { done(showsAtStartUp() ? Accepted : Rejected); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createPanel(), 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(m_showAtStartUp);
    buttons->addStretch();
    buttons->addWidget(pushButton("PrevBtn", "&Previous Tip", *this, [this] { setCurrentTipNo(m_tipNumber + 1); }));
    buttons->addWidget(pushButton("NextBtn", "&Next Tip", *this, [this] { setCurrentTipNo(m_tipNumber - 1); }));
    buttons->addWidget(ok);
    ok->setDefault(true);
    ok->setFocus();
    resize(fontMetrics().averageCharWidth() * 75, fontMetrics().height() * 16);
}

QWidget* TfrmTipOfDay::createPanel()
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 179));
    colours.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(colours);

    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    auto* heading = new QLabel("Did you know...");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_tip->setObjectName("TipLbl");
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignTop);

    auto* layout = new QGridLayout(panel);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(heading, 0, 1);
    layout->addWidget(m_tip, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    return panel;
}

void TfrmTipOfDay::setCurrentTipNo(qint64 number)
{
    if (m_tips.isEmpty())
        return;
    const qint64 last = m_tips.size() - 1;
    m_tipNumber = int(number < 0 ? last : number > last ? 0 : number);
    m_tip->setText(QString(m_tips[m_tipNumber]).replace("#CRLF#", "\n"));
}

bool TfrmTipOfDay::showsAtStartUp() const
{
    return m_showAtStartUp->isChecked();
}

} // namespace velmark
