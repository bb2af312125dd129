#pragma once

#include "workspace/import/workbook/zip_directory.h"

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

/// One file within a container, unpacked and checked whole, and read from front to back.
class Member
{
public:
    /// Zero bytes behind the content, so that a reader may look that far past its end.
    static constexpr qsizetype padding = 256;

    /// The content and the padding behind it.
    explicit Member(QByteArray padded)
        : m_bytes(std::move(padded))
    {}

    /// What is still to be read, which lasts as long as the member.
    QByteArrayView unread() const { return QByteArrayView(m_bytes).sliced(m_position, remaining()); }
    /// Up to `maximum` bytes; none at the end.
    QByteArray read(qint64 maximum);
    QByteArray readAll();
    /// The bytes that are still to be read.
    qint64 remaining() const { return m_bytes.size() - padding - m_position; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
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
    bool contains(const QString& path) const;
    /// Throws when it is missing or damaged, or would unpack to a size that no honest file has.
    Member open(const QString& path) const;

private:
    Input find(const QString& path) const;

    QByteArray m_content;
    Kind m_kind;
    /// Of a compound file.
    Input m_root;
    /// Of an archive.
    std::optional<ZipDirectory> m_zip;
};

} // namespace velmark::workbook
