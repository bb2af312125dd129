#include "workspace/import/workbook/xls_reader.h"

#include "workspace/import/workbook/container.h"
#include "workspace/import/workbook/failures.h"
#include "workspace/import/workbook/record_stream.h"
#include "workspace/import/workbook/sheet_builder.h"

#include <bit>

namespace velmark::workbook {

namespace {

using Place = SheetBuilder::Place;

/// The records that matter here, under the names that the file format's documentation gives them. Those with a
/// number at the end are of older versions of the format, which other programs still write into these workbooks.
enum RecordType : quint16 {
    Integer2 = 0x0002,
    Number2 = 0x0003,
    Label2 = 0x0004,
    BoolErr2 = 0x0005,
    Formula = 0x0006,
    Eof = 0x000A,
    Date1904 = 0x0022,
    FilePass = 0x002F,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    RString = 0x00D6,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    Formula3 = 0x0206,
    String = 0x0207,
    Array = 0x0221,
    Table = 0x0236,
    Rk = 0x027E,
    Formula4 = 0x0406,
    Format = 0x041E,
    ShrFmla = 0x04BC,
    Bof = 0x0809,
};

constexpr quint16 excel97 = 0x0600;

void readSharedStrings(RecordStream& in, SheetBuilder& builder)
{
    in.skip(4); // How often they are used.
    // Some writers overstate the count.
    for (auto count = in.read<quint32>(); count > 0 && in.hasMore(); --count)
        builder.defineSharedText(in.readString());
}

/// Reads what all sheets share, and returns the offset of the first worksheet.
qint64 readGlobals(RecordStream& in, SheetBuilder& builder)
{
    constexpr quint8 worksheet = 0;
    if (in.next() != Bof || in.read<quint16>() != excel97)
        throw notAWorkbook();

    std::optional<qint64> sheetOffset;
    for (quint16 type = in.next(); type != Eof; type = in.next()) {
        switch (type) {
        case FilePass:
            throw encrypted();
        case Date1904:
            builder.setDates1904(in.read<quint16>() != 0);
            break;
        case Format: {
            const int id = in.read<quint16>();
            builder.defineFormat(id, in.readString());
            break;
        }
        case Xf:
            in.skip(2); // The font.
            builder.defineStyle(in.read<quint16>());
            break;
        case BoundSheet: {
            const auto offset = in.read<quint32>();
            in.skip(1); // Its visibility.
            if (in.read<quint8>() == worksheet && !sheetOffset)
                sheetOffset = offset;
            break;
        }
        case Sst:
            readSharedStrings(in, builder);
            break;
        }
    }
    if (!sheetOffset)
        throw noWorksheet();
    return *sheetOffset;
}

/// A number packed into 30 bits: a whole one or the top of a double, either of them perhaps in hundredths.
double unpackRk(quint32 rk)
{
    const bool inHundredths = rk & 1;
    const bool isWhole = rk & 2;
    const double number = isWhole ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & ~3U) << 32);
    return inHundredths ? number / 100 : number;
}

