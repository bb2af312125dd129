#include "tests/support/tsql_grammar.h"

#include "platform/system/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace velmark::test {
namespace {

/// What is valid on the way to SQL Server but unknown to sqlfluff, each with what it is shown in its place.
const std::pair<QString, QString> beyondTheGrammar[] = {
    {R"(\]\])", "_"},           // Its lexer ends a bracketed name at a doubled bracket.
    {R"(\b0x0+\b)", "0"},       // It has no binary literals.
    {R"((?<!')\?)", "@marker"}, // It is the ODBC driver that turns a parameter marker into a variable.
};

} // namespace

QStringList rejectedAsTransactSql(QStringList statements)
{
    for (const auto& [pattern, replacement] : beyondTheGrammar)
        statements.replaceInStrings(QRegularExpression(pattern), replacement);
    statements.removeDuplicates();

    const QTemporaryDir folder;
    const QDir root(folder.path());
    // It is slow, so several share the work. A file for each statement keeps one from completing another.
    std::array<QProcess, 4> parsers;
    QMap<QString, QString> unconfirmed;
    for (qsizetype index = 0; index < statements.size(); ++index) {
        const QString name = QString("%1/%2.sql").arg(index % parsers.size()).arg(index);
        root.mkpath(QFileInfo(name).path());
        files::write(root.filePath(name), statements[index].toUtf8() + '\n');
        unconfirmed.insert(name, statements[index]);
    }
    for (std::size_t share = 0; share < parsers.size(); ++share) {
        parsers[share].setWorkingDirectory(root.path());
        parsers[share].start("sqlfluff", {"parse", "--dialect", "tsql", "--templater", "raw", "--code-only", "--format",
                                          "json", QString::number(share)});
    }
    for (QProcess& parser : parsers) {
        EXPECT_TRUE(parser.waitForFinished(280'000)) << parser.errorString().toStdString();
        for (const QJsonValue file : QJsonDocument::fromJson(parser.readAllStandardOutput()).array()) {
            const QJsonObject tree = file["segments"].toObject();
            if (!tree.isEmpty() && !QJsonDocument(tree).toJson().contains(R"("unparsable")"))
                unconfirmed.remove(QDir::fromNativeSeparators(file["filepath"].toString()));
        }
    }
    return unconfirmed.values();
}

} // namespace velmark::test
