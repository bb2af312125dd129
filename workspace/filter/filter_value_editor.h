#pragma once

#include "workspace/filter/filter_condition.h"

#include <QStackedWidget>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace velmark {

class Connection;
class DataSet;
class LookupCombo;

/// The value panels of the filter dialog, one for each kind of field: a text, yes or no, two dates, a lookup list.
class FilterValueEditor : public QStackedWidget
{
    Q_OBJECT

public:
    explicit FilterValueEditor(Connection& connection, QWidget* parent = nullptr);

    TRMSFieldType CurrentFilterFieldType() const { return m_type; }
    /// Shows the type's panel with a statement's raw value. Dates start as today and tomorrow, a list as empty.
    void SetFieldType(TRMSFieldType type, const QString& filterValue);
    /// Shows the lookup panel with the query's rows.
    void SetFilterLookupQuery(const QString& query, bool useStringDataType);

    /// Nothing while no answer or list entry is chosen.
    FilterCriterion::Value value() const;
    bool isNegated() const;

private:
    enum Panel { TextPanel, YesNoPanel, DatePanel, LookupPanel };

    QWidget* createTextPanel();
    QWidget* createYesNoPanel();
    QWidget* createDatePanel();
    QWidget* createLookupPanel();
    void chooseYesNo(const QString& filterValue);

    TRMSFieldType m_type = TRMSFieldType::RMSftString;
    DataSet* m_lookupRows;
    QLineEdit* m_text = nullptr;
    QButtonGroup* m_yesNo = nullptr;
    QDateEdit* m_startDate = nullptr;
    QDateEdit* m_endDate = nullptr;
    LookupCombo* m_lookup = nullptr;
    QCheckBox* m_negate = nullptr;
};

} // namespace velmark
