#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace velmark {

/// A connection string in its OLE DB form: `key=value` pairs between semicolons.
///
/// A value may stand in double quotes, single quotes or braces, with the closing character doubled inside. Keys
/// ignore case. Any text parses: what is malformed is read as well as it can be.
class ConnectionString
{
public:
    using Pair = std::pair<QString, QString>;

    explicit ConnectionString(const QString& text);

    const QList<Pair>& pairs() const { return m_pairs; }
    /// The unquoted value of the key's first pair; empty when the key is absent.
    QString value(const QString& key) const;
    /// The same, but an absent key is also sought in the string that "Extended Properties" holds.
    QString valueAtAnyDepth(const QString& key) const;

    /// The value as it must be written: in quotes when it holds `;`, `=`, quotes, braces or outer blanks.
    static QString quoted(const QString& value);
    /// Any text (a connection string, an error message) with the value of every password key starred out.
    static QString masked(const QString& text);
    /// Undoes masked() after an edit: each password still starred out gets its value from `original` back.
    static QString unmasked(const QString& edited, const QString& original);

private:
    QList<Pair> m_pairs;
};

} // namespace velmark
