#include "pictures/handlers/pos2009/file_storage.h"

#include "pictures/handlers/table_rows.h"
#include "platform/data/dataset.h"

namespace velmark {

namespace {

constexpr int category = 3;
constexpr int subCategory = 12;

QString isItemPicture()
{
    return QString("CategoryID=%1 AND SubCategoryID=%2").arg(category).arg(subCategory);
}

} // namespace

QString FileStorage::listSQL(const QStringList& extensions)
{
    QStringList endings;
    for (const QString& extension : extensions)
        endings << "Filename LIKE '%." + extension + '\'';
    const QString ofType = endings.isEmpty() ? QString() : " AND (" + endings.join(" OR ") + ')';
    return "SELECT ID, Filename, Description, LastModified FROM FileStorage WHERE " + isItemPicture() + ofType
           + " ORDER BY Description";
}

std::optional<FileStorage::File> FileStorage::itemPicture(int id) const
{
    if (id <= 0)
        return std::nullopt;
    const std::vector<File> files = read("WHERE ID=" + QString::number(id) + " AND " + isItemPicture());
    return files.empty() ? std::nullopt : std::optional(files.front());
}

std::vector<FileStorage::File> FileStorage::linkedPictures(int itemId) const
{
    return read(QString("INNER JOIN brisklane_productphotos link ON FileStorage.ID=link.PhotoID "
                        "WHERE link.ItemID=%1 ORDER BY link.ID")
                    .arg(itemId));
}

int FileStorage::idOfName(const QString& name) const
{
    // The server's comparison ignores case.
    DataSet rows(m_connection, "SELECT ID, Filename FROM FileStorage WHERE Filename=:name AND " + isItemPicture());
    rows.setParameter("name", name);
    rows.open();
    return rows.locate("Filename", name) ? int(rows["ID"].asInteger()) : 0;
}

int FileStorage::write(const File& file) const
{
    const ColumnValues values{{"Filename", file.name},
                              {"LastModified", QDateTime::currentDateTime()},
                              {"CategoryID", category},
                              {"SubCategoryID", subCategory},
                              {"Status", 1},
                              {"FileData", file.data}};
    if (file.id == 0)
        return insertNumberedRow(m_connection, "FileStorage", values);
    updateRow(m_connection, "FileStorage", values, "ID", file.id);
    return file.id;
}

std::vector<FileStorage::File> FileStorage::read(const QString& rest) const
{
    DataSet rows(m_connection,
                 "SELECT FileStorage.ID, FileStorage.Filename, FileStorage.FileData FROM FileStorage " + rest);
    rows.open();
    std::vector<File> files;
    for (const Record& row : rows.records())
        files.push_back({row.value("ID").toInt(), row.text("Filename"), row.value("FileData").toByteArray()});
    return files;
}

} // namespace velmark
