#pragma once

#include "image/DrawingTarget.h"

class QPainter;

namespace zentak::platform::qt {

// Paints pictures with a QPainter: the view's repaint, a printer page, the
// print preview. A picture drawn one to one is wrapped in a QImage over the
// packed DIB's own rows wherever Qt has a matching format, so that a repaint
// copies no pixels before Qt paints them.
class QtDrawingTarget final : public image::DrawingTarget {
public:
    explicit QtDrawingTarget(QPainter& painter)
        : m_painter(painter)
    {
    }

    std::int32_t DrawDib(const image::PackedDibView& picture, const image::Rect& destination,
        const image::Rect& source, bool oneToOne) override;

private:
    std::int32_t drawWrapped(
        const image::PackedDibView& picture, const image::Rect& destination, const image::Rect& source);
    std::int32_t drawExpanded(const image::PackedDibView& picture, const image::Rect& destination,
        const image::Rect& source, bool oneToOne);

    QPainter& m_painter;
};

} // namespace zentak::platform::qt
