#include "platform/data/row_filter.h"

#include "platform/data/dataset.h"
#include "platform/data/values.h"

#include <QRegularExpression>

#include <compare>

namespace velmark {

namespace {

std::partial_ordering compare(const QVariant& value, const QString& literal, const Field& field)
{
    const QVariant wanted =
        values::typed(literal, field.type() == FieldType::Decimal ? FieldType::Float : field.type());
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QDateTime:
        if (wanted.typeId() != value.typeId())
            return std::partial_ordering::unordered;
        return value.typeId() == QMetaType::Bool ? value.toBool() <=> wanted.toBool()
                                                 : wanted.toDateTime().msecsTo(value.toDateTime()) <=> 0;
    case QMetaType::LongLong:
        if (const auto whole = values::parseInteger(literal))
            return value.toLongLong() <=> *whole;
        break;
    case QMetaType::Double:
        break;
    default:
        if (field.kind() != FieldKind::Float)
            return value.toString().compare(literal, Qt::CaseInsensitive) <=> 0;
    }
    const QVariant flag = values::typed(literal, FieldType::Boolean);
    if (const auto number = values::parseNumber(literal))
        return value.toDouble() <=> *number;
    return flag.typeId() == QMetaType::Bool ? (value.toDouble() != 0) <=> flag.toBool()
                                            : std::partial_ordering::unordered;
}

class Parser
{
public:
    Parser(const QString& expression, const DataSet& dataSet)
        : m_expression(expression)
        , m_dataSet(dataSet)
    {
        static const QRegularExpression token(R"(N?'(?:[^']|'')*'|#[^#]*#|\[[^\]]*\]|<>|!=|<=|>=|[\w.+\-]+|\S)",
                                              QRegularExpression::UseUnicodePropertiesOption);
        for (const QRegularExpressionMatch& match : token.globalMatch(expression))
            m_tokens.append(match.captured());
    }

    RowFilter parse()
    {
        RowFilter filter = either();
        if (!m_tokens.isEmpty())
            fail();
        return filter;
    }

private:
    RowFilter either()
    {
        RowFilter filter = both();
        while (accept("OR"))
            filter = [a = filter, b = both()](const Record& row) { return a(row) || b(row); };
        return filter;
    }

    RowFilter both()
    {
        RowFilter filter = term();
        while (accept("AND"))
            filter = [a = filter, b = term()](const Record& row) { return a(row) && b(row); };
        return filter;
    }

    RowFilter term()
    {
        if (accept("(")) {
            RowFilter inner = either();
            expect(")");
            return inner;
        }
        const Field* field = &m_dataSet.field(unquoted(take()));
        if (accept("IS")) {
            const bool wantsValue = accept("NOT");
            expect("NULL");
            return hasValue(field, wantsValue);
        }
        return accept("LIKE") ? like(field, unquoted(take())) : comparison(field);
    }

    RowFilter comparison(const Field* field)
    {
        using Test = bool (*)(std::partial_ordering);
        static const QMap<QString, Test> tests{
            {"=", [](std::partial_ordering order) { return std::is_eq(order); }},
            {"<>", [](std::partial_ordering order) { return std::is_neq(order); }},
            {"!=", [](std::partial_ordering order) { return std::is_neq(order); }},
            {"<", [](std::partial_ordering order) { return std::is_lt(order); }},
            {"<=", [](std::partial_ordering order) { return std::is_lteq(order); }},
            {">", [](std::partial_ordering order) { return std::is_gt(order); }},
            {">=", [](std::partial_ordering order) { return std::is_gteq(order); }},
        };
        const QString sign = take();
        const Test test = tests.value(sign);
        if (!test)
            fail();
        if (accept("NULL"))
            return hasValue(field, sign != "=");
        return [field, test, literal = unquoted(take())](const Record& row) {
            const QVariant value = row.value(*field);
            return value.isValid() && test(compare(value, literal, *field));
        };
    }

    static RowFilter hasValue(const Field* field, bool wanted)
    {
        return [=](const Record& row) { return row.value(*field).isValid() == wanted; };
    }

    static RowFilter like(const Field* field, const QString& pattern)
    {
        QStringList pieces = QString(pattern).replace('*', '%').split('%');
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression wildcard(QRegularExpression::anchoredPattern(pieces.join(".*")),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
        return [=](const Record& row) {
            const QVariant value = row.value(*field);
            return value.isValid() && wildcard.match(values::text(value)).hasMatch();
        };
    }

    QString unquoted(QString token) const
    {
        if (token.startsWith("N'"))
            token.remove(0, 1);
        if (!QStringView(u"'#[").contains(token.front()))
            return token;
        if (token.size() < 2)
            fail();
        return token.sliced(1, token.size() - 2).replace("''", "'");
    }

    bool accept(const QString& word)
    {
        const bool found = !m_tokens.isEmpty() && m_tokens.front().compare(word, Qt::CaseInsensitive) == 0;
        if (found)
            m_tokens.removeFirst();
        return found;
    }

    void expect(const QString& word)
    {
        if (!accept(word))
            fail();
    }

    QString take()
    {
        if (m_tokens.isEmpty())
            fail();
        return m_tokens.takeFirst();
    }

    [[noreturn]] void fail() const
    {
        throw DatabaseError(DatabaseError::Kind::Other, "The filter cannot be understood: " + m_expression);
    }

    QString m_expression;
    const DataSet& m_dataSet;
    QStringList m_tokens;
};

} // namespace

RowFilter compileFilter(const QString& expression, const DataSet& dataSet)
{
    return Parser(expression, dataSet).parse();
}

} // namespace velmark
