#pragma once

#include "workspace/controls/BriskXPThemeZebraGRID.h"

namespace velmark {

class AppContext;
class NavigationColumns;
class PendingBatch;

/// The item grid's in-cell editors, one for each kind of field. What they take is posted into the pending batch.
class CellEditors : public ZebraDelegate
{
    Q_OBJECT

public:
    using PickListSource = std::function<QStringList(const QString& fieldName)>;

    /// Becomes the grid's delegate, and its child.
    CellEditors(TBriskXPThemeZebraGRID& grid, AppContext& context, NavigationColumns& navigation, PendingBatch& batch);

    /// Text columns for which this gives entries offer them in a drop-down list.
    void setPickListSource(PickListSource source) { m_pickLists = std::move(source); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    QWidget* createFor(const Field& field, QWidget* parent);
    QWidget* createNavDropdown(const Field& field, QWidget* parent);
    QWidget* createBooleanList(const Field& field, QWidget* parent);
    QWidget* createPickList(const Field& field, const QStringList& entries, QWidget* parent);
    QWidget* createLineEdit(const Field& field, QWidget* parent);
    bool IsYNField(const Field& field) const;
    void noteChange();
    void finish(QWidget* editor);

    AppContext& m_context;
    NavigationColumns& m_navigation;
    PendingBatch& m_batch;
    PickListSource m_pickLists;
    /// The user has typed or chosen something in the open editor. Merely passing through a cell changes nothing.
    mutable bool m_changed = false;
};

} // namespace velmark
