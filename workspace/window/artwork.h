#pragma once

#include <QIcon>

/// The program's own pictures. They are drawn, so they are sharp at any scale.
namespace velmark::artwork {

enum class Tool { Filter, RemoveFilter, Columns, Commit, Discard, Refresh };

QIcon applicationIcon();
QIcon icon(Tool tool);
QPixmap splash(qreal devicePixelRatio);

} // namespace velmark::artwork
