// Sets up the sample shop in a folder: its database and pictures, unless they are there, and the settings for it.

#include "pictures/unit_pos_picture_dir.h"
#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "scripts/sample/sample_shop.h"

#include <QDir>
#include <QGuiApplication>

#include <iostream>

using namespace velmark;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    try {
        const int itemCount = arguments.value(2).toInt();
        if (arguments.size() != 3 || itemCount < 1)
            throw Error("Usage: velmark-sample FOLDER NUMBER-OF-ITEMS");
        const QDir folder(QDir(arguments[1]).absolutePath());
        const QString database = folder.filePath("shop.sqlite");
        folders::setProgram(folder.filePath("program"));
        folder.mkpath("program");

        if (!QFile::exists(database)) {
            // Under another name until it is whole, so that an interrupted run leaves no half a shop.
            const QString draft = database + ".new";
            sample::createShop(draft, itemCount);
            sample::addPictures(draft, folder.filePath("pictures"));
            setCustomPictureDirectory("REPROv9", folder.filePath("pictures"));
            if (!QFile::rename(draft, database))
                throw Error(database + " cannot be written.");
        }
        sample::install(database, {"WebItem", "VEL_Brand", "VEL_ReleaseDate", "Price", "VEL_WebPrice"});
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}
