#pragma once

namespace velmark::workbook {

class Container;
class SheetBuilder;

/// How a worksheet's XML is read: by the scanner, unless it gives up on the part, or by the general reader alone.
enum class SheetXml { Scan, Parse };

/// Reads the first worksheet of an Office Open XML workbook. Returns how its XML was read in the end.
SheetXml readXlsx(const Container& container, SheetBuilder& builder, SheetXml wanted = SheetXml::Scan);

} // namespace velmark::workbook
