#pragma once

#include <cstdint>

#include "image/DeviceBitmap.h"
#include "image/PackedDibView.h"
#include "image/Rect.h"

namespace zentak::image {

// Where a picture is painted: the view's window, a printer page, the print
// preview. The picture arrives as the packed DIB itself (header, colour table
// and rows, see PackedDibView); DibRgbRows turns it into top-down 0x00RRGGBB
// rows, one to one or stretched, for targets that paint such rows.
class DrawingTarget {
public:
    virtual ~DrawingTarget() = default;

    // Paints the picture's `source` rectangle (picture pixels, top-left pixel
    // at 0, 0) into `destination` (the target's own coordinates). With
    // `oneToOne` both have the same size and the pixels are copied as they
    // are, the source's top-left pixel at the destination's top-left corner;
    // otherwise they are scaled by dropping or repeating whole rows and
    // columns, never by blending colours. Returns the number of picture rows
    // painted, 0 when nothing could be painted.
    virtual std::int32_t DrawDib(
        const PackedDibView& picture, const Rect& destination, const Rect& source, bool oneToOne)
        = 0;

    // Puts a palette in use for what is painted next and returns the one it
    // replaced (nullptr for none); `background` asks for it to be in use
    // without claiming the display's colour map. A target on a display
    // without a colour map has nothing to do and keeps these defaults.
    virtual const ScreenPalette* SelectPalette(const ScreenPalette* palette, bool background);
    // Maps the palette in use into the display's colour map.
    virtual void RealizePalette();
};

} // namespace zentak::image
