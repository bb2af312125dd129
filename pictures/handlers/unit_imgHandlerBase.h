#pragma once

#include "pictures/item_editor_host.h"
#include "platform/data/dataset.h"

#include <QPointer>

#include <optional>

class QWidget;

namespace velmark {

class DataMemo;

/// One stored picture, as a handler names it.
struct TPhotoInfo
{
    /// The picture's identity in the POS's store; each handler defines its own.
    int PhotoID = 0;
    QString ItemID;
    bool IsPrimaryPhoto = false;
};

/// Takes one stored picture, and returns its index in the receiver or -1 when it was not added.
using TLoadPictureCallback =
    std::function<int(const QString& fileName, const QByteArray& fileData, const TPhotoInfo& info)>;
/// The bare file name under which a picture from that file is stored, which must not be one that another item names.
using TGetDestCopyFilenameProc =
    std::function<QString(const QString& sourceFile, TVELSourceFilename rule, const TPictureFileOwnerFunc& ownerOf)>;

/// The last part of a path that may have been stored on any system.
QString bareFileName(const QString& path);

/// Reads and writes the current item's pictures in the way of one POS product.
///
/// It works on the item dataset and its connection, so SetDataset() must come before all else. That dataset is closed
/// and reopened at every reload: its fields are looked up anew each time. Nothing is caught here.
class TimgHandlerBase
{
public:
    TimgHandlerBase(ItemEditorHost& host, TGetDestCopyFilenameProc getDestCopyFilename);
    virtual ~TimgHandlerBase() = default;
    Q_DISABLE_COPY_MOVE(TimgHandlerBase)

    virtual void SetDataset(DataSet& items);
    /// With a trailing slash.
    const QString& POSPictureDirectory() const { return m_pictureDirectory; }
    void SetPOSPictureDirectory(const QString& path) { m_pictureDirectory = path; }

    /// Whether the handler can work on the item dataset as it is.
    virtual bool IsActive() = 0;
    virtual bool supportsMultipleImages() const { return false; }
    virtual void reloadTableProperties() { Reset(); }

    // The primary picture.
    /// True when the item's picture key is another than at the last call. Only then is `imageData` set, and only when
    /// the item has a picture.
    virtual bool imageHasChanged(std::optional<QByteArray>& imageData) = 0;
    /// Forgets the picture key.
    virtual void Reset() { m_lastPicture.clear(); }
    /// True when the picture was stored.
    virtual bool setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule) = 0;
    /// Lets the user choose the picture, and returns the chosen file's name, if any.
    virtual QString selectNewPicture(const QString& initialDirectory) { return selectPictureFile(initialDirectory); }

    // The gallery. `itemId` is the current item's primary key.
    /// Delivers every picture of the current item, the primary one first.
    virtual void getPictures(const QString& itemId, const TLoadPictureCallback& deliver);
    /// Stores and delivers one more picture, asking for it unless the file exists. Returns the receiver's answer, or
    /// -1 when nothing was delivered.
    virtual int addImage(const QString& itemId, const QString& fileName, const TLoadPictureCallback& deliver,
                         TVELSourceFilename rule);
    /// True when the picture was removed; else the user has been told why not.
    virtual bool deleteImage(const TPhotoInfo& info);

    // The extended description.
    /// A new memo that `owner` owns, from a handler that keeps the description itself; else null.
    virtual DataMemo* createCustomExtendedDescControl(QWidget* owner);
    /// Prepares the memo for the current item.
    virtual void triggerRecordChanged(DataMemo& memo);

    /// The MD5 as 32 upper-case hexadecimal digits.
    static QString getChecksumFromStream(const QByteArray& data);
    void DebugLog(const QString& message) const { m_host.DebugLog(message); }
    /// Without `ownerOf`, nobody names any file.
    QString GetDestCopyFilename(const QString& sourceFile, TVELSourceFilename rule,
                                const TPictureFileOwnerFunc& ownerOf = {}) const;

protected:
    ItemEditorHost& host() const { return m_host; }

    DataSet& Dataset() const;
    /// Whether the item dataset is open and has that field.
    bool hasItemField(const QString& name) const;
    /// Sets a field of the current item and posts the row into the pending batch.
    void postItemField(const QString& name, const QVariant& value) const;
    /// Remembers the picture key; true when it is another than the last.
    bool pictureKeyChanged(const QString& key);
    /// False when there is no item whose pictures could be listed.
    bool beginGetPictures() const;
    /// Who holds a value of the item field that `matches` accepts: another item, among the loaded rows with their
    /// pending edits and the edits that a conflict kept out, shown or not, or in the database, else the current item,
    /// else nobody. `condition` is the same test in SQL, with %1 for the column.
    PictureFileOwner ownerByItemField(const QString& fieldName, const std::function<bool(const QVariant&)>& matches,
                                      const QString& condition, const Parameters& parameters = {}) const;

    Connection& connection() const { return Dataset().connection(); }
    /// The text as an SQL literal.
    QString escapeString(const QString& text) const;
    /// Not yet open.
    DataSet createDataSet(const QString& sql) const { return DataSet(connection(), sql); }

    /// Asks for a picture file and makes it the primary picture. Returns its name, or nothing when the user cancels.
    QString selectPictureFile(const QString& initialDirectory, const QString& initialName = {});
    /// `fileName` when that file exists, else the one that the user picks; empty when there is none.
    QString existingOrChosenFile(const QString& fileName) const;

    /// Where a name from the database lies in the picture directory; empty when it leads out of it.
    QString pathInPictureDirectory(const QString& storedName) const;
    /// Copies the file there unless it already is, never onto a file that `ownerOf` says is another item's. Returns
    /// its name in the directory, or nothing when the copy failed.
    std::optional<QString> placeInPictureDirectory(const QString& fileName, TVELSourceFilename rule,
                                                   const TPictureFileOwnerFunc& ownerOf) const;
    /// Nothing when there is no such file, and empty when it cannot be read.
    std::optional<QByteArray> readPictureFile(const QString& path) const;
    /// Copies the file, replacing even a protected one. A failure is shown and leaves that one's content as it was.
    bool copyToPictureDirectory(const QString& fileName, const QString& destName) const;
    static void showDeleteFailure(const QString& reason);

private:
    bool anotherItemsRowHolds(const Field& field, const QString& condition, Parameters parameters) const;
    std::optional<TableKey> keyOf(const QString& table) const;
    QString askForPictureFile() const;
    bool liesInPictureDirectory(const QString& fileName) const;
    void removeReadOnly(const QString& fileName) const;

    ItemEditorHost& m_host;
    TGetDestCopyFilenameProc m_getDestCopyFilename;
    QPointer<DataSet> m_items;
    QString m_pictureDirectory;
    QString m_lastPicture;
};

} // namespace velmark
