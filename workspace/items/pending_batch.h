#pragma once

#include "platform/data/dataset.h"

namespace velmark {

class AppContext;
class ConnectionLifecycle;

/// The user's uncommitted changes to the item list, from the first edit until they are committed or discarded.
///
/// "In a transaction" is this batch's state. The database's own transaction lasts only while the batch is applied.
class PendingBatch : public QObject
{
    Q_OBJECT

public:
    PendingBatch(AppContext& context, DataSet& items, ConnectionLifecycle& connection, QWidget* window);

    int TransLevel() const { return m_transLevel; }
    bool InTransaction() const { return m_transLevel > 0; }
    void BeginTransaction() { setTransLevel(1); }

    /// Posts the row being edited. False, after telling the user why, when a value that was typed is refused.
    bool DoCheckBrowseMode();
    /// Says why a typed value was not taken: at the next DoCheckBrowseMode(), or as soon as the program is idle.
    void reportRefusal(const QString& reason);

    /// True when every change was written. Otherwise the user has been told, and nothing is lost.
    bool CommitTransaction(bool showSuccess);
    void DiscardChanges(bool showMessage);
    /// Asks before it discards.
    void confirmDiscard();
    /// Has the user commit or discard. False when they cancel, or when there are changes left to look at.
    bool ConfirmPendingUpdates();

signals:
    void stateChanged();

private:
    void setTransLevel(int level);
    bool showRefusal();
    std::optional<BatchResult> applyBatch();
    void runPostCommit();
    void stampLastUpdated();

    AppContext& m_context;
    DataSet& m_items;
    ConnectionLifecycle& m_connection;
    QWidget* m_window;
    int m_transLevel = 0;
    bool m_connectionWasLost = false;
    std::vector<Subscription> m_hooks;
    QString m_refusal;
};

} // namespace velmark