QString errorName(quint8 code)
{
    static const QHash<quint8, QString> names{{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"},
                                              {0x17, "#REF!"},  {0x1D, "#NAME?"},  {0x24, "#NUM!"}};
    return names.value(code, "#N/A");
}

Place readPlace(RecordStream& in)
{
    return {.row = in.read<quint16>(), .column = in.read<quint16>(), .style = in.read<quint16>()};
}

void readNumberRun(RecordStream& in, SheetBuilder& builder)
{
    constexpr int entrySize = 6;
    Place place{.row = in.read<quint16>(), .column = in.read<quint16>()};
    for (; in.remaining() >= entrySize; ++place.column) {
        place.style = in.read<quint16>();
        builder.addNumber(place, unpackRk(in.read<quint32>()));
    }
}

void readBooleanOrError(RecordStream& in, const Place& place, SheetBuilder& builder)
{
    const auto value = in.read<quint8>();
    if (in.read<quint8>() != 0)
        builder.addError(place, errorName(value));
    else
        builder.addBoolean(place, value != 0);
}

/// The text that a formula gave follows in a record of its own.
QString readFormulaText(RecordStream& in)
{
    quint16 type = in.next();
    while (type == ShrFmla || type == Array || type == Table || type == RecordStream::continueRecord)
        type = in.next();
    if (type != String)
        throw damaged();
    return in.readString();
}

void readFormula(RecordStream& in, Place place, SheetBuilder& builder)
{
    enum ResultKind : quint8 { TextResult, BooleanResult, ErrorResult };

    place.isFormula = true;
    const auto result = in.read<quint64>();
    // Anything but a number is dressed as a NaN.
    if (result >> 48 != 0xFFFF)
        return builder.addNumber(place, std::bit_cast<double>(result));

    const auto value = quint8(result >> 16);
    switch (quint8(result)) {
    case TextResult:
        return builder.addText(place, readFormulaText(in));
    case BooleanResult:
        return builder.addBoolean(place, value != 0);
    case ErrorResult:
        return builder.addError(place, errorName(value));
    }
}

/// Cells of the format's second version, whose style is given by three bytes of attributes.
Place readOldPlace(RecordStream& in)
{
    constexpr quint8 styleBits = 0x3F;
    Place place{.row = in.read<quint16>(), .column = in.read<quint16>()};
    // The highest style number says that a record before gave the style, which this reader has no use for.
    if (const quint8 style = in.read<quint8>() & styleBits; style != styleBits)
        place.style = style;
    in.skip(2);
    return place;
}

void readOldText(RecordStream& in, const Place& place, SheetBuilder& builder)
{
    QByteArray text(in.read<quint8>(), Qt::Uninitialized);
    for (char& byte : text)
        byte = in.read<char>();
    builder.addText(place, QLatin1StringView(text));
}

/// Every record that holds a cell's value is read. Blanks hold none, and all other records are not cells.
void readCells(RecordStream& in, quint16 type, SheetBuilder& builder)
{
    switch (type) {
    case MulRk:
        return readNumberRun(in, builder);
    case LabelSst: {
        const Place place = readPlace(in);
        return builder.addSharedText(place, in.read<quint32>());
    }
    case Label:
    case RString: {
        const Place place = readPlace(in);
        return builder.addText(place, in.readString());
    }
    case Number: {
        const Place place = readPlace(in);
        return builder.addNumber(place, std::bit_cast<double>(in.read<quint64>()));
    }
    case Rk: {
        const Place place = readPlace(in);
        return builder.addNumber(place, unpackRk(in.read<quint32>()));
    }
    case BoolErr:
        return readBooleanOrError(in, readPlace(in), builder);
    case Formula:
    case Formula3:
    case Formula4:
        // All of them begin alike, and the result is all that is read.
        return readFormula(in, readPlace(in), builder);
    case Integer2: {
        const Place place = readOldPlace(in);
        return builder.addNumber(place, in.read<quint16>());
    }
    case Number2: {
        const Place place = readOldPlace(in);
        return builder.addNumber(place, std::bit_cast<double>(in.read<quint64>()));
    }
    case Label2:
        return readOldText(in, readOldPlace(in), builder);
    case BoolErr2:
        return readBooleanOrError(in, readOldPlace(in), builder);
    }
}

void readWorksheet(RecordStream& in, SheetBuilder& builder)
{
    if (in.next() != Bof)
        throw damaged();
    // A chart on the sheet is a stream within the stream, with cell records of its own.
    for (int depth = 1; depth > 0;) {
        const quint16 type = in.next();
        if (type == Bof)
            ++depth;
        else if (type == Eof)
            --depth;
        else if (depth == 1)
            readCells(in, type, builder);
    }
}

/// Names of compound files ignore case. Some programs give the stream of Excel 97 the name of the older one's.
QString streamName(const Container& container)
{
    for (const char* name : {"Workbook", "Book"}) {
        if (container.contains(name))
            return name;
    }
    throw notAWorkbook();
}

} // namespace

void readXls(const Container& container, SheetBuilder& builder)
{
    RecordStream in(container.open(streamName(container)).readAll());
    in.seek(readGlobals(in, builder));
    readWorksheet(in, builder);
}

} // namespace velmark::workbook
