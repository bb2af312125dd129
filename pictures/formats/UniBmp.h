#pragma once

#include <QByteArray>
#include <QImage>

class QIcon;
class QPicture;
class QPixmap;

namespace velmark {

/// A bitmap that reads and writes, besides plain BMP, two compressed layouts: LZR, which packs the whole BMP file, and
/// BMPLZR, which leaves its headers readable.
///
/// Every loader returns the bitmap. One that fails throws an Error and leaves the bitmap as it was.
class TUniBitmap
{
public:
    virtual ~TUniBitmap() = default;

    static TUniBitmap CreateFromFile(const QString& fileName);
    static TUniBitmap CreateFromStream(const QByteArray& data);

    const QImage& Bitmap() const { return m_bitmap; }
    QRect BmpRect() const { return m_bitmap.rect(); }
    /// Crops the bitmap, or extends it with white.
    QRect SetRect(int width, int height);
    /// The colour of the bottom left pixel.
    virtual QColor TransparentColor() const;

    const QString& SourceFileName() const { return m_sourceFile; }
    /// Loads the file, unless it is the one last loaded.
    void SetSourceFileName(const QString& fileName);

    // These take the layout from the data.
    virtual const QImage& LoadFromStream(const QByteArray& data);
    const QImage& LoadFromFile(const QString& fileName);
    const QImage& LZRLoadFromFile(const QString& fileName) { return LoadFromFile(fileName); }
    const QImage& BMPLZRLoadFromFile(const QString& fileName) { return LoadFromFile(fileName); }

    const QImage& LZRLoadFromStream(const QByteArray& data);
    /// Data without the layout's mark and size loads nothing, and is no error.
    const QImage& BMPLZRLoadFromStream(const QByteArray& data);

    QByteArray SaveToStream() const;
    QByteArray LZRSaveToStream() const;
    QByteArray BMPLZRSaveToStream() const;
    void LZRSaveToFile(const QString& fileName) const;
    void BMPLZRSaveToFile(const QString& fileName) const;

    // Resources are Qt's, named from their root; a numbered one has its number for a name.
    const QImage& LoadFromResourceName(const QString& name);
    const QImage& LoadFromRCDATAName(const QString& name);
    const QImage& LZRLoadFromResourceName(const QString& name);
    const QImage& BMPLZRLoadFromResourceName(const QString& name);
    const QImage& LoadFromResourceID(int id) { return LoadFromResourceName(QString::number(id)); }
    const QImage& LoadFromRCDATAID(int id) { return LoadFromRCDATAName(QString::number(id)); }
    const QImage& LZRLoadFromResourceID(int id) { return LZRLoadFromResourceName(QString::number(id)); }
    const QImage& BMPLZRLoadFromResourceID(int id) { return BMPLZRLoadFromResourceName(QString::number(id)); }

    const QImage& LoadFromBitmap(const QImage& bitmap);
    const QImage& LoadFromPicture(const QImage& picture);
    const QImage& LoadFromHBitmap(const QPixmap& pixmap);
    const QImage& LoadFromIcon(const QIcon& icon);
    const QImage& LoadFromHIcon(const QIcon& icon);
    const QImage& LoadFromMetaFile(const QPicture& drawing);

protected:
    const QImage& loadBmp(const QByteArray& data);

private:
    const QImage& take(const QImage& image, const char* messageWhenNull);

    QImage m_bitmap;
    QString m_sourceFile;
};

} // namespace velmark
