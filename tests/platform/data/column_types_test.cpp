#include "platform/data/values.h"
#include "tests/platform/data/shop_fixture.h"

namespace velmark::test {

namespace {

/// One column of a type that the editions use, with a value and what a field reads of it on each engine.
struct Column
{
    const char* mariaDb;
    const char* sqlite;
    const char* literal;
    QVariant value;
    /// When SQLite reads it otherwise.
    QVariant sqliteValue = {};
    /// The column is read row by row.
    bool isLong = false;
    /// When SQLite spells it otherwise.
    const char* sqliteLiteral = nullptr;
};

QDateTime at(QDate date, QTime time = QTime(0, 0))
{
    return {date, time, Qt::UTC};
}

const Column columns[] = {
    {"VARCHAR(20)", "varchar(20)", "'Acme  '", "Acme  "},
    {"BIT(1)", "bit", "b'0'", false, {}, false, "0"},
    {"BIT(1)", "bit", "b'1'", true, {}, false, "1"},
    {"TINYINT(1)", "tinyint(1)", "0", false, 0LL},
    {"TINYINT(1)", "BOOLEAN", "1", true},
    {"SMALLINT", "smallint", "-32768", -32768LL},
    {"INTEGER", "integer", "2147483647", 2147483647LL},
    {"BIGINT", "bigint", "9007199254740993", 9007199254740993LL},
    {"DECIMAL(19,4)", "decimal(19,4)", "-12.25", "-12.2500", -12.25},
    {"FLOAT", "float", "9.99", 9.99},
    {"DOUBLE", "DOUBLE", "0.30000000000000004", 0.30000000000000004},
    {"DATE", "DATE", "'2024-05-21'", at({2024, 5, 21})},
    {"TIME", "time", "'23:59:58'", "23:59:58"},
    {"DATETIME", "DATETIME", "'2024-03-31 02:30:00'", at({2024, 3, 31}, {2, 30})},
    {"CHAR(4)", "char(4)", "'Bolt'", "Bolt"},
    {"ENUM('Y','N')", "varchar(1)", "'N'", "N"},
    {"TEXT", "TEXT", "'heavy'", "heavy", {}, true},
    {"BLOB", "blob", "x'00ff00'", QByteArray("\0\xff\0", 3), {}, true},
    {"VARCHAR(20)", "varchar(20)", "'Zenith'", "Zenith"},
};

class ColumnTypes : public testing::TestWithParam<Engine>
{
protected:
    ColumnTypes()
    {
        QStringList definitions{"id INTEGER PRIMARY KEY"};
        QStringList literals{"1"};
        for (const Column& column : columns) {
            const QString name = QString("c%1").arg(definitions.size());
            definitions << name + ' ' + (isSqlite() ? column.sqlite : column.mariaDb);
            literals << (isSqlite() && column.sqliteLiteral ? column.sqliteLiteral : column.literal);
            (column.isLong ? longNames : shortNames) << name;
            storedForms << QString(isSqlite() ? "quote(%1)" : "HEX(CAST(%1 AS CHAR))").arg(name);
        }
        till.execute("CREATE TABLE t (" + definitions.join(", ") + ")");
        till.execute("INSERT INTO t VALUES (" + literals.join(", ") + "), (2"
                     + QString(", NULL").repeated(std::size(columns)) + ")");
        connection.setConnectionString(till.connectionString());
        connection.open();
        items.setWriteMode(DataSet::WriteMode::Batch);
    }

    bool isSqlite() const { return GetParam() == Engine::Sqlite; }

    QVariant expected(const Column& column) const
    {
        return isSqlite() && column.sqliteValue.isValid() ? column.sqliteValue : column.value;
    }

    void open(const QStringList& names)
    {
        items.close();
        items.setCommandText("SELECT id, " + names.join(", ") + " FROM t ORDER BY id");
        items.open();
    }

