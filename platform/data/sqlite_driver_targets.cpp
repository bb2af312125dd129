#include "platform/data/sqlite_driver_targets.h"

#include "platform/data/sql_tokens.h"

#include <algorithm>
#include <array>

namespace velmark {

namespace {

using sql::nameOf;
using sql::Token;

/// The position of the name that follows `from`, and of its last part when it is "schema.table".
std::size_t qualifiedName(const std::vector<Token>& all, std::size_t from)
{
    std::size_t at = from;
    while (at + 2 < all.size() && all[at + 1].isSymbol(".") && all[at + 2].isName())
        at += 2;
    return at;
}

/// The table that the statement writes, else the first that it reads; all.size() when there is none.
std::size_t targetTable(const std::vector<Token>& all)
{
    if (all.empty())
        return all.size();
    const Token& first = all.front();
    std::size_t at = all.size();
    if (first.is("UPDATE")) {
        at = all.size() > 2 && all[1].is("OR") ? 3 : 1;
    } else if (first.is("INSERT") || first.is("REPLACE") || first.is("DELETE") || first.is("SELECT")) {
        const auto into = std::ranges::find_if(all, [&](const Token& token) {
            return first.is("INSERT") || first.is("REPLACE") ? token.is("INTO") : token.is("FROM");
        });
        at = into == all.end() ? all.size() : std::size_t(into - all.begin()) + 1;
    }
    return at < all.size() && all[at].isName() ? qualifiedName(all, at) : all.size();
}

bool isComparison(const Token& token)
{
    static constexpr std::array<std::string_view, 8> symbols{"=", "==", "<>", "!=", "<", "<=", ">", ">="};
    return (token.kind == Token::Kind::Symbol && std::ranges::find(symbols, token.text) != symbols.end())
           || token.is("IS");
}

/// The column before a comparison with the parameter at `at`.
const Token* comparedColumn(const std::vector<Token>& all, std::size_t at)
{
    std::size_t before = at;
    if (before >= 2 && all[before - 1].is("NOT") && all[before - 2].is("IS"))
        --before;
    if (before < 2 || !isComparison(all[before - 1]) || !all[before - 2].isName())
        return nullptr;
    return &all[before - 2];
}

/// The columns of "INSERT INTO t (a, b) VALUES (?, ?)" by the parameters that stand alone in each row of values.
void addInsertedColumns(const std::vector<Token>& all, std::size_t table, const QString& tableName,
                        std::vector<ParameterTarget>& targets)
{
    std::size_t at = table + 1;
    if (at >= all.size() || !all[at].isSymbol("("))
        return;
    std::vector<QString> columns;
    for (++at; at < all.size() && !all[at].isSymbol(")"); ++at) {
        if (all[at].isName())
            columns.push_back(nameOf(all[at]));
    }
    if (++at >= all.size() || !all[at].is("VALUES"))
        return;

    int depth = 0;
    std::size_t position = 0;
    for (++at; at < all.size(); ++at) {
        const Token& token = all[at];
        if (token.isSymbol("(") && ++depth == 1)
            position = 0;
        else if (token.isSymbol(")"))
            --depth;
        else if (token.isSymbol(",") && depth == 1)
            ++position;
        else if (token.kind == Token::Kind::Parameter && depth == 1 && position < columns.size()
                 && all[at - 1].kind == Token::Kind::Symbol && at + 1 < all.size()
                 && (all[at + 1].isSymbol(",") || all[at + 1].isSymbol(")"))) {
            targets.resize(std::max(targets.size(), std::size_t(token.number)));
            targets[token.number - 1] = {tableName, columns[position]};
        } else if (depth == 0 && !token.isSymbol(","))
            break;
    }
}

/// Which tokens lie within a subquery: a parenthesis that opens with SELECT, VALUES or WITH.
std::vector<bool> inSubquery(const std::vector<Token>& all)
{
    std::vector<bool> inside(all.size());
    std::vector<bool> groups; // Whether each open parenthesis, or one around it, is a subquery.
    for (std::size_t at = 0; at < all.size(); ++at) {
        const Token& token = all[at];
        if (token.isSymbol(")") && !groups.empty())
            groups.pop_back();
        inside[at] = !groups.empty() && groups.back();
        if (token.isSymbol("(")) {
            const bool opensQuery =
                at + 1 < all.size() && (all[at + 1].is("SELECT") || all[at + 1].is("VALUES") || all[at + 1].is("WITH"));
            groups.push_back(opensQuery || (!groups.empty() && groups.back()));
        }
    }
    return inside;
}

bool endsFromClause(const Token& token)
{
    static constexpr std::array<std::string_view, 8> words{"WHERE",  "GROUP",  "ORDER", "LIMIT",
                                                           "HAVING", "WINDOW", "UNION", "RETURNING"};
    return std::ranges::any_of(words, [&](std::string_view word) { return token.is(word); });
}

/// Whether the statement itself, outside its subqueries, reads or writes more than one table: a join, a list of
/// tables, UPDATE ... FROM or INSERT ... SELECT.
bool namesSeveralTables(const std::vector<Token>& all, const std::vector<bool>& inside)
{
    const bool isSelect = all.front().is("SELECT");
    int depth = 0;
    bool inFrom = false;
    for (std::size_t at = 1; at < all.size(); ++at) {
        const Token& token = all[at];
        if (inside[at])
            continue;
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")"))
            --depth;
        if (token.is("JOIN") || token.is("SELECT") || (token.is("FROM") && !isSelect && !all.front().is("DELETE")))
            return true;
        if (token.is("FROM"))
            inFrom = true;
        else if (endsFromClause(token))
            inFrom = false;
        else if (inFrom && depth == 0 && token.isSymbol(","))
            return true;
    }
    return false;
}

} // namespace

std::vector<ParameterTarget> parameterTargets(std::string_view sql)
{
    const std::vector<Token> all = sql::tokens(sql);
    const std::size_t table = targetTable(all);
    if (table == all.size())
        return {};
    // Another table's column may have the same name and another type, and the text does not tell whose it is.
    const std::vector<bool> inside = inSubquery(all);
    if (namesSeveralTables(all, inside))
        return {};
    const QString tableName = nameOf(all[table]);

    std::vector<ParameterTarget> targets;
    for (std::size_t at = table + 1; at < all.size(); ++at) {
        if (all[at].kind != Token::Kind::Parameter || inside[at])
            continue;
        if (const Token* column = comparedColumn(all, at)) {
            targets.resize(std::max(targets.size(), std::size_t(all[at].number)));
            targets[all[at].number - 1] = {tableName, nameOf(*column)};
        }
    }
    if (all.front().is("INSERT") || all.front().is("REPLACE"))
        addInsertedColumns(all, table, tableName, targets);
    return targets;
}

} // namespace velmark
