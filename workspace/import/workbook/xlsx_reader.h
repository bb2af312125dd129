#pragma once

namespace velmark::workbook {

class Container;
class SheetBuilder;

/// Reads the first worksheet of an Office Open XML workbook.
void readXlsx(const Container& container, SheetBuilder& builder);

} // namespace velmark::workbook
