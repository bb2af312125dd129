#include "workspace/import/workbook/worksheet_scanner.h"

#include <QRegularExpression>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace velmark::workbook {

namespace {

// The same bound on a token as the general reader's, which says what is wrong with a part beyond it.
constexpr qsizetype longestToken = 512 << 10;
// Room behind the unpacked bytes for the zero byte and for reading a name's worth of bytes at a time.
static_assert(Member::padding >= 2 * sizeof(std::array<char, 64>));
constexpr std::size_t mostAttributes = 256;

enum ByteClass : quint8 {
    NameStart = 1,
    InName = 2,
    Space = 4,
    /// Text that stands for itself: printable ASCII but for markup, tabs and line feeds.
    PlainText = 8,
    /// The same within an attribute's value, where a quote ends it.
    PlainValue = 16,
};

constexpr std::array<quint8, 256> byteClasses = [] {
    std::array<quint8, 256> classes{};
    for (int byte = 0; byte < 256; ++byte) {
        quint8& kind = classes[byte];
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_')
            kind |= NameStart | InName;
        else if ((byte >= '0' && byte <= '9') || byte == '-' || byte == '.')
            kind |= InName;
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r')
            kind |= Space;
        const bool printable = byte >= ' ' && byte <= '~';
        if ((printable && byte != '&' && byte != '<' && byte != ']') || byte == '\t' || byte == '\n')
            kind |= PlainText;
        if (printable && byte != '&' && byte != '<')
            kind |= PlainValue;
    }
    return classes;
}();

bool isOf(char byte, ByteClass kind)
{
    return byteClasses[quint8(byte)] & kind;
}

/// Whether the bytes at `at` are those of `literal`; in a few instructions, unlike a call of memcmp(). The zero byte
/// after what is unpacked ends the comparison before its end.
template <std::size_t size>
bool startsWith(const char* at, const char (&literal)[size])
{
    for (std::size_t index = 0; index + 1 < size; ++index) {
        if (at[index] != literal[index])
            return false;
    }
    return true;
}

template <std::size_t size>
bool isName(QByteArrayView name, const char (&literal)[size])
{
    return name.size() == qsizetype(size - 1) && startsWith(name.data(), literal);
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.size() == 1 ? a[0] == b[0] : std::memcmp(a.data(), b.data(), a.size()) == 0);
}

[[noreturn]] void giveUp()
{
    throw WorksheetScanner::GiveUp();
}

void checkLength(const char* start, const char* end)
{
    if (end - start > longestToken)
        giveUp();
}

} // namespace

WorksheetScanner::WorksheetScanner(Member member)
    : m_member(std::move(member))
    , m_cursor(m_member.unread().data())
    , m_end(m_cursor + m_member.unread().size())
{
    m_attributes.reserve(mostAttributes);
    readDeclaration();
    while (isOf(*m_cursor, Space))
        ++m_cursor;
    if (*m_cursor != '<' || m_cursor[1] == '/')
        giveUp(); // Also a comment or a processing instruction before the root, or no root at all.
    startTag();
}

WorksheetScanner::Step WorksheetScanner::next(QByteArrayView& rowNumber, CellXml& cell)
{
    // The root holds the sheet's data, which holds the rows, which hold the cells.
    constexpr int inRoot = 1, inData = 2, inRow = 3;
    while (m_depth >= inRoot) {
        const int depth = m_depth;
        if (depth == inRow && !m_closesItself) {
            if (readBareCellTag(cell)) {
                readCellContent(cell);
                return Step::Cell;
            }
        }
        if (nextToken() != Token::Start)
            continue;
        if (depth == inRow && isName(m_name, "c")) {
            cell.reference = attribute('r');
            cell.style = attribute('s');
            cell.type = attribute('t');
            readCellContent(cell);
            return Step::Cell;
        }
        if (depth == inData && isName(m_name, "row")) {
            rowNumber = attribute('r');
            return Step::Row;
        }
        if (depth != inRoot || !isName(m_name, "sheetData"))
            skipElement();
    }
    return Step::End;
}

