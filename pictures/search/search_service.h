#pragma once

#include <QUrl>

#include <optional>

namespace velmark {

class SettingsStore;

/// Where the image-search service is, and the key that it asks for.
struct SearchService
{
    /// HTTPS, a host and perhaps a port.
    QUrl endpoint;
    QByteArray key;
};

/// Nothing when a setting is missing or unusable. A key that was entered in the clear is sealed in its place.
std::optional<SearchService> readSearchService(SettingsStore& settings);
/// Tells the user which settings to make.
QString searchSetUpInstructions(const SettingsStore& settings);

} // namespace velmark