    /// Every value of the first row as the fields read it, and NULL in the second.
    void expectEveryValue()
    {
        for (int index = 0; index < int(std::size(columns)); ++index) {
            const Field* field = items.findField(QString("c%1").arg(index + 1));
            if (!field)
                continue;
            const Column& column = columns[index];
            SCOPED_TRACE(std::string(isSqlite() ? column.sqlite : column.mariaDb) + " of " + column.literal);
            const QVariant value = items.record(0).value(*field);
            EXPECT_EQ(value, expected(column));
            EXPECT_EQ(value.typeId(), expected(column).typeId());
            EXPECT_FALSE(items.record(1).value(*field).isValid());
        }
    }

    QStringList stored() { return till.rows("SELECT " + storedForms.join(", ") + " FROM t ORDER BY id"); }

    TestDatabase till{GetParam()};
    Connection connection;
    DataSet items{connection};
    QStringList shortNames;
    QStringList longNames;
    QStringList storedForms;
};

INSTANTIATE_TEST_SUITE_P(, ColumnTypes, bothEngines(), engineName);

TEST_P(ColumnTypes, EveryValueIsReadAsStoredWhetherTheRowsComeInBlocksOrOneByOne)
{
    open(shortNames);
    expectEveryValue();
    open(shortNames + longNames);
    expectEveryValue();
}

TEST_P(ColumnTypes, EveryValueWrittenBackIsStoredAsItWasAndIsNoConflict)
{
    const QStringList before = stored();
    // The writer reads the changed columns again, in blocks unless one of them is long.
    for (const QStringList& names : {shortNames, shortNames + longNames}) {
        open(names);
        for (const int position : {0, 1}) {
            items.moveTo(position);
            items.edit();
            for (int index = 1; index < items.fieldCount(); ++index)
                items.field(index).setValue(items.field(index).value());
            items.post();
        }
        const BatchResult result = items.updateBatch();
        EXPECT_EQ(std::pair(result.written, result.conflicts), std::pair(2, 0));
        EXPECT_EQ(stored(), before);

        items.requery();
        expectEveryValue();
    }
}

TEST_P(ColumnTypes, WhatAWrittenValueIsTakenToBeIsWhatTheNextWriteFindsThere)
{
    open(shortNames);
    // One column at a time, since a row is read back whole when one of its values might have changed.
    for (int index = 1; index < items.fieldCount(); ++index) {
        Field& field = items.field(index);
        for (const QVariant& value : {items.record(0).value(field), QVariant()}) {
            items.moveTo(1);
            items.edit();
            field.setValue(value);
            items.post();
            const BatchResult result = items.updateBatch();
            EXPECT_EQ(std::pair(result.written, result.conflicts), std::pair(1, 0))
                << field.name().toStdString() << " set to " << values::text(value).toStdString();
        }
    }
}

TEST_P(ColumnTypes, AMomentIsWrittenInTheFormOfItsColumn)
{
    const auto named = [](std::string_view declaration) {
        const auto found = std::ranges::find(columns, declaration, &Column::mariaDb);
        return QString("c%1").arg(found - std::begin(columns) + 1);
    };
    const QString date = named("DATE");
    const QString time = named("TIME");
    const QString dateTime = named("DATETIME");
    open({date, time, dateTime});
    const QDateTime afternoon = at({2024, 10, 7}, {15, 30});

    items.moveTo(1);
    items.edit();
    items[date].setValue(afternoon);
    items[time].setValue(afternoon.time());
    items[dateTime].setValue(at(afternoon.date()));
    items.post();
    items.insert();
    items["id"].setValue(3);
    items[date].setValue(afternoon);
    items[dateTime].setValue(afternoon);
    items.post();
    EXPECT_EQ(items.updateBatch().written, 2);

    const QString form = "QUOTE(%1)";
    EXPECT_THAT(
        till.rows(QString("SELECT %1, %2, %3 FROM t WHERE id > 1 ORDER BY id")
                      .arg(form.arg(date), form.arg(time), form.arg(dateTime))),
        ElementsAre("'2024-10-07'|'15:30:00'|'2024-10-07 00:00:00'", "'2024-10-07'|NULL|'2024-10-07 15:30:00'"));
    items.requery();
    EXPECT_EQ(items.record(1).value(date), at(afternoon.date()));
}

} // namespace

} // namespace velmark::test
