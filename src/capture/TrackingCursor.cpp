/*
 * Turns a cursor resource into the 32-bit ARGB image that pointer tracking takes, mapping the
 * pixels row by row from the top index down.
 */
#include "capture/TrackingCursor.h"

namespace zentak::capture {
namespace {

    std::uint32_t ArgbOf(res::CursorPixel pixel)
    {
        switch (pixel) {
        case res::CursorPixel::Black:
        case res::CursorPixel::Invert:
            return 0xff000000u;
        case res::CursorPixel::White:
            return 0xffffffffu;
        case res::CursorPixel::Transparent:
            break;
        }
        return 0;
    }

} // namespace

platform::CursorImage ToTrackingCursor(const std::optional<res::CursorImage>& cursor)
{
    platform::CursorImage image;
    // A size of zero or less counts as no cursor, so the reserve below gets a positive product.
    if (!cursor || cursor->width <= 0 || cursor->height <= 0)
        return image;
    image.width = cursor->width;
    image.height = cursor->height;
    image.hotSpot = { cursor->hotX, cursor->hotY };
    // The cast makes the multiplication run in size_t instead of int.
    image.argb.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.argb.push_back(ArgbOf(cursor->pixel(x, y)));
    return image;
}

} // namespace zentak::capture
