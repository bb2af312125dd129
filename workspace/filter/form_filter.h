#pragma once

#include "workspace/filter/filter_fields.h"
#include "workspace/filter/filter_statements.h"
#include "workspace/filter/smart_list_view.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QRadioButton;

namespace velmark {

class FilterValueEditor;

/// The dialog in which the user builds a filter as a list of statements, each with its ready SQL condition.
///
/// On SQL Server it starts with the built-in item fields, elsewhere with none. It need not be shown to be read.
class TfrmFilter : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFilter(FilterContext context, QWidget* parent = nullptr);

    /// Names the table before the column in new conditions.
    bool bAlwaysSpecifyTable = false;

    /// False when a field of that name is listed already.
    bool AddCustomField(const TRMSField& field);
    /// Adds the columns of a column listing, which is opened when it is closed. `hiddenFields` are in lower case.
    void addAttributesFromDataset(DataSet& listing, const QString& tableName, const QStringList& hiddenFields = {});
    void ClearAllFields();
    bool FieldExistsInFilterList(const QString& fieldName) const;

    TSmartListView& lstStatement() const { return *m_statements; }
    QString GenerateWhereQuery() const;
    /// Writes the statement file. Throws an Error, and leaves the old file, when the file cannot hold this filter;
    /// the user has been told of that on OK.
    void saveStatements(const QString& fileName) const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* createEditors();
    QLayout* createStatementList();

    TRMSField fieldAt(int index) const;
    int findField(const QString& displayName, const QString& escapedColumn) const;
    FilterOperator currentOperator() const;
    void setOperator(FilterOperator op);

    void selectField(const QString& filterValue = {});
    void lstOperatorChange();
    void lstStatementSelectItem();
    void AddEditFilter(bool addMode);
    void removeStatements(const QList<int>& indexes);
    void EnableButtons();

    FilterContext m_context;
    QListWidget* m_fields = nullptr;
    QComboBox* m_operator = nullptr;
    FilterValueEditor* m_value = nullptr;
    QRadioButton* m_and = nullptr;
    QRadioButton* m_or = nullptr;
    TSmartListView* m_statements = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
};

} // namespace velmark
