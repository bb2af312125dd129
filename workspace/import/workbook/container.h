#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct _GsfInput;

namespace velmark::workbook {

struct InputDeleter
{
    void operator()(_GsfInput* input) const;
};
using Input = std::unique_ptr<_GsfInput, InputDeleter>;

/// One file within a container, read from front to back. It must not outlive the container.
class Member
{
public:
    Member(Input input, std::optional<quint32> checksum);

    /// Up to `maximum` bytes; none at the end. Throws when they are damaged, which may show only with the last ones.
    QByteArray read(qint64 maximum);
    /// The same into memory at hand; returns how many bytes were read.
    qint64 read(char* into, qint64 maximum);
    QByteArray readAll();
    /// The bytes that are still to be read.
    qint64 remaining() const;

private:
    Input m_input;
    std::optional<quint32> m_expectedChecksum;
    quint32 m_checksum = 0;
};

/// A ZIP archive or an OLE2 compound file in memory.
class Container
{
public:
    enum class Kind { Zip, Compound };

    /// Throws when the content is neither.
    explicit Container(const QByteArray& content);

    Kind kind() const { return m_kind; }
    /// A path has slashes between its folders.
    bool contains(const QString& path) const { return find(path) != nullptr; }
    /// Throws when it is missing, or would unpack to a size that no honest file has.
    Member open(const QString& path) const;

private:
    Input find(const QString& path) const;
    quint32 zipChecksum(const QString& path) const;

    QByteArray m_content;
    Kind m_kind;
    Input m_root;
};

} // namespace velmark::workbook
