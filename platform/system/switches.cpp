#include "platform/system/switches.h"

#include <algorithm>

namespace velmark::switches {

namespace {
QStringList commandLine;
}

void setArguments(const QStringList& arguments)
{
    commandLine = arguments;
}

bool find(const QString& name, const QString& introducers)
{
    return std::any_of(commandLine.cbegin(), commandLine.cend(), [&](const QString& argument) {
        return !argument.isEmpty() && introducers.contains(argument.front())
               && argument.sliced(1).compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace velmark::switches
