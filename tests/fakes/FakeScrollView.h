#pragma once

#include <vector>

#include "platform/ScrollView.h"

namespace zentak::fakes {

// A view window that remembers its scroll extent and repaints on request by
// calling the handler, as the real one does on its next paint.
class FakeScrollView : public platform::ScrollView, public platform::BackgroundSurface {
public:
    void setPaintHandler(platform::ViewPaintHandler* h) override { handler = h; }
    void setScrollSizes(platform::ScreenSize total) override
    {
        extent = total;
        ++extentChanges;
    }
    void invalidate() override { ++invalidations; }
    image::DrawingTarget& clientTarget() override { return *target; }
    std::uint64_t windowId() const override { return id; }

    void fillClipBox(std::uint32_t color) override { fills.push_back(color); }

    // A repaint as the window makes it: background, then the picture.
    void paint(image::DrawingTarget& into)
    {
        if (handler && handler->OnEraseBkgnd(*this))
            handler->OnDraw(into);
    }

    platform::ViewPaintHandler* handler = nullptr;
    platform::ScreenSize extent;
    int extentChanges = 0;
    int invalidations = 0;
    std::vector<std::uint32_t> fills;
    image::DrawingTarget* target = nullptr;
    std::uint64_t id = 0x51;
};

} // namespace zentak::fakes
