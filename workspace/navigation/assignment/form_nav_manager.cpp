#include "workspace/navigation/assignment/form_nav_manager.h"

#include "platform/data/values.h"
#include "platform/system/files.h"
#include "platform/ui/data_editors.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/connection_lifecycle.h"
#include "workspace/navigation/navigation.h"
#include "workspace/navigation/structure/form_cat_dept_manager.h"
#include "workspace/window/artwork.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace velmark {

namespace {

enum TargetPage { Cover, Items };

TThemeDBGrid* createGrid(const QString& name, DataSet& rows, const QList<GridColumn>& columns, QWidget* parent)
{
    auto* grid = new TBriskXPThemeZebraGRID(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setDataSet(&rows);
    grid->setColumns(columns);
    grid->setColumnShares({0.4, 0.6});
    return grid;
}

QList<GridColumn> paneColumns(const TAPPConfig& config, const QString& code, const QString& description)
{
    return {{code, config.SKUCaption}, {description, config.DescriptionCaption}};
}

QList<GridColumn> sourceColumns(const TAPPConfig& config)
{
    return paneColumns(config, config.SKUField, config.DescriptionField);
}

ListFilter::Sources withQuery(const ListFilter::Sources& sources, const ItemQuery& query)
{
    return {sources.context, sources.catalog, sources.navigation, sources.connection, query};
}

QString countText(int count)
{
    return count == 0 ? "No Records Found" : QString::number(count) + (count == 1 ? " Record Found" : " Records Found");
}

} // namespace

TfrmNavManager::TfrmNavManager(const ListFilter& listFilter, QWidget* parent)
    : QDialog(parent)
    , m_listFilter(listFilter)
    , m_navigation(listFilter.sources().navigation)
    , m_assignment(listFilter.sources().context, m_navigation)
    , m_sourceGrid(createGrid("grdNavSource", m_assignment.source(), sourceColumns(config()), this))
    , m_sort(listFilter.sources().context, *m_sourceGrid, config().DescriptionField)
    , m_filter(withQuery(listFilter.sources(), m_assignment.sourceQuery()), m_assignment.source(), m_sort,
               "vel_nav_filter.dat", this)
{
    setWindowTitle("Item Navigation Assignment");
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createToolBar());
    layout->addLayout(createPanes(), 1);
    QDialogButtonBox* buttons = dialogButtons(*this, QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    layout->addWidget(buttons);
    resize(960, 580);
    setTabOrder(m_categories, m_sourceGrid);
    m_departments->setFocus();

    copyFilterFile();
    m_filter.adopt(listFilter);
    load();

    connect(&m_filter, &ListFilter::changed, this, &TfrmNavManager::updateControls);
    for (DataSet* list : {&m_assignment.source(), &m_assignment.target()}) {
        m_hooks.push_back(list->afterOpen.subscribe([this] { updateControls(); }));
        connect(list, &DataSet::afterClose, this, &TfrmNavManager::updateControls);
    }
    // The filter tests the connection and makes a broken one again, perhaps to another database.
    const ConnectionLifecycle& connection = listFilter.sources().connection;
    connect(&connection, &ConnectionLifecycle::connected, this, guarded([this] { load(); }));
    connect(&connection, &ConnectionLifecycle::terminated, this, &QDialog::reject);
}

const TAPPConfig& TfrmNavManager::config() const
{
    return m_listFilter.sources().context.config();
}

QLayout* TfrmNavManager::createToolBar()
{
    m_enableFilter = pushButton("btnEnableFilter", {}, [this] { m_filter.loadFilter(ListFilter::Dialog::Show); });
    m_enableFilter->setIcon(artwork::icon(artwork::Tool::Filter));
    m_removeFilter = pushButton("btnRemoveFilter", "Remo&ve Filter", [this] { m_filter.RemoveFilter(true); });
    m_removeFilter->setIcon(artwork::icon(artwork::Tool::RemoveFilter));
    QPushButton* structure = pushButton("btnNavStructure", "Nav &Structure", [this] { editStructure(); });
    structure->setIcon(style()->standardIcon(QStyle::SP_DirIcon));

    auto* bar = new QHBoxLayout;
    for (QPushButton* button : {m_enableFilter, m_removeFilter, structure})
        bar->addWidget(button);

    const auto addList = [&](LookupCombo*& list, const QString& name, const QString& caption, auto handler) {
        list = new LookupCombo;
        list->setObjectName(name);
        list->setMinimumContentsLength(20);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(list, &QComboBox::activated, this, guarded(std::bind_front(handler, this)));
        return addCaptioned(*bar, caption, list);
    };
    addList(m_departments, "cmbDepartments", "    &Department: ", &TfrmNavManager::showCategories);
    m_categoryLabel = addList(m_categories, "cmbCategories", "   Cate&gory: ", &TfrmNavManager::LoadTargetPane);
    bar->addStretch();
    return bar;
}

QLayout* TfrmNavManager::createTransferButtons()
{
    m_add = pushButton("btnAdd", "&Add >>", [this] { addCurrent(); });
    m_addAll = pushButton("btnAddAll", "Add A&ll >>", [this] { addAll(); });
    m_remove = pushButton("btnRemove", "<< &Remove", [this] { removeCurrent(); });
    // Without a mnemonic: it does not ask first.
    m_removeAll = pushButton("btnRemoveAll", "<< Remove All", [this] { removeAll(); });

    auto* column = new QVBoxLayout;
    column->addStretch();
    column->addWidget(m_add);
    column->addWidget(m_addAll);
    column->addSpacing(fontMetrics().height());
    column->addWidget(m_remove);
    column->addWidget(m_removeAll);
    column->addStretch();
    return column;
}

QLayout* TfrmNavManager::createPanes()
{
    m_sourceCaption = new QLabel;
    m_sourceCaption->setObjectName("lblSourceCaption");
    m_targetCaption = new QLabel;
    m_targetCaption->setObjectName("lblTargetCaption");

    auto* cover = new QLabel("No Department & Category Selected!");
    cover->setObjectName("pnlNoSelection");
    cover->setAlignment(Qt::AlignCenter);
    cover->setFrameShape(QFrame::StyledPanel);
    m_targetPane = new QStackedWidget;
    m_targetPane->insertWidget(Cover, cover);
    m_targetPane->insertWidget(Items, createGrid("grdNavTarget", m_assignment.target(),
                                                 paneColumns(config(), "ItemLookupCode", "Description"), nullptr));

    auto* panes = new QGridLayout;
    panes->addWidget(m_sourceCaption, 0, 0);
    panes->addWidget(m_targetCaption, 0, 2);
    panes->addWidget(m_sourceGrid, 1, 0);
    panes->addLayout(createTransferButtons(), 1, 1);
    panes->addWidget(m_targetPane, 1, 2);
    panes->setColumnStretch(0, 1);
    panes->setColumnStretch(2, 1);
    return panes;
}

void TfrmNavManager::copyFilterFile()
{
    try {
        if (QFile::exists(m_listFilter.fileName()))
            files::write(m_filter.fileName(), files::read(m_listFilter.fileName()));
    } catch (const Error& failure) {
        m_filter.sources().context.DebugLog("The item filter was not copied: " + failure.message());
    }
}

void TfrmNavManager::load()
{
    m_assignment.configure(m_listFilter.sources().query);
    m_filter.reopen();

    TdmMain& lists = m_navigation.lists();
    m_navigation.openLists();
    m_departments->setListSource(&lists.qryDepartments, lists.idColumn(NavLevel::Department),
                                 lists.nameColumn(NavLevel::Department));
    showCategories();
}

/// Lists the categories of the chosen department, none of them chosen.
void TfrmNavManager::showCategories()
{
    TdmMain& lists = m_navigation.lists();
    m_categories->setListSource(nullptr, {}, {});
    LoadTargetPane();
    if (m_departments->currentIndex() < 0 || !m_navigation.SupportsCategoryNav())
        return;

    lists.qryCategories.close();
    m_navigation.configureCategoryListFilter(values::text(m_departments->keyValue()));
    m_categories->setListSource(&lists.qryCategories, lists.idColumn(NavLevel::Category),
                                lists.nameColumn(NavLevel::Category));
}

void TfrmNavManager::LoadTargetPane()
{
    const WaitCursor busy;
    updateControls();
    m_assignment.LoadTargetPane({m_departments->keyValue(), m_categories->keyValue()});
}

void TfrmNavManager::updateControls()
{
    const DataSet& source = m_assignment.source();
    const DataSet& target = m_assignment.target();
    m_enableFilter->setText(m_filter.isFiltered() ? "Modify &Filter" : "Enable &Filter");
    m_removeFilter->setEnabled(m_filter.isFiltered());
    m_categoryLabel->setVisible(m_departments->currentIndex() >= 0);
    m_categories->setVisible(m_departments->currentIndex() >= 0);

    m_sourceCaption->setText(countText(source.recordCount()));
    m_targetCaption->setText(countText(target.recordCount()) + " in this Category");
    m_targetCaption->setVisible(target.isOpen());
    m_targetPane->setCurrentIndex(target.isOpen() ? Items : Cover);

    m_add->setEnabled(target.isOpen() && source.recordCount() > 0);
    m_addAll->setEnabled(target.isOpen() && source.recordCount() > 1);
    m_remove->setEnabled(!target.isEmpty());
    m_removeAll->setEnabled(!target.isEmpty());
}

void TfrmNavManager::editStructure()
{
    // The manager walks through the same lists, and may delete or move what is chosen here.
    const QVariant category = m_categories->keyValue();
    runGuarded([this] { showNavManager(m_navigation, this); });
    showCategories();
    m_categories->setKeyValue(category);
    LoadTargetPane();
}

void TfrmNavManager::addCurrent()
{
    if (add(Rows::Current))
        m_assignment.source().next();
}

void TfrmNavManager::addAll()
{
    if (prompt::confirm(this, "Confirm Add All",
                        QString("This will add %1 items - continue?").arg(m_assignment.source().recordCount())))
        add(Rows::All);
}

bool TfrmNavManager::add(Rows rows)
{
    int leftOut = 0;
    if (!transfer("No items were added.", [&] { leftOut = m_assignment.AddItemsToCategory(rows); }))
        return false;
    m_assignment.locateSourceItem();
    if (leftOut > 0) {
        prompt::warning(this, windowTitle(),
                        QString("%1 item(s) were not added, because someone else has just changed or deleted them. "
                                "Please try again.")
                            .arg(leftOut));
        m_assignment.source().requery();
    }
    return leftOut == 0;
}

void TfrmNavManager::removeCurrent()
{
    if (m_assignment.currentIsPrimary()) {
        return prompt::error(this, "Cannot Remove Primary Category Association",
                             "Sorry, the association you are attempting to remove is a primary association.\n\n"
                             "You cannot remove this association as it would cause the item to become orphaned.");
    }
    transfer("The item was not removed.", [this] { m_assignment.RemoveItemsFromCategory(Rows::Current); });
}

void TfrmNavManager::removeAll()
{
    int removed = 0;
    if (transfer("No records were removed.", [&] { removed = m_assignment.RemoveItemsFromCategory(Rows::All); }))
        prompt::information(this, "Remove All", QString("%1 supplementary records were removed").arg(removed));
}

/// Makes a change and shows the category afresh, at the same row. False, after telling the user, when it failed.
bool TfrmNavManager::transfer(const QString& failure, const std::function<void()>& work)
{
    const WaitCursor busy;
    try {
        work();
    } catch (const Error& error) {
        prompt::error(this, windowTitle(), failure + "\n\n" + error.message());
        if (!m_assignment.source().isOpen())
            m_filter.reopen();
        return false;
    }

    DataSet& target = m_assignment.target();
    const int position = target.position();
    target.requery();
    target.moveTo(position);
    return true;
}

} // namespace velmark
