#include "workspace/import/workbook/record_stream.h"

#include "workspace/import/workbook/failures.h"

namespace velmark::workbook {

namespace {

constexpr int headerSize = 4;

enum StringFlag : quint8 { WideCharacters = 0x01, HasPhonetics = 0x04, HasRuns = 0x08 };

} // namespace

void RecordStream::seek(qint64 offset)
{
    m_position = m_end = offset;
}

quint16 RecordStream::next()
{
    if (m_end + headerSize > m_bytes.size())
        throw damaged();
    const char* header = m_bytes.constData() + m_end;
    m_position = m_end + headerSize;
    m_end = m_position + qFromLittleEndian<quint16>(header + 2);
    if (m_end > m_bytes.size())
        throw damaged();
    return qFromLittleEndian<quint16>(header);
}

void RecordStream::skip(qint64 count)
{
    while (count > 0) {
        continueIfSpent();
        const qint64 step = std::min(count, remaining());
        m_position += step;
        count -= step;
    }
}

QString RecordStream::readString()
{
    constexpr int runSize = 4;
    const int length = read<quint16>();
    const auto flags = read<quint8>();
    const qint64 runs = flags & HasRuns ? read<quint16>() : 0;
    const qint64 phoneticsSize = flags & HasPhonetics ? read<quint32>() : 0;

    QString text;
    text.reserve(length);
    bool wide = flags & WideCharacters;
    while (text.size() < length) {
        // Characters that run on into another record say anew how wide they are.
        if (remaining() == 0)
            wide = read<quint8>() & WideCharacters;
        else
            text += QChar(wide ? read<quint16>() : quint16(read<quint8>()));
    }
    skip(runs * runSize + phoneticsSize);
    return text;
}

bool RecordStream::isContinued() const
{
    return m_end + headerSize <= m_bytes.size()
           && qFromLittleEndian<quint16>(m_bytes.constData() + m_end) == continueRecord;
}

void RecordStream::continueIfSpent()
{
    while (remaining() == 0) {
        if (next() != continueRecord)
            throw damaged();
    }
}

char RecordStream::readByte()
{
    continueIfSpent();
    return m_bytes.at(m_position++);
}

} // namespace velmark::workbook
