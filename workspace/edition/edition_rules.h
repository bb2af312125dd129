#pragma once

#include "workspace/edition/edition_traits.h"

#include <QStringList>

/// What the edition's traits decide, together with what is in use.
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

Menus menus(const EditionTraits& edition, const Circumstances& now);
/// The columns that are loaded with every item although the grid does not show them.
QStringList extraFields(const EditionTraits& edition, const Circumstances& now);

/// The attribute table's column by which the navigation tables know an item.
QString navigationItemKey(const EditionTraits& edition, const QString& primaryKey);
/// The registry key of the connection string, which the synchronisation service reads too.
QString connectionName(const EditionTraits& edition, const QString& instanceName);

} // namespace velmark::editionRules
