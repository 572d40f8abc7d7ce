// Painting the picture into a drawing target.
#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/DrawingTarget.h"
#include "image/PackedDibView.h"

namespace zentak::image {

std::int32_t CDibImage::Draw(
    DrawingTarget& target, const Rect& destination, const Rect& source, const ScreenPalette* palette) const
{
    if (!m_hBlock)
        return 0;
    BlockLock lock(m_hBlock);
    if (!lock)
        return 0;
    const auto picture = PackedDibView::Of(lock.bytes(), lock.size());
    if (!picture)
        return 0;

    // The capture's palette is in use while drawing, so that a palette
    // display shows the colours the screen had; the one it replaced goes back
    // afterwards, in the background.
    const ScreenPalette* replaced = nullptr;
    const bool selected = palette && !palette->colors.empty();
    if (selected) {
        replaced = target.SelectPalette(palette, false);
        target.RealizePalette();
    }
    const bool oneToOne = destination.width() == source.width() && destination.height() == source.height();
    const std::int32_t rows = target.DrawDib(*picture, destination, source, oneToOne);
    lock.Release();
    if (selected && replaced)
        target.SelectPalette(replaced, true);
    return rows;
}

} // namespace zentak::image
