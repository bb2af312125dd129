#include "workspace/filter/filter_condition.h"

#include "dao/unit_sync_dao_base.h"
#include "platform/data/values.h"
#include "platform/system/error.h"

#include <QLocale>

#include <array>

namespace velmark {

using enum FilterOperator;
using enum TRMSFieldType;

namespace {

struct OperatorTexts
{
    const char* caption;
    const char* sql;
};

constexpr std::array<OperatorTexts, int(NotNull) + 1> operators{{
    {"Equal (=)", "="},
    {"Not Equal (<>)", "<>"},
    {"Greater Than (>)", ">"},
    {"Less Than (<)", "<"},
    {"After Including (>=)", ">="},
    {"Before Including (<=)", "<="},
    {"Like", "Like"},
    {"Contains", "Like"},
    {"Does Not Contain", "NOT Like"},
    {"Starts With", "Like"},
    {"Ends With", "Like"},
    {"Is NULL", "IS NULL"},
    {"NOT NULL", "IS NOT NULL"},
}};

QString captionOf(FilterOperator op)
{
    return operators.at(int(op)).caption;
}

QString sqlOf(FilterOperator op)
{
    return operators.at(int(op)).sql;
}

/// The operators that look for the value somewhere within the column's text.
bool searchesText(FilterOperator op)
{
    return op >= Contains && op <= EndsWith;
}

bool holdsNumbers(TRMSFieldType type)
{
    return type == RMSftInteger || type == RMSftFloat || type == RMSftCurrency;
}

/// Builds the condition for each kind of value.
struct ConditionBuilder
{
    const TBriskSyncDAOBase& dao;
    const TRMSField& field;
    FilterOperator op;
    QString column;

    FilterCondition operator()(std::monostate) const
    {
        throw Error(QString("Choose a value for %1.").arg(field.DisplayName));
    }

    FilterCondition operator()(bool value) const
    {
        const QString digit = QString::number(int(value));
        return {sqlOf(op) + ' ' + BooleanCaption(value), column + sqlOf(op) + digit, digit};
    }

    FilterCondition operator()(const DateRange& days) const
    {
        return {"BETWEEN " + days.start.toString("yyyyMMdd") + " AND " + days.end.toString("yyyyMMdd"),
                column + " >= '" + days.start.toString(Qt::ISODate) + "' AND " + column + " < '"
                    + days.end.addDays(1).toString(Qt::ISODate) + "'"};
    }

    FilterCondition operator()(const LookupChoice& choice) const
    {
        const bool isText = choice.key.typeId() == QMetaType::QString;
        const QString key = isText ? choice.key.toString() : QString::number(choice.key.toLongLong());
        return {sqlOf(op) + " '" + QString(choice.name).replace('\'', "''") + "'",
                column + sqlOf(op) + (isText ? dao.escapeString(key) : key), key};
    }

    FilterCondition operator()(const QString& text) const
    {
        const QString comparison = holdsNumbers(field.FieldType) ? compareNumber(text) : compareText(text);
        return {(searchesText(op) ? captionOf(op) : sqlOf(op)) + ' ' + text, '(' + comparison + ')', text};
    }

    QString compareNumber(const QString& text) const
    {
        if (!operatorSuits(op, field.FieldType))
            throw Error(operatorRefusal(op));
        const std::optional<QString> number = canonicalNumber(text, field.FieldType);
        if (!number) {
            const QString kind = field.FieldType == RMSftInteger ? "whole number" : "number";
            throw Error(QString("'%1' is not a valid %2.").arg(text, kind));
        }
        return column + sqlOf(op) + *number;
    }

    QString compareText(const QString& text) const
    {
        return dao.caseInsensitiveColumn(column) + ' ' + sqlOf(op) + ' '
               + (searchesText(op) ? searchPattern(text) : upperCaseLiteral(text));
    }

    /// Only "Like" takes wildcards from the user; to the searching operators "100%" means just that.
    QString searchPattern(const QString& text) const
    {
        const QString wildcards = dao.IsMSSQLConnection() ? "%_[" : "%_";
        // A backslash is MySQL's escape character until another is named.
        const bool needsEscape =
            std::any_of(text.begin(), text.end(), [&](QChar c) { return wildcards.contains(c) || c == '\\'; });

        QString pattern = op == StartsWith ? "" : "%";
        for (const QChar c : text) {
            if (needsEscape && (wildcards.contains(c) || c == '!'))
                pattern += '!';
            pattern += c;
        }
        if (op != EndsWith)
            pattern += '%';
        return upperCaseLiteral(pattern) + (needsEscape ? " ESCAPE '!'" : "");
    }

    QString upperCaseLiteral(const QString& text) const
    {
        const QString upper = text.toUpper();
        if (upper.toLower() == text.toLower())
            return dao.escapeString(upper);
        // Engines disagree on the capitals of "ß" and "µ", so the one that folds the column folds these too.
        return dao.caseInsensitiveColumn(dao.escapeString(text));
    }
};

} // namespace

QStringList FilterOperatorCaptions()
{
    QStringList captions;
    for (const OperatorTexts& texts : operators)
        captions << texts.caption;
    return captions;
}

bool operatorTakesValue(FilterOperator op)
{
    return op != IsNull && op != NotNull;
}

bool operatorSuits(FilterOperator op, TRMSFieldType type)
{
    if (!operatorTakesValue(op))
        return true;
    if (type == RMSftLookup)
        return op == Equal;
    if (type == RMSftBoolean)
        return op == Equal || op == NotEqual;
    // Each engine spells a number its own way ("5", "5.0", "5.0000"), so a pattern on one means nothing certain.
    return !holdsNumbers(type) || op < Like;
}

QString operatorRefusal(FilterOperator op)
{
    return "Operator type '" + captionOf(op) + "' is not valid for this field type!";
}

QString BooleanCaption(bool value)
{
    return value ? "True" : "False";
}

std::optional<QString> canonicalNumber(const QString& text, TRMSFieldType type)
{
    // Whole numbers first: 64-bit keys count as decimal fields, and a double would round them.
    if (const std::optional<qint64> whole = values::parseInteger(text))
        return QString::number(*whole);
    const std::optional<double> number = values::parseNumber(text);
    if (!number || type == RMSftInteger)
        return std::nullopt;
    return QString::number(*number, 'f', QLocale::FloatingPointShortest);
}

FilterCondition buildCondition(const FilterCriterion& criterion, const TBriskSyncDAOBase& dao, bool specifyTable)
{
    const auto& [field, op, value] = criterion;
    QString column = dao.escapeColumnName(field.FieldName);
    if (specifyTable && !field.SourceTable.isEmpty())
        column.prepend(dao.escapeTableName(field.SourceTable) + '.');

    if (!operatorTakesValue(op))
        return {sqlOf(op), '(' + column + ' ' + sqlOf(op) + ')'};
    return std::visit(ConditionBuilder{dao, field, op, column}, value);
}

} // namespace velmark
