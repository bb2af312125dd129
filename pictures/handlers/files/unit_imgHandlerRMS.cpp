#include "pictures/handlers/files/unit_imgHandlerRMS.h"

namespace velmark {

namespace {
constexpr char pictureField[] = "PictureName";
constexpr qsizetype minNameLength = 3;
} // namespace

bool TimgHandlerRMS::IsActive()
{
    return hasItemField(pictureField);
}

bool TimgHandlerRMS::imageHasChanged(std::optional<QByteArray>& imageData)
{
    if (!IsActive() || !pictureKeyChanged(pictureName()))
        return false;
    if (pictureName().size() >= minNameLength)
        imageData = readPictureFile(pathInPictureDirectory(pictureName()));
    return true;
}

bool TimgHandlerRMS::setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule)
{
    if (Dataset().isEmpty())
        return false;
    const std::optional<QString> destName =
        placeInPictureDirectory(fileName, rule, [this](const QString& name) { return ownerOf(name); });
    if (!destName) {
        DebugLog("FAILURE result code is being returned from file copy!");
        return false;
    }
    DebugLog("SUCCESS result code is being returned from file copy!");

    postItemField(pictureField, *destName);
    DebugLog("Set Product Picture Name: " + *destName);
    Reset();
    return true;
}

QString TimgHandlerRMS::selectNewPicture(const QString& initialDirectory)
{
    return selectPictureFile(initialDirectory, bareFileName(pictureName()));
}

PictureFileOwner TimgHandlerRMS::ownerOf(const QString& name) const
{
    const auto names = [&](const QVariant& value) { return value.toString().compare(name, Qt::CaseInsensitive) == 0; };
    return ownerByItemField(pictureField, names, "UPPER(%1)=UPPER(:name)", {{"name", name}});
}

QString TimgHandlerRMS::pictureName() const
{
    return Dataset()[pictureField].asString();
}

} // namespace velmark
