#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace velmark {

/// The column into which a parameter of a statement is stored, or with which it is compared.
struct ParameterTarget
{
    /// Both empty where the text does not tell.
    QString table;
    QString column;
};

/// The targets of the parameters of one SQLite statement, the first for ?1: from `column = ?` (or another
/// comparison, or IS) in the table that the statement writes, deletes or reads, and from the column list of an
/// INSERT with VALUES. So a value can be written in the form that the column's other rows have. None where the
/// statement itself names more than one table, and none for a parameter within a subquery, where a column may be
/// another table's.
std::vector<ParameterTarget> parameterTargets(std::string_view sql);

} // namespace velmark
