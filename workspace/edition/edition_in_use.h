#pragma once

#include "workspace/edition/code_traits.h"

#include <QStringList>

/// What the traits of the edition's code come to with what is in use: the menus' states, the columns loaded and the
/// names that depend on the installation.
namespace velmark::editionInUse {

struct MenuState
{
    bool visible = true;
    bool enabled = true;
};

struct MenuStates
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

/// What is in use, which the traits leave open.
struct Circumstances
{
    bool webNavigation = false;
    bool sidePanel = false;
    bool useNotes = false;
    bool develMode = false;
};

MenuStates menus(const CodeTraits& edition, const Circumstances& now);
/// The columns that are loaded with every item although the grid does not show them.
QStringList extraFields(const CodeTraits& edition, const Circumstances& now);

/// The attribute table's column by which the navigation tables know an item.
QString navigationItemKey(const CodeTraits& edition, const QString& primaryKey);
/// The registry key of the connection string, which the synchronisation service reads too.
QString connectionName(const CodeTraits& edition, const QString& instanceName);

} // namespace velmark::editionInUse
