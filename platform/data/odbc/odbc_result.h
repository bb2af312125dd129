#pragma once

#include "platform/data/field_def.h"
#include "platform/data/odbc/odbc_handle.h"
#include "platform/data/row_store.h"

namespace velmark::odbc {

/// Reads the result on which a statement stands.
class Result
{
public:
    /// The form in which a column's values are asked for and stored.
    enum class Form { Bit, Integer, Unsigned, Single, Double, Decimal, Moment, Guid, Text, Utf8, Bytes };
    struct Column
    {
        FieldDef def;
        Form form = Form::Text;
        /// The bytes that the longest value takes; 0 when that may be more than is worth setting aside.
        size_t capacity = 0;
    };

    /// Text is asked for as wide characters, or as the bytes that the server sent.
    explicit Result(const Handle& statement, Form textForm = Form::Text);

    std::vector<FieldDef> fields() const;
    bool hasLongColumns() const;
    /// For results without long columns. False, with the rows incomplete, when a value is longer than the driver said.
    bool readInBlocks(RowStore& rows) const;
    /// Slower, but takes values of any length.
    void readRowByRow(RowStore& rows) const;

private:
    void readCell(int index, std::vector<char>& buffer, ColumnStore& store) const;

    const Handle& m_statement;
    std::vector<Column> m_columns;
};

} // namespace velmark::odbc
