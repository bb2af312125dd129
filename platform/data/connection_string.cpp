#include "platform/data/connection_string.h"

#include "platform/system/names.h"

#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <optional>

namespace velmark {

namespace {

constexpr QLatin1String stars("**********");

/// A value as it stands in a text.
struct Token
{
    QString value;
    /// Where its semicolon is, or the text's length.
    qsizetype end = 0;
    /// Null for a bare value.
    QChar closing;
};

qsizetype nextSemicolon(const QString& text, qsizetype from)
{
    const qsizetype index = text.indexOf(';', from);
    return index < 0 ? text.size() : index;
}

QString enclosed(QString value, QChar quote)
{
    return quote + value.replace(quote, QString(2, quote)) + quote;
}

/// An opening quote that is never closed takes the rest of the text.
Token readValue(const QString& text, qsizetype start)
{
    while (start < text.size() && text[start].isSpace())
        ++start;
    if (start == text.size() || !QStringView(u"\"'{").contains(text[start])) {
        const qsizetype end = nextSemicolon(text, start);
        return {text.sliced(start, end - start).trimmed(), end};
    }

    Token token{.closing = text[start] == '{' ? QChar('}') : text[start]};
    qsizetype index = start + 1;
    for (; index < text.size(); ++index) {
        if (text[index] == token.closing) {
            if (index + 1 == text.size() || text[index + 1] != token.closing)
                break;
            ++index;
        }
        token.value += text[index];
    }
    token.end = nextSemicolon(text, index);
    return token;
}

/// What stands between two semicolons that separate pairs.
struct Entry
{
    /// Nothing when it has no equals sign.
    std::optional<ConnectionString::Pair> pair;
    qsizetype end = 0;
};

Entry readEntry(const QString& text, qsizetype start)
{
    const qsizetype end = nextSemicolon(text, start);
    const qsizetype keyLength = QStringView(text).sliced(start, end - start).indexOf('=');
    if (keyLength < 0)
        return {std::nullopt, end};
    const Token token = readValue(text, start + keyLength + 1);
    return {{{text.sliced(start, keyLength).trimmed(), token.value}}, token.end};
}

/// Takes a password's key and its value as written; gives what is to stand there instead.
using Rewrite = std::function<QString(const QString& key, const QString& written)>;

/// Rewrites every password, ending each with a semicolon.
QString rewritePasswords(const QString& text, const Rewrite& rewrite)
{
    static const QRegularExpression keys(R"((password|pwd)\s*=|(?:extended properties|provider string)\s*=(?=\s*["']))",
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::UseUnicodePropertiesOption);
    QString result;
    qsizetype done = 0;
    qsizetype pairEnd = -1;
    for (auto key = keys.match(text); key.hasMatch(); key = keys.match(text, done)) {
        const qsizetype start = key.capturedEnd();
        const Token token = readValue(text, start);
        // Among stray quotes a value may seem to end within a pair, whose rest could be a password too.
        while (pairEnd < token.end)
            pairEnd = readEntry(text, pairEnd + 1).end;
        const bool isMasked = token.closing.isNull() && token.value == stars;
        const qsizetype end = isMasked ? token.end : pairEnd;
        const QString written = text.sliced(start, end - start);
        result += text.sliced(done, start - done);
        done = start;
        if (key.hasCaptured(1)) {
            result += rewrite(key.captured(1).toLower(), written) + ';';
            done = std::min(end + 1, text.size());
        } else if (written.trimmed() == enclosed(token.value, token.closing)) {
            // A string within the string, whose own quotes are doubled.
            result += enclosed(rewritePasswords(token.value, rewrite), token.closing);
            done = end;
        }
    }
    return result + text.sliced(done);
}

} // namespace

ConnectionString::ConnectionString(const QString& text)
{
    for (qsizetype start = 0; start < text.size();) {
        const Entry entry = readEntry(text, start);
        if (entry.pair)
            m_pairs.append(*entry.pair);
        start = entry.end + 1;
    }
}

QString ConnectionString::value(const QString& key) const
{
    const Pair* pair = names::find(m_pairs, &Pair::first, key);
    return pair ? pair->second : QString();
}

QString ConnectionString::valueAtAnyDepth(const QString& key) const
{
    if (const Pair* pair = names::find(m_pairs, &Pair::first, key))
        return pair->second;
    const Pair* nested = names::find(m_pairs, &Pair::first, "Extended Properties");
    return nested ? ConnectionString(nested->second).valueAtAnyDepth(key) : QString();
}

QString ConnectionString::quoted(const QString& value)
{
    static const QRegularExpression special(R"([;="'{}])");
    return value.contains(special) || value != value.trimmed() ? enclosed(value, '"') : value;
}

QString ConnectionString::masked(const QString& text)
{
    return rewritePasswords(text, [](const QString&, const QString&) { return stars; });
}

QString ConnectionString::unmasked(const QString& edited, const QString& original)
{
    if (edited == masked(original))
        return original;
    if (!edited.contains(stars))
        return edited;

    QMap<QString, QStringList> passwords;
    rewritePasswords(original, [&](const QString& key, const QString& written) {
        passwords[key] << written;
        return written;
    });
    return rewritePasswords(edited, [&](const QString& key, const QString& written) {
        const QString before = passwords[key].isEmpty() ? written : passwords[key].takeFirst();
        return written.trimmed() == stars ? before : written;
    });
}

} // namespace velmark
