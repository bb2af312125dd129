#include "pictures/picture_naming.h"

#include <QDir>
#include <QRegularExpression>

namespace velmark {

namespace {

constexpr qsizetype maxNameLength = 50;
constexpr qsizetype counterRoom = 4;

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.sliced(dot);
}

/// The text's ASCII letters and digits in lower case, with one dash for whatever follows them.
QString fileNamePart(QString text)
{
    static const QRegularExpression ends(R"(^[^0-9A-Za-z]+|[\x00-\x20]+\z)");
    static const QRegularExpression others("[^0-9A-Za-z]+");
    return text.remove(ends).replace(others, "-").toLower();
}

QString nameFromItem(const PictureNaming& naming)
{
    QString name;
    if (naming.convention != ImageNamingConvention::ItemLookupCode)
        name = fileNamePart(naming.description);
    // Items whose texts leave nothing must not all share one file.
    if (name.isEmpty())
        name = fileNamePart(naming.lookupCode);
    if (name.isEmpty())
        name = fileNamePart(naming.key);
    if (name.isEmpty())
        name = naming.key.toUtf8().toHex();
    return naming.pictureCount > 0 ? name + '-' + QString::number(naming.pictureCount) : name;
}

/// The first of name1.ext, name2.ext and so on, cut to fit, that no other item names and that is either this item's
/// or no file yet.
QString numbered(const QString& name, const QDir& directory, const TPictureFileOwnerFunc& ownerOf)
{
    const QString fullExtension = extensionOf(name);
    const QString extension = fullExtension.left(maxNameLength - counterRoom);
    const QString base = name.chopped(fullExtension.size()).left(maxNameLength - counterRoom - extension.size());
    for (int counter = 1;; ++counter) {
        const QString candidate = base + QString::number(counter) + extension;
        const PictureFileOwner owner = ownerOf(candidate);
        if (owner == PictureFileOwner::ThisItem || (owner == PictureFileOwner::Nobody && !directory.exists(candidate)))
            return candidate;
    }
}

} // namespace

QString destinationFileName(const QString& sourceFile, TVELSourceFilename rule, const PictureNaming& naming)
{
    using enum TVELSourceFilename;
    const bool keepsName = rule == velForceSourceFilename
                           || (rule == velAllowSourceFilename && naming.convention == ImageNamingConvention::Filename);
    const QString sourceName = QFileInfo(sourceFile).fileName();
    const QString name = keepsName ? sourceName : nameFromItem(naming) + extensionOf(sourceName).toLower();
    const TPictureFileOwnerFunc ownerOf =
        naming.ownerOf ? naming.ownerOf : [](const QString&) { return PictureFileOwner::Nobody; };
    // A file that no item names may be replaced, as it always was; only a numbered name must be new.
    if (name.size() <= maxNameLength && ownerOf(name) != PictureFileOwner::AnotherItem)
        return name;
    return numbered(name, naming.directory, ownerOf);
}

} // namespace velmark
