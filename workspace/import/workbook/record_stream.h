#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace velmark::workbook {

/// Reads the records of a binary workbook. A record's data runs on through the CONTINUE records behind it; reading
/// past the last of them throws.
class RecordStream
{
public:
    static constexpr quint16 continueRecord = 0x003C;

    explicit RecordStream(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {}

    /// The next record is the one at this offset.
    void seek(qint64 offset);
    /// Goes to the next record and returns its type.
    quint16 next();
    /// The bytes that are left before the next record of any type.
    qint64 remaining() const { return m_end - m_position; }
    bool hasMore() const { return remaining() > 0 || isContinued(); }

    template <typename T>
    T read()
    {
        char bytes[sizeof(T)];
        for (char& byte : bytes)
            byte = readByte();
        return qFromLittleEndian<T>(bytes);
    }
    void skip(qint64 count);
    /// A string with a 16-bit length; its formatting and pronunciation hints are skipped.
    QString readString();

private:
    bool isContinued() const;
    void continueIfSpent();
    char readByte();

    QByteArray m_bytes;
    qint64 m_position = 0;
    qint64 m_end = 0;
};

} // namespace velmark::workbook
