#include "pictures/handlers/files/unit_imgHandlerUNIFY.h"

#include "platform/system/files.h"

#include <QDir>

#include <cmath>

namespace velmark {

namespace {

constexpr char photoField[] = "PhotoID";

/// Seconds since 1970 by the local clock, not by UTC.
qint64 localSecondsNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return std::llrint(double(now.toMSecsSinceEpoch()) / 1000) + now.offsetFromUtc();
}

} // namespace

bool TimgHandlerUNIFY::supportsMultipleImages() const
{
    DebugLog("supportsMultipleImages? Not yet I'm afraid");
    return false;
}

bool TimgHandlerUNIFY::imageHasChanged(std::optional<QByteArray>& imageData)
{
    const QString photoId = QString::number(Dataset()[photoField].asInteger());
    if (!pictureKeyChanged(photoId)) {
        DebugLog("imageHasChanged: NO IS THE ANSWER!");
        return false;
    }
    try {
        const QVariant name = connection().scalar("SELECT Filename FROM Brisklane_Images WHERE ID=" + photoId);
        if (name.isValid())
            imageData = files::read(pathInPictureDirectory(name.toString()));
    } catch (const Error& error) {
        DebugLog("imageHasChanged: STREAM EXCEPTION: +" + error.message());
    }
    return true;
}

bool TimgHandlerUNIFY::setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule)
{
    if (Dataset().isEmpty())
        return false;
    Reset();
    const std::optional<QString> name =
        placeInPictureDirectory(fileName, rule, [this](const QString& candidate) { return ownerOf(candidate); });
    if (!name)
        return false;
    postItemField(photoField, registerPicture(*name));
    DebugLog("Set Product Picture Name: " + *name);
    return true;
}

/// Items name a file through the rows of its name, which registerPicture() would use again.
PictureFileOwner TimgHandlerUNIFY::ownerOf(const QString& name) const
{
    DataSet rows = createDataSet("SELECT ID FROM Brisklane_Images WHERE UPPER(Filename)=UPPER(:name)");
    rows.setParameter("name", name);
    rows.open();
    QSet<qint64> ids;
    QStringList listed;
    for (const Record& row : rows.records()) {
        const qint64 id = row.value("ID").toLongLong();
        ids.insert(id);
        listed << QString::number(id);
    }
    if (ids.isEmpty())
        return PictureFileOwner::Nobody;
    const auto names = [&](const QVariant& value) { return ids.contains(value.toLongLong()); };
    return ownerByItemField(photoField, names, "%1 IN (" + listed.join(", ") + ')');
}

/// Returns the ID of the file's row, which is made unless there is one of that name in any case.
qint64 TimgHandlerUNIFY::registerPicture(const QString& name) const
{
    // A trigger numbers the rows, and the engine cannot tell which number it gave.
    const QString lookUp = "SELECT ID FROM Brisklane_Images WHERE UPPER(Filename)=UPPER(" + escapeString(name) + ')';
    const Parameters values{{"name", name},
                            {"path", QDir::toNativeSeparators(POSPictureDirectory() + name)},
                            {"modified", localSecondsNow()}};

    Transaction transaction(connection());
    QVariant id = connection().scalar(lookUp);
    if (id.isValid()) {
        connection().execute(
            "UPDATE Brisklane_Images SET Filename=:name, Filepath=:path, LastModified=:modified WHERE ID="
                + id.toString(),
            values);
    } else {
        connection().execute(
            "INSERT INTO Brisklane_Images (Filename, Filepath, LastModified) VALUES (:name, :path, :modified)", values);
        id = connection().scalar(lookUp);
    }
    if (id.toLongLong() <= 0)
        throw Error("The picture cannot be stored, because the database gave no ID to its row of Brisklane_Images.");
    transaction.commit();
    return id.toLongLong();
}

} // namespace velmark
