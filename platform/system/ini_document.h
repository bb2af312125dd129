#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace velmark {

/// The lines of an ini file, edited so that comments, order and spelling stay as they were.
///
/// Of two sections or keys with one name the first counts. A name or value that a plain line cannot hold is written
/// as `@"..."` with percent escapes inside.
class IniDocument
{
public:
    using Entries = QList<std::pair<QString, QString>>;

    /// Nothing when the bytes are no text.
    static std::optional<IniDocument> parse(const QByteArray& bytes);
    QByteArray toBytes() const;
    bool operator==(const IniDocument&) const = default;

    bool hasSection(const QString& section) const;
    Entries entries(const QString& section) const;
    std::optional<QString> find(const QString& section, const QString& key) const;

    void write(const QString& section, const Entries& entries);
    void replace(const QString& section, const Entries& entries);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);

private:
    struct Entry
    {
        QString key;
        QString value;
        QString line;
        /// The comments and blank lines just above the line.
        QStringList remarks;
        bool operator==(const Entry&) const = default;
    };
    struct Section
    {
        QString name;
        QString line;
        QStringList remarks;
        QList<Entry> entries;
        bool operator==(const Section&) const = default;
    };

    Section& makeSection(const QString& name);

    QList<Section> m_sections;
    QStringList m_closingRemarks;
};

} // namespace velmark
