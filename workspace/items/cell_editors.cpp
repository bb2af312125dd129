#include "workspace/items/cell_editors.h"

#include "platform/ui/prompt.h"
#include "workspace/controls/CalculatedDBLookupCombo.h"
#include "workspace/controls/date_line_edit.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/column_layout.h"
#include "workspace/items/pending_batch.h"
#include "workspace/navigation/navigation_columns.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace velmark {

namespace {

constexpr int navListWidth = 300;

void restrictTo(QLineEdit& edit, const QString& characters)
{
    // What the cell holds already, such as an exponent, is let through too: an editor drops a text that its validator
    // does not accept without a word, whereas the field says why.
    const QRegularExpression pattern('[' + characters + QRegularExpression::escape(edit.text()) + "]*");
    edit.setValidator(new QRegularExpressionValidator(pattern, &edit));
}

bool isRowKey(const QKeyEvent& key)
{
    static constexpr Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    return !key.modifiers().testFlag(Qt::AltModifier) && std::ranges::count(keys, key.key()) > 0;
}

} // namespace

CellEditors::CellEditors(TBriskXPThemeZebraGRID& grid, AppContext& context, NavigationColumns& navigation,
                         PendingBatch& batch)
    : ZebraDelegate(grid)
    , m_context(context)
    , m_navigation(navigation)
    , m_batch(batch)
{
    grid.setItemDelegate(this);
    grid.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    grid.setTabKeyNavigation(true);
    connect(&grid, &QAbstractItemView::clicked, this, [&grid](const QModelIndex& index) {
        if (grid.selectedIndex() >= ColumnLayout::intStaticCols)
            grid.beginEditing(index);
    });
    connect(&grid, &QAbstractItemView::activated, &grid, &TThemeDBGrid::beginEditing);
}

QWidget* CellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    runGuarded([&] { editor = const_cast<CellEditors*>(this)->createFor(*grid().fieldOf(index), parent); });
    m_changed = false;
    return editor;
}

QWidget* CellEditors::createFor(const Field& field, QWidget* parent)
{
    if (field.isCalculated())
        return createNavDropdown(field, parent);
    if (field.kind() == FieldKind::Boolean || IsYNField(field))
        return createBooleanList(field, parent);
    if (field.kind() == FieldKind::Binary)
        return nullptr;
    const QStringList entries =
        m_pickLists && field.kind() == FieldKind::String ? m_pickLists(field.name()) : QStringList();
    return entries.isEmpty() ? createLineEdit(field, parent) : createPickList(field, entries, parent);
}

QWidget* CellEditors::createNavDropdown(const Field& field, QWidget* parent)
{
    auto dropdown = std::make_unique<TCalculatedDBLookupCombo>(parent);
    m_navigation.ConfigureNavDropdown(*dropdown, NavigationColumns::levelOf(field).value());
    if (dropdown->count() == 0)
        return nullptr;
    dropdown->setObjectName("cmbNavDropdown");
    dropdown->setDropDownWidth(navListWidth);
    connect(dropdown.get(), &QComboBox::activated, this, &CellEditors::noteChange);
    connect(dropdown.get(), &TCalculatedDBLookupCombo::closedUp, this,
            [this, editor = dropdown.get()] { finish(editor); });
    return dropdown.release();
}

QWidget* CellEditors::createBooleanList(const Field& field, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName("cmbBoolean");
    list->addItems(IsYNField(field) ? QStringList{"Y", "N"} : QStringList{"True", "False"});
    list->setCurrentIndex(list->findText(field.asString()));
    connect(list, &QComboBox::activated, this, [this, list] { finish(list); });
    return list;
}

QWidget* CellEditors::createPickList(const Field& field, const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName("cmbPickList");
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    list->addItems(entries);
    list->setCurrentIndex(list->findText(field.asString()));
    list->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    list->setEditText(field.asString());
    list->lineEdit()->selectAll();
    connect(list, &QComboBox::editTextChanged, this, &CellEditors::noteChange);
    return list;
}

QWidget* CellEditors::createLineEdit(const Field& field, QWidget* parent)
{
    const bool hasCalendar = field.kind() == FieldKind::Date && field.type() != FieldType::Time;
    QLineEdit* edit = hasCalendar ? new DateLineEdit(parent) : new QLineEdit(parent);
    edit->setObjectName(hasCalendar ? "fEditor" : "txtCell");
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(field.asString());
    if (field.kind() == FieldKind::Integer || field.kind() == FieldKind::Float) {
        edit->setObjectName("spnInteger");
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        restrictTo(*edit, field.kind() == FieldKind::Integer ? "-0-9" : "-.0-9");
    }
    connect(edit, &QLineEdit::textChanged, this, &CellEditors::noteChange);
    // Typing a value over itself counts too: that is how a conflicting row's value is sent again.
    connect(edit, &QLineEdit::textEdited, this, &CellEditors::noteChange);
    return edit;
}

bool CellEditors::IsYNField(const Field& field) const
{
    return m_context.traits().yesNoFlags && field.size() == 1 && (field.asString() == "Y" || field.asString() == "N");
}

void CellEditors::noteChange()
{
    m_changed = true;
    m_batch.BeginTransaction();
}

void CellEditors::finish(QWidget* editor)
{
    noteChange();
    emit commitData(editor);
    emit closeEditor(editor);
}

void CellEditors::setEditorData(QWidget*, const QModelIndex&) const
{
    // An editor is filled when it is made. A later change of its row must not wipe out what is being typed.
}

void CellEditors::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    Field* field = grid().fieldOf(index);
    if (!std::exchange(m_changed, false) || !field)
        return;

    DataSet& items = *grid().dataSet();
    try {
        if (const auto* dropdown = qobject_cast<LookupCombo*>(editor)) {
            m_navigation.setKey(NavigationColumns::levelOf(*field).value(), dropdown->keyValue());
        } else {
            const auto* list = qobject_cast<QComboBox*>(editor);
            items.edit();
            field->setValue(list ? list->currentText() : static_cast<QLineEdit*>(editor)->text());
        }
        items.post();
    } catch (const Error& failure) {
        m_batch.reportRefusal(failure.message());
    }
}

void CellEditors::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool CellEditors::eventFilter(QObject* editor, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Until something is typed, the grid's commands (Copy, Paste, Apply Formula) keep their keys.
        if (!m_changed && static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ControlModifier))
            return true;
        break;
    case QEvent::KeyPress:
        if (!isRowKey(*static_cast<QKeyEvent*>(event)))
            break;
        // A list would take these for a change of its value.
        grid().finishEditing();
        QCoreApplication::sendEvent(&grid(), event);
        return true;
    case QEvent::ContextMenu:
        emit grid().customContextMenuRequested(
            grid().viewport()->mapFromGlobal(static_cast<QContextMenuEvent*>(event)->globalPos()));
        return true;
    case QEvent::Wheel:
        grid().wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    default:
        break;
    }
    return ZebraDelegate::eventFilter(editor, event);
}

} // namespace velmark
