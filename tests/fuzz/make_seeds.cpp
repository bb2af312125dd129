#include "pictures/formats/UniBmp.h"
#include "platform/system/files.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/fuzz/workbooks.h"
#include "workspace/filter/list_view_file.h"

#include <QDir>
#include <QtEndian>

using namespace velmark;
using namespace velmark::test;

namespace {

QByteArrayList fixtures(const QString& folder, const QString& pattern)
{
    QByteArrayList contents;
    for (const QFileInfo& file : QDir(folder).entryInfoList({pattern}))
        contents << files::read(file.filePath());
    return contents;
}

QByteArrayList bitmapsOf(const QByteArrayList& pictures)
{
    QByteArrayList seeds;
    for (const QByteArray& picture : pictures) {
        const QImage image = QImage::fromData(picture).convertToFormat(QImage::Format_RGB32);
        for (const auto format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB32}) {
            TUniBitmap bitmap;
            if (unlessRefused([&] { return bitmap.LoadFromBitmap(image.convertToFormat(format)); }))
                seeds << bitmap.SaveToStream() << bitmap.LZRSaveToStream() << bitmap.BMPLZRSaveToStream();
        }
    }
    return seeds;
}

/// The workbooks, and what is inside them.
QByteArrayList withContents(const QByteArrayList& workbooks, QByteArray (*unpack)(const QByteArray&))
{
    QByteArrayList seeds = workbooks;
    for (const QByteArray& file : workbooks)
        seeds << unlessRefused([&] { return unpack(file); }).value_or(QByteArray());
    return seeds;
}

/// A compound file whose root entry has the last of the others for a sibling, where a sound file has none.
QByteArray withSiblingOfRoot(QByteArray file)
{
    constexpr int sectorShiftOffset = 30, directoryOffset = 48, entrySize = 128, rightSiblingOffset = 72;
    const qsizetype sectorSize = qsizetype(1) << qFromLittleEndian<quint16>(file.constData() + sectorShiftOffset);
    const qsizetype root = (qFromLittleEndian<quint32>(file.constData() + directoryOffset) + 1) * sectorSize;
    qToLittleEndian<quint32>(sectorSize / entrySize - 1, file.data() + root + rightSiblingOffset);
    return file;
}

QByteArrayList connectionStrings()
{
    return {"Provider=SQLOLEDB.1;Password=a#b;User ID=sa;Initial Catalog=pos;Data Source=till\\SQL,1433",
            "Provider=SQLNCLI11;Integrated Security=SSPI;Password='a;''#';Data Source=.",
            R"(Provider=MSDASQL;Extended Properties="DSN=pos;PWD=""a;#"";UID=u";Password="b")",
            "Driver={MariaDB Unicode};Server=till;pwd = {a;}}#};Provider String='PWD=b'",
            "Provider=SQLite;Data Source=shop.sqlite;Extended Properties=PWD=#"};
}

void writeSeeds(const QString& folder, const QByteArrayList& seeds)
{
    // What unpacks to more than this is there to be refused, and would only slow the fuzzer down.
    constexpr qsizetype largestSeed = 64 << 10;

    QDir().mkpath(folder);
    for (qsizetype index = 0; index < seeds.size(); ++index) {
        if (seeds[index].size() <= largestSeed)
            files::write(QString("%1/seed-%2").arg(folder).arg(index), seeds[index]);
    }
}

} // namespace

/// Writes each fuzzer's first inputs into a folder of its name.
int main(int argc, char** argv)
try {
    if (argc != 3)
        throw Error("Usage: make_seeds TESTS-FOLDER CORPUS-FOLDER");
    const QDir tests(argv[1]);
    const QDir corpus(argv[2]);
    const QByteArrayList gifs = fixtures(tests.filePath("pictures/fixtures"), "*.gif");
    const QString workbooks = tests.filePath("workspace/import/fixtures");

    writeSeeds(corpus.filePath("gif"), gifs);
    writeSeeds(corpus.filePath("bitmap"), bitmapsOf(gifs));
    writeSeeds(corpus.filePath("lvf"), {lvf::encode({{"Price", {">", "9,99 €", ""}, 2}, {"", {}, -1}})});
    const QByteArrayList xlsFiles = fixtures(workbooks, "*.xls");
    writeSeeds(corpus.filePath("xls"), withContents(xlsFiles, unpackXls) << withSiblingOfRoot(xlsFiles.first()));
    const QByteArray calc = files::read(QDir(workbooks).filePath("calc.xlsx"));
    writeSeeds(corpus.filePath("xlsx"), withContents(fixtures(workbooks, "*.xlsx"), unpackXlsx)
                                            << packXlsxWithZip64(unpackXlsx(calc)));
    writeSeeds(corpus.filePath("connection_string"), connectionStrings());
    return 0;
} catch (const std::exception& failure) {
    qCritical("%s", failure.what());
    return 1;
}
