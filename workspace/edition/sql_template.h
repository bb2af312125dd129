#pragma once

#include <QStringList>

namespace velmark {

/// Replaces every occurrence of `needle`; an empty one is found nowhere.
QString FastReplace(QString haystack, const QString& needle, const QString& replacement, bool caseSensitive = false);

/// Fills each "%s" with the next argument and turns "%%" into "%". What is filled in is not looked at again.
QString formatTemplate(const QString& format, const QStringList& arguments = {});

} // namespace velmark
