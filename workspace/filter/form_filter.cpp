#include "workspace/filter/form_filter.h"

#include "dao/unit_sync_dao_base.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"
#include "workspace/filter/filter_value_editor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velmark {

namespace {

/// An entry of the field list, which sorts without regard to case.
class FieldItem : public QListWidgetItem
{
public:
    explicit FieldItem(const TRMSField& field)
        : QListWidgetItem(field.DisplayName)
        , field(field)
    {}

    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }

    const TRMSField field;
};

} // namespace

TfrmFilter::TfrmFilter(FilterContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
{
    setObjectName("frmFilter");
    setWindowTitle("Filter Items");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createEditors(), 1);
    layout->addLayout(createStatementList(), 1);
    layout->addWidget(okCancelButtons(*this));
    findChild<QPushButton*>("btnOK")->setText("O&K"); // Enter is taken: it adds a statement.
    // Enter after typing a value must not close the dialog without it.
    m_add->setDefault(true);
    resize(600, 520);

    connect(m_fields, &QListWidget::currentRowChanged, this, guarded([this] { selectField(); }));
    connect(m_operator, &QComboBox::currentIndexChanged, this, guarded([this] { lstOperatorChange(); }));
    connect(m_statements, &QTreeWidget::itemSelectionChanged, this, guarded([this] { lstStatementSelectItem(); }));
    // A row stays selected after "Change"; clicking it takes it up again.
    connect(m_statements, &QTreeWidget::itemClicked, this, guarded([this] {
                if (!m_change->isEnabled())
                    lstStatementSelectItem();
            }));

    if (m_context.FilterDAO.IsMSSQLConnection()) {
        for (const TRMSField& field : DefaultItemFields())
            AddCustomField(field);
    }
}

QLayout* TfrmFilter::createEditors()
{
    m_fields = new QListWidget;
    m_fields->setObjectName("lstFields");
    m_fields->setSortingEnabled(true);

    m_operator = new QComboBox;
    m_operator->setObjectName("lstOperator");
    m_operator->addItems(FilterOperatorCaptions());
    m_operator->setMaxVisibleItems(m_operator->count());

    m_value = new FilterValueEditor(m_context.connection);
    m_value->setObjectName("pnlFilterValues");

    auto* andOr = new QGroupBox("Join with");
    andOr->setObjectName("grpAndOr");
    m_and = new QRadioButton("AN&D");
    m_and->setObjectName("radAnd");
    m_and->setChecked(true);
    m_or = new QRadioButton("&OR");
    m_or->setObjectName("radOr");
    auto* choices = new QHBoxLayout(andOr);
    choices->addWidget(m_and);
    choices->addWidget(m_or);

    auto* left = new QVBoxLayout;
    addCaptioned(*left, "&Field:", m_fields);
    auto* right = new QVBoxLayout;
    addCaptioned(*right, "O&perator: ", m_operator);
    right->addWidget(m_value, 1);
    right->addWidget(andOr);

    auto* editors = new QHBoxLayout;
    editors->addLayout(left, 1);
    editors->addLayout(right, 1);
    return editors;
}

QLayout* TfrmFilter::createStatementList()
{
    m_add = autoDefaultButton("btnAdd", "&Add", [this] { AddEditFilter(true); });
    m_change = autoDefaultButton("btnChange", "&Change", [this] { AddEditFilter(false); });
    m_change->setEnabled(false);
    m_remove = autoDefaultButton("btnRemove", "&Remove", [this] { removeStatements(m_statements->selectedRows()); });
    m_removeAll = autoDefaultButton("btnRemoveAll", "Remove A&ll", [this] {
        m_statements->clear();
        EnableButtons();
    });

    m_statements = new TSmartListView;
    m_statements->setObjectName("lstStatement");
    m_statements->setAccessibleName("Statements");
    m_statements->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_statements->setHeaderLabels({"Field", "Condition", "SQL", "Column"});
    m_statements->setColumnWidth(0, 220);
    m_statements->hideColumn(2);
    m_statements->hideColumn(3);
    m_statements->header()->setSectionsMovable(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_change, m_remove, m_removeAll})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* list = new QVBoxLayout;
    list->addLayout(buttons);
    list->addWidget(m_statements);
    return list;
}

bool TfrmFilter::AddCustomField(const TRMSField& field)
{
    if (FieldExistsInFilterList(field.FieldName))
        return false;
    m_fields->addItem(new FieldItem(field));
    return true;
}

void TfrmFilter::addAttributesFromDataset(DataSet& listing, const QString& tableName, const QStringList& hiddenFields)
{
    if (!listing.isOpen())
        listing.open();
    for (const TRMSField& field : filterableFields(listing, tableName, hiddenFields, m_context))
        AddCustomField(field);
}

void TfrmFilter::ClearAllFields()
{
    m_fields->clear();
}

