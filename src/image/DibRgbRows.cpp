/*
 * Turns rows of a packed DIB into top-down 0x00RRGGBB pixels, either one to one or stretched. Both
 * ways first build a list of source x positions, one per output pixel, and then let a single row
 * reader expand each chosen row through that list, so clipping and scaling are settled before any
 * pixel is decoded. The stretch of a whole picture is the banded stretch run as one band.
 */
#include "image/DibRgbRows.h"

#include <algorithm>

#include "image/ChannelScaling.h"

namespace zentak::image {
namespace {

    // Pixel x of a DIB row as 0x00RRGGBB.
    class RowReader {
    public:
        explicit RowReader(const PackedDibView& picture)
            : m_bitCount(picture.bitCount())
        {
            // The colour table is converted once per reader, so indexed pixels cost one lookup.
            // Entries the picture does not supply stay zero, so an index beyond its table comes
            // out black.
            for (std::uint32_t i = 0; i < picture.colorCount(); ++i) {
                const PaletteColor c = picture.tableColor(i);
                m_table[i] = (std::uint32_t { c.red } << 16) | (std::uint32_t { c.green } << 8) | c.blue;
            }
        }

        // Expands the pixels of `columns` (picture x positions) of one row.
        void Read(const std::uint8_t* row, const std::int32_t* columns, std::int32_t count,
            std::uint32_t* out) const
        {
            switch (m_bitCount) {
            case 1:
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::int32_t x = columns[i];
                    // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted
                    // right by 7 - 2 = 5.
                    out[i] = m_table[(row[x >> 3] >> (7 - (x & 7))) & 1];
                }
                break;
            case 4:
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::int32_t x = columns[i];
                    // Even positions use the high half of the byte and odd ones the low half, so x
                    // = 3 is the low half of byte 1.
                    out[i] = m_table[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0f];
                }
                break;
            case 8:
                for (std::int32_t i = 0; i < count; ++i)
                    out[i] = m_table[row[columns[i]]];
                break;
            case 16:
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::uint8_t* p = row + 2 * columns[i];
                    // The word is put together from single bytes, low byte first, so neither the
                    // row's alignment nor the machine's byte order matters.
                    out[i] = Rgb555ToXrgb(std::uint32_t { p[0] } | (std::uint32_t { p[1] } << 8));
                }
                break;
            case 24:
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::uint8_t* p = row + 3 * columns[i];
                    out[i] = (std::uint32_t { p[2] } << 16) | (std::uint32_t { p[1] } << 8) | p[0];
                }
                break;
            // Taken for 32-bit pixels: blue, green and red are used and the fourth byte is
            // ignored, leaving the top byte of the result zero.
            default:
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::uint8_t* p = row + 4 * columns[i];
                    out[i] = (std::uint32_t { p[2] } << 16) | (std::uint32_t { p[1] } << 8) | p[0];
                }
                break;
            }
        }

    private:
        std::uint16_t m_bitCount;
        std::uint32_t m_table[256] = {};
    };

    // The source position under the centre of destination pixel `i` of `count`,
    // spread over `length` source pixels from `start`, kept inside [0, limit).
    std::int32_t NearestSource(
        std::int32_t i, std::int32_t count, std::int32_t start, std::int32_t length, std::int32_t limit)
    {
        // Doubling both sides keeps the half-pixel centre in whole numbers. Shrinking 5 pixels to
        // 2 gives 1 * 5 / 4 = 1 and 3 * 5 / 4 = 3; enlarging 2 to 4 gives 0, 0, 1, 1. The product
        // needs 64 bits, and `count` must not be zero.
        const std::int64_t offset = (std::int64_t { 2 } * i + 1) * length / (std::int64_t { 2 } * count);
        // The clamp needs a limit of at least 1, which is why the callers turn away pictures
        // without width or height first.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(start + offset, 0, limit - 1));
    }

} // namespace

RgbRows ExpandDibRegion(const PackedDibView& picture, const Rect& source)
{
    const std::int32_t left = std::max(source.left, 0);
    const std::int32_t top = std::max(source.top, 0);
    const std::int32_t right = std::min(source.right, picture.width());
    const std::int32_t bottom = std::min(source.bottom, picture.height());
    RgbRows rows;
    // A rectangle that misses the picture yields 0 x 0 with no pixels, and this also keeps
    // negative sizes out of the resize below.
    if (right <= left || bottom <= top)
        return rows;
    rows.width = right - left;
    rows.height = bottom - top;
    rows.pixels.resize(static_cast<std::size_t>(rows.width) * rows.height);
    std::vector<std::int32_t> columns(static_cast<std::size_t>(rows.width));
    for (std::int32_t i = 0; i < rows.width; ++i)
        columns[i] = left + i;
    const RowReader reader(picture);
    for (std::int32_t y = 0; y < rows.height; ++y)
        reader.Read(picture.topDownRow(top + y), columns.data(), rows.width,
            rows.pixels.data() + static_cast<std::size_t>(y) * rows.width);
    return rows;
}

void StretchDibRows(const PackedDibView& picture, const Rect& source, std::int32_t width, std::int32_t height,
    std::int32_t firstRow, std::int32_t rowCount, std::uint32_t* out)
{
    // On a bad size nothing is written, so `out` keeps whatever it held.
    if (width <= 0 || height <= 0 || source.width() <= 0 || source.height() <= 0 || picture.width() <= 0
        || picture.height() <= 0)
        return;
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x)
        columns[x] = NearestSource(x, width, source.left, source.width(), picture.width());
    const RowReader reader(picture);
    for (std::int32_t i = 0; i < rowCount; ++i) {
        // The row is placed against the full `height`, not the band's, so bands join up exactly as
        // if the picture had been stretched in one go.
        const std::int32_t y
            = NearestSource(firstRow + i, height, source.top, source.height(), picture.height());
        reader.Read(picture.topDownRow(y), columns.data(), width, out + static_cast<std::size_t>(i) * width);
    }
}

RgbRows StretchDibRegion(
    const PackedDibView& picture, const Rect& source, std::int32_t width, std::int32_t height)
{
    RgbRows rows;
    if (width <= 0 || height <= 0 || source.width() <= 0 || source.height() <= 0 || picture.width() <= 0
        || picture.height() <= 0)
        return rows;
    rows.width = width;
    rows.height = height;
    rows.pixels.resize(static_cast<std::size_t>(width) * height);
    StretchDibRows(picture, source, width, height, 0, height, rows.pixels.data());
    return rows;
}

} // namespace zentak::image
