#include "pictures/handlers/system_five/sysfive_blob_store.h"

#include "pictures/handlers/table_rows.h"
#include "platform/data/dataset.h"
#include "platform/system/code_page.h"

#include <QDir>
#include <QLocale>

namespace velmark {

namespace {

constexpr qsizetype chunkSize = 16000;
constexpr char keyColumn[] = "BlobHeadUnique";

/// The values of BlobHead.FileNo.
enum class RowKind { File = 0, Link = 7, Description = 1007 };

QString longTime(QTime time)
{
    const QLocale locale = QLocale::system();
    return locale.toString(time, locale.timeFormat(QLocale::LongFormat).remove('t')).trimmed(); // Without the zone.
}

QString descriptionSQL(int itemId)
{
    return QString("SELECT TOP 1 BlobHeadUnique FROM BlobHead WHERE RecordNo=%1 AND FileNo=1007 "
                   "ORDER BY BlobHeadUnique")
        .arg(itemId);
}

} // namespace

struct SysFiveBlobStore::Head
{
    RowKind kind;
    int recordNo = 0;
    QString fileName;
    qint64 size = 0;
    int link = 0;
    int index = 0;
};

QString encodeSysFiveDate(QDate date)
{
    const char codes[] = {char(date.year() - 1900), char(date.month()), char(date.day())};
    return ansi::decode({codes, std::ssize(codes)});
}

SysFiveBlobStore::SysFiveBlobStore(Connection& connection, TDebugProc trace)
    : m_connection(connection)
    , m_trace(std::move(trace))
{}

// Pictures

QString SysFiveBlobStore::buildImageSQL(int itemId, const QString& extraCondition) const
{
    const QString sql = QString(R"(SELECT blobby.BlobHeadUnique, blobby.DataFileName, meta."Index" AS MetaIndex )"
                                R"(FROM BlobHead meta INNER JOIN BlobHead blobby ON meta.Link=blobby.BlobHeadUnique )"
                                R"(WHERE meta.FileNo=7 AND meta.RecordNo=%1 %2 ORDER BY meta."Index")")
                            .arg(QString::number(itemId), extraCondition);
    m_trace("ImageSQL: " + sql);
    return sql;
}

std::optional<int> SysFiveBlobStore::primaryPicture(int itemId) const
{
    return firstKey(buildImageSQL(itemId, R"(AND meta."Index"=0)"));
}

std::optional<int> SysFiveBlobStore::pictureNamed(int itemId, const QString& dataFileName) const
{
    return firstKey(buildImageSQL(itemId, "AND blobby.DataFileName=:name"), {{"name", dataFileName}});
}

int SysFiveBlobStore::writePicture(int itemId, std::optional<int> key, const QString& storedFileName,
                                   const QByteArray& jpeg) const
{
    Transaction transaction(m_connection);
    std::optional<int> sharedIndex;
    if (key && isShared(*key)) {
        sharedIndex = linkIndex(itemId, *key); // The new file takes the shared one's place among the item's pictures.
        deleteImageByBlobID(itemId, *key);
        key.reset();
    }
    const int written = writeChunkedBlob(key, {.kind = RowKind::File, .fileName = storedFileName}, jpeg);
    if (!key) {
        const int index = sharedIndex ? *sharedIndex : getNextImageIndex(itemId);
        writeHead({}, {.kind = RowKind::Link, .recordNo = itemId, .link = written, .index = index});
    }
    transaction.commit();
    return written;
}

void SysFiveBlobStore::writePrimaryPicture(int itemId, const QString& storedFileName, const QByteArray& jpeg) const
{
    Transaction transaction(m_connection);
    std::optional<int> key = primaryPicture(itemId);
    if (key && isShared(*key)) {
        deleteImageByBlobID(itemId, *key);
        key.reset();
    }
    const int written = writeChunkedBlob(key, {.kind = RowKind::File, .fileName = storedFileName}, jpeg);
    if (!key) // Not the next index, which a link 0 whose file is gone would push to the end.
        writeHead({}, {.kind = RowKind::Link, .recordNo = itemId, .link = written, .index = 0});
    transaction.commit();
}

void SysFiveBlobStore::deleteImageByBlobID(int itemId, int key) const
{
    Transaction transaction(m_connection);
    m_connection.execute(
        QString("DELETE FROM BlobHead WHERE (RecordNo=%1 AND Link=%2 AND FileNo=7)").arg(itemId).arg(key));
    const QString deleteFile = QString("DELETE FROM BlobHead WHERE (BlobHeadUnique=%1 AND FileNo=0)").arg(key);
    if (countImageLinks(key) == 0 && m_connection.execute(deleteFile) > 0)
        deleteChunks(key);
    transaction.commit();
}

int SysFiveBlobStore::countImageLinks(int key) const
{
    const QString sql = "SELECT COUNT(BlobHeadUnique) as c FROM BlobHead WHERE Link=%1 AND FileNo=7";
    return m_connection.scalar(sql.arg(key)).toInt();
}

/// Other links may be other items', whose pictures must not change with this item's.
bool SysFiveBlobStore::isShared(int key) const
{
    return countImageLinks(key) > 1;
}

int SysFiveBlobStore::linkIndex(int itemId, int key) const
{
    const QString sql = R"(SELECT MIN("Index") FROM BlobHead WHERE FileNo=7 AND RecordNo=%1 AND Link=%2)";
    return m_connection.scalar(sql.arg(itemId).arg(key)).toInt();
}

/// 0 while the item has no primary picture.
int SysFiveBlobStore::getNextImageIndex(int itemId) const
{
    DataSet links(m_connection, QString(R"(SELECT MIN("Index") as minindex, MAX("Index") as maxindex, )"
                                        R"(COUNT(*) as "count" FROM BlobHead WHERE FileNo=7 AND RecordNo=%1)")
                                    .arg(itemId));
    links.open();
    const bool hasPrimary = links["count"].asInteger() > 0 && links["minindex"].asInteger() == 0;
    const int index = hasPrimary ? int(links["maxindex"].asInteger()) + 1 : 0;
    m_trace("getNextImageIndex hands back: " + QString::number(index));
    return index;
}

// Descriptions

QString SysFiveBlobStore::loadDescription(int itemId) const
{
    m_trace("ReloadMemo: " + descriptionSQL(itemId));
    const std::optional<int> key = firstKey(descriptionSQL(itemId));
    return key ? ansi::decodeHonouringMark(loadChunkedBlobs(*key)) : QString();
}

void SysFiveBlobStore::writeDescription(int itemId, const QString& text) const
{
    Transaction transaction(m_connection);
    const std::optional<int> key = firstKey(descriptionSQL(itemId));
    if (key || !text.isEmpty())
        writeChunkedBlob(key, {.kind = RowKind::Description, .recordNo = itemId}, ansi::encodeLosslessly(text));
    transaction.commit();
}

// Rows and chunks

std::optional<int> SysFiveBlobStore::firstKey(const QString& sql, const Parameters& parameters) const
{
    const QVariant key = m_connection.scalar(sql, parameters);
    return key.isValid() ? std::optional(key.toInt()) : std::nullopt;
}

QByteArray SysFiveBlobStore::loadChunkedBlobs(int key) const
{
    DataSet chunks(m_connection, QString("SELECT BlobD FROM blobdata WHERE RecordNo=%1 ORDER BY LineNo").arg(key));
    m_trace("loadChunkedBlobs: " + chunks.commandText());
    chunks.open();
    QByteArray content;
    for (const Record& chunk : chunks.records())
        content += chunk.value("BlobD").toByteArray();
    return content;
}

int SysFiveBlobStore::writeHead(std::optional<int> key, const Head& head) const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString name = QFileInfo(head.fileName).fileName();
    ColumnValues values{{"FileNo", int(head.kind)},
                        {"RecordNo", head.recordNo},
                        {"DateModified", encodeSysFiveDate(now.date())},
                        {"Extension", head.kind == RowKind::File ? "jpg" : ""},
                        {"FileType", head.kind == RowKind::Description ? 0 : 1},
                        {"BlobSize", head.size},
                        {"Link", head.link},
                        {"DataFileName", name},
                        {"Directory", QDir::toNativeSeparators(head.fileName.chopped(name.size()))},
                        {"Index", head.index},
                        {"KeyNo", 0}};
    if (key) {
        updateRow(m_connection, "BlobHead", values, keyColumn, *key);
        return *key;
    }
    values.append(
        {{"DateCreated", encodeSysFiveDate(now.date())}, {"TimeCreated", longTime(now.time())}, {"UserNo", 0}});
    return insertNumberedRow(m_connection, "BlobHead", values);
}

int SysFiveBlobStore::writeChunkedBlob(std::optional<int> key, Head head, const QByteArray& content) const
{
    head.size = content.size();
    const int written = writeHead(key, head);
    deleteChunks(written); // Of a new row too: keys are used again, and chunks may have outlived their row.

    // An empty content is one empty chunk.
    for (int line = 1; line == 1 || (line - 1) * chunkSize < content.size(); ++line) {
        const QByteArray chunk = content.mid((line - 1) * chunkSize, chunkSize);
        insertRow(m_connection, "BlobData",
                  {{"RecordNo", written}, {"LineNo", line}, {"BSize", int(chunk.size())}, {"BlobD", chunk}});
        m_trace("Inserted blob chunk LineNo " + QString::number(line));
    }
    return written;
}

void SysFiveBlobStore::deleteChunks(int key) const
{
    m_connection.execute(QString("DELETE FROM BlobData WHERE RecordNo=%1").arg(key));
}

} // namespace velmark
