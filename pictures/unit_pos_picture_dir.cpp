#include "pictures/unit_pos_picture_dir.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/registry.h"

#include <QDir>
#include <QDomDocument>

#include <filesystem>

namespace velmark {

namespace {

using enum blPOSPathType;

constexpr char ownKeyPath[] = R"(SOFTWARE\Brisklane Limited\VEL\)";
constexpr char alternativeKeyPath[] = R"(SOFTWARE\WOW6432\Brisklane Limited\VEL\)";

constexpr const char* rmsKeyPaths[] = {
    R"(\SOFTWARE\Microsoft\Retail Management System\Headquarters\Manager\Path\)",
    R"(\SOFTWARE\WOW6432Node\Microsoft\Retail Management System\Headquarters\Manager\Path\)",
    R"(\SOFTWARE\Microsoft\Retail Management System\Store Operations\Manager\Path\)",
    R"(\SOFTWARE\WOW6432Node\Microsoft\Retail Management System\Store Operations\Manager\Path\)",
};

QString customValueName(const QString& editionCode)
{
    return editionCode + "CustomPictureDir";
}

QString withTrailingSlash(const QString& path)
{
    return path.endsWith('/') ? path : path + '/';
}

RegistryKey ownKey(RegistryRoot root)
{
    const RegistryKey key(root, ownKeyPath);
    return key.exists() ? key : RegistryKey(root, alternativeKeyPath);
}

QString storedPath(const RegistryKey& key, const QString& valueName)
{
    return folders::fromStoredPath(key.value(valueName).toString());
}

std::optional<QString> configuredPath(RegistryRoot root, const QString& valueName, const TDebugProc& trace)
{
    const QString rootName = root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
    trace("Trying key " + rootName + '\\' + ownKeyPath + valueName);
    const RegistryKey key = ownKey(root);
    if (!key.hasValue(valueName))
        return std::nullopt;
    trace("SUCCESS");
    return storedPath(key, valueName);
}

PictureDirectory rmsDirectory(const QString& editionCode, const TDebugProc& trace)
{
    if (const auto path = configuredPath(RegistryRoot::LocalMachine, editionCode + "PictureDir", trace))
        return {*path, pathVEL};
    for (const QString keyPath : rmsKeyPaths) {
        trace("Trying " + keyPath);
        if (const RegistryKey key(RegistryRoot::LocalMachine, keyPath); key.exists()) {
            trace("SUCCESS");
            return {storedPath(key, "Pictures"), pathPOS};
        }
    }
    return {};
}

PictureDirectory retailHeroDirectory(const TDebugProc& trace)
{
    QString path = folders::programFiles() + "/Retail Hero/RMH Store Manager/Pictures/";
    const QString configuration = folders::commonApplicationData() + "/RetailHero/RMHPOS.config";
    trace("Checking existence of RMH Config file: " + configuration);
    if (QFileInfo(configuration).isFile()) {
        trace("Preparing to read picture path from RMH Config: " + configuration);
        path = ReadRMHPicturePath(configuration).value_or(path);
        trace("Picture Path is now: " + path);
    } else {
        trace("RMH Config file does not exist!");
    }
    return {path, pathPOS};
}

PictureDirectory retailProDirectory(const TDebugProc& trace)
{
    const RegistryKey vendor(RegistryRoot::LocalMachine, R"(SOFTWARE\Retail Pro)");
    if (const RegistryKey version8 = vendor.subKey(R"(Retail Pro® 8 Series\8.70\Inst1)"); version8.exists()) {
        trace("Using RetailPro8 path as picture dir!");
        return {QDir::cleanPath(storedPath(version8, "INSTALLPATH") + "/RPRO/Images/INVEN"), pathPOS};
    }

    const RegistryKey version9 = vendor.subKey(R"(CE\RPro9)");
    for (const QString& version : version9.subKeyNames()) {
        const QString installPath = storedPath(version9.subKey(version + R"(\Inst1)"), "INSTALLPATH");
        if (QFileInfo(installPath).isDir()) {
            trace("Using RetailPro9 (v" + version + ") path as picture dir!");
            return {withTrailingSlash(installPath) + "Images", pathPOS};
        }
    }
    trace("ERROR: no install of RetailPro could be located.. !");
    return {};
}

PictureDirectory discover(const QString& editionCode, PictureDirectorySource source, const TDebugProc& trace)
{
    if (const auto path = configuredPath(RegistryRoot::CurrentUser, customValueName(editionCode), trace))
        return {*path, pathCustom};
    switch (source) {
    case PictureDirectorySource::Rms:
        return rmsDirectory(editionCode, trace);
    case PictureDirectorySource::RetailHero:
        return retailHeroDirectory(trace);
    case PictureDirectorySource::RetailPro:
        return retailProDirectory(trace);
    case PictureDirectorySource::NotApplicable:
        trace("NOTICE: No image path required for " + editionCode);
        return {{}, pathNotApplicable};
    case PictureDirectorySource::Unknown:
        break;
    }
    trace("WARNING: Don't know how to obtain picture path for " + editionCode + " edition");
    return {};
}

void createWhenMissing(const QString& path, const TDebugProc& trace)
{
    if (QFileInfo(path).isDir())
        return;
    trace("ProductImage Directory does not exist! Attempting to create..");
    std::error_code error;
    std::filesystem::create_directory(QDir(path).filesystemPath(), error);
    if (error) {
        trace("ERROR/Exception whilst attempting to creation product image directory: "
              + QString::fromLocal8Bit(error.message().c_str()));
    }
}

} // namespace

PictureDirectory GetPOSPictureDirectory(const QString& editionCode, PictureDirectorySource source,
                                        const TDebugProc& trace)
{
    trace("-- OBTAINING PICTURE PATH ---");
    PictureDirectory directory = discover(editionCode, source, trace);
    if (directory.path.isEmpty()) {
        trace("Could not determine POS path for " + editionCode + " Edition!! Falling back to 'my pictures'");
        QDir().mkpath(folders::pictures()); // Not every desktop makes this folder itself.
        directory.path = folders::pictures() + "/Brisklane";
    }
    directory.path = withTrailingSlash(directory.path);
    trace("Qualifying Picture Dir to: " + directory.path);
    createWhenMissing(directory.path, trace);
    return directory;
}

std::optional<QString> ReadRMHPicturePath(const QString& fileName)
{
    QDomDocument document;
    if (QString problem; !document.setContent(files::read(fileName), &problem))
        throw Error(QDir::toNativeSeparators(fileName) + ": " + problem);
    const QDomElement path = document.firstChildElement("configuration").firstChildElement("path");
    if (!path.hasAttribute("pictures"))
        return std::nullopt;
    return folders::fromStoredPath(path.attribute("pictures"));
}

void setCustomPictureDirectory(const QString& editionCode, const QString& folder)
{
    const QString value = QDir::toNativeSeparators(withTrailingSlash(folder));
    try {
        RegistryKey(RegistryRoot::CurrentUser, ownKeyPath).setValue(customValueName(editionCode), value);
    } catch (const Error&) {
        RegistryKey(RegistryRoot::CurrentUser, alternativeKeyPath).setValue(customValueName(editionCode), value);
    }
}

bool removeCustomPictureDirectory(const QString& editionCode)
{
    const RegistryKey key = ownKey(RegistryRoot::CurrentUser);
    if (!key.hasValue(customValueName(editionCode)))
        return false;
    key.removeValue(customValueName(editionCode));
    return true;
}

} // namespace velmark
