#pragma once

#include "platform/data/field_def.h"
#include "workspace/bulk/row_range.h"

#include <QList>
#include <QVariant>

namespace velmark {

class CellCommands;
class Field;
class PendingBatch;
class SidePanel;
class TThemeDBGrid;

/// The commands that change the selected column, or the side panel's description, in many rows at once.
///
/// The changes join the pending batch. A value that a row refuses ends the command with an exception, and leaves the
/// cursor on that row.
class BulkEdits
{
public:
    enum class Place { Before, After };

    BulkEdits(TThemeDBGrid& grid, PendingBatch& batch, CellCommands& cells, SidePanel& sidePanel);

    void applyFormula();
    void replaceText();
    void AssignValues();
    void InsertText(Place place);
    void PasteToAll();
    void pasteFor();

    void copyDescription();
    void pasteDescription() { PasteExtendedDescription(1); }
    void pasteDescriptionToAll();
    void pasteDescriptionFor();

private:
    using Change = std::function<void()>;

    bool selectedColumnTakes(const QList<FieldKind>& kinds, const QString& caption, const QString& refusal);
    bool readyForTextCommand();
    const Field& sourceField(const QString& nameOrTitle) const;
    void write(Field& field, const QVariant& value);
    bool canPasteDescription();
    void SetExtendedDescriptionValue(const QString& text);
    void PasteExtendedDescription(int count);

    bool ConfirmRecordAction(Direction direction);
    void pasteEverywhere(const Change& paste);
    void repeatFromHere(const std::function<void(int count)>& paste);
    void applyInPlace(Direction direction, const Change& change);
    void keepingPlace(const std::function<void()>& work);
    void ApplyToRecords(Direction direction, const Change& change);
    void ShowOperationResult(int count, bool aborted);

    TThemeDBGrid& m_grid;
    DataSet& m_items;
    PendingBatch& m_batch;
    CellCommands& m_cells;
    SidePanel& m_sidePanel;
};

} // namespace velmark
