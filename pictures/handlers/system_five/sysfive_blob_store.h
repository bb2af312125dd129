#pragma once

#include "pictures/VEL_constants.h"
#include "platform/data/connection.h"

#include <optional>

namespace velmark {

/// System Five's stored files: each is a row of BlobHead with its content in numbered chunks of BlobData. A picture
/// belongs to an item through a second BlobHead row, a link; a description names its item itself.
///
/// Every write is all or nothing.
class SysFiveBlobStore
{
public:
    SysFiveBlobStore(Connection& connection, TDebugProc trace);

    /// The item's picture files in their order, each with its link's position as MetaIndex.
    QString buildImageSQL(int itemId, const QString& extraCondition = {}) const;
    /// The key of the file that the item's link 0 names.
    std::optional<int> primaryPicture(int itemId) const;
    std::optional<int> pictureNamed(int itemId, const QString& dataFileName) const;
    QByteArray loadChunkedBlobs(int key) const;

    /// Replaces that file's content or, without a key or when the file is shared, makes a file and links it to the
    /// item. Returns its key.
    int writePicture(int itemId, std::optional<int> key, const QString& storedFileName, const QByteArray& jpeg) const;
    /// A primary picture that is also linked elsewhere is left to those links.
    void writePrimaryPicture(int itemId, const QString& storedFileName, const QByteArray& jpeg) const;
    /// Removes the item's links to the file, and the file when no other link is left.
    void deleteImageByBlobID(int itemId, int key) const;

    QString loadDescription(int itemId) const;
    void writeDescription(int itemId, const QString& text) const;

private:
    struct Head;

    std::optional<int> firstKey(const QString& sql, const Parameters& parameters = {}) const;
    int writeHead(std::optional<int> key, const Head& head) const;
    int writeChunkedBlob(std::optional<int> key, Head head, const QByteArray& content) const;
    void deleteChunks(int key) const;
    int countImageLinks(int key) const;
    bool isShared(int key) const;
    int linkIndex(int itemId, int key) const;
    int getNextImageIndex(int itemId) const;

    Connection& m_connection;
    TDebugProc m_trace;
};

/// Three characters of the ANSI code page: the year less 1900, the month and the day.
QString encodeSysFiveDate(QDate date);

} // namespace velmark
