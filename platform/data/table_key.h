#pragma once

#include <QString>

#include <vector>

namespace velmark {

/// How a table's row is found from a dataset's row: each key column with the field that holds its value.
struct TableKey
{
    struct Part
    {
        QString column;
        QString field;
    };

    QString table;
    std::vector<Part> parts;
};

} // namespace velmark
