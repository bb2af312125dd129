#pragma once

#include <QString>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

/// The words, names and symbols of a statement's text, without its comments, for what the program reads of a query.
namespace velmark::sql {

struct Token
{
    enum class Kind { Word, Name, Parameter, Symbol, Other };

    Kind kind;
    /// Within the statement's text; a quoted name or text without its quotes.
    std::string_view text;
    /// The number of a parameter.
    int number = 0;

    bool is(std::string_view word) const
    {
        return kind == Kind::Word
               && std::ranges::equal(text, word, [](char a, char b) { return std::toupper(a) == std::toupper(b); });
    }
    bool isSymbol(std::string_view symbol) const { return kind == Kind::Symbol && text == symbol; }
    bool isName() const { return kind == Kind::Word || kind == Kind::Name; }
};

/// Splits a statement as SQLite does, as far as the program reads it: a quoted text or name is one token, and
/// comments are left out.
std::vector<Token> tokens(std::string_view sql);

/// The name that a word or quoted name stands for.
QString nameOf(const Token& token);

} // namespace velmark::sql
