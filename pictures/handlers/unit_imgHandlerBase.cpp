#include "pictures/handlers/unit_imgHandlerBase.h"

#include "dao/unit_sync_dao_base.h"
#include "pictures/formats/picture_formats.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/names.h"
#include "platform/ui/data_editors.h"
#include "platform/ui/prompt.h"

#include <QCryptographicHash>
#include <QDir>

namespace velmark {

namespace {
constexpr char openCaption[] = "Open Picture";
}

QString bareFileName(const QString& path)
{
    return QFileInfo(folders::fromStoredPath(path)).fileName();
}

TimgHandlerBase::TimgHandlerBase(ItemEditorHost& host, TGetDestCopyFilenameProc getDestCopyFilename)
    : m_host(host)
    , m_getDestCopyFilename(std::move(getDestCopyFilename))
{}

void TimgHandlerBase::SetDataset(DataSet& items)
{
    m_items = &items;
}

void TimgHandlerBase::getPictures(const QString&, const TLoadPictureCallback&) {}

int TimgHandlerBase::addImage(const QString&, const QString&, const TLoadPictureCallback&, TVELSourceFilename)
{
    return -1;
}

bool TimgHandlerBase::deleteImage(const TPhotoInfo&)
{
    return false;
}

DataMemo* TimgHandlerBase::createCustomExtendedDescControl(QWidget*)
{
    return nullptr;
}

void TimgHandlerBase::triggerRecordChanged(DataMemo& memo)
{
    DataSet& items = Dataset();
    if (memo.dataSet() != &items)
        memo.setDataSet(&items);
    memo.setEnabled(items.isOpen() && !items.isEmpty());
}

QString TimgHandlerBase::getChecksumFromStream(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper();
}

QString TimgHandlerBase::GetDestCopyFilename(const QString& sourceFile, TVELSourceFilename rule,
                                             const TPictureFileOwnerFunc& ownerOf) const
{
    const auto tracedOwnerOf = [&](const QString& name) {
        const PictureFileOwner owner = ownerOf ? ownerOf(name) : PictureFileOwner::Nobody;
        if (owner == PictureFileOwner::AnotherItem)
            DebugLog("Not replacing " + name + ", which is another item's picture");
        return owner;
    };
    return m_getDestCopyFilename(sourceFile, rule, tracedOwnerOf);
}

DataSet& TimgHandlerBase::Dataset() const
{
    if (!m_items)
        throw Error("The item list is not loaded");
    return *m_items;
}

bool TimgHandlerBase::hasItemField(const QString& name) const
{
    return m_items && m_items->isOpen() && m_items->findField(name);
}

void TimgHandlerBase::postItemField(const QString& name, const QVariant& value) const
{
    DataSet& items = Dataset();
    items.edit();
    items[name].setValue(value);
    items.post();
}

bool TimgHandlerBase::pictureKeyChanged(const QString& key)
{
    return std::exchange(m_lastPicture, key) != key;
}

bool TimgHandlerBase::beginGetPictures() const
{
    DebugLog("getPictures: begin");
    if (Dataset().isEmpty())
        DebugLog("getPictures: ds record count is zero! aborting..");
    return !Dataset().isEmpty();
}

PictureFileOwner TimgHandlerBase::ownerByItemField(const QString& fieldName,
                                                   const std::function<bool(const QVariant&)>& matches,
                                                   const QString& condition, const Parameters& parameters) const
{
    const DataSet& items = Dataset();
    const Field& field = items[fieldName];
    for (int position = 0; position < items.recordCount(); ++position) {
        if (position != items.position() && matches(items.record(position).value(field)))
            return PictureFileOwner::AnotherItem;
    }
    // The filters may hide a row whose new picture the database does not know yet.
    const Record current = items.current();
    for (const Record& row : items.pendingRecords()) {
        if (row != current && matches(row.value(field)))
            return PictureFileOwner::AnotherItem;
    }
    // A value that a conflict kept out waits to be looked at and sent again, and its file with it.
    for (const Record& row : items.conflictingRecords()) {
        if (row != current && matches(row.refusedValue(field)))
            return PictureFileOwner::AnotherItem;
    }
    if (anotherItemsRowHolds(field, condition, parameters))
        return PictureFileOwner::AnotherItem;
    return matches(field.value()) ? PictureFileOwner::ThisItem : PictureFileOwner::Nobody;
}

/// Items that are not loaded, and rows that others have changed since, are only in the database.
bool TimgHandlerBase::anotherItemsRowHolds(const Field& field, const QString& condition, Parameters parameters) const
{
    const QString& table = field.def().table;
    const std::optional<TableKey> key = table.isEmpty() ? std::nullopt : keyOf(table);
    if (!key) {
        DebugLog("No key of the table of " + field.name() + " is loaded, so only the loaded items are looked at");
        return false;
    }
    const Dialect& dialect = connection().driver().dialect();
    QStringList currentItem;
    for (const TableKey::Part& part : key->parts) {
        const QString parameter = "key" + QString::number(currentItem.size());
        currentItem << dialect.quoted(part.column) + "=:" + parameter;
        parameters.insert(parameter, Dataset()[part.field].value());
    }
    const QString column = field.def().column.isEmpty() ? field.name() : field.def().column;
    const QString sql =
        QString("SELECT COUNT(*) FROM %1 WHERE (%2) AND NOT (%3)")
            .arg(dialect.quoted(table), condition.arg(dialect.quoted(column)), currentItem.join(" AND "));
    return connection().scalar(sql, parameters).toInt() > 0;
}

/// The key that the item list states for the table, else the table's own when the list loads it.
std::optional<TableKey> TimgHandlerBase::keyOf(const QString& table) const
{
    const DataSet& items = Dataset();
    for (const TableKey& key : items.statedKeys()) {
        if (names::same(key.table, table))
            return key;
    }
    TableKey own{table, {}};
    for (const QString& column : connection().driver().keyColumns(table)) {
        const Field* loaded = nullptr;
        for (int index = 0; index < items.fieldCount() && !loaded; ++index) {
            const FieldDef& def = items.field(index).def();
            if (names::same(def.table, table) && names::same(def.column.isEmpty() ? def.name : def.column, column))
                loaded = &items.field(index);
        }
        if (!loaded)
            return std::nullopt;
        own.parts.push_back({column, loaded->name()});
    }
    return own.parts.empty() ? std::nullopt : std::optional(own);
}

QString TimgHandlerBase::escapeString(const QString& text) const
{
    return m_host.DAO().escapeString(text);
}

QString TimgHandlerBase::selectPictureFile(const QString& initialDirectory, const QString& initialName)
{
    const QString start = initialName.isEmpty() ? initialDirectory : QDir(initialDirectory).filePath(initialName);
    const QString chosen = prompt::chooseFile(nullptr, openCaption, start, pictureFileFilter());
    if (!chosen.isEmpty())
        setProductPictureByFilename(chosen, TVELSourceFilename::velAllowSourceFilename);
    return chosen;
}

QString TimgHandlerBase::askForPictureFile() const
{
    return prompt::chooseFile(nullptr, openCaption, m_pictureDirectory, "Image Files (*.gif *.jpg *.jpeg *.png)");
}

QString TimgHandlerBase::existingOrChosenFile(const QString& fileName) const
{
    if (QFileInfo(fileName).isFile()) {
        DebugLog("addImage: Filename: " + fileName);
        return fileName;
    }
    DebugLog("addImage: filename is blank, exiting..");
    const QString chosen = askForPictureFile();
    return QFileInfo(chosen).isFile() ? chosen : QString();
}

QString TimgHandlerBase::pathInPictureDirectory(const QString& storedName) const
{
    const QString name = QDir::cleanPath("./" + folders::fromStoredPath(storedName));
    return name == ".." || name.startsWith("../") ? QString() : m_pictureDirectory + name;
}

std::optional<QString> TimgHandlerBase::placeInPictureDirectory(const QString& fileName, TVELSourceFilename rule,
                                                                const TPictureFileOwnerFunc& ownerOf) const
{
    const QString destName = GetDestCopyFilename(fileName, rule, ownerOf);
    DebugLog("Setting product picture from: " + fileName);
    DebugLog("Dest Filename if a file copy is required will be: " + destName);

    const QFileInfo file(fileName);
    // The open database's files may lie there too; the copy refuses them with the reason.
    if (liesInPictureDirectory(fileName) && files::reservation(fileName) == files::Reserved::No) {
        DebugLog("A file copy is not required, file exists in RMS picture dir, using dest filename: "
                 + file.fileName());
        return file.fileName();
    }
    DebugLog("Picture file must be copied since it doesn't live in the Picture directory!");
    DebugLog("Picture File Directory: " + file.path() + '/');
    DebugLog("Dedicated Picture Directory: " + m_pictureDirectory);
    const bool copied = copyToPictureDirectory(fileName, destName);
    DebugLog("file copy returned (zero means failure): " + QString::number(int(copied)));
    return copied ? std::optional(destName) : std::nullopt;
}

bool TimgHandlerBase::liesInPictureDirectory(const QString& fileName) const
{
    const QString directory = QDir(m_pictureDirectory).canonicalPath();
    return !directory.isEmpty()
           && QFileInfo(fileName).dir().canonicalPath().compare(directory, folders::pathCaseSensitivity()) == 0;
}

std::optional<QByteArray> TimgHandlerBase::readPictureFile(const QString& path) const
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        return files::read(path);
    } catch (const Error& error) {
        DebugLog(error.message());
        return QByteArray();
    }
}

