#pragma once

#include "workspace/controls/BriskXPThemeZebraGRID.h"

namespace velmark {

/// The plain data grid: it has stripes only on request, in aqua unless told otherwise.
class Tzebdbgrid : public TBriskXPThemeZebraGRID
{
public:
    explicit Tzebdbgrid(QWidget* parent = nullptr)
        : TBriskXPThemeZebraGRID(parent)
    {
        setZebra(false);
        setZebraColor(Qt::cyan);
    }
};

} // namespace velmark
