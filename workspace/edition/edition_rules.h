#pragma once

#include <QStringList>

/// What the edition's code alone decides.
namespace velmark::editionRules {

struct MenuState
{
    bool visible = true;
    bool enabled = true;
};

struct Menus
{
    MenuState imageNaming;
    MenuState pictureDirectory;
    MenuState descriptionField;
    MenuState useNotes;
    MenuState itemAssignment;
    MenuState structureManager;
    MenuState generateReports;
    MenuState spreadsheetImport;
};

struct Circumstances
{
    bool webNavigation = false;
    bool sidePanel = false;
    bool useNotes = false;
    bool develMode = false;
};

Menus menus(const QString& code, const Circumstances& now);
/// The columns that are loaded with every item although the grid does not show them.
QStringList extraFields(const QString& code, const Circumstances& now);

bool hasNativeNavigation(const QString& code);
/// The attribute table's column by which the navigation tables know an item.
QString navigationItemKey(const QString& code, const QString& primaryKey);
/// The filter dialog offers the columns of the RMS item table.
bool hasBuiltInFilterFields(const QString& code);
bool sortsAnyNumberOfRows(const QString& code);
/// The registry key of the connection string, which the synchronisation service reads too.
QString connectionName(const QString& code, const QString& instanceName);

} // namespace velmark::editionRules
