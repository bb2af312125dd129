#pragma once

#include <QDialog>

namespace velmark {

struct TBriskOrbAboutBox;

/// The window of the about box.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    TfrmAbout(const TBriskOrbAboutBox& about, QWidget* parent);

private:
    void showSystemInformation();
};

} // namespace velmark
