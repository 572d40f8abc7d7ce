#pragma once

#include <cstdint>
#include <vector>

#include "image/PixelBuffer.h"

namespace zentak::image {

// The order of bytes within a pixel unit (and of pixels within a byte for
// depths below 8), as the screen delivers them.
enum class ByteOrder : std::uint8_t { LsbFirst, MsbFirst };

struct PaletteColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const PaletteColor&) const = default;
};

// The pixels of a capture exactly as the screen delivered them: the screen's
// own depth and pixel format, rows top first, each row `bytesPerLine` long.
// Palette screens (depth 1, 4 or 8) deliver indices into the screen's colour
// map; direct-colour screens deliver pixels described by the three masks.
// The pixels may be memory lent by the grabber (see PixelBuffer); a copy of
// the bitmap always has pixels of its own.
struct DeviceBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t depth = 0;         // significant bits: 1, 4, 8, 15, 16, 24, 30 or 32
    std::uint16_t bitsPerPixel = 0;  // storage of one pixel: 1, 4, 8, 16, 24 or 32
    std::uint32_t bytesPerLine = 0;
    std::uint32_t redMask = 0;       // direct colour only
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    ByteOrder byteOrder = ByteOrder::LsbFirst;
    ByteOrder bitOrder = ByteOrder::LsbFirst;  // pixels within a byte, depths below 8
    PixelBuffer pixels;
    // The screen's colour map at the moment of the grab, on a screen that has
    // one (at most 256 entries); empty on a direct-colour screen.
    std::vector<PaletteColor> colormap;

    bool isPaletteBased() const { return redMask == 0 && greenMask == 0 && blueMask == 0; }
};

// The snapshot of the screen's colour map taken at capture time. A screen
// with a colour map (a palette display) gives its entries; any other screen
// gives the default palette, marked as such, so that colour reduction knows
// to fit a palette to the picture instead.
struct ScreenPalette {
    std::vector<PaletteColor> colors;
    bool isDefault = true;
};

}  // namespace zentak::image
