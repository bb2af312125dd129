#pragma once

#include "platform/system/error.h"

// The ways in which reading a workbook fails.

namespace velmark::workbook {

inline Error notAWorkbook()
{
    return Error("The file is not an Excel workbook (.xlsx, or .xls of Excel 97 to 2003).");
}

inline Error noWorksheet()
{
    return Error("The workbook has no worksheet.");
}

inline Error damaged()
{
    return Error("The workbook is damaged or incomplete.");
}

inline Error encrypted()
{
    return Error("The workbook is protected by a password.");
}

inline Error tooLarge()
{
    return Error("The workbook is too large to import.");
}

} // namespace velmark::workbook
