#include "workspace/navigation/systems/form_create_navigation_system.h"

#include "platform/ui/prompt.h"
#include "workspace/navigation/navigation_names.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmark {

namespace {
constexpr int shortestName = 3;
constexpr int longestName = 10;
} // namespace

TfrmCreateNavigationSystem::TfrmCreateNavigationSystem(QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit)
{
    setWindowTitle("Add New Navigation System");
    m_name->setObjectName("txtName");
    m_name->setMaxLength(longestName);

    auto* label = new QLabel("Enter a name for the new navigation system. Valid characters are A-Z and 0-9.");
    label->setBuddy(m_name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->addButton("C&reate", QDialogButtonBox::AcceptRole)->setObjectName("btnCreate");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addWidget(buttons);
}

QString TfrmCreateNavigationSystem::name() const
{
    return m_name->text();
}

void TfrmCreateNavigationSystem::accept()
{
    m_name->setText(NormalizeNavCaption(name()));
    if (name().size() >= shortestName)
        return QDialog::accept();
    prompt::error(this, "Validation Error",
                  QString("The Navigation System name you have specified is not valid. Minimum length is %1 characters")
                      .arg(shortestName));
    m_name->setFocus();
}

} // namespace velmark
