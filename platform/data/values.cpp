#include "platform/data/values.h"

#include "platform/data/database_error.h"

#include <QLocale>
#include <QUuid>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmark::values {

namespace {

const QLocale& plainLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

QString decoded(const RawText& text)
{
    return text.read.isNull() ? QString::fromUtf8(text.bytes) : text.read;
}

/// What a reader of the value sees: a RawText reads as its decoded text.
QVariant shown(const QVariant& value)
{
    const RawText* raw = rawTextOf(value);
    return raw ? QVariant(decoded(*raw)) : value;
}

bool isReal(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isWhole(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

/// The value of a variant that holds a T, without QVariant's general conversion, which costs far more.
template <typename T>
T held(const QVariant& value)
{
    return *static_cast<const T*>(value.constData());
}

std::optional<qint64> toInteger(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong)
        return held<qint64>(value);
    if (isWhole(value))
        return value.toLongLong();
    if (isText(value))
        return parseInteger(value.toString());
    const double real = value.toDouble();
    if (isReal(value) && std::trunc(real) == real && std::abs(real) < 0x1p63)
        return qint64(real);
    return std::nullopt;
}

std::optional<double> toNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double) {
        const double number = held<double>(value);
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    if (value.typeId() == QMetaType::LongLong)
        return double(held<qint64>(value));
    if (value.typeId() == QMetaType::Bool)
        return held<bool>(value) ? 1.0 : 0.0;
    if (isText(value))
        return parseNumber(value.toString());
    if ((isWhole(value) || isReal(value)) && std::isfinite(value.toDouble()))
        return value.toDouble();
    return std::nullopt;
}

std::optional<bool> toBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return held<bool>(value);
    if (isText(value)) {
        static const QStringList yes{"true", "t", "yes", "y"};
        static const QStringList no{"false", "f", "no", "n"};
        const QString word = value.toString().trimmed();
        if (yes.contains(word, Qt::CaseInsensitive))
            return true;
        if (no.contains(word, Qt::CaseInsensitive))
            return false;
    }
    const auto number = toNumber(value);
    return number ? std::optional(*number != 0) : std::nullopt;
}

QDateTime wallClock(QDate date, QTime time)
{
    return {date, time, Qt::UTC};
}

std::optional<QDateTime> toDateTime(const QVariant& value)
{
    if (isText(value))
        return parseDateTime(value.toString());
    QDateTime moment;
    if (value.typeId() == QMetaType::QDate)
        moment = wallClock(value.toDate(), QTime(0, 0));
    else if (value.typeId() == QMetaType::QDateTime)
        moment = wallClock(value.toDateTime().date(), value.toDateTime().time());
    return moment.isValid() ? std::optional(moment) : std::nullopt;
}

bool fitsInteger(qint64 value, FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
        return std::in_range<qint16>(value);
    case FieldType::Word:
        return std::in_range<quint16>(value);
    case FieldType::Integer:
        return std::in_range<qint32>(value);
    default:
        return true;
    }
}

bool isExactDecimal(FieldType type)
{
    return type == FieldType::Decimal || type == FieldType::Currency;
}

[[noreturn]] void refuse(const QVariant& value, const FieldDef& field, const QString& reason)
{
    constexpr int longest = 60;
    const QString whole = text(value);
    const QString shown = whole.size() > longest ? whole.left(longest) + "..." : whole;
    throw DatabaseError(DatabaseError::Kind::Refused,
                        QString("'%1' cannot be stored in %2: %3.").arg(shown, field.name, reason));
}

QVariant acceptedText(const QVariant& value, const FieldDef& field)
{
    const QString content = text(value);
    if (field.type == FieldType::Guid) {
        const QUuid guid = QUuid::fromString(content.trimmed());
        if (guid.isNull() && content.count('0') != 32)
            refuse(value, field, "it is not a GUID");
        return guid.toString().toUpper();
    }
    if (field.type != FieldType::Memo && field.size > 0 && content.size() > field.size)
        refuse(value, field, QString("it is longer than %1 characters").arg(field.size));
    return content;
}

QVariant acceptedMoment(const QVariant& value, const FieldDef& field)
{
    if (field.type == FieldType::Time) {
        const QTime time = value.toTime();
        if (!time.isValid())
            refuse(value, field, "it is not a time of day");
        return text(time);
    }
    // A moment under the UTC label is taken as it is, and would only be built again.
    if (value.typeId() == QMetaType::QDateTime) {
        if (const QDateTime given = value.toDateTime(); given.isValid() && given.timeSpec() == Qt::UTC)
            return value;
    }
    const auto moment = toDateTime(value);
    if (!moment)
        refuse(value, field, "it is not a date");
    return *moment;
}

