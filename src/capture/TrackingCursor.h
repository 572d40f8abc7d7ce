#pragma once

#include <optional>

#include "platform/PointerTracker.h"
#include "res/Images.h"

namespace zentak::capture {

// The pointer image that tracking shows for one of the program's cursors.
// The desktop's pointer cannot invert what lies under it, so the cursor's
// inverting pixels are shown black, the colour they take over the light
// windows a capture is usually aimed at. No cursor gives an empty image, for
// which the desktop shows its own cross-hair.
platform::CursorImage ToTrackingCursor(const std::optional<res::CursorImage>& cursor);

} // namespace zentak::capture
