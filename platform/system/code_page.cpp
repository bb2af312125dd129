#include "platform/system/code_page.h"

#include <QList>
#include <QStringDecoder>

namespace velmark::ansi {

#ifdef Q_OS_WIN

QByteArray encode(const QString& text)
{
    return text.toLocal8Bit();
}

QString decode(QByteArrayView bytes)
{
    return QString::fromLocal8Bit(bytes);
}

#else

namespace {

// Where Windows-1252 differs from Latin-1. Its five unassigned bytes stand for themselves, so that any bytes survive.
constexpr char16_t firstSpecial = 0x80;
constexpr std::u16string_view specials = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(specials.size() == 32);

bool isSpecial(char32_t code)
{
    return code >= firstSpecial && code < firstSpecial + specials.size();
}

char encodeCharacter(char32_t code)
{
    if (code <= 0xFF && !isSpecial(code))
        return char(code);
    const size_t index = code <= 0xFFFF ? specials.find(char16_t(code)) : specials.npos;
    return index == specials.npos ? '?' : char(firstSpecial + index);
}

} // namespace

QByteArray encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t code : text.toUcs4())
        bytes += encodeCharacter(code);
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar& character : text) {
        if (isSpecial(character.unicode()))
            character = specials[character.unicode() - firstSpecial];
    }
    return text;
}

#endif

QString decodeHonouringMark(QByteArrayView bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    return encoding ? QString(QStringDecoder(*encoding)(bytes)) : decode(bytes);
}

QByteArray encodeLosslessly(const QString& text)
{
    const QByteArray bytes = encode(text);
    return decodeHonouringMark(bytes) == text ? bytes : "\xEF\xBB\xBF" + text.toUtf8();
}

bool canEncode(const QString& text)
{
    return decode(encode(text)) == text;
}

} // namespace velmark::ansi
