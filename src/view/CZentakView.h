#pragma once

#include <cstdint>

#include "app/CommandTarget.h"
#include "app/ScreenMetrics.h"
#include "capture/CMainFrame.h"
#include "capture/ScreenGrabTarget.h"
#include "doc/CSize.h"
#include "doc/CZentakDoc.h"
#include "platform/ColorChooser.h"
#include "platform/ScreenGrabber.h"
#include "platform/ScrollView.h"

namespace zentak::view {

// The one view of the document: the picture one to one at the top left of a
// scrolling window, on a background colour the user may change. It also
// keeps the view side of a capture (the grabbed size, whether the main
// window still has its compact form and that form's size) and does the
// screen grab itself, fitting the main window around the new picture.
class CZentakView : public capture::ScreenGrabTarget, public platform::ViewPaintHandler {
public:
    struct Platform {
        platform::ScrollView& window;
        platform::ScreenGrabber& grabber;
        platform::ColorChooser& colorChooser;
    };

    // The grey that every run starts with.
    static constexpr std::uint32_t kInitialBackColor = 0x808080;

    CZentakView(Platform platform, doc::CZentakDoc& document, capture::CMainFrame& frame,
        const app::ScreenMetrics& metrics);
    ~CZentakView() override;
    CZentakView(const CZentakView&) = delete;
    CZentakView& operator=(const CZentakView&) = delete;

    // Once the document and the compact main window exist: records the
    // compact window's size and sets the grey background.
    void OnInitialUpdate();

    // Fills the repainted part with the background colour; always true.
    bool OnEraseBkgnd(platform::BackgroundSurface& surface) override;
    // The picture one to one with its top-left pixel at the logical origin;
    // nothing without a picture.
    void OnDraw(image::DrawingTarget& target) override;

    // Lets the user choose the background colour; a confirmed colour shows
    // at once, a cancelled chooser changes nothing.
    void OnBackColor();

    // Puts the picture's palette in use on a palette display: in the
    // foreground when `wParam` names this view, in the background for any
    // other window, not at all for 0. Always 0.
    std::int64_t OnRealizePicturePalette(std::uint64_t wParam, std::int64_t lParam);

    // Places the main window so that the picture of m_sizePicture, drawn
    // below the compact window's caption and toolbar, starts at column x;
    // the window's top is y. Sets the scroll extent, capped at the screen.
    void FitFrameToPicture(std::int32_t x, std::int32_t y);

    // Copies the rectangle between two corners (any order, larger edges
    // exclusive) into the document and shows it in the picture form of the
    // main window. An area with no pixel on the screen captures nothing: the
    // previous picture stays and the main window comes back as it was.
    void GrabScreen(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

    // The view's commands, routed after the main frame's own.
    app::CommandTarget& commands() { return m_commands; }
    doc::CZentakDoc& GetDocument() { return m_document; }

    doc::CSize m_sizeInitialFrame;
    bool m_bCompactFrame = true;
    doc::CSize m_sizePicture { 0, 0 };
    std::uint32_t m_crBack = kInitialBackColor;

private:
    Platform m_platform;
    doc::CZentakDoc& m_document;
    capture::CMainFrame& m_frame;
    app::ScreenMetrics m_metrics;
    app::CommandTarget m_commands;
};

} // namespace zentak::view
