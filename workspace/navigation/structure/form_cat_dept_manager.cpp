#include "workspace/navigation/structure/form_cat_dept_manager.h"

#include "platform/ui/prompt.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/navigation/navigation.h"
#include "workspace/navigation/structure/form_edit_category_department.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace velmark {

namespace {

constexpr NavLevel levels[] = {NavLevel::Department, NavLevel::Category};

QString countText(int count)
{
    return count == 0 ? "No Entries" : QString::number(count) + (count == 1 ? " Entry" : " Entries");
}

} // namespace

void showNavManager(Navigation& navigation, QWidget* owner)
{
    {
        TfrmCatDeptManager manager(navigation, owner);
        prompt::run(manager);
    }
    navigation.lists().requery();
}

TfrmCatDeptManager::TfrmCatDeptManager(Navigation& navigation, QWidget* parent)
    : QDialog(parent)
    , m_structure(navigation)
{
    DataSet& departments = m_structure.list(NavLevel::Department);
    departments.requery();
    m_structure.RefreshCategories();

    const QString& system = navigation.NavigationSystemName();
    setWindowTitle(system + " Navigation Structure");

    auto* splitter = new QSplitter;
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(10);
    splitter->addWidget(createPane(NavLevel::Department, system + " D&epartments:", "Departments"));
    splitter->addWidget(createPane(NavLevel::Category, system + " C&ategories:", "Categories"));
    splitter->setSizes({width(), width()});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_properties = buttons->addButton("&Properties", QDialogButtonBox::ActionRole);
    m_properties->setObjectName("btnProperties");
    m_delete = buttons->addButton("&Delete", QDialogButtonBox::ActionRole);
    m_delete->setObjectName("btnDelete");
    connect(m_properties, &QPushButton::clicked, this, guarded([this] { EditRecord(m_current, false); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { deleteRecord(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    m_properties->setDefault(true);
    resize(720, 460);

    connect(&departments, &DataSet::afterScroll, this, guarded([this] { m_structure.RefreshCategories(); }));
    for (const NavLevel level : levels)
        connect(&m_structure.list(level), &DataSet::dataChanged, this, &TfrmCatDeptManager::updateControls);
    setCurrent(NavLevel::Department);
    m_departments.grid->setFocus();
}

QWidget* TfrmCatDeptManager::createPane(NavLevel level, const QString& title, const QString& plural)
{
    Pane& widgets = pane(level);
    const NavigationStructure::Columns columns = m_structure.columns(level);
    widgets.grid = new TBriskXPThemeZebraGRID;
    widgets.grid->setObjectName("grd" + plural);
    widgets.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    widgets.grid->setDataSet(&m_structure.list(level));
    widgets.grid->setColumns({{columns.code, "Code"}, {columns.name, "Name"}});
    widgets.grid->setColumnShares({0.5, 0.5});
    widgets.grid->installEventFilter(this);
    widgets.grid->viewport()->installEventFilter(this);

    widgets.title = new QLabel(title);
    widgets.title->setObjectName("lbl" + plural);
    widgets.title->setBuddy(widgets.grid);

    widgets.count = new QLabel;
    widgets.count->setObjectName("lbl" + kindName(level) + "Count");
    widgets.add = new QPushButton(level == NavLevel::Department ? "&New" : "Ne&w");
    widgets.add->setObjectName("btnNew" + kindName(level));
    widgets.add->setAutoDefault(false);
    connect(widgets.add, &QPushButton::clicked, this, guarded([this, level] { EditRecord(level, true); }));

    auto* footer = new QHBoxLayout;
    footer->addWidget(widgets.count, 1);
    footer->addWidget(widgets.add);

    auto* half = new QWidget;
    auto* layout = new QVBoxLayout(half);
    layout->setContentsMargins({});
    layout->addWidget(widgets.title);
    layout->addWidget(widgets.grid);
    layout->addLayout(footer);
    return half;
}

bool TfrmCatDeptManager::eventFilter(QObject* watched, QEvent* event)
{
    for (const NavLevel level : levels) {
        if (event->type() == QEvent::FocusIn && watched == pane(level).grid)
            setCurrent(level);
        // The grid's own signal does not come for an empty list.
        if (event->type() == QEvent::MouseButtonDblClick && watched == pane(level).grid->viewport()) {
            runGuarded([&] { EditRecord(level, false); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCatDeptManager::setCurrent(NavLevel level)
{
    m_current = level;
    // The bold title tells which list "Properties" and "Delete" will act on.
    for (const NavLevel each : levels) {
        QFont titleFont = font();
        titleFont.setBold(each == level);
        pane(each).title->setFont(titleFont);
    }
    updateControls();
}

bool TfrmCatDeptManager::canAdd(NavLevel level) const
{
    return !m_structure.isReadOnly(level)
           && (level == NavLevel::Department || !m_structure.list(NavLevel::Department).isEmpty());
}

void TfrmCatDeptManager::updateControls()
{
    for (const NavLevel level : levels) {
        pane(level).count->setText(countText(m_structure.list(level).recordCount()));
        pane(level).add->setEnabled(canAdd(level));
    }
    const bool editable = !m_structure.list(m_current).isEmpty() && !m_structure.isReadOnly(m_current);
    const bool holdsReadOnlyCategories = m_structure.isReadOnly(NavLevel::Category) && m_structure.childCount() > 0;
    m_properties->setEnabled(editable);
    m_delete->setEnabled(editable && !holdsReadOnlyCategories);
}

void TfrmCatDeptManager::EditRecord(NavLevel level, bool insert)
{
    setCurrent(level);
    const DataSet& list = m_structure.list(level);
    if (!canAdd(level))
        return;
    if (!list.isOpen())
        return prompt::information(this, windowTitle(), "This navigation has no categories.");

    const NavEntry entry = insert || list.isEmpty() ? m_structure.blank(level) : m_structure.current(level);
    TfrmEditCategoryDepartment editor(m_structure, level, entry, this);
    prompt::run(editor);
    pane(level).grid->setFocus();
}

void TfrmCatDeptManager::deleteRecord()
{
    const NavLevel level = m_current;
    QString question = "WARNING ! This operation cannot be reversed!\n\n";
    if (level == NavLevel::Department) {
        // The count must hold the categories that others have added meanwhile.
        m_structure.RefreshCategories();
        question += QString("This will delete the selected department and the %1 child categories\n\n"
                            "Are you sure you wish to delete this Department ?")
                        .arg(m_structure.childCount());
    } else {
        question += "Are you sure you wish to delete this Category?";
    }
    if (m_delete->isEnabled() && prompt::confirm(this, "Delete " + kindName(level), question))
        m_structure.removeCurrent(level);
}

} // namespace velmark
