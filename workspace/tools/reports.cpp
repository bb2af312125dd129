#include "workspace/tools/reports.h"

#include "platform/system/code_page.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/registry.h"
#include "platform/ui/prompt.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/edition/app_config.h"
#include "workspace/items/column_catalog.h"
#include "workspace/items/column_layout.h"

#include <QDir>

namespace velmark {

namespace {

constexpr char columnBlock[] = "//--- BriskOrb VEL field --//\r\n"
                               "Begin Column\r\n"
                               "   FieldName = \"%1.%2\"\r\n"
                               "   DrillDownFieldName = \"\"\r\n"
                               "   DrillDownReportName = \"\"\r\n"
                               "   Title = \"%3\"\r\n"
                               "   VBDataType = %4\r\n"
                               "   Formula = \"\"\r\n"
                               "   ColHidden = True\r\n"
                               "   ColNotDisplayable = False\r\n"
                               "   FilterDisabled = False\r\n"
                               "   ColWidth = 900\r\n"
                               "   GroupMethod = groupmethodNone\r\n"
                               "   ColFormat = \"\"\r\n"
                               "End Column\r\n"
                               "\r\n";

QString typeWord(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
        return "vbInteger";
    case FieldKind::Boolean:
        return "vbBoolean";
    case FieldKind::Float:
        return "vbDouble";
    case FieldKind::Date:
        return "vbDate";
    default:
        return "vbString";
    }
}

QStringList columnBlocks(const ColumnCatalog& catalog, const TThemeDBGrid& grid)
{
    QStringList blocks;
    for (const GridColumn& column : grid.columns().mid(ColumnLayout::intStaticCols)) {
        const Field& field = grid.dataSet()->field(column.fieldName);
        if (field.isCalculated())
            continue;
        if (const std::optional<ListedColumn> listed = catalog.GetFieldTable(field.name()))
            blocks << QString(columnBlock).arg(listed->table, field.name(), column.caption, typeWord(field.kind()));
    }
    return blocks;
}

QByteArray regenerate(QStringList lines, const TAPPConfig& config, const QStringList& blocks)
{
    const auto marker = std::ranges::find_if(
        lines, [](const QString& line) { return line.compare("#VELJOIN#", Qt::CaseInsensitive) == 0; });
    if (marker != lines.end()) {
        *marker = QString("         LEFT JOIN   %1 WITH(NOLOCK) ON %1.%2 = %3.%4")
                      .arg(config.PrimaryTable, config.PrimaryKey, config.RemoteTable, config.RemoteKey);
    }
    lines << blocks << QString();
    // Never UTF-8, even for a title that the code page lacks: the store manager is the reader.
    return ansi::encode(lines.join("\r\n"));
}

QDir destinationFolder()
{
    const RegistryKey paths(RegistryRoot::LocalMachine,
                            R"(SOFTWARE\Microsoft\Retail Management System\Store Operations\Manager\Path)");
    const QString folder = paths.value("Reports").toString();
    return folder.isEmpty() ? folders::systemDriveRoot() : folders::fromStoredPath(folder);
}

void SaveReportFile(const QString& path, const QByteArray& content)
{
    files::clearProtection(path);
    files::write(path, content);
}

} // namespace

void GenerateReports(const TAPPConfig& config, const ColumnCatalog& catalog, TThemeDBGrid& grid)
{
    // Reports made now would lack their attribute columns, and take the place of good ones.
    if (!grid.dataSet()->isOpen() || !catalog.FieldFinderActive())
        throw Error("Reports cannot be generated while the item list is not loaded.");

    const QDir source(folders::program() + "/Reports");
    const QDir destination = destinationFolder();
    const QStringList blocks = columnBlocks(catalog, grid);
    QString saved;
    for (const QString& name : source.entryList({"*.qrp"}, QDir::Files | QDir::Hidden | QDir::System)) {
        try {
            SaveReportFile(destination.filePath(name),
                           regenerate(files::readLines(source.filePath(name)), config, blocks));
            saved += ' ' + name + '\n';
        } catch (const Error&) {
            prompt::error(&grid, "Error Generating Report",
                          "Error writing re-generated copy of report " + name
                              + " - check that the file is not in use and that you have write permission.");
        }
    }
    if (!saved.isEmpty()) {
        prompt::information(&grid, "Report Generation Complete",
                            "The following reports: \n\n" + saved + "\nwere re-generated and saved to:\n\n"
                                + QDir::toNativeSeparators(destination.path()) + '\n');
    }
}

} // namespace velmark