bool WorksheetScanner::nextSharedString(QString& text)
{
    constexpr int inRoot = 1;
    while (m_depth >= inRoot) {
        const int depth = m_depth;
        QByteArrayView leaf;
        bool isPlain = false;
        // A plain text alone, as most are, at once.
        if (depth == inRoot && !m_closesItself) {
            if (startsWith(m_cursor, "<si><t>") && readBareLeaf(7, "</t></si>", leaf, isPlain)) {
                if (isPlain)
                    text.append(QLatin1StringView(leaf));
                else
                    decode(leaf, text);
                return true;
            }
        }
        if (nextToken() != Token::Start)
            continue;
        if (depth == inRoot && isName(m_name, "si")) {
            appendString(text);
            return true;
        }
        skipElement();
    }
    return false;
}

void WorksheetScanner::finish()
{
    // Whether the general reader refuses what follows the root depends on where its chunks end. White space it never
    // refuses.
    for (; m_cursor < m_end; ++m_cursor) {
        if (!isOf(*m_cursor, Space))
            giveUp();
    }
}

bool WorksheetScanner::readBareCellTag(CellXml& cell)
{
    if (m_cursor[0] != '<' || m_cursor[1] != 'c')
        return false;
    // Straight into the cell: a copy of the views at once would wait for the bytes just stored.
    const std::array<QByteArrayView*, 3> values{&cell.reference, &cell.style, &cell.type};
    for (QByteArrayView* value : values)
        *value = {};
    const char* at = m_cursor + 2;
    bool closesItself = false;
    while (true) {
        const char* const spaceStart = at;
        while (isOf(*at, Space))
            ++at;
        if (*at == '>') {
            ++at;
            break;
        }
        if (at[0] == '/' && at[1] == '>') {
            at += 2;
            closesItself = true;
            break;
        }
        const int which = at[0] == 'r' ? 0 : at[0] == 's' ? 1 : at[0] == 't' ? 2 : -1;
        if (at == spaceStart || which < 0 || at[1] != '=' || (at[2] != '"' && at[2] != '\'') || values[which]->data())
            return false;
        const char quote = at[2];
        at += 3;
        const char* const value = at;
        for (; *at != quote; ++at) {
            if (!isOf(*at, PlainValue))
                return false;
        }
        *values[which] = QByteArrayView(value, at - value);
        ++at;
    }
    if (at - m_cursor > longestToken)
        return false;
    m_attributes.clear();
    m_name = QByteArrayView(m_cursor + 1, 1);
    ++m_depth;
    if (!closesItself) {
        m_openNames[m_depth].bytes[0] = 'c';
        m_openNames[m_depth].size = 1;
    }
    m_closesItself = closesItself;
    m_cursor = at;
    return true;
}

void WorksheetScanner::readCellContent(CellXml& cell)
{
    cell.isFormula = false;
    cell.isPlain = false;
    cell.isInline = false;
    cell.isPlainInline = false;
    // Not emptied unless need be, which takes a call.
    if (!cell.value.isEmpty())
        cell.value.resize(0);
    if (!cell.inlineText.isEmpty())
        cell.inlineText.resize(0);
    const int depth = m_depth;
    while (m_depth >= depth) {
        if (!m_closesItself && readUsualContent(cell)) {
            // And the end, when the start was bare.
            const OpenName& open = m_openNames[m_depth];
            if (open.size == 1 && open.bytes[0] == 'c' && startsWith(m_cursor, "</c>")) {
                m_cursor += 4;
                leave();
            }
            continue;
        }
        if (nextToken() != Token::Start)
            continue;
        if (isName(m_name, "v")) {
            readValue(cell);
        } else if (isName(m_name, "f")) {
            cell.isFormula = true;
            skipElement();
        } else if (isName(m_name, "is")) {
            cell.inlineText.resize(0);
            appendString(cell.inlineText);
            cell.isInline = true;
            cell.isPlainInline = false;
        } else {
            skipElement();
        }
    }
}

