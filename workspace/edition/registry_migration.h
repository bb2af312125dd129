#pragma once

#include <QStringList>

namespace velmark {

/// Moves the settings that earlier versions kept under the maker's former name.
struct TBriskRegistryMigration
{
    QStringList OldKeyNames;
    QString PrimaryKeyName;

    /// Never throws: what cannot be moved stays where it is, with its key.
    void Execute() const;
};

} // namespace velmark
