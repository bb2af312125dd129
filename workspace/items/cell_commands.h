#pragma once

#include "platform/data/dataset.h"

#include <QHash>

namespace velmark {

class AppLog;
class NavigationColumns;
class PendingBatch;
class TThemeDBGrid;

/// The commands on the item grid's selected cell: copying and pasting, with a buffer for each column, and cancelling.
class CellCommands : public QObject
{
    Q_OBJECT

public:
    CellCommands(TThemeDBGrid& grid, NavigationColumns& navigation, PendingBatch& batch, AppLog& log);

    void copy();
    /// Pastes once, except into the two static columns.
    void paste(bool fromClipboard);
    /// Pastes into `count` rows from the current one on.
    void PasteValues(int count, bool fromClipboard);
    /// Writes a copied text into the current row, which is left being edited. A navigation name takes it as its key.
    void writeCopied(Field& field, const QString& text);
    void cancelRowUpdates();

    /// The selected column's copied value, and the text that is shown for it.
    QString GetColumnBuffer() const;
    QString displayBuffer() const;

    /// Also true while the list is closed.
    bool SelectedFieldIsReadOnly() const;
    void setMoveForward(bool forward) { m_moveForward = forward; }
    /// Goes on to the next row, or back to the previous one. False at the end of the list.
    bool DoMoveNext();

signals:
    void bufferChanged();

private:
    struct Buffer
    {
        QString value;
        QString display;
    };

    Buffer selectedBuffer() const;

    TThemeDBGrid& m_grid;
    NavigationColumns& m_navigation;
    PendingBatch& m_batch;
    AppLog& m_log;
    /// By field name, because a column's position changes with every drag and every profile.
    QHash<QString, Buffer> m_buffers;
    bool m_moveForward = true;
};

} // namespace velmark