bool WorksheetScanner::readUsualContent(CellXml& cell)
{
    // Nothing else is in either, which needs neither a prefix nor a name to be kept.
    QByteArrayView text;
    bool isPlain = false;
    if (!cell.isPlain && cell.value.isEmpty() && startsWith(m_cursor, "<v>")
        && readBareLeaf(3, "</v>", text, isPlain)) {
        cell.plainValue = text;
        cell.isPlain = isPlain;
        if (!isPlain)
            decode(text, cell.value);
        return true;
    }
    if (startsWith(m_cursor, "<is><t>") && readBareLeaf(7, "</t></is>", text, isPlain)) {
        cell.isInline = true;
        cell.isPlainInline = isPlain;
        cell.plainInline = text;
        if (!isPlain) {
            cell.inlineText.resize(0);
            decode(text, cell.inlineText);
        }
        return true;
    }
    return false;
}

template <std::size_t endSize>
bool WorksheetScanner::readBareLeaf(qsizetype startSize, const char (&end)[endSize], QByteArrayView& text,
                                    bool& isPlain)
{
    const char* const start = m_cursor + startSize;
    const char* at = start;
    while (isOf(*at, PlainText))
        ++at;
    isPlain = *at == '<';
    if (!isPlain) {
        at = static_cast<const char*>(std::memchr(at, '<', m_end - at));
        if (!at)
            return false;
    }
    if (!startsWith(at, end))
        return false;
    checkLength(start, at);
    text = QByteArrayView(start, at - start);
    m_cursor = at + endSize - 1;
    return true;
}

void WorksheetScanner::readValue(CellXml& cell)
{
    QByteArrayView plain;
    if (!cell.isPlain && cell.value.isEmpty() && readLeaf(plain, true)) {
        cell.plainValue = plain;
        cell.isPlain = true;
        return;
    }
    // A second value follows the first, as the general reader has it.
    if (std::exchange(cell.isPlain, false))
        cell.value = QLatin1StringView(cell.plainValue);
    appendText(cell.value);
}

void WorksheetScanner::appendString(QString& text)
{
    const int depth = m_depth;
    while (m_depth >= depth) {
        if (nextToken() != Token::Start)
            continue;
        if (isName(m_name, "t")) {
            appendText(text);
        } else if (isName(m_name, "r")) {
            const int runDepth = m_depth;
            while (m_depth >= runDepth) {
                if (nextToken() != Token::Start)
                    continue;
                if (isName(m_name, "t"))
                    appendText(text);
                else
                    skipElement();
            }
        } else {
            skipElement();
        }
    }
}

void WorksheetScanner::appendText(QString& text)
{
    QByteArrayView leaf;
    if (readLeaf(leaf, false)) {
        decode(leaf, text);
        return;
    }
    const int depth = m_depth;
    while (m_depth >= depth) {
        if (nextToken() == Token::Text)
            decode(m_text, text);
    }
}

void WorksheetScanner::skipElement()
{
    const int depth = m_depth;
    while (m_depth >= depth)
        nextToken();
}

QByteArrayView WorksheetScanner::attribute(char name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name.size() == 1 && attribute.name[0] == name)
            return attribute.value;
    }
    return {};
}

bool WorksheetScanner::readLeaf(QByteArrayView& text, bool plainOnly)
{
    if (m_closesItself) {
        m_closesItself = false;
        leave();
        text = {};
        return true;
    }
    const char* at = m_cursor;
    while (isOf(*at, PlainText))
        ++at;
    if (*at != '<') {
        if (plainOnly)
            return false;
        at = static_cast<const char*>(std::memchr(at, '<', m_end - at));
        if (!at)
            return false;
    }
    const char* const start = m_cursor;
    checkLength(start, at);
    if (!readEndAt(at))
        return false;
    text = QByteArrayView(start, at - start);
    return true;
}

