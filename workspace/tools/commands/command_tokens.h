#pragma once

#include <QDomElement>

namespace velmark {

/// Replaces each "%ZEV:…%" by its value, in which tokens are replaced too, and trims. Throws when that has no end.
QString ExpandCommandTokens(QString text, const QDomElement& root);

} // namespace velmark
