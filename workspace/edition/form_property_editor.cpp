#include "workspace/edition/form_property_editor.h"

#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmark {

namespace {

/// Null when the query fails; the value can then be typed.
std::unique_ptr<QComboBox> lookupList(const QString& query, Connection& connection)
{
    try {
        DataSet choices(connection, query);
        choices.open();
        auto list = std::make_unique<QComboBox>();
        for (const Record& choice : choices.records())
            list->addItem(choice.text("value"), choice.text("key"));
        return list;
    } catch (const DatabaseError&) {
        return nullptr;
    }
}

} // namespace

TfrmPropertyEditor::TfrmPropertyEditor(const QList<ConfigurationProperty>& properties, Connection& connection,
                                       QWidget* parent)
    : QDialog(parent)
    , m_properties(properties)
    , m_table(new QTableWidget(int(properties.size()), 2))
{
    setWindowTitle("Configuration Property Editor");

    m_table->setObjectName("TableProps");
    m_table->setHorizontalHeaderLabels({"Property Name", "Property Value"});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setTabKeyNavigation(false);
    for (int row = 0; row < m_properties.size(); ++row) {
        auto* name = new QTableWidgetItem(m_properties[row].name);
        name->setFlags(Qt::ItemIsEnabled);
        name->setBackground(palette().button());
        m_table->setItem(row, 0, name);
        QWidget* editor = createValueEditor(row, connection);
        editor->setObjectName(m_properties[row].name);
        m_table->setCellWidget(row, 1, editor);
    }
    m_table->resizeColumnToContents(0);
    m_table->setColumnWidth(0, std::max(150, m_table->columnWidth(0)));
    m_table->setMinimumWidth(m_table->columnWidth(0) + 281);
    m_table->setCurrentCell(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(okCancelButtons(*this));
}

QWidget* TfrmPropertyEditor::createValueEditor(int row, Connection& connection)
{
    const ConfigurationProperty& property = m_properties[row];
    const QString query = property.lookupQuery();
    if (auto list = query.isEmpty() ? nullptr : lookupList(query, connection)) {
        list->setCurrentIndex(list->findData(property.value));
        connect(list.get(), &QComboBox::currentIndexChanged, this,
                [this, row, list = list.get()] { m_properties[row].value = list->currentData().toString(); });
        return list.release();
    }

    auto* edit = new QLineEdit(property.value);
    edit->setFrame(false);
    connect(edit, &QLineEdit::textChanged, this, [this, row](const QString& text) { m_properties[row].value = text; });
    return edit;
}

void TfrmPropertyEditor::accept()
{
    for (int row = 0; row < m_properties.size(); ++row) {
        if (m_properties[row].value.trimmed().isEmpty()) {
            prompt::error(this, "Property Value Required",
                          "Please provide a value for the " + m_properties[row].name + " property");
            m_table->cellWidget(row, 1)->setFocus();
            return;
        }
    }
    QDialog::accept();
}

} // namespace velmark
