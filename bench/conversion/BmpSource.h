#pragma once

#include <string>

#include "image/DeviceBitmap.h"

namespace zentak::bench {

// Reads an uncompressed 24- or 32-bit BMP file into the device bitmap a
// 24-bit screen would deliver (32 bits a pixel, masks ff0000/ff00/ff, rows top
// first). Throws std::runtime_error on anything else.
image::DeviceBitmap ReadBmpAsScreen(const std::string& path);

} // namespace zentak::bench
