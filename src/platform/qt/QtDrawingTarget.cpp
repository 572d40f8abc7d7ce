#include "platform/qt/QtDrawingTarget.h"

#include <algorithm>
#include <optional>

#include <QImage>
#include <QPainter>

#include "image/DibRgbRows.h"

namespace zentak::platform::qt {
namespace {

    // The QImage format that reads a DIB's rows as they are stored: BI_RGB 16 bits
    // is x-5-5-5 and 32 bits is blue, green, red, unused, both little-endian;
    // 24 bits is blue, green, red; 1 bit a pixel is most significant bit first.
    std::optional<QImage::Format> WrappingFormat(std::uint16_t bitCount)
    {
        switch (bitCount) {
        case 1:
            return QImage::Format_Mono;
        case 8:
            return QImage::Format_Indexed8;
        case 16:
            return QImage::Format_RGB555;
        case 24:
            return QImage::Format_BGR888;
        case 32:
            return QImage::Format_RGB32;
        default:
            return std::nullopt;
        }
    }

    image::Rect Clipped(const image::Rect& source, const image::PackedDibView& picture)
    {
        return { std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, picture.width()),
            std::min(source.bottom, picture.height()) };
    }

} // namespace

std::int32_t QtDrawingTarget::DrawDib(const image::PackedDibView& picture, const image::Rect& destination,
    const image::Rect& source, bool oneToOne)
{
    if (destination.width() <= 0 || destination.height() <= 0 || source.width() <= 0 || source.height() <= 0)
        return 0;
    if (oneToOne && WrappingFormat(picture.bitCount()))
        return drawWrapped(picture, destination, source);
    return drawExpanded(picture, destination, source, oneToOne);
}

std::int32_t QtDrawingTarget::drawWrapped(
    const image::PackedDibView& picture, const image::Rect& destination, const image::Rect& source)
{
    const image::Rect part = Clipped(source, picture);
    if (part.width() <= 0 || part.height() <= 0)
        return 0;
    // The rows are stored bottom row first, so the wrapped image is the
    // picture upside down; it is painted through a vertical flip, which maps
    // pixel centres onto pixel centres and so copies every pixel exactly.
    QImage rows(picture.pixels, picture.width(), picture.height(), static_cast<qsizetype>(picture.stride),
        *WrappingFormat(picture.bitCount()));
    if (picture.bitCount() <= 8) {
        QList<QRgb> table;
        const std::uint32_t entries = 1u << picture.bitCount();
        for (std::uint32_t i = 0; i < entries; ++i) {
            const image::PaletteColor c
                = i < picture.colorCount() ? picture.tableColor(i) : image::PaletteColor {};
            table.push_back(qRgb(c.red, c.green, c.blue));
        }
        rows.setColorTable(table);
    }
    const int left = destination.left + (part.left - source.left);
    const int bottom = destination.top + (part.bottom - source.top);
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.translate(left, bottom);
    m_painter.scale(1, -1);
    m_painter.drawImage(QRect(0, 0, part.width(), part.height()), rows,
        QRect(part.left, picture.height() - part.bottom, part.width(), part.height()));
    m_painter.restore();
    return part.height();
}

std::int32_t QtDrawingTarget::drawExpanded(const image::PackedDibView& picture,
    const image::Rect& destination, const image::Rect& source, bool oneToOne)
{
    const image::RgbRows rows = oneToOne
        ? image::ExpandDibRegion(picture, source)
        : image::StretchDibRegion(picture, source, destination.width(), destination.height());
    if (rows.width <= 0 || rows.height <= 0)
        return 0;
    const QImage wrapped(reinterpret_cast<const uchar*>(rows.pixels.data()), rows.width, rows.height,
        static_cast<qsizetype>(rows.width) * 4, QImage::Format_RGB32);
    int left = destination.left;
    int top = destination.top;
    if (oneToOne) {
        left += std::max(0, -source.left);
        top += std::max(0, -source.top);
    }
    m_painter.drawImage(QPoint(left, top), wrapped);
    return oneToOne ? rows.height : source.height();
}

} // namespace zentak::platform::qt
