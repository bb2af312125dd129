#pragma once

#include "pictures/search/download.h"

#include <QNetworkAccessManager>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmark {

class ItemEditorHost;
class SearchResultsView;
struct SearchResult;

/// The side panel's "Image Search" page: finds pictures on the web and lets the user choose one for the current item.
class ImageSearchTab : public QWidget
{
    Q_OBJECT

public:
    explicit ImageSearchTab(ItemEditorHost& host, QWidget* parent = nullptr);

    /// Takes the search term from the description. A preview that was meant for another item is dropped.
    void setItem(const QString& key, const QString& description);
    /// Searches, unless that has been done for this term and domain.
    void searchIfChanged();

signals:
    /// The user wants this JPEG as the current item's picture.
    void pictureChosen(const QByteArray& jpeg);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSearchBoxes();
    void layOut();

    void BtnSearchClick();
    void runImageSearch();
    void searchRequestDone(const QUrl& url, const Download::Result& reply);
    void requestThumbnail(const SearchResult& result, const QUrl& referrer);
    void discardResults();

    void requestPreview(const QUrl& url);
    void previewRequestDone(const Download::Result& reply);
    void endPreviewRequest();

    ItemEditorHost& m_host;
    QString m_itemKey;
    int m_nextPage = 0;

    QNetworkAccessManager m_network;
    std::unique_ptr<Download> m_search;
    std::vector<std::unique_ptr<Download>> m_thumbnails;
    std::unique_ptr<Download> m_preview;

    QLineEdit* m_term;
    QLineEdit* m_domain;
    QPushButton* m_searchButton;
    QPushButton* m_moreButton;
    QLabel* m_setUpNotice;
    SearchResultsView* m_results;
};

} // namespace velmark
