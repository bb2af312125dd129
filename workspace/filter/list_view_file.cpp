#include "workspace/filter/list_view_file.h"

#include "platform/system/code_page.h"
#include "platform/system/error.h"

#include <QDataStream>
#include <QIODevice>

#include <limits>

namespace velmark::lvf {

namespace {

constexpr QByteArrayView magic = "LVF";

void writeCount(QDataStream& out, qsizetype count, const char* refusal)
{
    if (count > std::numeric_limits<quint16>::max())
        throw Error(refusal);
    out << quint16(count);
}

void writeText(QDataStream& out, const QString& text)
{
    const QByteArray bytes = ansi::encode(text);
    writeCount(out, bytes.size(), "A text is too long for a ListView file.");
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

int readCount(QDataStream& in)
{
    quint16 count = 0;
    in >> count;
    return count;
}

QString readText(QDataStream& in)
{
    QByteArray bytes(readCount(in), '\0');
    if (!bytes.isEmpty() && in.readRawData(bytes.data(), int(bytes.size())) != bytes.size())
        in.setStatus(QDataStream::ReadPastEnd);
    return ansi::decode(bytes);
}

ListRow readRow(QDataStream& in)
{
    ListRow row;
    const int subItemCount = readCount(in);
    in >> row.imageIndex;
    row.caption = readText(in);
    for (int i = 0; i < subItemCount && in.status() == QDataStream::Ok; ++i)
        row.subItems << readText(in);
    return row;
}

} // namespace

QByteArray encode(const QList<ListRow>& rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(magic.data(), int(magic.size()));
    writeCount(out, rows.size(), "There are too many rows for a ListView file.");
    for (const ListRow& row : rows) {
        writeCount(out, row.subItems.size(), "There are too many columns for a ListView file.");
        out << row.imageIndex;
        writeText(out, row.caption);
        for (const QString& text : row.subItems)
            writeText(out, text);
    }
    return bytes;
}

Decoded decode(const QByteArray& bytes)
{
    if (!bytes.startsWith(magic))
        return {Decoded::Status::Foreign};

    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(int(magic.size()));

    Decoded decoded;
    for (int remaining = readCount(in); remaining > 0; --remaining) {
        ListRow row = readRow(in);
        if (in.status() != QDataStream::Ok)
            break;
        decoded.rows << std::move(row);
    }
    if (in.status() != QDataStream::Ok)
        decoded.status = Decoded::Status::Truncated;
    return decoded;
}

} // namespace velmark::lvf
