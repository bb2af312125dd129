#pragma once

#include "tests/pictures/picture_shop.h"

namespace velmark::test {

/// A picture shop with files to choose from, for the tests of one POS product.
class ProductPictures : public PictureShop
{
protected:
    using enum TVELSourceFilename;

    void run(const QStringList& statements)
    {
        for (const QString& statement : statements)
            database.execute(statement);
    }

    /// Clicks the item's picture and picks the file.
    void choosePicture(const QString& fileName)
    {
        showTab("Properties");
        user.expectChoice(fileName);
        clickPicture();
    }

    void addToGallery(const QStringList& fileNames)
    {
        showTab("Images");
        drop(fileNames, "productImages");
    }

    QString pictureAfterRefresh()
    {
        waitForRefresh();
        return shownPicture();
    }

    QString brokenFile() const
    {
        files::write(sandbox.path("broken.jpg"), files::read(red).first(300));
        return sandbox.path("broken.jpg");
    }

    const QString red = pictureFile("red.jpg", Qt::red);
    const QString green = pictureFile("it's green.jpg", Qt::green);
    const QString blue = pictureFile("blue.png", Qt::blue);
};

} // namespace velmark::test
