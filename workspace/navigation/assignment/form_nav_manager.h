#pragma once

#include "workspace/filter/list_filter.h"
#include "workspace/filter/list_sort.h"
#include "workspace/navigation/assignment/item_assignment.h"

#include <QDialog>

class QLabel;
class QStackedWidget;

namespace velmark {

class LookupCombo;
struct TAPPConfig;

/// Puts the items of the left pane into the category of the right pane, and takes them out again.
class TfrmNavManager : public QDialog
{
    Q_OBJECT

public:
    /// Starts with the items that `listFilter` lets through. Throws when they cannot be read.
    TfrmNavManager(const ListFilter& listFilter, QWidget* parent);

private:
    using Rows = ItemAssignment::Rows;

    const TAPPConfig& config() const;
    QLayout* createToolBar();
    QLayout* createTransferButtons();
    QLayout* createPanes();

    void copyFilterFile();
    void load();
    void showCategories();
    void LoadTargetPane();
    void updateControls();
    void editStructure();

    void addCurrent();
    void addAll();
    bool add(Rows rows);
    void removeCurrent();
    void removeAll();
    bool transfer(const QString& failure, const std::function<void()>& work);

    const ListFilter& m_listFilter;
    Navigation& m_navigation;
    ItemAssignment m_assignment;
    TThemeDBGrid* m_sourceGrid;
    ListSort m_sort;
    ListFilter m_filter;

    QPushButton* m_enableFilter = nullptr;
    QPushButton* m_removeFilter = nullptr;
    LookupCombo* m_departments = nullptr;
    QLabel* m_categoryLabel = nullptr;
    LookupCombo* m_categories = nullptr;
    QLabel* m_sourceCaption = nullptr;
    QLabel* m_targetCaption = nullptr;
    QStackedWidget* m_targetPane = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_addAll = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    std::vector<Subscription> m_hooks;
};

} // namespace velmark
