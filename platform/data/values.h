#pragma once

#include "platform/data/field_def.h"
#include "platform/data/row_store.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

/// Conversions between stored values, typed values and the texts that the user reads and types.
namespace velmark::values {

/// A text that the database holds in bytes that are not UTF-8, such as a till's code page, or in UTF-8 that begins
/// with a byte order mark. Decoded, every stray byte becomes U+FFFD and the mark is dropped, and texts that differ
/// would read the same; so it is kept as its bytes, and is written back and compared as them. It reads as its decoded
/// text, or as the text that the server gave for those bytes where it gives one.
struct RawText
{
    QByteArray bytes;
    /// What reading the column gives, where that is not the bytes: the server's text, with a "?" for each character
    /// that it could not convert. Null where the bytes are what is read.
    QString read;

    bool operator==(const RawText& other) const { return bytes == other.bytes; }
};

/// A cell as the database holds it, to be compared with the same cell read again or handed back to the database:
/// what ColumnStore::value() gives, but a RawText for a text that is not UTF-8.
QVariant held(const ColumnStore& column, int row);
/// The bytes of a RawText; null for any other value.
const QByteArray* rawText(const QVariant& value);
/// The RawText itself; null for any other value.
const RawText* rawTextOf(const QVariant& value);
QVariant rawText(QByteArrayView bytes, const QString& read = {});

/// A stored value as the field's type gives it; one that does not fit comes back unchanged.
QVariant typed(const QVariant& stored, FieldType type);
/// The value as the field would store it. Throws a Refused DatabaseError that says why it does not fit.
QVariant accepted(const QVariant& value, const FieldDef& field);

/// Numbers with a point, "True" and "False", and dates as "yyyy-MM-dd" with the time of day when there is one.
QString text(const QVariant& value);
/// A date and time as SQL engines spell it: "yyyy-MM-dd HH:mm:ss", with milliseconds when there are any.
QString sqlText(const QDateTime& moment);
/// "yyyy-MM-dd", as Qt::ISODate gives it.
QString isoDate(QDate date);
/// "HH:mm:ss", or "HH:mm:ss.zzz", as Qt::ISODate and Qt::ISODateWithMs give it.
QString isoTime(QTime time, bool withMilliseconds = false);

/// These read the whole text or nothing.
std::optional<qint64> parseInteger(QStringView text);
std::optional<double> parseNumber(QStringView text);
/// Reads ISO dates, with or without a time of day, and dates in the user's short format.
std::optional<QDateTime> parseDateTime(QStringView text);

/// The same kind of value with exactly the same content: no rounding, and case and blanks count.
bool identical(const QVariant& a, const QVariant& b);

} // namespace velmark::values
