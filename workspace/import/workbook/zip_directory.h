#pragma once

#include <QByteArray>
#include <QHash>

namespace velmark::workbook {

/// The members of a ZIP archive in memory, as its central directory lists them, each unpacked whole.
class ZipDirectory
{
public:
    /// Throws when the archive has no directory that can be read.
    explicit ZipDirectory(QByteArrayView archive);

    bool contains(const QByteArray& name) const { return m_entries.contains(name); }
    /// What the directory says that a member unpacks to.
    qint64 size(const QByteArray& name) const;
    /// With `padding` zero bytes behind, in memory of the size() that the caller has found bearable. Throws when it is
    /// missing or encrypted, or when what it unpacks to has another size or checksum than the directory gives.
    QByteArray unpack(const QByteArray& name, qsizetype padding) const;

private:
    struct Entry
    {
        quint16 flags = 0;
        quint16 method = 0;
        quint32 checksum = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 headerOffset = 0;
    };

    const Entry& entry(const QByteArray& name) const;
    void readDirectory(qint64 offset, qint64 size, qint64 count);

    QByteArrayView m_archive;
    QHash<QByteArray, Entry> m_entries;
};

} // namespace velmark::workbook
