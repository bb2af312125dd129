#pragma once

#include <QList>
#include <QUrl>

/// What is asked of the image-search service, and what it answers.
namespace velmark {

inline constexpr int resultsPerPage = 25;
inline constexpr char subscriptionKeyHeader[] = "Ocp-Apim-Subscription-Key";

/// One picture that the service found. Nothing in it has been checked.
struct SearchResult
{
    QUrl thumbnailUrl;
    QUrl OriginalImageURL;
    /// As in "640px x 480px".
    QString ImageDimensions;
    /// In lower case, as in "jpeg".
    QString format;
};

/// The text with a blank for everything but ASCII letters and digits, trimmed.
QString searchTermFromText(const QString& text);
/// Percent-encodes the UTF-8 of everything but ASCII letters and digits; a blank becomes a plus.
QString urlEncode(const QString& text);
/// The request's "q", encoded. A domain too short to be one is ignored.
QString searchQuery(const QString& term, const QString& domain);
/// Pages count from 0.
QUrl searchUrl(const QUrl& endpoint, const QString& query, int page);

/// At most a page of results, without the GIFs; none when the reply is not what it should be.
QList<SearchResult> parseSearchReply(const QByteArray& json);

} // namespace velmark
