#include "pictures/search/image_search_tab.h"

#include "pictures/formats/resample.h"
#include "pictures/item_editor_host.h"
#include "pictures/search/form_imagepreview.h"
#include "pictures/search/search_protocol.h"
#include "pictures/search/search_results_view.h"
#include "pictures/search/search_service.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace velmark {

namespace {

using namespace std::chrono_literals;

constexpr qsizetype shortestTerm = 3;
constexpr Download::Limits searchLimits{.maxBytes = 300'000, .maxTime = 30s, .bytesPerSecond = 10'000};
constexpr Download::Limits thumbnailLimits{.maxBytes = 2'000'000, .maxTime = 30s};
constexpr Download::Limits pictureLimits{.maxBytes = 32'000'000, .maxTime = 120s};
constexpr char acceptedTypes[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

/// Whether the key would type something that no domain name has.
bool isForeignToDomain(const QKeyEvent& key)
{
    return std::ranges::any_of(key.text(), [](QChar typed) {
        return typed.isPrint() && !QStringView(u"-.0123456789abcdefghijklmnopqrstuvwxyz").contains(typed);
    });
}

QLabel* labelFor(QWidget* buddy, const QString& text)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ImageSearchTab::ImageSearchTab(ItemEditorHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_term(new QLineEdit(this))
    , m_domain(new QLineEdit(this))
    , m_searchButton(new QPushButton("Search", this))
    , m_moreButton(new QPushButton("Show More Results", this))
    , m_setUpNotice(new QLabel(this))
    , m_results(new SearchResultsView(host.registrySettings(), this))
{
    // This page asks for its width when it is entered, and must not keep the other pages from being narrow.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFocusProxy(m_term);
    createSearchBoxes();

    m_searchButton->setObjectName("BtnSearch");
    m_searchButton->setDefault(true);
    connect(m_searchButton, &QPushButton::clicked, this, guarded([this] { BtnSearchClick(); }));
    m_moreButton->setObjectName("BtnSearchMore");
    connect(m_moreButton, &QPushButton::clicked, this, guarded([this] { runImageSearch(); }));

    m_setUpNotice->setObjectName("lblNotSetUp");
    m_setUpNotice->setTextFormat(Qt::PlainText);
    m_setUpNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_setUpNotice->setWordWrap(true);
    m_setUpNotice->hide();

    m_results->setObjectName("thumbnailList");
    connect(m_results, &SearchResultsView::previewRequested, this, &ImageSearchTab::requestPreview);
    layOut();
}

void ImageSearchTab::createSearchBoxes()
{
    m_term->setObjectName("txtSearchTerm");
    m_domain->setObjectName("txtRestrictSite");
    m_domain->setToolTip("Only show images from the specified domain name (example.com)");
    m_domain->installEventFilter(this);
    connect(m_domain, &QLineEdit::textEdited, this, [this](const QString& pasted) {
        if (!pasted.isLower())
            m_domain->setText(pasted.toLower());
    });
    for (QLineEdit* box : {m_term, m_domain}) {
        box->setAcceptDrops(false); // A dropped file is for the panel to take.
        connect(box, &QLineEdit::textChanged, this, [this] { m_searchButton->setEnabled(true); });
        connect(box, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    }
}

void ImageSearchTab::layOut()
{
    auto* form = new QGridLayout;
    form->addWidget(labelFor(m_term, "Image Search Terms:"), 0, 0);
    form->addWidget(m_term, 1, 0);
    form->addWidget(m_searchButton, 1, 1);
    form->addWidget(labelFor(m_domain, "Show Images from this domain only:"), 2, 0);
    form->addWidget(m_domain, 3, 0);
    form->addWidget(m_moreButton, 3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_setUpNotice);
    layout->addWidget(m_results, 1);
}

bool ImageSearchTab::eventFilter(QObject* watched, QEvent* event)
{
    return watched == m_domain && event->type() == QEvent::KeyPress
           && isForeignToDomain(*static_cast<QKeyEvent*>(event));
}

void ImageSearchTab::setItem(const QString& key, const QString& description)
{
    if (std::exchange(m_itemKey, key) != key)
        endPreviewRequest();
    m_term->setText(searchTermFromText(description));
}

// Searching

void ImageSearchTab::searchIfChanged()
{
    if (m_searchButton->isEnabled())
        BtnSearchClick();
}

void ImageSearchTab::BtnSearchClick()
{
    discardResults();
    if (m_term->text().trimmed().size() < shortestTerm)
        return;
    runImageSearch();
    // Without a request the button stays, for another try once the service is set up.
    m_searchButton->setEnabled(!m_search);
    m_moreButton->setEnabled(!m_search);
}

void ImageSearchTab::discardResults()
{
    m_search.reset();
    m_thumbnails.clear();
    endPreviewRequest();
    m_results->clearViewer();
    m_nextPage = 0;
    m_moreButton->setEnabled(true);
}

void ImageSearchTab::runImageSearch()
{
    if (m_search)
        return;
    // A notice rather than a box, since every move to another item searches.
    const std::optional<SearchService> service = readSearchService(m_host.editionSettings());
    m_setUpNotice->setVisible(!service);
    if (!service)
        return m_setUpNotice->setText(searchSetUpInstructions(m_host.editionSettings()));

    const QUrl url = searchUrl(service->endpoint, searchQuery(m_term->text(), m_domain->text()), m_nextPage);
    m_search = std::make_unique<Download>(m_network,
                                          Download::Request{.url = url,
                                                            .limits = searchLimits,
                                                            .headers = {{"Accept", acceptedTypes}},
                                                            .secretHeaders = {{subscriptionKeyHeader, service->key}}},
                                          std::bind_front(&ImageSearchTab::searchRequestDone, this, url));
}

void ImageSearchTab::searchRequestDone(const QUrl& url, const Download::Result& reply)
{
    m_search.reset();
    m_moreButton->setEnabled(true);
    if (reply.succeeded())
        ++m_nextPage;
    else
        m_host.DebugLog("Image search failed: " + reply.reason);
    if (reply.error != QNetworkReply::NoError)
        return prompt::message(window(), QString("HTTP/WINSOCK ERROR #%1\n\n%2").arg(reply.error).arg(reply.reason));

    for (const SearchResult& result : parseSearchReply(reply.body))
        requestThumbnail(result, url);
    if (m_host.InDevelMode())
        files::write(folders::desktop() + "/ImageSearch.json", reply.body);
}

void ImageSearchTab::requestThumbnail(const SearchResult& result, const QUrl& referrer)
{
    const QString details =
        m_host.InDevelMode() ? QString("%1 (%2)").arg(result.ImageDimensions, result.format) : result.ImageDimensions;
    const auto thumbnailRequestDone = [this, details, url = result.OriginalImageURL](const Download::Result& reply) {
        if (reply.succeeded())
            m_results->addResult(reply.body, details, url);
    };
    const Download::Request request{
        .url = result.thumbnailUrl, .limits = thumbnailLimits, .headers = {{"Referer", referrer.toEncoded()}}};
    m_thumbnails.push_back(std::make_unique<Download>(m_network, request, thumbnailRequestDone));
}

// The preview

void ImageSearchTab::requestPreview(const QUrl& url)
{
    m_results->setCursor(Qt::WaitCursor);
    m_preview = std::make_unique<Download>(m_network, Download::Request{.url = url, .limits = pictureLimits},
                                           std::bind_front(&ImageSearchTab::previewRequestDone, this));
}

void ImageSearchTab::endPreviewRequest()
{
    m_preview.reset();
    m_results->unsetCursor();
}

void ImageSearchTab::previewRequestDone(const Download::Result& reply)
{
    endPreviewRequest();
    if (!reply.succeeded())
        return m_host.DebugLog("Image download failed: " + reply.reason);
    const std::optional<TBriskJpegImage> picture = LoadImageStreamAsJpeg(reply.body);
    if (!picture)
        return prompt::error(window(), "Preview Image",
                             "Sorry - the enlarged version of this image uses an unsupported file format, please "
                             "select another image.");

    // While the preview is open, a reload may change the current item and a reconnection may destroy this page.
    const QPointer alive(this);
    const QString itemKey = m_itemKey;
    TfrmImagePreview preview(*picture, m_host.editionSettings(), *window());
    if (prompt::run(preview) != QDialog::Accepted)
        return;
    if (alive && m_itemKey == itemKey)
        emit pictureChosen(picture->jpegData());
    else
        prompt::warning(nullptr, "Preview Image", "The picture was not stored, because the current item has changed.");
}

} // namespace velmark
