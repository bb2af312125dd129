#pragma once

#include <QObject>

namespace velmark {

class CellCommands;
class MainActions;
class TThemeDBGrid;

/// Opens the item grid's pop-up menu, offering what suits the selected cell, and runs its commands on that cell.
class GridMenu : public QObject
{
    Q_OBJECT

public:
    GridMenu(MainActions& actions, TThemeDBGrid& grid, CellCommands& commands);

private:
    void mnuItemPopup();
    void enableAll(bool enabled);

    MainActions& m_actions;
    TThemeDBGrid& m_grid;
    CellCommands& m_commands;
};

} // namespace velmark