bool TfrmFilter::FieldExistsInFilterList(const QString& fieldName) const
{
    for (int index = 0; index < m_fields->count(); ++index) {
        if (fieldAt(index).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TfrmFilter::GenerateWhereQuery() const
{
    return statements::whereText(m_statements->rows());
}

void TfrmFilter::saveStatements(const QString& fileName) const
{
    files::write(fileName, statements::fileContent(m_statements->rows()));
}

void TfrmFilter::accept()
{
    try {
        statements::fileContent(m_statements->rows());
    } catch (const Error& error) {
        const QString question = "\n\nThis filter can be applied now, but it will not be remembered: the filter "
                                 "saved before it stays on file. Apply it anyway?";
        if (!prompt::confirm(this, "Filter Cannot Be Saved", error.message() + question, QMessageBox::Warning))
            return;
    }
    QDialog::accept();
}

void TfrmFilter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_fields->setCurrentRow(0);
    m_fields->setFocus();
    EnableButtons();
}

TRMSField TfrmFilter::fieldAt(int index) const
{
    return static_cast<const FieldItem*>(m_fields->item(index))->field;
}

/// Two columns may share a caption; the statement's column then tells them apart. -1 when there is none.
int TfrmFilter::findField(const QString& displayName, const QString& escapedColumn) const
{
    int found = -1;
    for (int index = 0; index < m_fields->count(); ++index) {
        const TRMSField field = fieldAt(index);
        if (field.DisplayName.compare(displayName, Qt::CaseInsensitive) != 0)
            continue;
        if (found < 0 || m_context.FilterDAO.escapeColumnName(field.FieldName) == escapedColumn)
            found = index;
    }
    return found;
}

FilterOperator TfrmFilter::currentOperator() const
{
    return FilterOperator(m_operator->currentIndex());
}

/// An operator that does not suit the field becomes "Equal" without a word: the user did not choose it for this field.
void TfrmFilter::setOperator(FilterOperator op)
{
    m_operator->setCurrentIndex(int(operatorSuits(op, m_value->CurrentFilterFieldType()) ? op : FilterOperator::Equal));
}

void TfrmFilter::selectField(const QString& filterValue)
{
    if (m_fields->currentRow() < 0)
        return;
    const TRMSField field = fieldAt(m_fields->currentRow());
    const QString query = m_context.lookupQuery(field.FieldName);
    const bool isLookup = !query.isEmpty() || field.FieldType == TRMSFieldType::RMSftLookup;

    m_value->SetFieldType(field.FieldType, filterValue);
    setOperator(isLookup ? FilterOperator::Equal : currentOperator());
    if (!query.isEmpty())
        m_value->SetFilterLookupQuery(query, m_context.UseStringDataTypeForUnicode);
}

void TfrmFilter::lstOperatorChange()
{
    const FilterOperator op = currentOperator();
    if (!operatorSuits(op, m_value->CurrentFilterFieldType())) {
        setOperator(FilterOperator::Equal);
        prompt::message(this, operatorRefusal(op));
    }
    m_value->setVisible(operatorTakesValue(currentOperator()));
}

void TfrmFilter::lstStatementSelectItem()
{
    EnableButtons();
    const QList<int> selected = m_statements->selectedRows();
    if (selected.isEmpty())
        return;
    m_change->setEnabled(true);

    const bool isFirst = selected.first() == 0;
    const ListRow row = m_statements->row(selected.first());
    const int field =
        findField(isFirst ? row.caption : statements::withoutConjunction(row), row.subItems.value(statements::Column));
    if (field < 0)
        return;

    {
        const QSignalBlocker selectedBelow(m_fields);
        m_fields->setCurrentRow(field);
    }
    if (!isFirst)
        (statements::conjunctionOf(row) == "OR" ? m_or : m_and)->setChecked(true);
    selectField(row.subItems.value(statements::RawValue));
    if (m_value->CurrentFilterFieldType() != TRMSFieldType::RMSftLookup)
        setOperator(statements::operatorOf(row));
}

void TfrmFilter::AddEditFilter(bool addMode)
{
    const int index = addMode ? m_statements->rowCount() : m_statements->selectedRows().value(0, -1);
    if (index < 0 || m_fields->currentRow() < 0)
        return;

    FilterCriterion criterion{fieldAt(m_fields->currentRow()), currentOperator(), m_value->value()};
    if (m_value->CurrentFilterFieldType() == TRMSFieldType::RMSftLookup && operatorTakesValue(criterion.op)) {
        if (std::holds_alternative<std::monostate>(criterion.value)) {
            if (!addMode)
                removeStatements({index});
            return;
        }
        if (m_value->isNegated())
            criterion.op = FilterOperator::NotEqual;
    }

    const QString conjunction = index == 0 ? "" : m_or->isChecked() ? "OR" : "AND";
    const ListRow row = statements::build(conjunction, criterion, m_context.FilterDAO, bAlwaysSpecifyTable);
    if (addMode)
        m_statements->insertRow(index, row);
    else
        m_statements->setRow(index, row);
    m_statements->selectRow(index);
    m_statements->setFocus();
    if (!addMode) {
        m_change->setEnabled(false);
        selectField();
    }
}

void TfrmFilter::removeStatements(const QList<int>& indexes)
{
    m_statements->setRows(statements::without(m_statements->rows(), indexes));
    if (m_statements->rowCount() > 0)
        m_statements->selectRow(0);
    EnableButtons();
}

void TfrmFilter::EnableButtons()
{
    m_add->setEnabled(m_fields->count() > 0);
    m_remove->setEnabled(m_statements->rowCount() > 0);
    m_removeAll->setEnabled(m_statements->rowCount() > 0);
    if (m_statements->selectedRows().isEmpty())
        m_change->setEnabled(false);
}

} // namespace velmark
