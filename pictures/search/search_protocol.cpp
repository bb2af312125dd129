#include "pictures/search/search_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace velmark {

namespace {

constexpr qsizetype shortestDomain = 5;

SearchResult resultOf(const QJsonObject& entry)
{
    const auto text = [&](const char* name) { return entry[name].toVariant().toString(); };
    return {.thumbnailUrl = QUrl(text("thumbnailUrl")),
            .OriginalImageURL = QUrl(text("contentUrl")),
            .ImageDimensions = QString("%1px x %2px").arg(text("width"), text("height")),
            .format = text("encodingFormat").trimmed().toLower()};
}

} // namespace

QString searchTermFromText(const QString& text)
{
    static const QRegularExpression other("[^0-9A-Za-z]");
    return QString(text).replace(other, " ").trimmed();
}

QString urlEncode(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ", "-._~")).replace(' ', '+');
}

QString searchQuery(const QString& term, const QString& domain)
{
    const QString site = domain.trimmed();
    return "%27" + urlEncode(site.size() < shortestDomain ? term : '\'' + term + " site:" + site) + "%27";
}

QUrl searchUrl(const QUrl& endpoint, const QString& query, int page)
{
    QUrl url = endpoint;
    url.setPath("/bing/v5.0/images/search");
    url.setQuery(
        "q=" + query
        + QString("&count=%1&offset=%2&mkt=en-us&safeSearch=Moderate").arg(resultsPerPage).arg(page * resultsPerPage));
    return url;
}

QList<SearchResult> parseSearchReply(const QByteArray& json)
{
    const QJsonArray entries = QJsonDocument::fromJson(json).object().value("value").toArray();
    QList<SearchResult> results;
    for (const auto& entry : entries) {
        if (SearchResult result = resultOf(entry.toObject()); result.format != "gif" && !result.thumbnailUrl.isEmpty())
            results << std::move(result);
        if (results.size() == resultsPerPage)
            break;
    }
    return results;
}

} // namespace velmark
