#include "workspace/filter/filter_value_editor.h"

#include "platform/ui/data_editors.h"
#include "platform/ui/dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace velmark {

using enum TRMSFieldType;

namespace {

constexpr int lookupDropDownWidth = 300;

QLabel* labelFor(QWidget* buddy, const QString& text)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QDateEdit* createDateEdit(const QString& name)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("yyyy-MM-dd");
    // What SQL Server's datetime holds, less the day after the range, which a condition names.
    edit->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 30));
    return edit;
}

} // namespace

FilterValueEditor::FilterValueEditor(Connection& connection, QWidget* parent)
    : QStackedWidget(parent)
    , m_lookupRows(new DataSet(connection, {}, this))
{
    m_lookupRows->setObjectName("QryLookup");
    insertWidget(TextPanel, createTextPanel());
    insertWidget(YesNoPanel, createYesNoPanel());
    insertWidget(DatePanel, createDatePanel());
    insertWidget(LookupPanel, createLookupPanel());

    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

QWidget* FilterValueEditor::createTextPanel()
{
    m_text = new QLineEdit;
    m_text->setObjectName("txtFilter");
    return panel({labelFor(m_text, "&Value:"), m_text, nullptr});
}

QWidget* FilterValueEditor::createYesNoPanel()
{
    auto* no = new QRadioButton("&No");
    no->setObjectName("radNo");
    auto* yes = new QRadioButton("&Yes");
    yes->setObjectName("radYes");
    m_yesNo = new QButtonGroup(this);
    m_yesNo->setObjectName("grpYesNo");
    m_yesNo->addButton(no, 0);
    m_yesNo->addButton(yes, 1);
    return panel({new QLabel("Value:"), no, yes, nullptr});
}

QWidget* FilterValueEditor::createDatePanel()
{
    m_startDate = createDateEdit("StartDate");
    m_endDate = createDateEdit("EndDate");
    return panel(
        {labelFor(m_startDate, "&Start date:"), m_startDate, labelFor(m_endDate, "&End date:"), m_endDate, nullptr});
}

QWidget* FilterValueEditor::createLookupPanel()
{
    m_lookup = new LookupCombo;
    m_lookup->setObjectName("lstFilterLookup");
    m_lookup->setDropDownWidth(lookupDropDownWidth);
    m_lookup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_negate = new QCheckBox("&Negate expression");
    m_negate->setObjectName("chkNegate");
    return panel({labelFor(m_lookup, "&Value:"), m_lookup, m_negate, nullptr});
}

void FilterValueEditor::SetFieldType(TRMSFieldType type, const QString& filterValue)
{
    m_type = type;
    m_negate->setChecked(false);
    switch (type) {
    case RMSftString:
        m_text->setText(filterValue);
        return setCurrentIndex(TextPanel);
    case RMSftInteger:
    case RMSftFloat:
    case RMSftCurrency:
        m_text->setText(canonicalNumber(filterValue, type).value_or("0"));
        return setCurrentIndex(TextPanel);
    case RMSftBoolean:
        chooseYesNo(filterValue);
        return setCurrentIndex(YesNoPanel);
    case RMSftDate:
        m_startDate->setDate(QDate::currentDate());
        m_endDate->setDate(QDate::currentDate().addDays(1));
        return setCurrentIndex(DatePanel);
    case RMSftLookup:
        m_lookup->setListSource(nullptr, {}, {});
        return setCurrentIndex(LookupPanel);
    }
}

void FilterValueEditor::chooseYesNo(const QString& filterValue)
{
    // An exclusive group cannot be left without a choice.
    m_yesNo->setExclusive(false);
    for (QAbstractButton* button : m_yesNo->buttons())
        button->setChecked(filterValue == QString::number(m_yesNo->id(button)));
    m_yesNo->setExclusive(true);
}

void FilterValueEditor::SetFilterLookupQuery(const QString& query, bool useStringDataType)
{
    SetFieldType(RMSftLookup, {});
    m_lookupRows->close();
    m_lookupRows->setCommandText(query);
    m_lookupRows->clearDefinitions();
    if (useStringDataType) {
        m_lookupRows->defineField({.name = "Name", .type = FieldType::String, .size = 255});
        m_lookupRows->defineField({.name = "ID", .type = FieldType::Integer});
    }
    m_lookupRows->open();
    m_lookup->setListSource(m_lookupRows, "ID", "Name");
}

FilterCriterion::Value FilterValueEditor::value() const
{
    switch (Panel(currentIndex())) {
    case TextPanel:
        return m_text->text();
    case YesNoPanel:
        if (m_yesNo->checkedButton())
            return m_yesNo->checkedId() == 1;
        break;
    case DatePanel:
        return DateRange{m_startDate->date(), m_endDate->date()};
    case LookupPanel:
        if (!m_lookup->currentText().isEmpty() && m_lookup->keyValue().isValid())
            return LookupChoice{m_lookup->keyValue(), m_lookup->currentText()};
        break;
    }
    return {};
}

bool FilterValueEditor::isNegated() const
{
    return m_negate->isChecked();
}

} // namespace velmark
