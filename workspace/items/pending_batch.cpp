#include "workspace/items/pending_batch.h"

#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/connection_lifecycle.h"

namespace velmark {

namespace {

QString adviceFor(DatabaseError::Kind kind)
{
    switch (kind) {
    case DatabaseError::Kind::Refused:
        return "Correct the value, or cancel that row's changes, and commit again.";
    case DatabaseError::Kind::Busy:
        return "Another program is using the database. Commit again in a moment.";
    case DatabaseError::Kind::ConnectionLost:
        return "The connection to the database was lost. Commit again to reconnect.";
    default:
        return "Commit again when the problem has been put right.";
    }
}

} // namespace

PendingBatch::PendingBatch(AppContext& context, DataSet& items, ConnectionLifecycle& connection, QWidget* window)
    : m_context(context)
    , m_items(items)
    , m_connection(connection)
    , m_window(window)
{
    items.setWriteMode(DataSet::WriteMode::Batch);
    m_hooks.push_back(items.beforeEdit.subscribe([this] { BeginTransaction(); }));
    m_hooks.push_back(items.beforePost.subscribe([this] { stampLastUpdated(); }));
    m_hooks.push_back(items.afterOpen.subscribe([this] { m_context.DAO.afterVELDatasetOpens(m_items); }));
    connect(&items, &DataSet::afterClose, this, [this] { setTransLevel(0); });
}

void PendingBatch::setTransLevel(int level)
{
    if (std::exchange(m_transLevel, level) != level)
        emit stateChanged();
}

void PendingBatch::stampLastUpdated()
{
    static const QString name = "LastUpdated";
    Field* stamp = m_items.findField(name);
    if (stamp && !stamp->isReadOnly() && (stamp->kind() == FieldKind::Date || stamp->kind() == FieldKind::String))
        stamp->setValue(QDateTime::currentDateTime());
}

bool PendingBatch::DoCheckBrowseMode()
{
    try {
        m_items.checkBrowseMode();
    } catch (const Error& failure) {
        m_context.DebugLog("DoCheckBrowseMode: EXCEPTION !! " + failure.message());
        m_items.cancel();
        m_refusal = failure.message();
    }
    return !showRefusal();
}

void PendingBatch::reportRefusal(const QString& reason)
{
    // Not at once: the editor that the value came from is still open, and a box would close it under our feet.
    m_refusal = reason;
    QMetaObject::invokeMethod(this, &PendingBatch::showRefusal, Qt::QueuedConnection);
}

bool PendingBatch::showRefusal()
{
    const QString reason = std::exchange(m_refusal, {});
    if (!reason.isEmpty())
        prompt::error(m_window, "Value Not Accepted", reason);
    return !reason.isEmpty();
}

bool PendingBatch::CommitTransaction(bool showSuccess)
{
    m_context.DebugLog("CommitTransaction: Beginning!");
    if (!DoCheckBrowseMode())
        return false;
    if (std::exchange(m_connectionWasLost, false) || !m_context.connection.isOpen()) {
        // Reconnecting may end without a database, or on another one with the batch given up.
        m_connection.DBConnectionIsWorking();
        if (!m_context.connection.isOpen() || !InTransaction())
            return false;
    }

    const std::optional<BatchResult> result = applyBatch();
    if (!result)
        return false;
    m_context.DebugLog("Setting transaction level to zero");
    setTransLevel(0);
    runPostCommit();

    if (result->conflicts > 0) {
        prompt::warning(m_window, "Pending Updates Completed Partially",
                        "Pending updates were applied but one or more records were modified by another user and/or "
                        "process and could not be updated.\n\nUse the \"Items > Apply Filter > Modified and "
                        "Conflicting\" to enable a filter to view the records which could not be updated.");
    } else if (showSuccess) {
        prompt::information(m_window, "Pending Updates", "Pending updates have been applied successfully!");
    }
    m_context.DebugLog("CommitTransaction COMPLETE");
    return result->conflicts == 0;
}

std::optional<BatchResult> PendingBatch::applyBatch()
{
    const WaitCursor busy;
    m_context.DebugLog("Applying batch using UpdateBatch(arAll)");
    try {
        const BatchResult result = m_items.updateBatch();
        m_context.DebugLog(
            result.conflicts == 0
                ? QString("Application of Batched changes completed OK!")
                : QString("Application of Batched changes FAILED: %1 conflicting rows").arg(result.conflicts));
        return result;
    } catch (const DatabaseError& failure) {
        m_context.DebugLog("Application of Batched changes FAILED: " + failure.message());
        m_connectionWasLost = failure.kind() == DatabaseError::Kind::ConnectionLost;
        prompt::error(m_window, "Pending Updates Not Applied",
                      failure.message() + "\n\nYour changes are still pending. " + adviceFor(failure.kind()));
        return std::nullopt;
    }
}

/// The batch is in the database by now, so nothing that fails here undoes it.
void PendingBatch::runPostCommit()
{
    const WaitCursor busy;
    m_context.DebugLog("Calling Post VEL transaction routine...");
    runGuarded([this] { m_context.DAO.DoPostCommitVELTransaction(); });

    m_context.DebugLog("Complete.. refreshing item list..");
    try {
        if (m_context.DAO.RefreshDatasetAfterBatchCommit()) {
            m_items.requery();
            m_context.DebugLog("List refreshed.");
        }
    } catch (const Error& failure) {
        const QString message = "Error Refreshing Dataset: " + failure.message();
        m_context.DebugLog(message);
        prompt::message(m_window, message);
    }
}

void PendingBatch::DiscardChanges(bool showMessage)
{
    // An open editor would otherwise bring its text back afterwards.
    m_items.checkBrowseMode();
    m_refusal.clear();
    m_items.cancelBatch();
    setTransLevel(0);
    if (showMessage)
        prompt::warning(m_window, "Discard Updates", "Outstanding changes have been discarded!");
}

void PendingBatch::confirmDiscard()
{
    DoCheckBrowseMode();
    if (prompt::confirm(m_window, "Confirm Discard of Unsaved Changes",
                        "This will discard the most recently uncommitted changes.\n\n"
                        "Are you sure you want to discard these changes?"))
        DiscardChanges(true);
}

bool PendingBatch::ConfirmPendingUpdates()
{
    if (!DoCheckBrowseMode())
        return false;
    if (!InTransaction())
        return true;

    switch (prompt::yesNoCancel(m_window, "Updates are pending",
                                "Changes have been made to the item data - Would you like to apply these updates now?"
                                "\n\nChoose Yes to apply, No to not apply & continue and Cancel to abort")) {
    case QMessageBox::Yes:
        return CommitTransaction(true);
    case QMessageBox::No:
        DiscardChanges(true);
        return true;
    default:
        return false;
    }
}

} // namespace velmark
