/*
 * Fills the block front to back: the header first, then the colour table, then the rows, which
 * threads write into separate stretches of the block.
 */
#include "image/OwnDepthDib.h"

#include <cstring>

#include "image/BitmapInfoHeader.h"
#include "image/DibLayout.h"
#include "image/RowBands.h"

namespace zentak::image {

void WriteOwnDepthDib(const DevicePixelReader& reader, const DeviceBitmap& bitmap, std::uint8_t* block)
{
    const std::uint16_t bitCount = reader.dibBitCount();
    const std::uint32_t stride = *dib_layout::Stride(reader.width(), bitCount);
    const std::uint32_t imageBytes = *dib_layout::ImageBytes(reader.width(), reader.height(), bitCount);
    BitmapInfoHeader::ForPicture(reader.width(), reader.height(), bitCount, imageBytes).Store(block);

    std::uint8_t* table = block + BitmapInfoHeader::kBytes;
    const std::uint16_t tableEntries = dib_layout::ColorCount(bitCount);
    // Clears the whole table first, because the loop writes neither the fourth byte of an entry
    // nor the entries past the end of the colour map.
    std::memset(table, 0, dib_layout::ColorTableBytes(bitCount));
    for (std::size_t i = 0; i < tableEntries && i < bitmap.colormap.size(); ++i) {
        table[4 * i] = bitmap.colormap[i].blue;
        table[4 * i + 1] = bitmap.colormap[i].green;
        table[4 * i + 2] = bitmap.colormap[i].red;
    }

    std::uint8_t* rows = table + dib_layout::ColorTableBytes(bitCount);
    const std::int32_t height = reader.height();
    // Each DIB row comes from one device row alone, so bands of rows are
    // read on threads side by side.
    const RowBands bands(height, static_cast<std::size_t>(reader.width()));
    bands.Run([&](unsigned, std::int32_t begin, std::int32_t end) {
        // The last row is stored first: with a height of 3, row 0 lands at 2 * stride and row 2 at
        // 0.
        for (std::int32_t y = begin; y < end; ++y)
            reader.ReadDibRow(y, rows + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    });
}

} // namespace zentak::image
