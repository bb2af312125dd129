#include "workspace/import/mapping_list.h"

#include "workspace/import/column_mapping.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmark {

namespace {

constexpr int mappingColumn = 1;

/// The combo box lists " - No Mapping -" before the fields.
constexpr int comboOffset = -ColumnMapping::none;

class GridLines : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect& cell = option.rect;
        painter->fillRect(cell.left(), cell.bottom(), cell.width(), 1, option.palette.midlight());
        painter->fillRect(cell.right(), cell.top(), 1, cell.height(), option.palette.midlight());
    }
};

} // namespace

MappingList::MappingList(ColumnMapping& mapping)
    : m_mapping(mapping)
    , m_combo(new QComboBox(viewport()))
{
    m_combo->setObjectName("cmbPosFields");
    m_combo->addItem(" - No Mapping -");
    for (const ImportField& field : mapping.fields())
        m_combo->addItem(field.DisplayName);
    m_combo->setMaxVisibleItems(20);
    m_combo->installEventFilter(this);
    m_combo->hide();

    setObjectName("lstFields");
    setHeaderLabels({"Spreadsheet Column", "POS Column"});
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->setSectionsMovable(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemDelegate(new GridLines(this));

    connect(this, &QTreeWidget::currentItemChanged, this, &MappingList::lstFieldsSelectItem);
    connect(this, &QTreeWidget::itemClicked, m_combo, qOverload<>(&QWidget::setFocus));
    connect(header(), &QHeaderView::sectionResized, this, &MappingList::placeCombo);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &MappingList::cmbPosFieldsChange);
}

void MappingList::showColumns()
{
    clear();
    m_combo->hide();
    QList<QTreeWidgetItem*> rows;
    for (int column = 0; column < m_mapping.headers().size(); ++column) {
        const QString mapped = m_combo->itemText(m_mapping.fieldOf(column) + comboOffset);
        rows.append(new QTreeWidgetItem({m_mapping.headers()[column], mapped}));
        rows.last()->setSizeHint(mappingColumn, m_combo->sizeHint());
    }
    addTopLevelItems(rows);
}

void MappingList::lstFieldsSelectItem()
{
    m_combo->setVisible(currentItem() != nullptr);
    if (!currentItem())
        return;
    const QSignalBlocker notAChoice(m_combo);
    m_combo->setCurrentIndex(m_mapping.fieldOf(currentSheetColumn()) + comboOffset);
    placeCombo();
    m_combo->setFocus();
}

void MappingList::cmbPosFieldsChange()
{
    if (!currentItem())
        return;
    m_mapping.map(currentSheetColumn(), m_combo->currentIndex() - comboOffset);
    currentItem()->setText(mappingColumn, m_combo->currentText());
}

void MappingList::placeCombo()
{
    m_combo->setGeometry(visualRect(currentIndex().siblingAtColumn(mappingColumn)));
}

void MappingList::updateGeometries()
{
    QTreeWidget::updateGeometries();
    placeCombo();
}

void MappingList::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    placeCombo();
}

bool MappingList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_combo)
        return QTreeWidget::eventFilter(watched, event);

    // Scrolling through the list must not change the mapping that passes under the pointer.
    if (event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<QKeyEvent&>(*event);
    if ((key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) || key.modifiers().testFlag(Qt::AltModifier))
        return false;
    if (QTreeWidgetItem* row = topLevelItem(currentSheetColumn() + (key.key() == Qt::Key_Up ? -1 : 1)))
        setCurrentItem(row);
    return true;
}

} // namespace velmark
