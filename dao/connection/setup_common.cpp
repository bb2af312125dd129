#include "dao/connection/setup_common.h"

#include "platform/data/connection_string.h"
#include "platform/ui/prompt.h"

#include <QStyle>

namespace velmark::setup {

TrialConnection::TrialConnection(const Connection& model, const QString& connectionString)
{
    const WaitCursor busy;
    setDriverFactory(model.driverFactory());
    setConnectionString(connectionString);
    open();
}

void reportConnectionFailure(QWidget* parent, const QString& reason)
{
    prompt::error(parent, "Database Error",
                  "The connection to the database has failed.  Please verify your settings are correct.\n\n"
                      + ConnectionString::masked(reason));
}

void addProblemNotice(QBoxLayout& layout, const QString& problem)
{
    if (problem.isEmpty())
        return;
    auto* icon = new QLabel;
    icon->setPixmap(icon->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24));
    QLabel* text = paragraph(problem, "lblProblem");
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    layout.addLayout(row);
}

} // namespace velmark::setup
