#pragma once

#include <QDialog>

namespace velmark {

class AttributeTable;

/// Lists the attribute table's columns, and adds and removes them.
class TfrmAttributeList : public QDialog
{
    Q_OBJECT

public:
    TfrmAttributeList(AttributeTable& table, QWidget* parent);

    /// The attribute table may have changed.
    bool changed() const { return m_changed; }

private:
    QString currentName() const;
    void UpdateRemoveButton();
    void btnRemoveAttributeClick();

    AttributeTable& m_table;
    QPushButton* m_remove;
    bool m_changed = false;
};

} // namespace velmark
