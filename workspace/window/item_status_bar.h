#pragma once

#include <QStatusBar>

class QLabel;

namespace velmark {

class CellCommands;
class PendingBatch;
class TThemeDBGrid;

/// The main window's status bar: the rows and their state, the profile, the position and the copy buffer.
class ItemStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    ItemStatusBar(TThemeDBGrid& grid, PendingBatch& batch, CellCommands& commands, QWidget* parent);

    void setProfile(const QString& name);

private:
    QLabel* addPanel(const char* name, int width, int stretch = 0);
    void UpdateStatusBar();
    void UpdateDataInfo();
    void ShowCopyBufferStatus();

    TThemeDBGrid& m_grid;
    PendingBatch& m_batch;
    CellCommands& m_commands;
    QLabel* m_rows;
    QLabel* m_profile;
    QLabel* m_position;
    QLabel* m_buffer;
};

} // namespace velmark
