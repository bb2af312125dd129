#pragma once

#include "pictures/thumbnail_viewer.h"

#include <QUrl>

namespace velmark {

class SettingsStore;

/// The thumbnails of the pictures that were found, with the menu that previews them and shows their details.
class SearchResultsView : public ThumbnailViewer
{
    Q_OBJECT

public:
    /// `settings` remembers whether the details are shown.
    explicit SearchResultsView(SettingsStore& settings, QWidget* parent = nullptr);

    /// Leaves out a result whose thumbnail is not a JPEG.
    void addResult(const QByteArray& thumbnail, const QString& details, const QUrl& fullPicture);

signals:
    void previewRequested(const QUrl& fullPicture);

private:
    void thumbnailListDBLClick();
    void mnuShowImageDetailsClick();
    void updateCaption(QListWidgetItem& item) const;

    SettingsStore& m_settings;
    QAction* m_showDetails;
};

} // namespace velmark
