#pragma once

#include "workspace/edition/app_config.h"

// A navigation system's tables and columns are named like the web navigation's, with its name in place of "Web".

namespace velmark {

inline constexpr char nativeNavigationName[] = "Native";
inline constexpr char webNavigationName[] = "Web";

/// The text before and after "web" in a web navigation table's name.
struct TNavStringPattern
{
    QString StartPattern;
    QString EndPattern;
};

/// The letters and digits of the caption's first word.
QString NormalizeNavCaption(const QString& caption);
bool IsDefaultNavigationSystemName(const QString& name);

/// Throws when the name does not hold "web".
TNavStringPattern getNavigationSystemObjectPattern(const QString& webObjectName);
QString MakeNavigationSystemObjectName(const TNavStringPattern& pattern, const QString& systemName);
/// The system whose table this is; empty when the name does not fit the pattern.
QString navigationSystemOfTable(const TNavStringPattern& pattern, const QString& tableName);

/// Both leave things as they are for the native and the web navigation.
QString TransformWebNavObjectName(const QString& webObjectName, const QString& systemName);
TNavFieldRecord ApplyNavSystemToNavField(TNavFieldRecord record, const QString& systemName);

} // namespace velmark
