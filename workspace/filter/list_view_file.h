#pragma once

#include <QByteArray>
#include <QStringList>

namespace velmark {

/// One row of a list view.
struct ListRow
{
    QString caption;
    QStringList subItems;
    qint32 imageIndex = 0;

    bool operator==(const ListRow&) const = default;
};

/// The "LVF" file format: the rows of a list view, with 16-bit counts and texts in the ANSI code page.
namespace lvf {

/// Throws an Error when a count or a text is too large for the format.
QByteArray encode(const QList<ListRow>& rows);

struct Decoded
{
    enum class Status { Complete, Truncated, Foreign };

    Status status = Status::Complete;
    /// Only whole rows.
    QList<ListRow> rows;
};

Decoded decode(const QByteArray& bytes);

} // namespace lvf
} // namespace velmark
