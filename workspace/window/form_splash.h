#pragma once

#include <QLabel>

namespace velmark {

/// The picture that shows while the program starts. It gives way as soon as the user is asked something.
class TfrmSplash : public QLabel
{
public:
    /// Shows itself at once.
    TfrmSplash();

protected:
    bool event(QEvent* event) override;
};

} // namespace velmark
