/*
 * Both defaults do nothing; nullptr means no palette was replaced.
 */
#include "image/DrawingTarget.h"

namespace zentak::image {

const ScreenPalette* DrawingTarget::SelectPalette(const ScreenPalette*, bool) { return nullptr; }

void DrawingTarget::RealizePalette() { }

} // namespace zentak::image
