#include "platform/data/query_text.h"

#include "platform/data/sql_tokens.h"

#include <algorithm>
#include <array>
#include <span>

namespace velmark::query_text {

namespace {

using sql::Token;

/// The tokens of a text, which must outlive them.
std::vector<Token> tokensOf(const QByteArray& utf8)
{
    return sql::tokens(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

bool isAnyOf(const Token& token, std::span<const std::string_view> words)
{
    return std::ranges::any_of(words, [&](std::string_view word) { return token.is(word); });
}

/// Whether a `;` stands anywhere but at the end.
bool hasInnerSemicolon(const std::vector<Token>& all)
{
    const auto semicolons = std::ranges::count_if(all, [](const Token& token) { return token.isSymbol(";"); });
    return semicolons > 1 || (semicolons == 1 && !all.back().isSymbol(";"));
}

/// Whether the name at `at`, which follows a FROM, is a whole table that stands alone: no part of "schema.table",
/// and not followed by another table after a comma, with or without an alias.
bool standsAlone(const std::vector<Token>& all, std::size_t at)
{
    if (++at < all.size() && all[at].isSymbol("."))
        return false;
    if (at < all.size() && all[at].is("AS"))
        ++at;
    if (at < all.size() && all[at].kind == Token::Kind::Word)
        ++at;
    return at == all.size() || !all[at].isSymbol(",");
}

} // namespace

QString soleTable(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const std::vector<Token> all = tokensOf(utf8);
    static constexpr std::array<std::string_view, 2> several{"JOIN", "UNION"};
    if (std::ranges::any_of(all, [](const Token& token) { return isAnyOf(token, several); }))
        return {};
    // The first FROM that names a table alone; one before it may read a subquery.
    for (std::size_t at = 0; at + 1 < all.size(); ++at) {
        if (all[at].is("FROM") && all[at + 1].isName() && standsAlone(all, at + 1))
            return sql::nameOf(all[at + 1]);
    }
    return {};
}

bool isOneStatement(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    return !hasInnerSemicolon(tokensOf(utf8));
}

bool readsRowsApart(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const std::vector<Token> all = tokensOf(utf8);
    static constexpr std::array<std::string_view, 12> more{"GROUP",    "ORDER",  "OVER",   "WINDOW",
                                                           "DISTINCT", "UNION",  "EXCEPT", "INTERSECT",
                                                           "LIMIT",    "OFFSET", "TOP",    "WITH"};
    return std::ranges::count_if(all, [](const Token& token) { return token.is("SELECT"); }) == 1
           && std::ranges::none_of(all, [](const Token& token) { return isAnyOf(token, more) || token.isSymbol(";"); });
}

QString rowsWhere(const QString& sql, const QString& condition)
{
    QString query = sql;
    const QByteArray utf8 = sql.toUtf8();
    if (const std::vector<Token> all = tokensOf(utf8); !all.empty() && all.back().isSymbol(";")) {
        const qsizetype end = QString::fromUtf8(utf8.constData(), all.back().text.data() - utf8.constData()).size();
        // What follows it is blanks, or a comment, which stays.
        query = query.mid(end + 1).trimmed().isEmpty() ? query.left(end) : query.remove(end, 1);
    }
    // The lines of their own keep a comment at the end of the text from hiding what follows.
    return "SELECT * FROM (\n" + query + "\n) AS velmark_rows WHERE " + condition;
}

} // namespace velmark::query_text
