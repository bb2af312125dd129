#include "pictures/handlers/blobs/unit_imgHandlerNAVISION.h"

#include "pictures/handlers/table_rows.h"
#include "platform/system/files.h"

#include <QDir>
#include <QUuid>

namespace velmark {

namespace {

constexpr char mediaSetField[] = "Picture";
constexpr char attributeKeyField[] = "ItemID";
constexpr char furtherPictures[] = "briskorb_veltableimages";
constexpr char anyName[] = "*";
constexpr int mainPictureId = 0;
constexpr int thumbnailSide = 250;

} // namespace

/// With the media set, which changes back when the batch is discarded.
QString TimghandlerNAVISION::pictureKey() const
{
    const Field* mediaSet = Dataset().findField(mediaSetField);
    return itemKey() + (mediaSet ? mediaSet->asString() : QString());
}

std::optional<QByteArray> TimghandlerNAVISION::primaryPicture()
{
    return firstBlob(buildImageSQL({}), "Content");
}

QString TimghandlerNAVISION::gallerySQL()
{
    return buildImageSQL(anyName);
}

auto TimghandlerNAVISION::galleryPicture(const Record& row) -> std::optional<StoredPicture>
{
    const int id = row.value("ID").toInt();
    return StoredPicture{
        row.text("FileName"), row.value("Content").toByteArray(), {id, itemKey(), id == mainPictureId}};
}

bool TimghandlerNAVISION::needsPrimaryPicture()
{
    return Dataset()[mediaSetField].asString().contains("000000000");
}

void TimghandlerNAVISION::storePrimary(const QString& fileName, TVELSourceFilename rule)
{
    const QByteArray content = files::read(fileName);
    const TBriskJpegImage picture = decodePicture(content);
    if (getCompanyName().isEmpty()) {
        throw Error(QString("The picture cannot be stored, because the configuration property TABLE_PREFIX (\"%1\") "
                            "does not name exactly one Navision company.")
                        .arg(getTablePrefix()));
    }
    const std::optional<TBriskJpegImage> thumbnail = picture.CreateThumbnail(thumbnailSide, thumbnailSide);
    const bool isRenamed = rule == TVELSourceFilename::velForbidSourceFilename;
    const QString name =
        QDir::toNativeSeparators(isRenamed ? POSPictureDirectory() + GetDestCopyFilename(fileName, rule) : fileName);
    const QString mediaId = newGUID();
    const QString mediaSetId = newGUID();
    DebugLog("sMediaID => " + mediaId);
    DebugLog("sMediaSetID => " + mediaSetId);

    Transaction transaction(connection());
    insertRow(connection(), "Tenant Media",
              {{"ID", mediaId},
               {"File Name", name},
               {"Description", name},
               {"Creating User", ""},
               {"Security Token", ""},
               {"Company Name", m_companyName},
               {"Prohibit Cache", 0},
               {"Expiration Date", zeroDateTime()},
               {"Mime Type", picture.OriginalMimeType()},
               {"Width", picture.size().width()},
               {"Height", picture.size().height()},
               {"Content", content}});
    insertMediaSet(mediaSetId, mediaId);
    if (thumbnail)
        insertThumbnail(mediaId, *thumbnail);
    transaction.commit();

    postItemField(mediaSetField, mediaSetId); // Only now: the item must never name rows that were rolled back.
    DebugLog(QString("Set Product Picture from %1 using Tenant Media ID: %2 & Tenant Media Set ID: %3")
                 .arg(name, mediaId, mediaSetId));
}

void TimghandlerNAVISION::insertMediaSet(const QString& mediaSetId, const QString& mediaId) const
{
    ColumnValues values{{"ID", mediaSetId}, {"Media ID", mediaId}, {"Company Name", m_companyName}};
    DataSet sample = createDataSet("SELECT TOP 1 * FROM [Tenant Media Set]");
    sample.open();
    if (sample.findField("Media Index")) // Not in every version.
        values.append({"Media Index", 0});
    insertRow(connection(), "Tenant Media Set", values);
}

void TimghandlerNAVISION::insertThumbnail(const QString& mediaId, const TBriskJpegImage& thumbnail) const
{
    insertRow(connection(), "Tenant Media Thumbnails",
              {{"ID", newGUID()},
               {"Media ID", mediaId},
               {"Mime Type", "image/jpeg"},
               {"Width", thumbnail.size().width()},
               {"Height", thumbnail.size().height()},
               {"Embedded", "0"},
               {"Company Name", m_companyName},
               {"Content", thumbnail.jpegData()}});
}

auto TimghandlerNAVISION::storeFurther(const QString& fileName) -> std::optional<StoredPicture>
{
    if (connection().scalar(buildImageSQL(QDir::toNativeSeparators(fileName))).isValid())
        return std::nullopt;
    const TBriskJpegImage picture = decodePicture(files::read(fileName));
    const QByteArray jpeg = picture.jpegData();
    const QString name = bareFileName(fileName);
    const qint64 itemId = Dataset()[attributeKeyField].asInteger();
    const ColumnValues values{{"ItemID", itemId},
                              {"Width", picture.size().width()},
                              {"Height", picture.size().height()},
                              {"FileName", name},
                              {"Content", jpeg}};

    const QString sql = QString("SELECT ID FROM briskorb_veltableimages WHERE ItemID=%1 AND FileName=%2")
                            .arg(QString::number(itemId), escapeString(name));
    DebugLog("addImage: SQL: " + sql);
    QVariant id = connection().scalar(sql);
    if (id.isValid())
        updateRow(connection(), furtherPictures, values, "ID", id.toInt());
    else
        id = insertNumberedRow(connection(), furtherPictures, values);
    return StoredPicture{name, jpeg, {id.toInt(), itemKey()}};
}

bool TimghandlerNAVISION::deleteImage(const TPhotoInfo& info)
{
    if (info.PhotoID == mainPictureId)
        throw Error("Unable to delete primary image!");
    return tryDelete(
        [&] { connection().execute(QString("DELETE FROM briskorb_veltableimages WHERE ID=%1").arg(info.PhotoID)); });
}

void TimghandlerNAVISION::reloadTableProperties()
{
    BlobPictureHandler::reloadTableProperties();
    m_companyName.clear();
}

QString TimghandlerNAVISION::getTablePrefix() const
{
    return host().tableProperty("TABLE_PREFIX");
}

/// Empty while the prefix fits no company, or several.
const QString& TimghandlerNAVISION::getCompanyName()
{
    if (m_companyName.isEmpty() && !getTablePrefix().isEmpty()) {
        // LIKE, because table names have "_" where the company's name has punctuation.
        DataSet companies = createDataSet("SELECT Name FROM Company WHERE Name LIKE " + escapeString(getTablePrefix()));
        DebugLog("Attempting to figure out company name, using SQL: " + companies.commandText());
        companies.open();
        if (companies.recordCount() == 1)
            m_companyName = companies["Name"].asString();
        else
            DebugLog(QString("ERROR: Unable to determine Company Name! Num records: %1").arg(companies.recordCount()));
    }
    return m_companyName;
}

/// The main picture alone for an empty name, every picture for `anyName`, else the pictures of that name.
QString TimghandlerNAVISION::buildImageSQL(const QString& fileName)
{
    const auto named = [&](const QString& column) {
        return fileName.isEmpty() || fileName == anyName ? QString() : " AND " + column + '=' + escapeString(fileName);
    };
    // The server refuses to compare a GUID with an empty text.
    const Field& mediaSet = Dataset()[mediaSetField];
    const QString mediaSetId = mediaSet.isNull() ? QUuid().toString() : mediaSet.asString();

    QString sql = QString("SELECT 0 as [ID], 0 as ItemID,[File Name] as FileName, [Content] FROM [Tenant Media Set] ms "
                          "INNER JOIN [Tenant Media] m ON ms.[Media ID]=m.ID "
                          "WHERE ms.ID=%1 AND m.[Company Name]=%2 AND ms.[Company Name]=%2%3")
                      .arg(escapeString(mediaSetId), escapeString(getCompanyName()), named("m.[File Name]"));
    if (!fileName.isEmpty()) {
        sql += " UNION ALL SELECT ID, ItemID, FileName, Content FROM [briskorb_veltableimages] WHERE ItemID="
               + escapeString(Dataset()[attributeKeyField].asString()) + named("[FileName]");
    }
    DebugLog("ImageSQL: " + sql);
    return sql;
}

QString TimghandlerNAVISION::newGUID() const
{
    return connection().scalar("SELECT NEWID() as new_id").toString();
}

} // namespace velmark
