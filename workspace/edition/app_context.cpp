#include "workspace/edition/app_context.h"

#include "platform/ui/prompt.h"
#include "workspace/edition/registry_migration.h"

namespace velmark {

namespace {

void reportCorruptConfiguration(const QString& reason)
{
    prompt::error(nullptr, "VEL Initialization Error!",
                  "VEL Configuration is missing or corrupt - please reinstall VEL!\n\n"
                  "If you continue to experience issues please contact Brisklane Support.\n\n"
                      + reason);
}

void prepareSettingsFiles(AppContext& context)
{
    try {
        SettingsStore& own = context.settings.settingsFile();
        if (!own.sectionExists("Settings"))
            own.writeEntries("Settings", UserSettings::installationFile().entries("Settings"));
        context.settings.FieldFile().eraseSection("Fields");
    } catch (const Error& failure) {
        context.log.develErrorElseDebugLog("ERROR DURING INIT: " + failure.message());
    }
}

} // namespace

std::unique_ptr<AppContext> AppContext::create(const QString& configKey)
{
    const QString editionCode =
        UserSettings::installationFile().readString("Settings", "EditionCode", TAPPConfig().EditionCode);
    try {
        const QDomDocument document = Edition::readDocument(configKey);
        // A settings folder that cannot be made is no fault of the configuration, and gets its own words.
        std::unique_ptr<AppContext> context;
        if (!runGuarded([&] { context.reset(new AppContext(document, editionCode)); }))
            return nullptr;

        prepareSettingsFiles(*context);
        const QString& section = context->settings.MainSection();
        TBriskRegistryMigration{{"Velmark", "Velmark - RMS Edition", "Velmark RMS Edition", section}, section}
            .Execute();
        context->edition.LoadEditionConfig(editionCode);
        return context;
    } catch (const Error& failure) {
        reportCorruptConfiguration(failure.message());
        return nullptr;
    }
}

AppContext::AppContext(const QDomDocument& document, const QString& editionCode)
    : DAO([this](const QString& message, const QColor&) { DebugLog(message); }, log.debugger())
    , settings(editionCode)
    , edition(document, log, settings)
{
    DAO.AutoInitialize = true;
}

} // namespace velmark
