#pragma once

#include <QDialog>

namespace velmark {

class SettingsStore;
class TBriskJpegImage;

/// Shows a found picture at full size. It is accepted when the user wants the picture and agrees to the disclaimer.
class TfrmImagePreview : public QDialog
{
    Q_OBJECT

public:
    /// It is no larger than `mainWindow`, and centred on it. `settings` counts the user's agreements.
    TfrmImagePreview(const TBriskJpegImage& picture, SettingsStore& settings, QWidget& mainWindow);

private:
    bool userAgrees();

    SettingsStore& m_settings;
};

} // namespace velmark
