#pragma once

namespace velmark::workbook {

class Container;
class SheetBuilder;

/// Reads the first worksheet of a binary workbook of Excel 97 to 2003.
void readXls(const Container& container, SheetBuilder& builder);

} // namespace velmark::workbook
