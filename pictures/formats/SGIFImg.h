#pragma once

#include "pictures/formats/UniBmp.h"
#include "platform/system/error.h"

#include <QColor>

#include <array>
#include <map>
#include <optional>

namespace velmark {

/// A GIF that does not decode; the message is one of TSGIF::GifError().
class EGIFException : public Error
{
public:
    using Error::Error;
};

/// Decodes the first image of a GIF file into an 8-bit BMP.
class TSGIF
{
public:
    enum class Result { Ok, BadFile, BadRead, UnexpectedEnd, BadCode, BadFirstCode, FileNotFound, BadSymbolSize };

    static QString GifError(Result result);

    /// Throws an EGIFException.
    void LoadFromStream(const QByteArray& data);
    /// Rows that the GIF lacked are left out, so that such a BMP does not load.
    QByteArray SaveToStream() const;

    /// The colour that a graphic control extension names.
    std::optional<QColor> transparentColor() const;

private:
    class Input;

    void readColourTable(Input& input, uchar flags);
    void readExtension(Input& input);
    void readImage(Input& input);
    void addPixels(QByteArrayView pixels);
    void advanceRow();

    std::array<QRgb, 256> m_palette{};
    std::optional<uchar> m_transparentIndex;
    int m_width = 0;
    int m_height = 0;
    std::map<int, QByteArray> m_rows;

    QByteArray m_lineBuffer;
    int m_currentY = 0;
    std::optional<size_t> m_interlacePass;
};

/// A bitmap that is loaded from GIF data.
class TSGIFBitmap : public TUniBitmap
{
public:
    const QImage& LoadFromStream(const QByteArray& data) override;
    QColor TransparentColor() const override;

private:
    std::optional<QColor> m_transparentColor;
};

} // namespace velmark
