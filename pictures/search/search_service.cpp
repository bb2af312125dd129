#include "pictures/search/search_service.h"

#include "dao/connection/secrets.h"
#include "dao/unit_crypto.h"
#include "platform/system/settings_store.h"

#include <QDir>
#include <QRegularExpression>

namespace velmark {

namespace {

constexpr char section[] = "ImageSearch";
constexpr char endpointSetting[] = "Endpoint";
constexpr char keySetting[] = "SubscriptionKey";

QString readKey(SettingsStore& settings)
{
    const QString stored = settings.readString(section, keySetting).trimmed();
    if (!stored.isEmpty() && !TBrisklaneCrypto::isEncrypted(stored))
        settings.writeString(section, keySetting, secrets::seal(stored));
    return secrets::unseal(stored);
}

} // namespace

std::optional<SearchService> readSearchService(SettingsStore& settings)
{
    // A key that another installation sealed comes back as nonsense, which must not get into a header.
    static const QRegularExpression printable(QRegularExpression::anchoredPattern("[!-~]+"));
    const QString key = readKey(settings);

    QUrl endpoint;
    endpoint.setScheme("https");
    endpoint.setAuthority(settings.readString(section, endpointSetting).trimmed(), QUrl::StrictMode);

    if (!endpoint.isValid() || endpoint.host().isEmpty() || !endpoint.userInfo().isEmpty()
        || !printable.match(key).hasMatch())
        return std::nullopt;
    return SearchService{endpoint, key.toLatin1()};
}

QString searchSetUpInstructions(const SettingsStore& settings)
{
    const auto* file = dynamic_cast<const IniFile*>(&settings);
    return QString("The image search is not set up. Add these lines to the file\n%1\n\n"
                   "[%2]\n%3=the search service's host name, or host:port\n%4=your key for that service\n\n"
                   "Then click Search. The key is encrypted in the file when it is first used.")
        .arg(file ? QDir::toNativeSeparators(file->path()) : "settings.ini", section, endpointSetting, keySetting);
}

} // namespace velmark