bool WorksheetScanner::readEndAt(const char* at)
{
    if (at[1] != '/')
        return false;
    const OpenName& open = m_openNames[m_depth];
    at += 2;
    // Eight bytes at a time: both have room for the longest name behind them.
    for (qsizetype compared = 0; compared < open.size; compared += 8) {
        const quint64 difference =
            qFromLittleEndian<quint64>(at + compared) ^ qFromLittleEndian<quint64>(open.bytes.data() + compared);
        const qsizetype left = open.size - compared;
        const quint64 mask = left >= 8 ? ~quint64(0) : (quint64(1) << (8 * left)) - 1;
        if (difference & mask)
            return false;
    }
    at += open.size;
    while (isOf(*at, Space))
        ++at;
    checkLength(m_cursor, at);
    if (*at != '>')
        return false;
    m_cursor = at + 1;
    leave();
    return true;
}

void WorksheetScanner::readDeclaration()
{
    constexpr QByteArrayView opening = "<?xml";
    const QByteArrayView unpacked(m_cursor, m_end - m_cursor);
    if (!unpacked.startsWith('<'))
        giveUp(); // A byte-order mark, or no XML at all.
    if (!unpacked.startsWith(opening) || !isOf(m_cursor[opening.size()], Space))
        return;
    const qsizetype end = unpacked.indexOf('>');
    if (end < 0 || unpacked[end - 1] != '?')
        giveUp();
    // Only the usual form, in UTF-8; the general reader judges any other.
    static const QRegularExpression usual(
        R"(^<\?xml[ \t\r\n]+version[ \t\r\n]*=[ \t\r\n]*(["'])1\.0\1)"
        R"(([ \t\r\n]+encoding[ \t\r\n]*=[ \t\r\n]*(["'])(?i:utf-8)\3)?)"
        R"(([ \t\r\n]+standalone[ \t\r\n]*=[ \t\r\n]*(["'])(yes|no)\5)?[ \t\r\n]*\?$)");
    if (!usual.match(QLatin1StringView(unpacked.first(end))).hasMatch())
        giveUp();
    m_cursor += end + 1;
}

WorksheetScanner::Token WorksheetScanner::nextToken()
{
    if (m_closesItself) {
        m_closesItself = false;
        leave();
        return Token::End;
    }
    if (*m_cursor != '<') {
        skipText();
        return Token::Text;
    }
    if (m_cursor[1] == '/') {
        if (m_depth == 0 || !readEndAt(m_cursor))
            giveUp();
        return Token::End;
    }
    startTag();
    return Token::Start;
}

void WorksheetScanner::skipText()
{
    const char* at = m_cursor;
    while (isOf(*at, PlainText))
        ++at;
    if (*at != '<') {
        // Gives up on text that is skipped, where the general reader would refuse it. The zero byte at the end is
        // such text.
        at = static_cast<const char*>(std::memchr(at, '<', m_end - at));
        if (!at)
            giveUp();
        checkLength(m_cursor, at);
        m_checked.resize(0);
        decode({m_cursor, at - m_cursor}, m_checked);
    }
    checkLength(m_cursor, at);
    m_text = QByteArrayView(m_cursor, at - m_cursor);
    m_cursor = at;
}

namespace {

/// The end of the name at `at`; `colon` is where its prefix ends, if it has one.
const char* nameEnd(const char* at, const char*& colon)
{
    if (!isOf(*at, NameStart))
        giveUp(); // Also a comment, a CDATA section or a processing instruction.
    while (isOf(*++at, InName)) {
    }
    if (*at == ':') {
        colon = at;
        if (!isOf(*++at, NameStart))
            giveUp();
        while (isOf(*++at, InName)) {
        }
    }
    return at;
}

} // namespace

bool WorksheetScanner::isDeclared(QByteArrayView prefix) const
{
    // "xml" needs no declaration.
    return prefix == "xml" || std::ranges::any_of(m_prefixes, [&](const auto& declaration) {
               return QByteArrayView(declaration.first.data(), qsizetype(declaration.first.size())) == prefix;
           });
}

void WorksheetScanner::startTag()
{
    const char* const name = m_cursor + 1;
    const char* colon = nullptr;
    const char* at = nameEnd(name, colon);
    const QByteArrayView qualifiedName(name, at - name);
    m_attributes.clear();
    bool closesItself = false;
    bool hasDefaultSpace = false;
    while (true) {
        const char* const spaceStart = at;
        while (isOf(*at, Space))
            ++at;
        if (*at == '>') {
            ++at;
            break;
        }
        if (*at == '/') {
            if (at[1] != '>')
                giveUp();
            closesItself = true;
            at += 2;
            break;
        }
        if (at == spaceStart)
            giveUp();
        Attribute attribute;
        const char* const attributeName = at;
        at = nameEnd(at, attribute.colon);
        attribute.name = QByteArrayView(attributeName, at - attributeName);
        if (at[0] != '=' || (at[1] != '"' && at[1] != '\''))
            giveUp();
        const char quote = at[1];
        at += 2;
        const char* const value = at;
        // Entities, and white space that XML would turn into blanks, are left to the general reader.
        for (; *at != quote; ++at) {
            if (!isOf(*at, PlainValue))
                giveUp();
        }
        attribute.value = QByteArrayView(value, at - value);
        ++at;

        if (isName(attribute.name, "xmlns")) {
            if (std::exchange(hasDefaultSpace, true))
                giveUp();
        } else if (attribute.colon && attribute.colon - attributeName == 5 && startsWith(attributeName, "xmlns")) {
            const QByteArrayView prefix = attribute.name.sliced(6);
            const bool again = std::ranges::any_of(m_prefixes, [&](const auto& declaration) {
                return declaration.second > m_depth
                       && QByteArrayView(declaration.first.data(), qsizetype(declaration.first.size())) == prefix;
            });
            // The reserved prefixes the general reader judges.
            if (attribute.value.isEmpty() || again || prefix.startsWith("xml"))
                giveUp();
            m_prefixes.emplace_back(std::string(prefix.data(), prefix.size()), m_depth + 1);
        } else {
            if (m_attributes.size() >= mostAttributes)
                giveUp();
            m_attributes.push_back(attribute);
        }
    }

    checkLength(m_cursor, at);

    // Only now, when the element's own declarations are known.
    m_name = qualifiedName;
    if (colon) {
        if (!isDeclared(QByteArrayView(name, colon - name)))
            giveUp();
        m_name = QByteArrayView(colon + 1, qualifiedName.end() - colon - 1);
    }
    for (Attribute& attribute : m_attributes) {
        if (attribute.colon) {
            const QByteArrayView prefix(attribute.name.data(), attribute.colon - attribute.name.data());
            if (!isDeclared(prefix))
                giveUp();
            attribute.name = QByteArrayView(attribute.colon + 1, attribute.name.end() - attribute.colon - 1);
        }
    }
    // Two of one name, even in different spaces: the general reader may have to refuse the part.
    for (auto first = m_attributes.begin(); first != m_attributes.end(); ++first) {
        if (std::any_of(first + 1, m_attributes.end(),
                        [&](const Attribute& other) { return sameName(other.name, first->name); }))
            giveUp();
    }

    if (++m_depth > greatestDepth)
        giveUp();
    if (closesItself) {
        if (m_depth == 1)
            giveUp(); // A root that is empty: nothing to walk.
    } else {
        if (qualifiedName.size() > OpenName::longest)
            giveUp();
        OpenName& open = m_openNames[m_depth];
        // All of the room at once, which is quicker than the name's size: the padding lies behind the name.
        std::memcpy(open.bytes.data(), name, OpenName::longest);
        open.size = qualifiedName.size();
    }
    m_closesItself = closesItself;
    m_cursor = at;
}

void WorksheetScanner::leave()
{
    while (!m_prefixes.empty() && m_prefixes.back().second >= m_depth)
        m_prefixes.pop_back();
    --m_depth;
}

namespace {

/// The character of the UTF-8 sequence at `at`, which moves past it; nothing for a sequence that is malformed, or for a
/// character that XML forbids, which the general reader judges.
std::optional<char32_t> utf8At(QByteArrayView text, qsizetype& at)
{
    const auto byte = [&](qsizetype offset) { return quint8(text[at + offset]); };
    const auto isContinuation = [&](qsizetype offset) {
        return at + offset < text.size() && (byte(offset) & 0xC0) == 0x80;
    };
    const quint8 lead = byte(0);
    char32_t code = 0;
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        code = lead & 0x1F;
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        code = lead & 0x0F;
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        code = lead & 0x07;
        length = 4;
    } else {
        return std::nullopt;
    }
    for (int offset = 1; offset < length; ++offset) {
        if (!isContinuation(offset))
            return std::nullopt;
        code = code << 6 | (byte(offset) & 0x3F);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) || code == 0xFFFE
        || code == 0xFFFF)
        return std::nullopt;
    at += length;
    return code;
}

