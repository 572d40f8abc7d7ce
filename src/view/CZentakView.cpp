#include "view/CZentakView.h"

#include <algorithm>
#include <memory>
#include <new>

#include "res/ToolBars.h"

namespace zentak::view {

CZentakView::CZentakView(Platform platform, doc::CZentakDoc& document, capture::CMainFrame& frame,
    const app::ScreenMetrics& metrics)
    : m_platform(platform)
    , m_document(document)
    , m_frame(frame)
    , m_metrics(metrics)
{
    m_commands.addCommand(res::ID_BACK_COLOR, [this] { OnBackColor(); });
    m_platform.window.setPaintHandler(this);
}

CZentakView::~CZentakView() { m_platform.window.setPaintHandler(nullptr); }

void CZentakView::OnInitialUpdate()
{
    m_platform.window.invalidate();
    // The main window is still compact here: caption, frame and toolbar.
    const platform::Rect& compact = m_frame.m_rcFit;
    m_sizeInitialFrame = doc::CSize { compact.width(), compact.height() };
    m_crBack = kInitialBackColor;
}

bool CZentakView::OnEraseBkgnd(platform::BackgroundSurface& surface)
{
    // The whole repainted part, under the picture too: the picture is drawn
    // over it right after.
    surface.fillClipBox(m_crBack);
    return true;
}

void CZentakView::OnDraw(image::DrawingTarget& target)
{
    const image::CDibImage* dib = m_document.m_pDib.get();
    if (!dib)
        return;
    const image::Rect whole { 0, 0, dib->m_nWidth, dib->m_nHeight };
    dib->Draw(target, whole, whole, m_document.m_pPalette.get());
}

void CZentakView::OnBackColor()
{
    const std::optional<std::uint32_t> chosen = m_platform.colorChooser.chooseColor(m_crBack);
    if (!chosen)
        return;
    m_crBack = *chosen;
    m_platform.window.invalidate();
}

std::int64_t CZentakView::OnRealizePicturePalette(std::uint64_t wParam, std::int64_t)
{
    if (wParam == 0 || !m_document.m_pPalette)
        return 0;
    // Only a palette display puts a palette in use; a target on any other
    // returns no previous palette, and nothing more happens.
    image::DrawingTarget& target = m_platform.window.clientTarget();
    const bool background = wParam != m_platform.window.windowId();
    const image::ScreenPalette* previous = target.SelectPalette(m_document.m_pPalette.get(), background);
    if (previous) {
        target.RealizePalette();
        // The display's colours may have moved under the picture.
        m_platform.window.invalidate();
        target.SelectPalette(previous, true);
    }
    return 0;
}

void CZentakView::FitFrameToPicture(std::int32_t x, std::int32_t y)
{
    const int d = m_metrics.cxDlgFrame;
    const int width = m_sizePicture.cx + 4 * d;
    const int height = m_sizeInitialFrame.cy + m_sizePicture.cy + 2 * d;
    platform::Rect outer { x - 2 * d, y, x - 2 * d + width, y + height };
    // Moving the window is a position change like any other: a fit that the
    // restore did not take (the window was not minimised) lands here.
    m_frame.OnWindowPosChanging(outer);
    m_frame.window().moveWindow(outer);
    m_platform.window.setScrollSizes({ std::min<int>(m_metrics.cxScreen, m_sizePicture.cx),
        std::min<int>(m_metrics.cyScreen, m_sizePicture.cy) });
}

void CZentakView::GrabScreen(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    platform::WindowOperations& window = m_frame.window();

    // Only what lies on the screen can be copied; the fit below is around
    // that part, which is the picture.
    const platform::Rect screen { 0, 0, m_metrics.cxScreen, m_metrics.cyScreen };
    const platform::Rect area = platform::Rect::fromCorners({ x1, y1 }, { x2, y2 }).intersected(screen);

    // A click without a drag, or an area beside the screen, holds no pixel:
    // nothing is captured, the previous picture stays, and the main window,
    // minimised for the capture, comes back as it was.
    std::unique_ptr<image::DeviceBitmap> bitmap(new (std::nothrow) image::DeviceBitmap);
    if (area.isEmpty() || !bitmap || !m_platform.grabber.grab(area, *bitmap)) {
        window.restore();
        return;
    }
    m_document.m_pBitmap = std::move(bitmap);
    m_document.UpdateImage();

    std::int32_t left = area.left;
    std::int32_t top = area.top;
    m_sizePicture = doc::CSize { m_document.m_pBitmap->width, m_document.m_pBitmap->height };

    m_frame.m_wndToolBar.LoadToolBar(res::IDR_PICTURE_TOOLBAR);
    const int toolBarWidth = m_frame.m_wndToolBar.NaturalSize().cx;
    const int d = m_metrics.cxDlgFrame;
    const int compactHeight = m_sizeInitialFrame.cy;

    // The window's top never goes above the screen's: a picture taken near
    // the top is shown lower than it was.
    top = std::max(top, compactHeight);
    // The window is never narrower than the picture toolbar; the picture
    // keeps its own width.
    m_sizePicture.cx = std::max(m_sizePicture.cx, toolBarWidth - d);

    m_frame.m_rcFit = { left - 2 * d, top - compactHeight, left + m_sizePicture.cx + 2 * d,
        top + m_sizePicture.cy + 2 * d };

    if (m_bCompactFrame) {
        window.setPictureStyle(true);
        m_bCompactFrame = false;
    }

    // The restore's own position change lands on the fit rectangle.
    m_frame.m_bFitPending = true;
    window.restore();
    FitFrameToPicture(left, top - compactHeight);
}

} // namespace zentak::view
