#include "pictures/handlers/unit_imgHandlerRMS.h"

#include "platform/system/folders.h"

#include <QFileInfo>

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
    QString destName = GetDestCopyFilename(fileName, rule);
    DebugLog("Setting product picture from: " + fileName);
    DebugLog("Dest Filename if a file copy is required will be: " + destName);

    if (liesInPictureDirectory(fileName)) {
        destName = QFileInfo(fileName).fileName();
        DebugLog("A file copy is not required, file exists in RMS picture dir, using dest filename: " + destName);
    } else if (!copyPicture(fileName, destName)) {
        DebugLog("FAILURE result code is being returned from file copy!");
        showCopyFailure();
        return false;
    }
    DebugLog("SUCCESS result code is being returned from file copy!");

    postItemField(pictureField, destName);
    DebugLog("Set Product Picture Name: " + destName);
    Reset();
    return true;
}

QString TimgHandlerRMS::selectNewPicture(const QString& initialDirectory)
{
    return selectPictureFile(initialDirectory, QFileInfo(folders::fromStoredPath(pictureName())).fileName());
}

QString TimgHandlerRMS::pictureName() const
{
    return Dataset()[pictureField].asString();
}

bool TimgHandlerRMS::copyPicture(const QString& fileName, const QString& destName) const
{
    DebugLog("Picture file must be copied since it doesn't live in the Picture directory!");
    DebugLog("Picture File Directory: " + QFileInfo(fileName).path() + '/');
    DebugLog("RMS Picture Directory: " + POSPictureDirectory());
    const bool copied = copyToPictureDirectory(fileName, destName);
    DebugLog("file copy returned (zero means failure): " + QString::number(int(copied)));
    return copied;
}

} // namespace velmark
