#include "workspace/bulk/bulk_edits.h"

#include "pictures/form_extendeditemEditor.h"
#include "platform/data/values.h"
#include "platform/ui/data_editors.h"
#include "platform/ui/prompt.h"
#include "workspace/bulk/form_apply_value.h"
#include "workspace/bulk/form_find_replace.h"
#include "workspace/bulk/form_pricing.h"
#include "workspace/bulk/form_progress.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/edition/sql_template.h"
#include "workspace/items/cell_commands.h"
#include "workspace/items/column_layout.h"
#include "workspace/items/grid_fields.h"
#include "workspace/items/pending_batch.h"
#include "workspace/window/side_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>

namespace velmark {

BulkEdits::BulkEdits(TThemeDBGrid& grid, PendingBatch& batch, CellCommands& cells, SidePanel& sidePanel)
    : m_grid(grid)
    , m_items(*grid.dataSet())
    , m_batch(batch)
    , m_cells(cells)
    , m_sidePanel(sidePanel)
{}

// The selected column

void BulkEdits::applyFormula()
{
    const QString caption = "Apply Formula";
    if (!selectedColumnTakes({FieldKind::Integer, FieldKind::Float}, "Cannot apply formula",
                             "A formula can only be applied to an integer or float type attribute!"))
        return;
    Field& target = *m_grid.selectedField();
    TfrmPricing dialog(target.name(), CollectColumnFieldsOfKinds(m_grid, {FieldKind::Integer, FieldKind::Float}),
                       &m_grid);
    if (prompt::run(dialog) != QDialog::Accepted
        || !prompt::confirm(&m_grid, caption, "You are about to apply this formula across alot of records - Continue?",
                            QMessageBox::Information))
        return;

    const Field& base = m_items[dialog.baseField()];
    const Field* source = dialog.valueField().isEmpty() ? nullptr : &m_items[dialog.valueField()];
    const long double fixed = formulaOperand(dialog.CurValue());
    const FormulaOperator operation = dialog.operation();
    int count = 0;
    applyInPlace(dialog.direction(), [&] {
        const long double operand = source ? formulaOperand(source->value()) : fixed;
        write(target, formulaResult(formulaOperand(base.value()), operation, operand, target.kind()));
        ++count;
    });
    prompt::information(&m_grid, caption, QString("Complete. Formula applied to %1 record(s).").arg(count));
}

void BulkEdits::replaceText()
{
    if (!selectedColumnTakes({FieldKind::String}, "Error", "Replace text can only be used on a string field!"))
        return;
    TfrmFindReplace dialog(&m_grid);
    if (prompt::run(dialog) != QDialog::Accepted
        || !prompt::confirm(&m_grid, "Search & Replace", "You are about to perform a search and replace - Continue?",
                            QMessageBox::Information))
        return;

    Field& target = *m_grid.selectedField();
    const QString sought = dialog.findText();
    const QString replacement = dialog.replacement();
    const bool caseSensitive = dialog.isCaseSensitive();
    int count = 0;
    applyInPlace(dialog.direction(), [&] {
        const QString text = target.asString();
        if (text.contains(sought, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
            write(target, FastReplace(text, sought, replacement, caseSensitive));
            ++count;
        }
    });
    prompt::information(&m_grid, "Find & Replace",
                        count == 0 ? "No records were replaced - could not locate search string in any record"
                                   : QString("Complete. %1 records replaced.").arg(count));
}

void BulkEdits::AssignValues()
{
    if (!readyForTextCommand())
        return;
    Field& target = *m_grid.selectedField();
    QStringList sources = CollectColumnFieldsOfKinds(m_grid, {FieldKind::String});
    for (int position = 0; position < ColumnLayout::intStaticCols; ++position)
        sources.append(m_grid.column(position).caption);
    TfrmApplyValue dialog("Assign Values", sources, target.name(), &m_grid);
    if (prompt::run(dialog) != QDialog::Accepted || !ConfirmRecordAction(dialog.direction()))
        return;

    const QString text = dialog.WorkingString();
    const Field* source = dialog.isFromField() ? &sourceField(text) : nullptr;
    ApplyToRecords(dialog.direction(), [&] { write(target, source ? source->asString() : text); });
}

void BulkEdits::InsertText(Place place)
{
    if (!readyForTextCommand())
        return;
    Field& target = *m_grid.selectedField();
    const bool before = place == Place::Before;
    const QString caption =
        QString("Insert Text %1 - %2").arg(before ? "Before" : "After", m_grid.column(m_grid.selectedIndex()).caption);
    TfrmApplyValue dialog(caption, CollectColumnFieldsOfKinds(m_grid, {FieldKind::String}), target.name(), &m_grid);
    if (prompt::run(dialog) != QDialog::Accepted || !ConfirmRecordAction(dialog.direction()))
        return;

    const QString text = dialog.WorkingString();
    const Field* source = dialog.isFromField() ? &sourceField(text) : nullptr;
    const QString separator = source ? " " : "";
    ApplyToRecords(dialog.direction(), [&] {
        const QString inserted = source ? source->asString() : text;
        const QString own = target.asString();
        write(target, QString(before ? inserted + separator + own : own + separator + inserted));
    });
}

void BulkEdits::PasteToAll()
{
    if (!m_cells.SelectedFieldIsReadOnly() && m_batch.DoCheckBrowseMode())
        pasteEverywhere(std::bind_front(&CellCommands::writeCopied, &m_cells, std::ref(*m_grid.selectedField()),
                                        m_cells.GetColumnBuffer()));
}

void BulkEdits::pasteFor()
{
    if (!m_cells.SelectedFieldIsReadOnly() && m_batch.DoCheckBrowseMode())
        repeatFromHere([this](int count) { m_cells.PasteValues(count, false); });
}

/// Tells the user when the column is of another kind. A navigation name only shows a key, so it is of none.
bool BulkEdits::selectedColumnTakes(const QList<FieldKind>& kinds, const QString& caption, const QString& refusal)
{
    const Field* field = m_grid.selectedField();
    if (!field || !m_batch.DoCheckBrowseMode())
        return false;
    if (field->isCalculated() || !kinds.contains(field->kind())) {
        prompt::error(&m_grid, caption, refusal);
        return false;
    }
    return !m_cells.SelectedFieldIsReadOnly();
}

bool BulkEdits::readyForTextCommand()
{
    if (!selectedColumnTakes({FieldKind::String}, "Error",
                             "This function can only used with a string type attributes!"))
        return false;
    if (m_batch.InTransaction()
        && prompt::confirm(&m_grid, "Pending Updates",
                           "You currently have some pending item updates - would you like to apply these before "
                           "continuing?"))
        return m_batch.CommitTransaction(true) && m_items.isOpen();
    return true;
}

const Field& BulkEdits::sourceField(const QString& nameOrTitle) const
{
    const QList<GridColumn> columns = m_grid.columns();
    const auto titled = std::ranges::find(columns, nameOrTitle, &GridColumn::caption);
    return m_items[m_items.findField(nameOrTitle) || titled == columns.end() ? nameOrTitle : titled->fieldName];
}

void BulkEdits::write(Field& field, const QVariant& value)
{
    m_items.edit();
    field.setValue(value);
}

// The description

void BulkEdits::copyDescription()
{
    if (const TfrmExtendedItemEditor* editor = m_sidePanel.editor())
        QGuiApplication::clipboard()->setText(editor->mmoExtendedDescription().storedText());
}

void BulkEdits::pasteDescriptionToAll()
{
    if (canPasteDescription())
        pasteEverywhere([this, text = QGuiApplication::clipboard()->text()] { SetExtendedDescriptionValue(text); });
}

void BulkEdits::pasteDescriptionFor()
{
    if (canPasteDescription())
        repeatFromHere([this](int count) { PasteExtendedDescription(count); });
}

void BulkEdits::PasteExtendedDescription(int count)
{
    if (!canPasteDescription() || m_items.isEmpty())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    const DataSet::ControlsLock lock(m_items);
    for (int done = 0; done < count; ++done) {
        SetExtendedDescriptionValue(text);
        if (!m_cells.DoMoveNext())
            break;
    }
}

bool BulkEdits::canPasteDescription()
{
    return m_sidePanel.editor() && m_items.isOpen() && m_batch.DoCheckBrowseMode();
}

void BulkEdits::SetExtendedDescriptionValue(const QString& text)
{
    TfrmExtendedItemEditor& editor = *m_sidePanel.editor();
    editor.triggerRecordChanged(); // Under a lock the editor does not hear of the cursor's moves.
    editor.mmoExtendedDescription().storeText(text);
}

// Running over the rows

bool BulkEdits::ConfirmRecordAction(Direction direction)
{
    return prompt::confirm(&m_grid, "Confirm Action",
                           QString("You are about to execute this action across %1 of records - Continue?")
                               .arg(CountRecordsInDirection(m_items, direction)),
                           QMessageBox::Information);
}

void BulkEdits::pasteEverywhere(const Change& paste)
{
    if (prompt::confirm(&m_grid, "Confirm", "This option is dangerous - are you sure you want to paste to all rows?"))
        ApplyToRecords(Direction::Everywhere, paste);
}

/// Asks how many rows to paste into, and comes back to the current row afterwards.
void BulkEdits::repeatFromHere(const std::function<void(int)>& paste)
{
    const QString answer = prompt::askText(&m_grid, "Enter Integer Value", "how many times?").value_or(QString());
    const qint64 count = values::parseInteger(answer).value_or(0);
    if (count > 0)
        keepingPlace([&] { paste(int(std::min<qint64>(count, m_items.recordCount()))); });
}

/// Without a progress dialog.
void BulkEdits::applyInPlace(Direction direction, const Change& change)
{
    keepingPlace([&] { visitRows(m_items, direction, change); });
}

void BulkEdits::keepingPlace(const std::function<void()>& work)
{
    const WaitCursor busy;
    const DataSet::ControlsLock lock(m_items);
    const int position = m_items.position();
    work();
    m_items.moveTo(position);
}

/// With the progress dialog, and a report of how it ended.
void BulkEdits::ApplyToRecords(Direction direction, const Change& change)
{
    const int count = CountRecordsInDirection(m_items, direction);
    int done = 0;
    {
        m_sidePanel.ProgressStateChanged(true);
        const auto resume = qScopeGuard([this] { runGuarded([this] { m_sidePanel.ProgressStateChanged(false); }); });
        TfrmProgress progress(count, &m_grid);
        done = visitRows(m_items, direction, change, std::bind_front(&TfrmProgress::advanceTo, &progress));
    }
    ShowOperationResult(done, done < count);
}

void BulkEdits::ShowOperationResult(int count, bool aborted)
{
    prompt::information(
        &m_grid, "Operation Completed",
        QString("%1. %2 affected record(s).").arg(aborted ? "User Aborted" : "Completed Successfully").arg(count));
}

} // namespace velmark
