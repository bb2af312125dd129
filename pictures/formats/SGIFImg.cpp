#include "pictures/formats/SGIFImg.h"

#include "pictures/formats/image_decoding.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace velmark {

namespace {

using Result = TSGIF::Result;

constexpr int maxRowWidth = 8001;
constexpr uchar hasColourTableFlag = 0x80;
constexpr uchar interlacedFlag = 0x40;

struct Pass
{
    int start;
    int step;
};
constexpr std::array interlacePasses{Pass{0, 8}, Pass{4, 8}, Pass{2, 4}, Pass{1, 2}};

[[noreturn]] void fail(Result result)
{
    throw EGIFException(TSGIF::GifError(result));
}

int wordAt(QByteArrayView bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

/// GIF's variable-width LZW: turns one code after another into the pixels that it stands for.
class LzwTable
{
public:
    explicit LzwTable(int symbolSize)
        : m_symbolSize(symbolSize)
        , m_clearCode(1 << symbolSize)
    {
        clear();
    }

    int codeWidth() const { return m_codeWidth; }
    int endCode() const { return m_clearCode + 1; }

    /// The pixels stay valid until the next call.
    QByteArrayView expand(int code)
    {
        if (code == m_clearCode) {
            clear();
            return {};
        }
        if (code > m_nextCode)
            fail(Result::BadCode);
        if (code == m_nextCode && !m_previous)
            fail(Result::BadFirstCode);

        // Entries link backwards, so the string is built from its end. The code that is about to be defined stands
        // for the previous string and that string's own first pixel.
        char* const end = m_string.data() + m_string.size();
        char* start = end;
        int link = code;
        if (code == m_nextCode) {
            *--start = m_firstPixel;
            link = *m_previous;
        }
        for (; link > endCode(); link = m_entries[link].prefix)
            *--start = m_entries[link].pixel;
        *--start = m_firstPixel = char(link);

        if (m_previous && m_nextCode < maxEntries)
            add({*m_previous, m_firstPixel});
        m_previous = code;
        return {start, end};
    }

private:
    static constexpr int maxCodeWidth = 12;
    static constexpr int maxEntries = 1 << maxCodeWidth;

    struct Entry
    {
        int prefix;
        char pixel;
    };

    void clear()
    {
        m_nextCode = m_clearCode + 2;
        m_codeWidth = m_symbolSize + 1;
        m_previous.reset();
    }

    void add(Entry entry)
    {
        m_entries[m_nextCode++] = entry;
        if (m_nextCode == 1 << m_codeWidth && m_codeWidth < maxCodeWidth)
            ++m_codeWidth;
    }

    int m_symbolSize;
    int m_clearCode;
    int m_nextCode = 0;
    int m_codeWidth = 0;
    std::optional<int> m_previous;
    char m_firstPixel = 0;
    std::array<Entry, maxEntries> m_entries{};
    std::array<char, maxEntries> m_string{};
};

} // namespace

/// The part of the file that is still to be read.
class TSGIF::Input
{
public:
    explicit Input(QByteArrayView data)
        : m_rest(data)
    {}

    QByteArrayView take(qsizetype count, Result whenShort = Result::UnexpectedEnd)
    {
        if (count > m_rest.size())
            fail(whenShort);
        const QByteArrayView taken = m_rest.first(count);
        m_rest = m_rest.sliced(count);
        return taken;
    }

    uchar byte(Result whenShort = Result::UnexpectedEnd) { return take(1, whenShort).front(); }

    void skipSubBlocks()
    {
        while (const uchar length = byte())
            take(length);
    }

