/*
 * Checks a DIB block in memory and works out where its parts lie, going from the header to the
 * layout sizes and only then to the pointers.
 */
#include "image/PackedDibView.h"

#include "image/DibLayout.h"

namespace zentak::image {

std::optional<PackedDibView> PackedDibView::Of(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < BitmapInfoHeader::kBytes)
        return std::nullopt;
    PackedDibView view;
    view.header = BitmapInfoHeader::Load(bytes);
    const BitmapInfoHeader& h = view.header;
    // A header longer than the basic one is accepted; the colour table then starts after biSize
    // bytes, not after kBytes.
    if (h.biSize < BitmapInfoHeader::kBytes || h.biSize > size || h.biCompression != kBiRgb)
        return std::nullopt;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    const auto stride = dib_layout::Stride(h.biWidth, h.biBitCount);
    const auto image = dib_layout::ImageBytes(h.biWidth, h.biHeight, h.biBitCount);
    if (!stride || !image)
        return std::nullopt;
    // Added in 64 bits so that the sum cannot wrap before it is compared; the second test below
    // keeps it within the 32-bit dibBytes.
    const std::uint64_t tableEnd = std::uint64_t { h.biSize } + dib_layout::ColorTableBytes(h.biBitCount);
    const std::uint64_t end = tableEnd + *image;
    if (end > size || end > 0xffffffffu)
        return std::nullopt;
    view.colorTable = bytes + h.biSize;
    view.pixels = bytes + tableEnd;
    view.stride = *stride;
    view.imageBytes = *image;
    view.dibBytes = static_cast<std::uint32_t>(end);
    return view;
}

std::uint16_t PackedDibView::colorCount() const { return dib_layout::ColorCount(header.biBitCount); }

PaletteColor PackedDibView::tableColor(std::uint32_t index) const
{
    // Entry 2 starts at byte 8; the caller must keep the index below colorCount.
    const std::uint8_t* entry = colorTable + 4 * index;
    PaletteColor color;
    color.red = entry[2];
    color.green = entry[1];
    color.blue = entry[0];
    return color;
}

} // namespace zentak::image
