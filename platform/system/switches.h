#pragma once

#include <QStringList>

/// The switches on the program's command line.
namespace velmark::switches {

/// Takes the arguments, without the program's name, that find() searches.
void setArguments(const QStringList& arguments);
/// Whether the switch is given, in any case, after one of the introducing characters.
bool find(const QString& name, const QString& introducers = "-/\\");

} // namespace velmark::switches
