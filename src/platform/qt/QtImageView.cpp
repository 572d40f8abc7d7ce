#include "platform/qt/QtImageView.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "platform/qt/QtDrawingTarget.h"

namespace zentak::platform::qt {
namespace {

    QColor FromColorRef(std::uint32_t color)
    {
        return QColor(static_cast<int>(color & 0xff), static_cast<int>((color >> 8) & 0xff),
            static_cast<int>((color >> 16) & 0xff));
    }

    // The background of one repaint: exactly the exposed part.
    class PaintBackground final : public BackgroundSurface {
    public:
        PaintBackground(QPainter& painter, const QRegion& exposed)
            : m_painter(painter)
            , m_exposed(exposed)
        {
        }
        void fillClipBox(std::uint32_t color) override
        {
            for (const QRect& rect : m_exposed)
                m_painter.fillRect(rect, FromColorRef(color));
        }

    private:
        QPainter& m_painter;
        const QRegion& m_exposed;
    };

} // namespace

// Qt paints a widget only inside its repaint; whatever is drawn over the
// window outside one is shown by repainting it through the handler.
class QtImageView::OutsidePaintTarget final : public image::DrawingTarget {
public:
    explicit OutsidePaintTarget(QtImageView& view)
        : m_view(view)
    {
    }
    std::int32_t DrawDib(
        const image::PackedDibView&, const image::Rect&, const image::Rect& source, bool) override
    {
        m_view.invalidate();
        return source.height();
    }

private:
    QtImageView& m_view;
};

QtImageView::QtImageView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_clientTarget(std::make_unique<OutsidePaintTarget>(*this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every pixel is painted by the repaint itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
}

QtImageView::~QtImageView() = default;

void QtImageView::setScrollSizes(ScreenSize total)
{
    m_total = ScreenSize { std::max(0, total.cx), std::max(0, total.cy) };
    updateScrollBars();
    invalidate();
}

void QtImageView::updateScrollBars()
{
    // Which bars are needed follows from the room without any bar, so that
    // an extent that fits exactly shows none; a bar takes room from the
    // other direction, which may then need its bar too.
    const QSize room = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool horizontal = m_total.cx > room.width();
    bool vertical = m_total.cy > room.height();
    if (horizontal && !vertical)
        vertical = m_total.cy > room.height() - bar;
    if (vertical && !horizontal)
        horizontal = m_total.cx > room.width() - bar;
    const int shownWidth = room.width() - (vertical ? bar : 0);
    const int shownHeight = room.height() - (horizontal ? bar : 0);

    // A page step is a tenth of the total and a line step a tenth of a page.
    const auto setUp = [](QScrollBar* scrollBar, int total, int shown) {
        const int page = std::max(1, total / 10);
        scrollBar->setPageStep(page);
        scrollBar->setSingleStep(std::max(1, page / 10));
        scrollBar->setRange(0, std::max(0, total - shown));
    };
    setUp(horizontalScrollBar(), m_total.cx, shownWidth);
    setUp(verticalScrollBar(), m_total.cy, shownHeight);
}

void QtImageView::invalidate() { viewport()->update(); }

image::DrawingTarget& QtImageView::clientTarget() { return *m_clientTarget; }

std::uint64_t QtImageView::windowId() const { return reinterpret_cast<std::uintptr_t>(this); }

void QtImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (!m_handler) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    PaintBackground background(painter, event->region());
    if (!m_handler->OnEraseBkgnd(background))
        painter.fillRect(event->rect(), palette().window());
    // The picture's logical origin moves with the scroll position.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QtDrawingTarget target(painter);
    m_handler->OnDraw(target);
}

void QtImageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void QtImageView::scrollContentsBy(int, int) { viewport()->update(); }

} // namespace zentak::platform::qt
