#include "workspace/import/workbook/xml_lexer.h"

#include <QRegularExpression>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <utility>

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

/// Whether the bytes at `at` are those of `literal`, which may look past the unpacked bytes into the padding.
bool startsWith(const char* at, QByteArrayView literal)
{
    return std::memcmp(at, literal.data(), literal.size()) == 0;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.size() == 1 ? a[0] == b[0] : std::memcmp(a.data(), b.data(), a.size()) == 0);
}

[[noreturn]] void giveUp()
{
    throw XmlLexer::GiveUp();
}

void checkLength(const char* start, const char* end)
{
    if (end - start > longestToken)
        giveUp();
}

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

/// What comes within a start tag after the white space at `at`, which it moves past, and past the tag's end.
enum class InTag { Attribute, End, EmptyEnd, Malformed };

inline InTag skipToAttribute(const char*& at)
{
    const char* const spaceStart = at;
    while (isOf(*at, Space))
        ++at;
    if (*at == '>') {
        ++at;
        return InTag::End;
    }
    if (at[0] == '/' && at[1] == '>') {
        at += 2;
        return InTag::EmptyEnd;
    }
    return at == spaceStart ? InTag::Malformed : InTag::Attribute;
}

/// Where the quoted value at `at` ends, at its closing quote; null unless its bytes stand for themselves. Entities,
/// and white space that XML would turn into blanks, are left to the general reader.
inline const char* plainValueEnd(const char* at)
{
    const char quote = *at;
    if (quote != '"' && quote != '\'')
        return nullptr;
    while (*++at != quote) {
        if (!isOf(*at, PlainValue))
            return nullptr;
    }
    return at;
}

/// Reads the attribute at `at` into `wanted` when it is one of them, not read yet, and plain, and gives where it
/// ends; null when it is not.
inline const char* readWanted(const char* at, std::span<const XmlLexer::WantedAttribute> wanted)
{
    const auto attribute = std::ranges::find(wanted, at[0], &XmlLexer::WantedAttribute::name);
    if (attribute == wanted.end() || at[1] != '=' || attribute->value->data())
        return nullptr;
    const char* const end = plainValueEnd(at + 2);
    if (!end)
        return nullptr;
    *attribute->value = QByteArrayView(at + 3, end);
    return end + 1;
}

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

/// The character that the reference at the start of `rest`, just after its ampersand, stands for, and the length of
/// the rest of the reference.
std::pair<char32_t, qsizetype> referenceAt(QByteArrayView rest)
{
    static constexpr std::pair<QByteArrayView, char16_t> named[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    const auto entity = std::ranges::find_if(named, [&](const auto& pair) { return rest.startsWith(pair.first); });
    if (entity != std::end(named))
        return {entity->second, entity->first.size()};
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
    return {code, semicolon + 1};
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

/// Decodes the escaped text onto the end of `into`.
void decode(QByteArrayView text, QString& into)
{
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
        } else if (quint8(byte) >= 0x80) {
            const std::optional<char32_t> code = utf8At(text, at);
            if (!code)
                giveUp();
            out = put(*code, out);
        } else if (byte == '&') {
            const auto [code, length] = referenceAt(text.sliced(at + 1));
            out = put(code, out);
            at += 1 + length;
        } else {
            giveUp(); // A line end that XML would change, or a character that it forbids.
        }
    }
    into.truncate(start + (out - begin));
}

} // namespace

XmlLexer::XmlLexer(Member member)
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

QByteArrayView XmlLexer::attribute(char name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name.size() == 1 && attribute.name[0] == name)
            return attribute.value;
    }
    return {};
}

XmlLexer::Token XmlLexer::next()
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

void XmlLexer::skipElement()
{
    const int depth = m_depth;
    while (m_depth >= depth)
        next();
}

void XmlLexer::appendText(QString& text)
{
    QByteArrayView leaf;
    if (readLeaf(leaf, false)) {
        decode(leaf, text);
        return;
    }
    const int depth = m_depth;
    while (m_depth >= depth) {
        if (next() == Token::Text)
            decode(m_text, text);
    }
}

void XmlLexer::finish()
{
    // Whether the general reader refuses what follows the root depends on where its chunks end. White space it never
    // refuses.
    for (; m_cursor < m_end; ++m_cursor) {
        if (!isOf(*m_cursor, Space))
            giveUp();
    }
}

bool XmlLexer::readBareStartTag(char name, std::span<const WantedAttribute> wanted)
{
    if (m_closesItself || m_cursor[0] != '<' || m_cursor[1] != name)
        return false;
    // Straight into the caller's views: a copy of them at once would wait for the bytes just stored.
    for (const WantedAttribute& attribute : wanted)
        *attribute.value = {};
    const char* at = m_cursor + 2;
    InTag next;
    while ((next = skipToAttribute(at)) == InTag::Attribute) {
        at = readWanted(at, wanted);
        if (!at)
            return false;
    }
    if (next == InTag::Malformed || at - m_cursor > longestToken)
        return false;
    m_attributes.clear();
    m_name = QByteArrayView(m_cursor + 1, 1);
    enter(m_name, next == InTag::EmptyEnd);
    m_cursor = at;
    return true;
}

