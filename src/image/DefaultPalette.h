#pragma once

#include "image/DeviceBitmap.h"

namespace zentak::image {

// The palette of a screen without a colour map of its own: the twenty
// colours every palette display reserves (the sixteen basic colours and the
// four pale tones between them), marked as the default palette so that colour
// reduction fits a palette to the picture instead of using these.
const ScreenPalette& DefaultPalette();

} // namespace zentak::image
