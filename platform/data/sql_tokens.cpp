#include "platform/data/sql_tokens.h"

#include <array>
#include <charconv>

namespace velmark::sql {

namespace {

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || (c & 0x80);
}

} // namespace

std::vector<Token> tokens(std::string_view sql)
{
    std::vector<Token> found;
    int lastParameter = 0;
    std::size_t at = 0;
    const auto skipTo = [&](std::string_view end, std::size_t from) {
        const std::size_t stop = sql.find(end, from);
        return stop == std::string_view::npos ? sql.size() : stop + end.size();
    };
    while (at < sql.size()) {
        const char c = sql[at];
        const std::size_t start = at;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (sql.substr(at, 2) == "--") {
            at = skipTo("\n", at);
        } else if (sql.substr(at, 2) == "/*") {
            at = skipTo("*/", at + 2);
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (at = start + 1; at < sql.size(); ++at) {
                if (sql[at] == close && (close == ']' || at + 1 == sql.size() || sql[at + 1] != close))
                    break;
                if (sql[at] == close)
                    ++at; // A doubled quote stands for itself.
            }
            at = std::min(at + 1, sql.size());
            const auto kind = c == '\'' ? Token::Kind::Other : Token::Kind::Name;
            found.push_back({kind, sql.substr(start + 1, at - start - 2)});
        } else if (c == '?') {
            for (++at; at < sql.size() && std::isdigit(static_cast<unsigned char>(sql[at]));)
                ++at;
            int number = lastParameter + 1;
            if (at > start + 1)
                std::from_chars(sql.data() + start + 1, sql.data() + at, number);
            lastParameter = std::max(lastParameter, number);
            found.push_back({Token::Kind::Parameter, sql.substr(start, at - start), number});
        } else if (isWordCharacter(c)) {
            while (at < sql.size() && isWordCharacter(sql[at]))
                ++at;
            const bool isNumber = std::isdigit(static_cast<unsigned char>(c));
            found.push_back({isNumber ? Token::Kind::Other : Token::Kind::Word, sql.substr(start, at - start)});
        } else {
            static constexpr std::array<std::string_view, 5> pairs{"<=", ">=", "<>", "!=", "=="};
            at += std::ranges::find(pairs, sql.substr(at, 2)) != pairs.end() ? 2 : 1;
            found.push_back({Token::Kind::Symbol, sql.substr(start, at - start)});
        }
    }
    return found;
}

QString nameOf(const Token& token)
{
    QString name = QString::fromUtf8(token.text.data(), qsizetype(token.text.size()));
    if (token.kind == Token::Kind::Name && !name.isEmpty()) {
        // Only the quote that closes the name can be doubled inside it.
        for (const QChar quote : {u'"', u'`'})
            name.replace(QString(2, quote), QString(quote));
    }
    return name;
}

} // namespace velmark::sql