    /// The next code of the image data, whose bits run on from one sub-block into the next.
    int code(int width)
    {
        for (; m_bitCount < width; m_bitCount += 8) {
            if (m_subBlock.isEmpty())
                m_subBlock = take(byte());
            if (m_subBlock.isEmpty())
                fail(Result::UnexpectedEnd);
            m_bits |= uchar(m_subBlock.front()) << m_bitCount;
            m_subBlock = m_subBlock.sliced(1);
        }
        const int value = m_bits & ((1 << width) - 1);
        m_bits >>= width;
        m_bitCount -= width;
        return value;
    }

private:
    QByteArrayView m_rest;
    QByteArrayView m_subBlock;
    int m_bits = 0;
    int m_bitCount = 0;
};

QString TSGIF::GifError(Result result)
{
    static const QStringList texts{"Ok",           "Bad File",       "Bad Read",       "Unexpected End",
                                   "Bad LZW Code", "Bad First Code", "File Not Found", "Bad Symbol Size"};
    return texts.value(int(result), "Unknown");
}

void TSGIF::LoadFromStream(const QByteArray& data)
{
    *this = {};
    Input input(data);
    const QByteArrayView header = input.take(13, Result::BadFile);
    if (!header.startsWith("GIF"))
        fail(Result::BadFile);
    m_width = wordAt(header, 6);
    m_height = wordAt(header, 8);
    readColourTable(input, header[10]);

    uchar introducer = input.byte();
    for (; introducer == '!' || introducer == 0; introducer = input.byte()) {
        if (introducer == '!')
            readExtension(input);
    }
    if (introducer == ',')
        readImage(input);
}

void TSGIF::readColourTable(Input& input, uchar flags)
{
    if (!(flags & hasColourTableFlag))
        return;
    for (int index = 0; index < 2 << (flags & 7); ++index) {
        const QByteArrayView colour = input.take(3, Result::BadRead);
        m_palette[index] = qRgb(uchar(colour[0]), uchar(colour[1]), uchar(colour[2]));
    }
}

void TSGIF::readExtension(Input& input)
{
    enum Label : uchar { PlainText = 0x01, GraphicControl = 0xF9, Comment = 0xFE, Application = 0xFF };

    switch (input.byte()) {
    case PlainText:
        input.take(13);
        input.skipSubBlocks();
        break;
    case GraphicControl:
        m_transparentIndex = uchar(input.take(6)[4]);
        break;
    case Comment:
        input.skipSubBlocks();
        break;
    case Application:
        input.take(12);
        input.skipSubBlocks();
        break;
    default:
        input.take(input.byte());
    }
}

void TSGIF::readImage(Input& input)
{
    const QByteArrayView descriptor = input.take(9, Result::BadRead);
    m_width = wordAt(descriptor, 4);
    m_height = wordAt(descriptor, 6);
    if (m_width == 0 || m_width > maxRowWidth || qsizetype(m_width) * m_height > maxUnpackedSize)
        fail(Result::BadFile);
    if (descriptor[8] & interlacedFlag)
        m_interlacePass = 0;
    readColourTable(input, descriptor[8]);

    const int symbolSize = input.byte(Result::BadFile);
    if (symbolSize < 2 || symbolSize > 8)
        fail(Result::BadSymbolSize);
    LzwTable table(symbolSize);
    for (int code = input.code(table.codeWidth()); code != table.endCode(); code = input.code(table.codeWidth())) {
        const QByteArrayView pixels = table.expand(code);
        // Surplus pixels are of no use, and a small file can hold billions of them.
        if (!pixels.isEmpty() && m_currentY >= m_height)
            return;
        addPixels(pixels);
    }
}

void TSGIF::addPixels(QByteArrayView pixels)
{
    while (!pixels.isEmpty() && m_currentY < m_height) {
        const qsizetype count = std::min(pixels.size(), m_width - m_lineBuffer.size());
        m_lineBuffer.append(pixels.first(count));
        pixels = pixels.sliced(count);
        if (m_lineBuffer.size() == m_width) {
            m_rows[m_currentY] = std::exchange(m_lineBuffer, {});
            advanceRow();
        }
    }
}

void TSGIF::advanceRow()
{
    if (!m_interlacePass) {
        ++m_currentY;
        return;
    }
    size_t& pass = *m_interlacePass;
    m_currentY += interlacePasses[pass].step;
    // A low image has no rows in some of the passes.
    while (m_currentY >= m_height && pass + 1 < interlacePasses.size())
        m_currentY = interlacePasses[++pass].start;
}

QByteArray TSGIF::SaveToStream() const
{
    constexpr quint32 infoHeaderSize = 40;
    constexpr quint32 pixelOffset = 1078;
    constexpr qint32 pixelsPerMetre = 143;
    constexpr quint32 none = 0;
    const int rowSize = (m_width + 3) / 4 * 4;

    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8('B') << quint8('M') << pixelOffset + quint32(rowSize) * quint32(m_height) << none << pixelOffset;
    out << infoHeaderSize << qint32(m_width) << qint32(m_height) << quint16(1) << quint16(8) << none << none
        << pixelsPerMetre << pixelsPerMetre << none << none;
    for (const QRgb colour : m_palette)
        out << quint32(colour & RGB_MASK);
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
        out.writeRawData(row->second.leftJustified(rowSize, '\0').constData(), rowSize);
    return bmp;
}

std::optional<QColor> TSGIF::transparentColor() const
{
    if (!m_transparentIndex)
        return std::nullopt;
    return QColor(m_palette[*m_transparentIndex]);
}

const QImage& TSGIFBitmap::LoadFromStream(const QByteArray& data)
{
    TSGIF gif;
    gif.LoadFromStream(data);
    loadBmp(gif.SaveToStream());
    m_transparentColor = gif.transparentColor();
    return Bitmap();
}

QColor TSGIFBitmap::TransparentColor() const
{
    return m_transparentColor.value_or(TUniBitmap::TransparentColor());
}

} // namespace velmark
