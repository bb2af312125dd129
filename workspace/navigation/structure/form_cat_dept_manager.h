#pragma once

#include "workspace/navigation/structure/navigation_structure.h"

#include <QDialog>

class QLabel;

namespace velmark {

class TThemeDBGrid;

/// Shows the structure manager over `owner`; afterwards the navigation's lists and names are the database's.
void showNavManager(Navigation& navigation, QWidget* owner);

/// The departments of the navigation in use beside the categories of the selected one, to add, edit and delete.
class TfrmCatDeptManager : public QDialog
{
    Q_OBJECT

public:
    /// Throws when the lists cannot be read.
    TfrmCatDeptManager(Navigation& navigation, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane
    {
        QLabel* title = nullptr;
        TThemeDBGrid* grid = nullptr;
        QLabel* count = nullptr;
        QPushButton* add = nullptr;
    };

    Pane& pane(NavLevel level) { return level == NavLevel::Department ? m_departments : m_categories; }
    QWidget* createPane(NavLevel level, const QString& title, const QString& plural);
    void setCurrent(NavLevel level);
    void updateControls();
    bool canAdd(NavLevel level) const;

    void EditRecord(NavLevel level, bool insert);
    void deleteRecord();

    NavigationStructure m_structure;
    NavLevel m_current = NavLevel::Department;
    Pane m_departments;
    Pane m_categories;
    QPushButton* m_properties = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace velmark
