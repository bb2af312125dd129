#pragma once

#include <QString>

namespace velmark {

/// The text without leading and trailing blanks and control characters.
inline QString trimBlanksAndControls(QStringView text)
{
    while (!text.isEmpty() && text.front() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() <= u' ')
        text.chop(1);
    return text.toString();
}

} // namespace velmark
