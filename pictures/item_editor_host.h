#pragma once

#include "pictures/VEL_constants.h"
#include "pictures/picture_store.h"

class QAction;
class QMenu;

namespace velmark {

class SettingsStore;
class TBriskSyncDAOBase;

/// All that the side panel and its picture handlers know of the window around them, which must outlive them.
class ItemEditorHost
{
public:
    /// The item dataset's fields that identify and describe an item.
    struct ItemFields
    {
        QString primaryKey;
        QString sku;
        QString description;
    };

    /// The "Picture Directory" menu. The panel handles the two choices and sets their captions and check marks.
    struct PictureDirectoryMenu
    {
        QMenu& menu;
        QAction& autoDetect;
        QAction& customPath;
    };

    virtual ~ItemEditorHost() = default;

    virtual TBriskSyncDAOBase& DAO() = 0;
    virtual QString editionCode() const = 0;
    virtual PictureStore pictureStore() const = 0;
    virtual ItemFields itemFields() const = 0;
    /// A configuration property's value; empty when there is none of that name.
    virtual QString tableProperty(const QString& name) const = 0;
    virtual ImageNamingConvention imageNamingConvention() const = 0;

    /// The user's settings in the registry.
    virtual SettingsStore& registrySettings() = 0;
    /// The edition's "settings.ini".
    virtual SettingsStore& editionSettings() = 0;

    virtual void DebugLog(const QString& message) = 0;
    virtual bool InDevelMode() const = 0;

    /// Moves the item grid on by one row.
    virtual void DoMoveNext() = 0;

    /// The pop-up menu of the description.
    virtual QMenu& extendedDescMenu() = 0;
    virtual PictureDirectoryMenu pictureDirectoryMenu() = 0;
};

} // namespace velmark
