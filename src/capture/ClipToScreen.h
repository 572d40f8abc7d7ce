#pragma once

#include "app/ScreenMetrics.h"
#include "platform/Geometry.h"

namespace zentak::capture {

// Clips `rect` in place to the screen, each edge on its own with signed
// comparisons: a rectangle wholly off the screen comes out inverted (left
// past right or top past bottom), which the grab reads as no pixels on the
// screen.
void ClipToScreen(platform::Rect& rect, const app::ScreenMetrics& metrics);

} // namespace zentak::capture
