#pragma once

#include "image/Rect.h"

namespace zentak::platform {

// Screen coordinates use the image core's shapes: origin at the top left of
// the screen, right and bottom exclusive.
using Point = image::Point;
using Rect = image::Rect;

} // namespace zentak::platform
