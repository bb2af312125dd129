#include "pictures/search/search_results_view.h"

#include "pictures/formats/image_decoding.h"
#include "platform/system/settings_store.h"
#include "platform/ui/prompt.h"

#include <QAction>

namespace velmark {

namespace {

constexpr char section[] = "SETTINGS";
constexpr char showDetailsSetting[] = "ShowImageDetails";

constexpr int detailsRole = Qt::UserRole;
constexpr int fullPictureRole = Qt::UserRole + 1;

} // namespace

SearchResultsView::SearchResultsView(SettingsStore& settings, QWidget* parent)
    : ThumbnailViewer({150, 150}, parent)
    , m_settings(settings)
    , m_showDetails(new QAction("Show Details", this))
{
    QAction* preview = addAction("Preview Image", this, &SearchResultsView::thumbnailListDBLClick);
    preview->setObjectName("mnuPreviewImage");
    preview->setEnabled(false);
    connect(this, &QListWidget::itemSelectionChanged, preview,
            [this, preview] { preview->setEnabled(selectedItem() != nullptr); });
    connect(this, &QListWidget::itemDoubleClicked, this, &SearchResultsView::thumbnailListDBLClick);

    addAction(QString())->setSeparator(true);
    addAction(m_showDetails);
    m_showDetails->setObjectName("mnuShowImageDetails");
    m_showDetails->setCheckable(true);
    m_showDetails->setChecked(settings.readBool(section, showDetailsSetting, true));
    connect(m_showDetails, &QAction::triggered, this, guarded([this] { mnuShowImageDetailsClick(); }));
}

void SearchResultsView::addResult(const QByteArray& thumbnail, const QString& details, const QUrl& fullPicture)
{
    const QImage picture = decodeImage(thumbnail, ImageEncoding::Jpeg, pictureBox());
    if (picture.isNull())
        return;
    QListWidgetItem& added = addPicture(picture, {}, fullPicture.toDisplayString());
    added.setData(detailsRole, details);
    added.setData(fullPictureRole, fullPicture);
    updateCaption(added);
}

void SearchResultsView::thumbnailListDBLClick()
{
    const QListWidgetItem* selected = selectedItem();
    if (const QUrl url = selected ? selected->data(fullPictureRole).toUrl() : QUrl(); !url.isEmpty())
        emit previewRequested(url);
}

void SearchResultsView::mnuShowImageDetailsClick()
{
    for (int row = 0; row < count(); ++row)
        updateCaption(*item(row));
    m_settings.writeBool(section, showDetailsSetting, m_showDetails->isChecked());
}

void SearchResultsView::updateCaption(QListWidgetItem& item) const
{
    item.setText(m_showDetails->isChecked() ? item.data(detailsRole).toString() : QString());
}

} // namespace velmark
