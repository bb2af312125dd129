#pragma once

#include "platform/data/connection.h"

#include <optional>

namespace velmark {

/// The item pictures among the files of POS 2009's table FileStorage.
class FileStorage
{
public:
    struct File
    {
        int id = 0;
        QString name;
        QByteArray data;
    };

    explicit FileStorage(Connection& connection)
        : m_connection(connection)
    {}

    /// Lists the pictures, without their data, whose names have one of the extensions; all for none.
    static QString listSQL(const QStringList& extensions);

    std::optional<File> itemPicture(int id) const;
    /// The item's further pictures.
    std::vector<File> linkedPictures(int itemId) const;
    /// The picture of exactly that name, or 0.
    int idOfName(const QString& name) const;
    /// Replaces the picture of the file's ID, or adds one when that is 0. Returns its ID.
    int write(const File& file) const;

private:
    std::vector<File> read(const QString& rest) const;

    Connection& m_connection;
};

} // namespace velmark
