#pragma once

#include <QProxyStyle>

namespace velmark {

/// The platform's style, without the icons that some desktops put on a few of a dialog's buttons and not on the rest.
class ApplicationStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 0
                                                           : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace velmark
