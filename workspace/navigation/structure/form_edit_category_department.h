#pragma once

#include "workspace/navigation/structure/navigation_structure.h"

#include <QDialog>

class QLineEdit;

namespace velmark {

class LookupCombo;

/// "Department" or "Category".
QString kindName(NavLevel level);

/// Adds or edits one department or category. It stays open, with what was typed, when the database refuses that.
class TfrmEditCategoryDepartment : public QDialog
{
    Q_OBJECT

public:
    TfrmEditCategoryDepartment(NavigationStructure& structure, NavLevel level, NavEntry entry, QWidget* parent);

    void accept() override;

private:
    NavigationStructure& m_structure;
    NavLevel m_level;
    NavEntry m_entry;
    QLineEdit* m_name;
    QLineEdit* m_code;
    LookupCombo* m_department;
};

} // namespace velmark