/// Writes `value` as `width` decimal digits, with leading zeros.
QChar* putDigits(QChar* out, int value, int width)
{
    for (int place = width - 1; place >= 0; --place, value /= 10)
        out[place] = QChar(u'0' + value % 10);
    return out + width;
}

/// The value of `count` ASCII digits from `from`; -1 when another character is among them.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (const QChar digit : text.sliced(from, count)) {
        if (digit < u'0' || digit > u'9')
            return -1;
        value = value * 10 + (digit.unicode() - u'0');
    }
    return value;
}

/// Only the plainest numbers, "-12.50" and the like, which every reader takes alike. Qt's reader takes more forms,
/// but at many times the cost, and a spreadsheet's column of prices holds thousands of them.
bool isPlainDecimal(QStringView text, bool allowPoint)
{
    constexpr qsizetype longest = 18;
    const QStringView digits = text.startsWith(u'-') ? text.sliced(1) : text;
    if (digits.isEmpty() || text.size() > longest || (digits.size() > 1 && digits[0] == u'0' && digits[1] != u'.'))
        return false;
    bool point = false;
    for (qsizetype index = 0; index < digits.size(); ++index) {
        const QChar c = digits[index];
        if (c == u'.' && allowPoint && !point && index > 0 && index + 1 < digits.size())
            point = true;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

template <typename T>
QVariant orStored(const std::optional<T>& converted, const QVariant& stored)
{
    return converted ? QVariant(*converted) : stored;
}

} // namespace

QVariant held(const ColumnStore& column, int row)
{
    if (column.kind(row) != ColumnStore::Kind::Text)
        return column.value(row);
    const QByteArrayView bytes(column.bytes(row));
    // Decoding drops a byte order mark at the start, and the text would read as the one without it.
    if (bytes.isValidUtf8() && !bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    return rawText(bytes);
}

QVariant rawText(QByteArrayView bytes, const QString& read)
{
    // So that code that knows nothing of it, such as a driver that binds it by its text, still reads its text.
    static const bool readable = QMetaType::registerConverter<RawText, QString>(decoded);
    Q_UNUSED(readable)
    return QVariant::fromValue(RawText{bytes.toByteArray(), read});
}

const RawText* rawTextOf(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<RawText>() ? static_cast<const RawText*>(value.constData())
                                                              : nullptr;
}

const QByteArray* rawText(const QVariant& value)
{
    const RawText* raw = rawTextOf(value);
    return raw ? &raw->bytes : nullptr;
}

QVariant typed(const QVariant& stored, FieldType type)
{
    if (rawText(stored))
        return typed(shown(stored), type);
    if (!stored.isValid() || type == FieldType::Unknown)
        return stored;
    switch (kindOf(type)) {
    case FieldKind::String:
        return isWhole(stored) || isReal(stored) ? QVariant(text(stored)) : stored;
    case FieldKind::Integer:
        return orStored(toInteger(stored), stored);
    case FieldKind::Boolean:
        return orStored(toBoolean(stored), stored);
    case FieldKind::Float: {
        const bool tooWide = isWhole(stored) && std::abs(stored.toDouble()) >= 0x1p53;
        return tooWide || (isText(stored) && isExactDecimal(type)) ? stored : orStored(toNumber(stored), stored);
    }
    case FieldKind::Date:
        return orStored(toDateTime(stored), stored);
    case FieldKind::Binary:
        break;
    }
    return stored;
}

QVariant accepted(const QVariant& value, const FieldDef& field)
{
    if (rawText(value))
        return accepted(shown(value), field);
    if (!value.isValid() || field.type == FieldType::Unknown)
        return value;
    const FieldKind kind = kindOf(field.type);
    const bool holdsText = (kind == FieldKind::String && field.type != FieldType::Guid) || kind == FieldKind::Binary;
    if (!holdsText && isText(value) && value.toString().trimmed().isEmpty())
        return {};

    switch (kind) {
    case FieldKind::String:
        return acceptedText(value, field);
    case FieldKind::Integer: {
        const auto whole = toInteger(value);
        if (!whole || !fitsInteger(*whole, field.type))
            refuse(value, field,
                   whole ? "the number is too large for the column" : "it is not a whole number that fits");
        return *whole;
    }
    case FieldKind::Boolean:
        if (const auto flag = toBoolean(value))
            return *flag;
        refuse(value, field, "it is neither True nor False");
    case FieldKind::Float:
        if (const auto number = toNumber(value))
            return isText(value) && isExactDecimal(field.type) ? QVariant(value.toString().trimmed()) : *number;
        refuse(value, field, "it is not a number");
    case FieldKind::Date:
        return acceptedMoment(value, field);
    case FieldKind::Binary:
        break;
    }
    return value.toByteArray();
}

QString text(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: {
        // Fifteen digits hide the noise of binary fractions, so that 0.1 + 0.2 reads 0.3.
        constexpr int digits = std::numeric_limits<double>::digits10;
        return QString::number(value.toDouble(), 'g', digits);
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QString date = isoDate(moment.date());
        return moment.time() == QTime(0, 0) ? date : date + ' ' + isoTime(moment.time());
    }
    case QMetaType::QTime:
        return isoTime(value.toTime());
    default:
        return shown(value).toString();
    }
}

QString sqlText(const QDateTime& moment)
{
    const QTime time = moment.time();
    return isoDate(moment.date()) + ' ' + isoTime(time, time.msec() != 0);
}

QString isoDate(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Qt's own text stands for the dates that have no four-digit year, and for none.
    constexpr int lastYear = 9999;
    if (!date.isValid() || year < 1 || year > lastYear)
        return date.toString(Qt::ISODate);
    QString text(10, Qt::Uninitialized);
    QChar* out = putDigits(text.data(), year, 4);
    *out++ = u'-';
    out = putDigits(out, month, 2);
    *out++ = u'-';
    putDigits(out, day, 2);
    return text;
}

QString isoTime(QTime time, bool withMilliseconds)
{
    if (!time.isValid())
        return {};
    QString text(withMilliseconds ? 12 : 8, Qt::Uninitialized);
    QChar* out = putDigits(text.data(), time.hour(), 2);
    *out++ = u':';
    out = putDigits(out, time.minute(), 2);
    *out++ = u':';
    out = putDigits(out, time.second(), 2);
    if (withMilliseconds) {
        *out++ = u'.';
        putDigits(out, time.msec(), 3);
    }
    return text;
}

std::optional<qint64> parseInteger(QStringView text)
{
    text = text.trimmed();
    if (isPlainDecimal(text, false)) {
        qint64 value = 0;
        for (const QChar digit : text.startsWith(u'-') ? text.sliced(1) : text)
            value = value * 10 + (digit.unicode() - u'0');
        return text.startsWith(u'-') ? -value : value;
    }
    bool ok = false;
    const qint64 value = plainLocale().toLongLong(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseNumber(QStringView text)
{
    text = text.trimmed();
    if (isPlainDecimal(text, true)) {
        std::array<char, 20> ascii{};
        std::ranges::transform(text, ascii.begin(), [](QChar c) { return char(c.unicode()); });
        double value = 0;
        // Correctly rounded, as Qt's reader is. A zero keeps to that reader for its sign.
        if (std::from_chars(ascii.data(), ascii.data() + text.size(), value).ec == std::errc() && value != 0)
            return value;
    }
    bool ok = false;
    const double value = plainLocale().toDouble(text, &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<QDateTime> parseDateTime(QStringView text)
{
    const QStringView whole = text.trimmed();
    constexpr int isoLength = 10;
    // The plain ISO date, as dates are stored, by hand: Qt's reader below takes it too, at several times the cost.
    if (whole.size() == isoLength && whole[4] == u'-' && whole[7] == u'-') {
        const int year = digitsAt(whole, 0, 4);
        const int month = digitsAt(whole, 5, 2);
        const int day = digitsAt(whole, 8, 2);
        if (const QDate date(year, month, day); year > 0 && month >= 0 && day >= 0 && date.isValid())
            return wallClock(date, QTime(0, 0));
    }
    if (const QDate date = QDate::fromString(whole.left(isoLength), Qt::ISODate); date.isValid()) {
        if (whole.size() == isoLength)
            return wallClock(date, QTime(0, 0));
        const QTime time = QTime::fromString(whole.sliced(isoLength + 1), Qt::ISODateWithMs);
        const bool separated = whole[isoLength] == ' ' || whole[isoLength] == 'T';
        return separated && time.isValid() ? std::optional(wallClock(date, time)) : std::nullopt;
    }

    // Qt reads a two-digit year as 19xx, so only whole years are taken.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains("yyyy"))
        format.replace("yy", "yyyy");
    for (const QString& variant : {format, QString(format).replace("dd", "d").replace("MM", "M")}) {
        if (const QDate date = QLocale().toDate(whole.toString(), variant); date.isValid())
            return wallClock(date, QTime(0, 0));
    }
    return std::nullopt;
}

bool identical(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    if (const QByteArray* raw = rawText(a))
        return *raw == *rawText(b);
    // QVariant compares doubles fuzzily.
    return a.typeId() == QMetaType::Double ? a.toDouble() == b.toDouble() : a == b;
}

} // namespace velmark::values
