#pragma once

#include <QString>

/// A made-up shop of the edition REPROv9, for trying the program and for measuring it.
namespace velmark::sample {

QString connectionString(const QString& databasePath);

/// Makes a new SQLite file with the whole schema and this many items. The same count always gives the same shop.
void createShop(const QString& databasePath, int itemCount);
/// Draws pictures for some of the shop's items into the folder, and names them in the items.
void addPictures(const QString& databasePath, const QString& folder);

/// Makes the program's folder and the user's settings those of an installation that is connected to the shop.
void install(const QString& databasePath, const QStringList& shownColumns);
/// The same for a copy of the shop's tables in another database, under an edition of that name.
void install(const QString& editionCode, const QString& connectionString, const QStringList& shownColumns);

} // namespace velmark::sample
