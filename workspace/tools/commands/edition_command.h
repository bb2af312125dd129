#pragma once

#include <QDomElement>
#include <QList>

namespace velmark {

/// A COMMAND element of the configuration document.
struct EditionCommand
{
    enum class Condition { Always, IfExists, IfNotExists };

    QString sql;
    QString type = "PRE";
    Condition condition = Condition::Always;
    /// Without one the condition does not count.
    QString table;
    bool ignoreErrors = false;
};

/// The element that holds the commands of an edition or a table; null for a table without a definition.
QDomElement commandContainer(const QDomElement& root);
QList<EditionCommand> readCommands(const QDomElement& container);
/// Replaces the container's commands.
void writeCommands(QDomElement container, const QList<EditionCommand>& commands);

} // namespace velmark
