#pragma once

namespace velmark {

class ColumnCatalog;
class TThemeDBGrid;
struct TAPPConfig;

/// Copies the report templates beside the program into the store manager's reports folder, each joined to the
/// attribute table and with a column for every attribute that the item grid shows.
void GenerateReports(const TAPPConfig& config, const ColumnCatalog& catalog, TThemeDBGrid& grid);

} // namespace velmark