bool XmlLexer::readBareLeaf(const BareLeaf& leaf, ScannedText& text)
{
    if (m_closesItself || !startsWith(m_cursor, leaf.starts))
        return false;
    const char* const start = m_cursor + leaf.starts.size();
    const char* at = start;
    while (isOf(*at, PlainText))
        ++at;
    const bool isPlain = *at == '<';
    if (!isPlain) {
        at = static_cast<const char*>(std::memchr(at, '<', m_end - at));
        if (!at)
            return false;
    }
    if (!startsWith(at, leaf.ends))
        return false;
    checkLength(start, at);
    m_cursor = at + leaf.ends.size();
    const QByteArrayView escaped(start, at);
    if (isPlain) {
        text.setPlain(escaped);
    } else {
        text.clear();
        decode(escaped, text.decoded());
    }
    return true;
}

bool XmlLexer::readPlainLeaf(ScannedText& text)
{
    QByteArrayView plain;
    if (!readLeaf(plain, true))
        return false;
    text.setPlain(plain);
    return true;
}

bool XmlLexer::readEnd()
{
    return !m_closesItself && m_cursor[0] == '<' && readEndAt(m_cursor);
}

void XmlLexer::readDeclaration()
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

void XmlLexer::startTag()
{
    const char* const name = m_cursor + 1;
    const char* colon = nullptr;
    const char* at = nameEnd(name, colon);
    const QByteArrayView qualifiedName(name, at);
    m_attributes.clear();
    bool hasDefaultSpace = false;
    InTag next;
    while ((next = skipToAttribute(at)) == InTag::Attribute)
        at = readAttribute(at, hasDefaultSpace);
    if (next == InTag::Malformed)
        giveUp();
    checkLength(m_cursor, at);

    // Only now, when the element's own declarations are known.
    m_name = localName(qualifiedName, colon);
    for (Attribute& attribute : m_attributes)
        attribute.name = localName(attribute.name, attribute.colon);
    // Two of one name, even in different spaces: the general reader may have to refuse the part.
    for (auto first = m_attributes.begin(); first != m_attributes.end(); ++first) {
        if (std::any_of(first + 1, m_attributes.end(),
                        [&](const Attribute& other) { return sameName(other.name, first->name); }))
            giveUp();
    }
    enter(qualifiedName, next == InTag::EmptyEnd);
    m_cursor = at;
}

const char* XmlLexer::readAttribute(const char* at, bool& hasDefaultSpace)
{
    Attribute attribute;
    const char* const name = at;
    at = nameEnd(at, attribute.colon);
    attribute.name = QByteArrayView(name, at);
    const char* const end = *at == '=' ? plainValueEnd(at + 1) : nullptr;
    if (!end)
        giveUp();
    attribute.value = QByteArrayView(at + 2, end);

    if (attribute.name == "xmlns") {
        if (std::exchange(hasDefaultSpace, true))
            giveUp();
    } else if (attribute.colon && attribute.colon - name == 5 && startsWith(name, "xmlns")) {
        declarePrefix(attribute.name.sliced(6), attribute.value);
    } else {
        if (m_attributes.size() >= mostAttributes)
            giveUp();
        m_attributes.push_back(attribute);
    }
    return end + 1;
}

void XmlLexer::declarePrefix(QByteArrayView prefix, QByteArrayView space)
{
    const bool again = std::ranges::any_of(m_prefixes, [&](const auto& declaration) {
        return declaration.second > m_depth
               && QByteArrayView(declaration.first.data(), qsizetype(declaration.first.size())) == prefix;
    });
    // The reserved prefixes the general reader judges.
    if (space.isEmpty() || again || prefix.startsWith("xml"))
        giveUp();
    m_prefixes.emplace_back(std::string(prefix.data(), prefix.size()), m_depth + 1);
}

bool XmlLexer::isDeclared(QByteArrayView prefix) const
{
    // "xml" needs no declaration.
    return prefix == "xml" || std::ranges::any_of(m_prefixes, [&](const auto& declaration) {
               return QByteArrayView(declaration.first.data(), qsizetype(declaration.first.size())) == prefix;
           });
}

QByteArrayView XmlLexer::localName(QByteArrayView qualifiedName, const char* colon) const
{
    if (!colon)
        return qualifiedName;
    if (!isDeclared(QByteArrayView(qualifiedName.data(), colon)))
        giveUp();
    return QByteArrayView(colon + 1, qualifiedName.end());
}

inline void XmlLexer::enter(QByteArrayView qualifiedName, bool closesItself)
{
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
        std::memcpy(open.bytes.data(), qualifiedName.data(), OpenName::longest);
        open.size = qualifiedName.size();
    }
    m_closesItself = closesItself;
}

bool XmlLexer::readEndAt(const char* at)
{
    if (at[1] != '/')
        return false;
    const OpenName& open = m_openNames[m_depth];
    at += 2;
    // A name of one letter without white space, as most of a worksheet's are, at once.
    if (open.size == 1 && at[0] == open.bytes[0] && at[1] == '>') {
        checkLength(m_cursor, at + 1);
        m_cursor = at + 2;
        leave();
        return true;
    }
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

void XmlLexer::leave()
{
    while (!m_prefixes.empty() && m_prefixes.back().second >= m_depth)
        m_prefixes.pop_back();
    --m_depth;
}

void XmlLexer::skipText()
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

bool XmlLexer::readLeaf(QByteArrayView& text, bool plainOnly)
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

} // namespace velmark::workbook
