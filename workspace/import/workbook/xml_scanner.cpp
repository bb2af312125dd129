#include "workspace/import/workbook/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace velmark::workbook {

namespace {

constexpr qint64 chunkSize = 256 << 10;
// The same bounds as the general reader's, which says what is wrong with a part beyond them.
constexpr qsizetype longestToken = 512 << 10;
constexpr int greatestDepth = 64;
constexpr std::size_t mostAttributes = 256;

bool isSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

enum NameByte : quint8 { NotInName = 0, Later = 1, First = 2 };

constexpr std::array<quint8, 256> nameBytes = [] {
    std::array<quint8, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_')
            kinds[byte] = First | Later;
        else if ((byte >= '0' && byte <= '9') || byte == '-' || byte == '.')
            kinds[byte] = Later;
    }
    return kinds;
}();

bool isNameByte(char byte, NameByte where)
{
    return nameBytes[quint8(byte)] & where;
}

[[noreturn]] void giveUp()
{
    throw XmlScanner::GiveUp();
}

} // namespace

XmlScanner::XmlScanner(Member member)
    : m_member(std::move(member))
{
    readDeclaration();
    while (m_depth == 0)
        next();
}

QByteArrayView XmlScanner::attribute(QByteArrayView name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name.size() == name.size() && std::memcmp(attribute.name.data(), name.data(), name.size()) == 0)
            return attribute.value;
    }
    return {};
}

void XmlScanner::appendText(QString& text)
{
    if (!m_closesItself && readTextAndEnd(text))
        return;
    const int depth = m_depth;
    while (m_depth >= depth) {
        if (next() == Token::Text)
            decode(m_text, text);
    }
}

void XmlScanner::finish()
{
    m_buffer.resize(chunkSize);
    while (m_member.read(m_buffer.data(), chunkSize) > 0) {
    }
}

bool XmlScanner::readTextAndEnd(QString& text)
{
    const qsizetype found = find('<');
    if (found < 0)
        return false;
    // Reading on may move what is read so far.
    const qsizetype textSize = found - m_cursor;
    const std::string_view name = std::string_view(m_openNames).substr(m_nameStarts.back());
    const qsizetype endSize = qsizetype(name.size()) + 3;
    if (!have(textSize + endSize))
        return false;
    const char* const end = m_buffer.constData() + m_cursor + textSize;
    if (end[1] != '/' || std::memcmp(end + 2, name.data(), name.size()) != 0 || end[endSize - 1] != '>')
        return false;
    decode({m_buffer.constData() + m_cursor, textSize}, text);
    m_openNames.resize(m_nameStarts.back());
    m_nameStarts.pop_back();
    m_cursor += textSize + endSize;
    leave();
    m_token = Token::End;
    return true;
}

bool XmlScanner::have(qsizetype count)
{
    while (m_buffer.size() - m_cursor < count && !m_atEnd) {
        if (m_buffer.size() - m_cursor > longestToken)
            giveUp();
        // What is left moves to the front, and the next chunk is unpacked behind it into room that stays allocated.
        const qsizetype kept = m_buffer.size() - m_cursor;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_cursor, kept);
        m_cursor = 0;
        m_buffer.resize(kept + chunkSize);
        const qint64 read = m_member.read(m_buffer.data() + kept, chunkSize);
        m_buffer.resize(kept + read);
        m_atEnd = read == 0;
    }
    return m_buffer.size() - m_cursor >= count;
}

qsizetype XmlScanner::find(char byte)
{
    for (qsizetype from = m_cursor;;) {
        const auto* found =
            static_cast<const char*>(std::memchr(m_buffer.constData() + from, byte, m_buffer.size() - from));
        if (found)
            return found - m_buffer.constData();
        const qsizetype searched = m_buffer.size() - m_cursor;
        if (!have(searched + 1))
            return -1;
        from = m_cursor + searched;
    }
}

void XmlScanner::readDeclaration()
{
    constexpr QByteArrayView opening = "<?xml";
    if (!have(opening.size() + 1) || m_buffer.constData()[m_cursor] != '<')
        giveUp(); // A byte-order mark, or no XML at all.
    if (!QByteArrayView(m_buffer).sliced(m_cursor).startsWith(opening)
        || !isSpace(m_buffer.constData()[m_cursor + opening.size()]))
        return;
    const qsizetype end = find('>');
    if (end < 0 || m_buffer.constData()[end - 1] != '?')
        giveUp();
    const QByteArray declaration = m_buffer.sliced(m_cursor, end - m_cursor).toLower();
    const qsizetype encoding = declaration.indexOf("encoding");
    if (encoding >= 0 && declaration.indexOf("utf-8", encoding) < 0)
        giveUp();
    m_cursor = end + 1;
}

XmlScanner::Token XmlScanner::next()
{
    if (std::exchange(m_closesItself, false)) {
        leave();
        return m_token = Token::End;
    }
    if (!have(2))
        giveUp(); // The root is not closed: damaged, which the general reader tells.
    if (m_buffer.constData()[m_cursor] != '<') {
        const qsizetype end = find('<');
        if (end < 0)
            giveUp();
        m_text = QByteArrayView(m_buffer).sliced(m_cursor, end - m_cursor);
        m_cursor = end;
        if (m_depth == 0 && !std::ranges::all_of(m_text, isSpace))
            giveUp();
        return m_token = Token::Text;
    }
    return m_buffer.constData()[m_cursor + 1] == '/' ? endTag() : startTag();
}