char16_t* put(char32_t code, char16_t* out)
{
    if (code < 0x10000) {
        *out++ = char16_t(code);
    } else {
        *out++ = QChar::highSurrogate(code);
        *out++ = QChar::lowSurrogate(code);
    }
    return out;
}

} // namespace

void WorksheetScanner::decode(QByteArrayView text, QString& into) const
{
    static constexpr std::pair<QByteArrayView, char16_t> named[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    // No character takes more UTF-16 units than it takes bytes of UTF-8.
    const qsizetype start = into.size();
    into.resize(start + text.size());
    char16_t* const begin = reinterpret_cast<char16_t*>(into.data()) + start;
    char16_t* out = begin;
    for (qsizetype at = 0; at < text.size();) {
        // A run of plain bytes is widened at once.
        const qsizetype runStart = at;
        while (at < text.size() && isOf(text[at], PlainText))
            ++at;
        out = std::copy(text.data() + runStart, text.data() + at, out);
        if (at == text.size())
            break;
        const char byte = text[at];
        if (byte == ']') {
            if (text.sliced(at).startsWith("]]>"))
                giveUp();
            *out++ = u']';
            ++at;
            continue;
        }
        if (quint8(byte) >= 0x80) {
            const std::optional<char32_t> code = utf8At(text, at);
            if (!code)
                giveUp();
            out = put(*code, out);
            continue;
        }
        if (byte != '&')
            giveUp(); // A line end that XML would change, or a character that it forbids.
        const QByteArrayView rest = text.sliced(at + 1);
        const auto entity = std::ranges::find_if(named, [&](const auto& pair) { return rest.startsWith(pair.first); });
        if (entity != std::end(named)) {
            *out++ = entity->second;
            at += 1 + entity->first.size();
            continue;
        }
        const qsizetype semicolon = rest.indexOf(';');
        const bool hex = rest.startsWith("#x");
        if (!rest.startsWith('#') || semicolon < (hex ? 3 : 2))
            giveUp();
        const QByteArrayView digits = rest.sliced(hex ? 2 : 1, semicolon - (hex ? 2 : 1));
        const auto isDigit = [hex](char digit) {
            return (digit >= '0' && digit <= '9')
                   || (hex && ((digit >= 'a' && digit <= 'f') || (digit >= 'A' && digit <= 'F')));
        };
        bool ok = digits.size() <= 6 && std::ranges::all_of(digits, isDigit);
        const uint code = ok ? digits.toByteArray().toUInt(&ok, hex ? 16 : 10) : 0;
        // Only what XML allows: the rest the general reader judges.
        if (!ok || code == 0 || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF
            || (code < ' ' && code != '\t' && code != '\n' && code != '\r') || (code >= 0xD800 && code < 0xE000))
            giveUp();
        out = put(code, out);
        at += 1 + semicolon + 1;
    }
    into.truncate(start + (out - begin));
}

} // namespace velmark::workbook
