// Importing a workbook through the wizard.

#include "bench/shop.h"
#include "platform/system/files.h"
#include "tests/support/widgets.h"
#include "workspace/import/form_spreadsheet_import.h"

#include <QDataStream>
#include <QLineEdit>

#include <zlib.h>

namespace velmark::bench {
namespace {

QByteArray zip(const QList<std::pair<QByteArray, QByteArray>>& members)
{
    QByteArray archive;
    QByteArray directory;
    QDataStream body(&archive, QIODevice::WriteOnly);
    QDataStream listing(&directory, QIODevice::WriteOnly);
    body.setByteOrder(QDataStream::LittleEndian);
    listing.setByteOrder(QDataStream::LittleEndian);

    for (const auto& [name, content] : members) {
        // A ZIP member is the bare deflate stream, without the length, header and checksum that qCompress adds.
        const QByteArray packed = qCompress(content).sliced(6).chopped(4);
        const auto checksum = quint32(crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
        const auto describe = [&, nameSize = name.size(), size = content.size()](QDataStream& out) {
            out << quint16(20) << quint16(0) << quint16(Z_DEFLATED) << quint32(0) << checksum << quint32(packed.size())
                << quint32(size) << quint16(nameSize) << quint16(0);
        };
        listing << quint32(0x02014b50) << quint16(20);
        describe(listing);
        listing << quint16(0) << quint16(0) << quint16(0) << quint32(0) << quint32(archive.size());
        listing.writeRawData(name.data(), int(name.size()));

        body << quint32(0x04034b50);
        describe(body);
        body.writeRawData(name.data(), int(name.size()));
        body.writeRawData(packed.data(), int(packed.size()));
    }
    const auto count = quint16(members.size());
    const auto directorySize = quint32(directory.size());
    listing << quint32(0x06054b50) << quint32(0) << count << count << directorySize << quint32(archive.size())
            << quint16(0);
    return archive + directory;
}

QByteArray relationship(const QByteArray& type, const QByteArray& target)
{
    return "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
           "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           + type + "' Target='" + target + "'/></Relationships>";
}

QByteArray textCell(const QString& text)
{
    return "<c t='inlineStr'><is><t>" + text.toHtmlEscaped().toUtf8() + "</t></is></c>";
}

/// A row of 6 columns for every item, in the list's order, which is not the database's.
QByteArray workbookFor(const DataSet& items)
{
    QByteArray rows = "<row>";
    for (const char* title : {"ALU", "Brand", "Web Price", "Rating", "Release Date", "Web Item"})
        rows += textCell(title);
    rows += "</row>";
    for (int row = 0; row < items.recordCount(); ++row) {
        rows += "<row>" + textCell(items.record(row).text("ALU")) + textCell(QString("Imported %1").arg(row)) + "<c><v>"
                + QByteArray::number(row) + ".25</v></c><c><v>" + QByteArray::number(row % 5) + "</v></c>"
                + textCell(QDate(2030, 1, 1).addDays(row % 365).toString(Qt::ISODate)) + "<c t='b'><v>1</v></c></row>";
    }
    const QByteArray space = " xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'";
    return zip({{"_rels/.rels", relationship("officeDocument", "xl/workbook.xml")},
                {"xl/_rels/workbook.xml.rels", relationship("worksheet", "sheet.xml")},
                {"xl/workbook.xml",
                 "<workbook" + space + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
                     + "<sheets><sheet name='Items' sheetId='1' r:id='rId1'/></sheets></workbook>"},
                {"xl/sheet.xml", "<worksheet" + space + "><sheetData>" + rows + "</sheetData></worksheet>"}});
}

/// The shop grows with the workbook, so that a search through the items for each row would show.
double importInto(int rowCount)
{
    Shop shop(rowCount);
    files::write(shop.path("items.xlsx"), workbookFor(shop.items()));
    shop.onDialog([&](QDialog& wizard) {
        test::child<QLineEdit>(wizard, "csvfilename").setText(shop.path("items.xlsx"));
        for (const char* next : {"btnReadFile", "btnPerformImport", "btnDoImport"}) {
            test::child<QAbstractButton>(wizard, next).click();
            wizard.repaint();
        }
    });
    const double taken = seconds([&] {
        TfrmSpreadsheetImport wizard(shop.context(), &shop.window());
        prompt::run(wizard);
    });
    const QVariant written = shop.context().connection.scalar(
        "SELECT COUNT(*) FROM zevVEL WHERE VEL_Brand LIKE 'Imported %' AND VEL_ReleaseDate >= '2030-01-01'");
    require(written.toInt() == rowCount, "every row is imported");
    return taken;
}

Side importOf(int rowCount)
{
    return {QString("%1 rows").arg(rowCount), [rowCount] { return importInto(rowCount); }};
}

const Figure importFigure("import", [] { return compare(importOf(scaled(100'000)), importOf(scaled(10'000))); });

} // namespace
} // namespace velmark::bench
