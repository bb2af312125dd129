#pragma once

namespace velmark::workbook {

class Container;
class SheetBuilder;

/// How a worksheet's XML and that of its shared strings are read: by the scanner, unless it gives up on a part, or by
/// the general reader alone.
enum class SheetXml { Scan, Parse };

/// Reads the first worksheet of an Office Open XML workbook. Returns Parse when the general reader read either part.
SheetXml readXlsx(const Container& container, SheetBuilder& builder, SheetXml wanted = SheetXml::Scan);

} // namespace velmark::workbook
