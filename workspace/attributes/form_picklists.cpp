#include "workspace/attributes/form_picklists.h"

#include "platform/ui/prompt.h"
#include "workspace/attributes/check_list.h"
#include "workspace/attributes/pick_lists.h"
#include "workspace/window/dialog_buttons.h"

#include <QComboBox>
#include <QFormLayout>

namespace velmark {

TfrmPickLists::TfrmPickLists(PickLists& lists, const QStringList& fieldNames, QWidget* parent)
    : QDialog(parent)
    , m_lists(lists)
    , m_fields(new QComboBox(this))
    , m_entries(new CheckList(this))
{
    setWindowTitle("PickList Management");
    m_fields->setObjectName("cmbFields");
    m_fields->addItems(fieldNames);
    m_entries->setObjectName("chkPicklistItems");

    auto* layout = new QVBoxLayout(this);
    auto* choice = new QFormLayout;
    layout->addLayout(choice);
    choice->addRow("Manage PickList for &Field:", m_fields);
    layout->addWidget(m_entries);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(pushButton("btnAdd", "&Add New...", *this, [this] { AddPickListEntry(); }));
    buttons->addWidget(pushButton("btnDelete", "&Delete Selected", *this, [this] { deleteChecked(); }));
    buttons->addStretch();
    buttons->addWidget(pushButton("btnClose", "&Close", *this, [this] {
        if (PromptToSave())
            accept();
    }));
    resize(420, 400);

    connect(m_fields, &QComboBox::currentIndexChanged, this, &TfrmPickLists::cmbFieldsChange);
    LoadPickList();
}

void TfrmPickLists::cmbFieldsChange()
{
    runGuarded([this] {
        if (PromptToSave())
            LoadPickList();
    });
    // After Cancel or a failure, the entries on show are still the previous field's.
    const QSignalBlocker silence(m_fields);
    m_fields->setCurrentText(m_currentField);
}

void TfrmPickLists::LoadPickList()
{
    const QStringList entries = m_lists.load(m_fields->currentText());
    m_currentField = m_fields->currentText();
    m_entries->clear();
    for (const QString& entry : entries)
        m_entries->addEntry(entry);
    m_changesMade = false;
}

void TfrmPickLists::AddPickListEntry()
{
    const std::optional<QString> entry = prompt::askText(this, "Add New PickList Entry", "Enter entry value");
    if (!entry || m_entries->entries().contains(*entry, Qt::CaseInsensitive))
        return;
    m_entries->addEntry(*entry);
    m_entries->scrollToBottom();
    m_changesMade = true;
}

void TfrmPickLists::deleteChecked()
{
    m_changesMade |= !m_entries->checkedEntries().isEmpty();
    m_entries->removeChecked();
}

/// False when the user would rather stay with this list.
bool TfrmPickLists::PromptToSave()
{
    if (!m_changesMade)
        return true;
    const auto answer =
        prompt::yesNoCancel(this, "Save Changes", "Save changes to current picklist before proceeding?");
    if (answer == QMessageBox::Yes)
        SavePickList();
    return answer != QMessageBox::Cancel;
}

void TfrmPickLists::SavePickList()
{
    m_lists.save(m_currentField, m_entries->entries());
    m_changesMade = false;
}

} // namespace velmark
