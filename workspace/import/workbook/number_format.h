#pragma once

#include <QStringView>

namespace velmark::workbook {

/// What a cell's number format says about the meaning of its number.
struct NumberFormat
{
    enum class Kind : quint8 { Number, Date, TimeOfDay };

    Kind kind = Kind::Number;
    /// The number of zeros in a format that has nothing else, as is used for codes.
    quint8 minimumDigits = 0;

    /// The format that an ID stands for unless the workbook defines it.
    static NumberFormat builtIn(int id);
    /// A format code such as "dd/mm/yyyy" or "#,##0.00".
    static NumberFormat parse(QStringView code);
};

} // namespace velmark::workbook
