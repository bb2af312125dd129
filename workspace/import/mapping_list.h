#pragma once

#include <QTreeWidget>

class QComboBox;

namespace velmark {

class ColumnMapping;

/// Lists the spreadsheet's columns with their mappings. The current row's is chosen in a combo box that lies over it.
class MappingList : public QTreeWidget
{
public:
    explicit MappingList(ColumnMapping& mapping);

    /// Shows the mapping's headers as they are now, with no row selected.
    void showColumns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int currentSheetColumn() const { return currentIndex().row(); }
    void lstFieldsSelectItem();
    void cmbPosFieldsChange();
    void placeCombo();

    ColumnMapping& m_mapping;
    QComboBox* m_combo;
};

} // namespace velmark