bool TimgHandlerBase::copyToPictureDirectory(const QString& fileName, const QString& destName) const
{
    const QString target = m_pictureDirectory + destName;
    QString reason;
    try {
        if (m_pictureDirectory.isEmpty()) // The copy would land in the working directory.
            throw Error("The picture directory could not be determined.");
        const QByteArray content = files::read(fileName);
        if (QFileInfo(target).isFile())
            removeReadOnly(target);
        files::write(target, content);
        return true;
    } catch (const Error& error) {
        DebugLog("GetLastError returns: " + error.message());
        reason = error.message();
    }
    // Not permissions but the program itself keeps away from the files of the open database.
    const bool isReserved =
        files::reservation(fileName) != files::Reserved::No || files::reservation(target) != files::Reserved::No;
    prompt::message(nullptr, "Unable to Copy Image to \n\n" + QDir::toNativeSeparators(m_pictureDirectory) + "\n\n"
                                 + (isReserved ? reason : "Check permissions to ensure it's writeable"));
    return false;
}

void TimgHandlerBase::showDeleteFailure(const QString& reason)
{
    prompt::error(nullptr, {}, "The photo was not deleted.\n\n" + reason);
}

void TimgHandlerBase::removeReadOnly(const QString& fileName) const
{
    DebugLog("removeReadOnly: begin");
    files::clearProtection(fileName);
    DebugLog("removeReadOnly: end");
}

} // namespace velmark
