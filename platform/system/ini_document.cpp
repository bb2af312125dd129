#include "platform/system/ini_document.h"

#include "platform/system/code_page.h"
#include "platform/system/files.h"
#include "platform/system/names.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace velmark {

namespace {

constexpr QLatin1String escapeOpening("@\"");

QString escaped(const QString& text, const QRegularExpression& awkward)
{
    static const QRegularExpression control("[\\x00-\\x1F]");
    if (text == text.trimmed() && !text.startsWith(escapeOpening) && !text.contains(control) && !text.contains(awkward))
        return text;
    return escapeOpening + QString::fromLatin1(text.toUtf8().toPercentEncoding(" ")) + '"';
}

QString escapedName(const QString& name)
{
    static const QRegularExpression awkward(R"(^$|^;|[=\[\]])");
    return escaped(name, awkward);
}

QString escapedValue(const QString& value)
{
    static const QRegularExpression awkward(R"(^(["']).*\1$)");
    return escaped(value, awkward);
}

QString unescaped(const QString& written)
{
    const QString text = written.trimmed();
    if (text.size() > escapeOpening.size() && text.startsWith(escapeOpening) && text.endsWith('"'))
        return QString::fromUtf8(
            QByteArray::fromPercentEncoding(text.sliced(escapeOpening.size()).chopped(1).toUtf8()));
    return text;
}

QString unescapedValue(const QString& written)
{
    const QString text = written.trimmed();
    const bool quoted =
        text.size() >= 2 && text.front() == text.back() && (text.front() == '"' || text.front() == '\'');
    return quoted ? text.sliced(1).chopped(1) : unescaped(text);
}

/// Whether the bytes are text in the encoding of their byte-order mark, if they have one.
bool matchesItsMark(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding)
        return true;
    QStringDecoder decoder(*encoding);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

std::optional<IniDocument> IniDocument::parse(const QByteArray& bytes)
{
    const QString text = ansi::decodeHonouringMark(bytes);
    if (!matchesItsMark(bytes) || text.contains(QChar::Null))
        return std::nullopt;

    static const QRegularExpression header(R"(^\s*\[([^\]]*)\]\s*(;.*|[^=]*)$)");
    IniDocument document;
    QStringList remarks;
    for (const QString& line : files::splitLines(text)) {
        const qsizetype equals = line.indexOf('=');
        if (const auto match = header.match(line); match.hasMatch()) {
            document.m_sections.append({unescaped(match.captured(1)), line, std::exchange(remarks, {})});
        } else if (equals > 0 && !document.m_sections.isEmpty() && !line.trimmed().startsWith(';')) {
            document.m_sections.last().entries.append({unescaped(line.first(equals)),
                                                       unescapedValue(line.sliced(equals + 1)), line,
                                                       std::exchange(remarks, {})});
        } else {
            remarks << line;
        }
    }
    document.m_closingRemarks = remarks;
    return document;
}

QByteArray IniDocument::toBytes() const
{
    QStringList lines;
    for (const Section& section : m_sections) {
        lines << section.remarks << section.line;
        for (const Entry& entry : section.entries)
            lines << entry.remarks << entry.line;
    }
    lines << m_closingRemarks << QString();
    return ansi::encodeLosslessly(lines.join("\r\n"));
}

bool IniDocument::hasSection(const QString& section) const
{
    return names::find(m_sections, &Section::name, section) != nullptr;
}

IniDocument::Entries IniDocument::entries(const QString& section) const
{
    Entries result;
    if (const Section* found = names::find(m_sections, &Section::name, section)) {
        for (const Entry& entry : found->entries) {
            if (names::find(found->entries, &Entry::key, entry.key) == &entry)
                result.append({entry.key, entry.value});
        }
    }
    return result;
}

std::optional<QString> IniDocument::find(const QString& section, const QString& key) const
{
    const Section* found = names::find(m_sections, &Section::name, section);
    const Entry* entry = found ? names::find(found->entries, &Entry::key, key) : nullptr;
    return entry ? std::optional(entry->value) : std::nullopt;
}

void IniDocument::write(const QString& section, const Entries& entries)
{
    QList<Entry>& stored = makeSection(section).entries;
    for (const auto& [key, value] : entries) {
        Entry* entry = names::find(stored, &Entry::key, key);
        if (entry && entry->value == value)
            continue;
        if (!entry)
            entry = &stored.emplaceBack(Entry{key});
        entry->value = value;
        entry->line = escapedName(entry->key) + '=' + escapedValue(value);
    }
}

void IniDocument::replace(const QString& section, const Entries& entries)
{
    QList<Entry>& stored = makeSection(section).entries;
    const QList<Entry> previous = std::exchange(stored, {});
    write(section, entries);
    for (Entry& entry : stored) {
        if (const Entry* before = names::find(previous, &Entry::key, entry.key))
            entry.remarks = before->remarks;
    }
}

void IniDocument::removeKey(const QString& section, const QString& key)
{
    if (Section* found = names::find(m_sections, &Section::name, section))
        names::remove(found->entries, &Entry::key, key);
}

void IniDocument::removeSection(const QString& section)
{
    // What stands above the first section is about the whole file.
    const QStringList heading = m_sections.isEmpty() ? QStringList() : std::exchange(m_sections.first().remarks, {});
    names::remove(m_sections, &Section::name, section);
    QStringList& top = m_sections.isEmpty() ? m_closingRemarks : m_sections.first().remarks;
    top = heading + top;
}

IniDocument::Section& IniDocument::makeSection(const QString& name)
{
    if (Section* found = names::find(m_sections, &Section::name, name))
        return *found;
    return m_sections.emplaceBack(Section{name, '[' + escapedName(name) + ']', std::exchange(m_closingRemarks, {})});
}

} // namespace velmark
