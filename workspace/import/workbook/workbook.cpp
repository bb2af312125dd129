#include "workspace/import/workbook/workbook.h"

#include "workspace/import/workbook/container.h"
#include "workspace/import/workbook/failures.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/xls_reader.h"
#include "workspace/import/workbook/xlsx_reader.h"

#include "platform/system/files.h"

#include <QDir>
#include <QFile>

namespace velmark::workbook {

namespace {

constexpr qint64 largestFile = qint64(256) << 20;

} // namespace

Sheet readFile(const QString& path)
{
    files::refuseReserved(path);
    QFile file(path);
    const auto unreadable = [&] {
        return Error(QString(R"(Cannot read "%1": %2)").arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    if (file.size() > largestFile)
        throw tooLarge();
    const QByteArray content = file.read(file.size());
    if (file.error() != QFile::NoError)
        throw unreadable();
    return readBytes(content);
}

Sheet readBytes(const QByteArray& content, qint64 memoryLimit)
{
    const Container container(content);
    SheetBuilder builder(memoryLimit);
    if (container.kind() == Container::Kind::Zip)
        readXlsx(container, builder);
    else if (container.contains("EncryptedPackage"))
        throw encrypted();
    else
        readXls(container, builder);
    return builder.finish();
}

} // namespace velmark::workbook
