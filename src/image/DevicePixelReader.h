#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "image/DeviceBitmap.h"

namespace zentak::image {

// Reads the rows of a device bitmap, in whatever format the screen delivered
// them (palette indices of 1 to 8 bits, or direct colour of 16, 24 or 32 bits
// with any channel masks, either byte order), as the rows of a packed DIB at
// the screen's own depth or as 0x00RRGGBB pixels. The format is looked at
// once, when the reader is made, so the row loops never branch on it.
class DevicePixelReader {
public:
    // A reader for `bitmap`, or none when its description does not hold
    // together: an unknown format, or fewer pixel bytes than it announces.
    // The bitmap must outlive the reader.
    static std::optional<DevicePixelReader> For(const DeviceBitmap& bitmap);

    // The depth of the packed DIB that keeps the screen's own depth: 1, 4 or
    // 8 for palette screens, 16 for depths 15 and 16 (5-5-5), 24 for 24-bit
    // pixels, 32 for 32-bit pixels (depths 24 and 30, 8 bits a channel);
    // 0 for a bitmap no reader can be made for.
    static std::uint16_t DibBitCountFor(const DeviceBitmap& bitmap);

    std::uint16_t dibBitCount() const { return m_dibBitCount; }
    std::int32_t width() const { return m_bitmap->width; }
    std::int32_t height() const { return m_bitmap->height; }

    // Writes row `y` (counted from the top) as a DIB row at dibBitCount():
    // `stride` bytes, the bytes past the pixels zero.
    void ReadDibRow(std::int32_t y, std::uint8_t* out, std::uint32_t stride) const;

    // Writes row `y` (counted from the top) as width() pixels 0x00RRGGBB.
    void ReadRgbRow(std::int32_t y, std::uint32_t* out) const;

    // The rows themselves when the screen already delivers 0x00RRGGBB words
    // (32-bit pixels, masks ff0000/ff00/ff, least significant byte first), so
    // that colour reduction can read them in place; otherwise nullptr.
    const std::uint32_t* RgbRowsInPlace() const;
    std::size_t StridePixels() const { return m_bitmap->bytesPerLine / 4; }

    // How one channel of a direct-colour pixel becomes 8 and 5 bits.
    struct Channel {
        std::uint32_t shift = 0;
        std::uint32_t valueMask = 0;
        std::vector<std::uint8_t> to8;
        std::vector<std::uint8_t> to5;
    };

    using Channels = std::array<Channel, 3>; // red, green, blue
    using DibRowReader
        = void (*)(const std::uint8_t* row, std::uint8_t* out, std::int32_t width, const Channels& channels);
    using RgbRowReader
        = void (*)(const std::uint8_t* row, std::uint32_t* out, std::int32_t width, const Channels& channels);

private:
    DevicePixelReader() = default;
    const std::uint8_t* Row(std::int32_t y) const;
    std::uint32_t IndexAt(const std::uint8_t* row, std::int32_t x) const;
    void ReadIndexedDibRow(const std::uint8_t* row, std::uint8_t* out) const;

    const DeviceBitmap* m_bitmap = nullptr;
    std::uint16_t m_dibBitCount = 0;
    bool m_indexed = false;
    // Palette screens: the mask of an index and the colour of each.
    std::uint32_t m_indexMask = 0;
    std::array<std::uint32_t, 256> m_colormapRgb {};
    // Direct-colour screens: the row loops chosen for the pixel format.
    Channels m_channels;
    DibRowReader m_dibRow = nullptr;
    RgbRowReader m_rgbRow = nullptr;
    bool m_rgbInPlace = false;
};

} // namespace zentak::image