QByteArrayView XmlScanner::nameAt(qsizetype& at)
{
    const char* const bytes = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    const qsizetype start = at;
    if (at == size || !isNameByte(bytes[at], First))
        giveUp(); // Also a comment, a CDATA section or a processing instruction.
    while (++at < size && isNameByte(bytes[at], Later)) {
    }
    if (at < size && bytes[at] == ':') {
        if (++at == size || !isNameByte(bytes[at], First))
            giveUp();
        while (++at < size && isNameByte(bytes[at], Later)) {
        }
    }
    return {bytes + start, at - start};
}

QByteArrayView XmlScanner::localName(QByteArrayView name, bool isAttribute) const
{
    const auto found = std::ranges::find(name, ':');
    if (found == name.end())
        return name;
    const qsizetype colon = found - name.begin();
    // A prefix must have been declared; "xml" needs none.
    const QByteArrayView prefix = name.first(colon);
    const bool declared =
        prefix == "xml" || std::ranges::any_of(m_prefixes, [&](const auto& declaration) {
            return QByteArrayView(declaration.first.data(), qsizetype(declaration.first.size())) == prefix;
        });
    if (!declared || (isAttribute && prefix == "xmlns"))
        giveUp();
    return name.sliced(colon + 1);
}

XmlScanner::Token XmlScanner::startTag()
{
    const qsizetype end = find('>');
    if (end < 0)
        giveUp();
    const char* const bytes = m_buffer.constData();
    qsizetype at = m_cursor + 1;
    m_name = nameAt(at);
    m_attributes.clear();
    while (true) {
        const qsizetype spaceStart = at;
        while (at < end && isSpace(bytes[at]))
            ++at;
        if (at == end || (bytes[at] == '/' && at + 1 == end))
            break;
        if (at == spaceStart)
            giveUp();
        const QByteArrayView name = nameAt(at);
        if (at + 1 >= end || bytes[at] != '=' || (bytes[at + 1] != '"' && bytes[at + 1] != '\''))
            giveUp();
        const char quote = bytes[at + 1];
        const qsizetype valueStart = at + 2;
        qsizetype valueEnd = valueStart;
        for (; valueEnd < end && bytes[valueEnd] != quote; ++valueEnd) {
            // Entities, and white space that XML would turn into blanks.
            const char byte = bytes[valueEnd];
            if (byte == '&' || byte == '<' || byte < ' ' || byte > '~')
                giveUp();
        }
        if (valueEnd == end)
            giveUp(); // Also a ">" within the value.
        const QByteArrayView value(bytes + valueStart, valueEnd - valueStart);
        at = valueEnd + 1;
        if (name == "xmlns")
            continue;
        if (name.startsWith("xmlns:")) {
            if (value.isEmpty())
                giveUp();
            m_prefixes.emplace_back(std::string(name.sliced(6).data(), name.size() - 6), m_depth + 1);
            continue;
        }
        if (m_attributes.size() >= mostAttributes)
            giveUp();
        m_attributes.push_back({name, value});
    }
    // Only now, when the element's own declarations are known.
    m_qualifiedName = m_name;
    m_name = localName(m_name, false);
    for (Attribute& attribute : m_attributes) {
        attribute.name = localName(attribute.name, true);
        // Two of one name, even in different spaces: the general reader may have to refuse the part.
        if (std::ranges::count(m_attributes, attribute.name, &Attribute::name) > 1)
            giveUp();
    }
    m_closesItself = bytes[end - 1] == '/' && at + 1 == end;
    m_cursor = end + 1;
    if (++m_depth > greatestDepth)
        giveUp();
    if (!m_closesItself) {
        m_nameStarts.push_back(m_openNames.size());
        m_openNames.append(m_qualifiedName.data(), m_qualifiedName.size());
    } else if (m_nameStarts.empty()) {
        giveUp(); // A root that is empty: nothing to walk.
    }
    return m_token = Token::Start;
}

XmlScanner::Token XmlScanner::endTag()
{
    const qsizetype end = find('>');
    if (end < 0 || m_nameStarts.empty())
        giveUp();
    qsizetype at = m_cursor + 2;
    m_name = nameAt(at);
    while (at < end && isSpace(m_buffer.constData()[at]))
        ++at;
    const std::size_t start = m_nameStarts.back();
    if (at != end || std::string_view(m_openNames).substr(start) != std::string_view(m_name.data(), m_name.size()))
        giveUp();
    m_openNames.resize(start);
    m_nameStarts.pop_back();
    m_cursor = end + 1;
    leave();
    return m_token = Token::End;
}

void XmlScanner::leave()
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

/// Plain text: printable ASCII, tabs and line feeds.
bool isPlain(char byte)
{
    return (byte >= ' ' && byte <= '~' && byte != '&' && byte != ']') || byte == '\t' || byte == '\n';
}

} // namespace

void XmlScanner::check(QByteArrayView text)
{
    if (std::ranges::all_of(text, isPlain))
        return;
    m_checked.resize(0);
    decode(text, m_checked);
}

void XmlScanner::decode(QByteArrayView text, QString& into) const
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
        while (at < text.size() && isPlain(text[at]))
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
